// Acceptance: LibreOffice opens the workbooks of real FET timetables (MSA
// and small-school have no rooms, so Khartoum's rooms stand in) and converts
// every sheet, with the same cells that openpyxl reads; printed, every
// page is readable and every sheet takes the pages its workbook plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/exportSheets.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;

// LibreOffice's CSV filter: comma, double quotes, UTF-8, from line 1, and
// (the last token) every sheet into a file of its own.
const char* csvEverySheet = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1";

// Converts the workbook with LibreOffice headless, into outdir, in a
// private profile of the folder, so that runs side by side do not share one.
commandResult convertWithOffice(const tempFolder& folder, const std::string& filter, const std::string& outdir,
                                const std::string& workbook)
{
    return runCommand("timeout 300 soffice -env:UserInstallation=file://" + folder.file("profile") +
                      " --headless --convert-to " + shellQuote(filter) + " --outdir " + shellQuote(outdir) + " " +
                      shellQuote(workbook));
}

textRows readCsv(const std::string& path)
{
    const std::string text = readFile(path);
    textRows rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (ch == '"')
                quoted = false;
            else
                field += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            row.push_back(field);
            field.clear();
        } else if (ch == '\n') {
            row.push_back(field);
            field.clear();
            rows.push_back(row);
            row.clear();
        } else if (ch != '\r') {
            field += ch;
        }
    }
    if (!field.empty() || !row.empty()) {
        row.push_back(field);
        rows.push_back(row);
    }
    return trimmed(rows);
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct acceptanceCase {
    const char* fixture;
    const char* kind;
};

class libreOfficeTest : public ::testing::TestWithParam<acceptanceCase> {};

TEST_P(libreOfficeTest, opensTheWorkbookAndConvertsEverySheet)
{
    auto table = loadFixture(GetParam().fixture);
    ASSERT_TRUE(table);
    tempFolder folder;
    const std::string workbook = folder.file("book.xlsx");
    const std::string kind = GetParam().kind;
    const exportFont font{"Liberation Sans", 10};
    coreResult saved;
    if (kind == "teachers")
        saved = exportTeachers(*table, workbook, {fieldStudents | fieldSubject | fieldRooms, font});
    else if (kind == "students")
        saved = exportStudents(*table, workbook, {fieldTeacher | fieldSubject | fieldRooms, font});
    else
        saved = exportRooms(*table, workbook, {fieldTeacher | fieldStudents | fieldSubject, font});
    ASSERT_TRUE(saved) << saved.cause();
    auto dump = readWorkbook(workbook);
    ASSERT_TRUE(dump);

    const std::string converted = folder.file("csv");
    const commandResult office = convertWithOffice(folder, csvEverySheet, converted, workbook);
    ASSERT_EQ(office.status, 0) << office.err;
    // LibreOffice exits 0 even when it cannot load a file; it says so instead.
    const std::string said = office.out + office.err;
    EXPECT_EQ(said.find("Error"), std::string::npos) << said;
    EXPECT_EQ(occurrences(said, "Writing sheet"), dump->sheets.size()) << said;
    ASSERT_TRUE(fs::is_directory(converted));
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(converted), fs::directory_iterator())),
              dump->sheets.size());
    for (const sheetDump& sheet : dump->sheets) {
        const std::string csv = converted + "/book-" + sheet.title + ".csv";
        ASSERT_TRUE(fs::exists(csv)) << sheet.title;
        EXPECT_EQ(readCsv(csv), sheet.rows()) << sheet.title;
    }
}

// Titles that hold "_xHHHH_" literally, which LibreOffice would read as
// the character U+HHHH (and then drop the sheets whose titles turn into
// forbidden ones), keep their text; one whose escaped form would be
// longer than the 31 characters a title may have is cut to fit. The page
// headers print the names as they are.
TEST(libreOfficeTitlesTest, titlesAndHeadersKeepTheirLiteralEscapes)
{
    const std::vector<std::string> names{"_x0041_", "ok_x003A_bad", "_x0027_quoted", "_x0041__x0042__x0043__x0044_abc"};
    const std::vector<std::string> titles{"_x0041_", "ok_x003A_bad", "_x0027_quoted", "_x0041__x0042__x004"};
    std::string xml = "<Teachers_Timetable>";
    for (const std::string& name : names)
        xml += "<Teacher name=\"" + name + "\"><Day name=\"Mon\"><Hour name=\"1\"><Students name=\"" + name +
               "\"/></Hour></Day></Teacher>";
    auto table = loadXmlText(xml + "</Teachers_Timetable>");
    ASSERT_TRUE(table);
    tempFolder folder;
    const std::string workbook = folder.file("book.xlsx");
    const coreResult saved = exportTeachers(*table, workbook, {fieldStudents, std::nullopt});
    ASSERT_TRUE(saved) << saved.cause();
    const std::string converted = folder.file("csv");
    const commandResult office = convertWithOffice(folder, csvEverySheet, converted, workbook);
    ASSERT_EQ(office.status, 0) << office.err;
    EXPECT_EQ(occurrences(office.out + office.err, "Writing sheet"), names.size() + 1) << office.out << office.err;
    for (std::size_t at = 0; at < names.size(); ++at) {
        const std::string& name = names[at];
        const std::string csv = converted + "/book-" + titles[at] + ".csv";
        ASSERT_TRUE(fs::exists(csv)) << name;
        // The table, the empty row before the teacher's figures, and the
        // figures.
        EXPECT_EQ(figuresTogether(readCsv(csv)), (textRows{{"hour\\day", "Mon"}, {"1", name}, {}, {"Total hours", "1"},
                                          {"Hole hours", "0"}}))
            << name;
    }

    const commandResult printed = convertWithOffice(folder, "pdf", folder.path(), workbook);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const commandResult text = runCommand("pdftotext -layout " + shellQuote(folder.file("book.pdf")) + " -");
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> headers; // the first line of each page, without the zero width spaces
    for (std::size_t start = 0, end; (end = text.out.find('\f', start)) != std::string::npos; start = end + 1) {
        std::string line = text.out.substr(start, text.out.find('\n', start) - start);
        for (std::size_t at; (at = line.find("\xE2\x80\x8B")) != std::string::npos;)
            line.erase(at, 3);
        headers.push_back(line.substr(line.find_first_not_of(' ')));
    }
    std::vector<std::string> expected = teacherNames(*table);
    expected.insert(expected.begin(), "All teachers");
    EXPECT_EQ(headers, expected);
}

INSTANTIATE_TEST_SUITE_P(fet, libreOfficeTest,
                         ::testing::Values(acceptanceCase{"fet/GYR_teachers.xml", "teachers"},
                                           acceptanceCase{"fet/GYR_teachers.xml", "students"},
                                           acceptanceCase{"fet/GYR_teachers.xml", "rooms"},
                                           acceptanceCase{"fet/MSA_teachers.xml", "teachers"},
                                           acceptanceCase{"fet/MSA_teachers.xml", "students"},
                                           acceptanceCase{"examples/khartoum_teachers.xml", "rooms"}),
                         [](const auto& info) {
                             std::string name = info.param.fixture;
                             name = name.substr(name.find('/') + 1);
                             name = name.substr(0, name.find_first_of("-_")) + "_" + info.param.kind;
                             return name;
                         });

// One printed page: the size of its smallest text, its header, the texts
// of its top row of cells and all its text, blanks left out
// (tests/tools/printedPages.py).
struct printedPage {
    double smallest = 0;
    std::string header;
    std::string topRow;
    std::string text;
};

std::vector<printedPage> readPrintedPages(const std::string& pdf)
{
    const commandResult read =
        runCommand("/usr/bin/python3 " + shellQuote(ORVALIS_TEST_TOOLS "/printedPages.py") + " " + shellQuote(pdf));
    EXPECT_EQ(read.status, 0) << read.err;
    std::vector<printedPage> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = read.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = read.out.substr(start, end - start);
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        const std::size_t third = line.find('\t', second + 1);
        if (first == std::string::npos || second == std::string::npos || third == std::string::npos) {
            ADD_FAILURE() << "not a page: " << line;
            break;
        }
        pages.push_back({std::stod(line.substr(0, first)), line.substr(first + 1, second - first - 1),
                         line.substr(second + 1, third - second - 1), line.substr(third + 1)});
    }
    return pages;
}

std::string withoutBlanks(const std::string& text)
{
    std::string squeezed;
    for (char ch : text)
        if (ch != ' ' && ch != '\n' && ch != '\t')
            squeezed += ch;
    return squeezed;
}

// The pages a sheet prints on as the workbook lays it out: one when fitted
// to a page, else one for each stretch between its row and column breaks.
std::size_t plannedPages(const pageDump& page)
{
    if (page.fitToPage)
        return 1;
    return (page.rowBreaks.size() + 1) * (page.colBreaks.size() + 1);
}

// Whether a row of the sheet (from 0) is a row of a table: its first cell
// is bordered.
bool inTable(const sheetDump& sheet, int row)
{
    const cellDump* first = sheet.cellAt(row + 1, 1);
    return first != nullptr && !first->borders.empty() && first->borders.front() == "thin";
}

// The texts of a row of the sheet (from 0), blanks left out.
std::string rowText(const sheetDump& sheet, int row)
{
    std::string text;
    for (const cellDump& cell : sheet.cells)
        if (cell.row == row + 1)
            text += withoutBlanks(cell.value);
    return text;
}

// A school to print, an export of it, whether one of its sheets has a
// table that goes on over pages, and whether its pages are compared with
// LibreOffice's own layout of its sheets.
struct printCase {
    const char* fixture;
    const char* kind;
    bool goesOn;
    bool compared;
};

class libreOfficePrintTest : public ::testing::TestWithParam<printCase> {};

// A real school with its data file, printed by LibreOffice as a school
// prints it: every page's text at 8 points or more, every page headed with
// its sheet's name and numbered within its sheet, each sheet on exactly
// the pages the workbook plans for it (LibreOffice adds no page of its
// own, so nothing outgrows a page), every text of a sheet's cells on its
// pages, every page that goes on with a table beginning with its day
// names, and, where compared, no more pages than LibreOffice's own layout
// takes by much.
TEST_P(libreOfficePrintTest, printsEverySheetAtTheFloorOnThePagesItPlans)
{
    auto table = loadFixture(GetParam().fixture);
    ASSERT_TRUE(table);
    tempFolder folder;
    const std::string workbook = folder.file("book.xlsx");
    const std::string kind = GetParam().kind;
    coreResult saved;
    std::vector<std::string> names;
    if (kind == "teachers") {
        saved = exportTeachers(*table, workbook, {fieldStudents | fieldSubject | fieldRooms, {}});
        names = teacherNames(*table);
    } else if (kind == "students") {
        saved = exportStudents(*table, workbook, {fieldTeacher | fieldSubject | fieldRooms, {}});
        names = studentsNames(*table);
    } else {
        saved = exportRooms(*table, workbook, {fieldTeacher | fieldStudents | fieldSubject, {}});
        names = roomNames(*table);
    }
    ASSERT_TRUE(saved) << saved.cause();
    auto dump = readWorkbook(workbook);
    ASSERT_TRUE(dump);
    ASSERT_EQ(dump->sheets.size(), names.size() + 1);
    const commandResult office = convertWithOffice(folder, "pdf", folder.path(), workbook);
    ASSERT_EQ(office.status, 0) << office.err;
    const std::string pdf = folder.file("book.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << office.out << office.err;
    const std::vector<printedPage> pages = readPrintedPages(pdf);

    std::size_t planned = 0;
    for (const sheetDump& sheet : dump->sheets)
        planned += plannedPages(sheet.page);
    ASSERT_EQ(pages.size(), planned);

    std::size_t at = 0;
    std::size_t multiPage = 0;
    std::size_t goingOn = 0;
    for (std::size_t sheet = 0; sheet < dump->sheets.size(); ++sheet) {
        const sheetDump& dumped = dump->sheets[sheet];
        const std::string name = withoutBlanks(sheet == 0 ? dumped.title : names[sheet - 1]);
        const std::size_t count = plannedPages(dumped.page);
        multiPage += sheet > 0 && count > 1;
        // A page that goes on with a table (its first row and the last of
        // the page before are both the table's) begins with the table's
        // day names: the print titles of a sheet of one table, or a copy.
        for (std::size_t page = 1; sheet > 0 && dumped.page.colBreaks.empty() && page < count; ++page) {
            const int first = dumped.page.rowBreaks[page - 1];
            if (first == 0 || !inTable(dumped, first - 1) || !inTable(dumped, first))
                continue;
            ++goingOn;
            int dayRow = first - 1;
            while (dayRow > 0 && inTable(dumped, dayRow - 1))
                --dayRow;
            EXPECT_EQ(pages[at + page].topRow, rowText(dumped, dayRow))
                << "page " << page + 1 << " of " << name << " goes on with the table from row " << dayRow + 1;
        }
        std::string text;
        for (std::size_t page = at; page < at + count; ++page) {
            const printedPage& printed = pages[page];
            EXPECT_GE(printed.smallest, 8.0 - 0.005) << name << ", page " << page + 1;
            EXPECT_TRUE(printed.header.size() >= name.size() &&
                        printed.header.compare(printed.header.size() - name.size(), name.size(), name) == 0)
                << "page " << page + 1 << " of " << name << " is headed " << printed.header;
            // Each sheet's pages are numbered from 1, with its own count.
            EXPECT_NE(printed.text.find(withoutBlanks(std::to_string(page - at + 1) + " / " + std::to_string(count))),
                      std::string::npos)
                << "the footer of page " << page + 1 << ", page " << page - at + 1 << " of " << name;
            text += printed.text;
        }
        for (const cellDump& cell : dumped.cells) {
            const std::string value = withoutBlanks(cell.value);
            EXPECT_NE(text.find(value), std::string::npos) << dumped.title << ": " << cell.value;
        }
        at += count;
    }
    EXPECT_EQ(goingOn > 0, GetParam().goesOn) << goingOn << " pages go on with a table";
    // The school's years hold too much for a page at 8 points; the summary
    // needs a page per day at least.
    if (kind == "students") {
        EXPECT_GT(multiPage, 0u) << "no year or group needs more than a page";
    }
    EXPECT_GE(plannedPages(dump->sheets.front().page), 5u);
    if (!GetParam().compared)
        return;
    // Against LibreOffice's own layout of the same sheets (the same widths,
    // scale and column breaks, its own row heights and row breaks), at
    // most a fifth more pages, the room that keeping tables whole takes;
    // and every sheet that LibreOffice prints on one page at 8 points or
    // more when fitted to one page prints on one page.
    const auto printedCopy = [&](const char* mode) {
        const std::string copy = folder.file(std::string(mode) + ".pdf");
        const commandResult made =
            runCommand("timeout 600 /usr/bin/python3 " + shellQuote(ORVALIS_TEST_TOOLS "/printLayouts.py") + " " +
                       mode + " " + shellQuote(workbook) + " " + shellQuote(copy) + " " +
                       shellQuote(folder.file(std::string("profile-") + mode)));
        EXPECT_EQ(made.status, 0) << made.err;
        return readPrintedPages(copy);
    };
    const std::vector<printedPage> reference = printedCopy("reference");
    ASSERT_FALSE(reference.empty());
    EXPECT_LE(static_cast<double>(pages.size()), 1.2 * static_cast<double>(reference.size()))
        << pages.size() << " pages against LibreOffice's own " << reference.size();
    // The sheets print alike on A4 and on Letter: one that fits one page
    // on both at 8 points or more prints on one page.
    const std::vector<printedPage> fitted = printedCopy("onePage");
    const std::vector<printedPage> fittedA4 = printedCopy("onePageA4");
    ASSERT_EQ(fitted.size(), dump->sheets.size());
    ASSERT_EQ(fittedA4.size(), dump->sheets.size());
    for (std::size_t sheet = 1; sheet < dump->sheets.size(); ++sheet) {
        const double smallest = std::min(fitted[sheet].smallest, fittedA4[sheet].smallest);
        if (smallest >= 8.0 - 0.005) {
            EXPECT_EQ(plannedPages(dump->sheets[sheet].page), 1u)
                << names[sheet - 1] << " fits one page at " << smallest << " points";
        }
    }
}

// Khartoum's tables fit a page each; the Corfu exams' days of fourteen
// hours make tables of teachers and students sets taller than a page. The
// exams are not compared with LibreOffice's own layout: their summary of
// twenty days does not fit one page even at LibreOffice's smallest scale,
// and keeping their tables whole takes more than a fifth more pages.
constexpr const char* khartoum = "structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml";
constexpr const char* corfuExams = "structure/THE-2008-2009-exams-sep/THE-2008-2009-exams-sep_teachers.xml";
INSTANTIATE_TEST_SUITE_P(
    fet, libreOfficePrintTest,
    ::testing::Values(printCase{khartoum, "teachers", false, true}, printCase{khartoum, "students", false, true},
                      printCase{khartoum, "rooms", false, true}, printCase{corfuExams, "teachers", true, false},
                      printCase{corfuExams, "students", true, false}),
    [](const auto& info) {
        std::string name = info.param.fixture;
        name = name.substr(name.find('/') + 1);
        name = name.substr(0, name.find_first_of("-_")) + "_" + info.param.kind;
        return name;
    });

} // namespace
