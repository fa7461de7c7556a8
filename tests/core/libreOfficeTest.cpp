// Acceptance: LibreOffice opens the workbooks of real FET timetables (MSA
// and small-school have no rooms, so Khartoum's rooms stand in) and converts
// every sheet, with the same cells that openpyxl reads; printed, every
// entity sheet takes one page that shows all its texts.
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
        // The table, the empty rows of the two tables left out and the one
        // before the teacher's figures, and the figures.
        EXPECT_EQ(readCsv(csv), (textRows{{"hour\\day", "Mon"}, {"1", name}, {}, {}, {}, {}, {}, {"Total hours", "1"},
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

// Runs of blanks, tabs and line ends as one blank, none at either end.
std::string collapsedSpace(const std::string& text)
{
    std::string result;
    bool blank = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r' || ch == '\f') {
            blank = !result.empty();
            continue;
        }
        if (blank)
            result += ' ';
        blank = false;
        result += ch;
    }
    return result;
}

class libreOfficePrintTest : public ::testing::TestWithParam<acceptanceCase> {};

TEST_P(libreOfficePrintTest, everyEntitySheetPrintsOnOnePageShowingAllItsTexts)
{
    auto table = loadFixture(GetParam().fixture);
    ASSERT_TRUE(table);
    tempFolder folder;
    const std::string workbook = folder.file("book.xlsx");
    const bool teachers = std::string(GetParam().kind) == "teachers";
    const coreResult saved = teachers ? exportTeachers(*table, workbook, {fieldStudents | fieldSubject | fieldRooms, {}})
                                      : exportStudents(*table, workbook, {fieldTeacher | fieldSubject | fieldRooms, {}});
    ASSERT_TRUE(saved) << saved.cause();
    auto dump = readWorkbook(workbook);
    ASSERT_TRUE(dump);
    const commandResult office = convertWithOffice(folder, "pdf", folder.path(), workbook);
    ASSERT_EQ(office.status, 0) << office.err;
    const std::string pdf = folder.file("book.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << office.out << office.err;
    const commandResult info = runCommand("pdfinfo " + shellQuote(pdf));
    ASSERT_EQ(info.status, 0) << info.err;
    const std::size_t pagesAt = info.out.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos);
    const int pages = std::stoi(info.out.substr(pagesAt + 6));
    // pdftotext ends every page with a form feed.
    const commandResult printed = runCommand("pdftotext " + shellQuote(pdf) + " -");
    ASSERT_EQ(printed.status, 0) << printed.err;
    std::vector<std::string> pageTexts;
    for (std::size_t start = 0, end; (end = printed.out.find('\f', start)) != std::string::npos; start = end + 1)
        pageTexts.push_back(collapsedSpace(printed.out.substr(start, end - start)));
    ASSERT_EQ(pageTexts.size(), static_cast<std::size_t>(pages));
    const auto pageText = [&](int page) { return pageTexts[static_cast<std::size_t>(page - 1)]; };

    // The summary comes first, on as many pages as it needs, each headed
    // with its title; then one page per entity sheet, headed with its name.
    const std::size_t entities = dump->sheets.size() - 1;
    const int summaryPages = pages - static_cast<int>(entities);
    ASSERT_GE(summaryPages, 1) << pages << " pages for " << entities << " entity sheets";
    const std::string summaryTitle = dump->sheets.front().title;
    for (int page = 1; page <= summaryPages; ++page)
        EXPECT_EQ(pageText(page).rfind(summaryTitle, 0), 0u) << "page " << page;
    const std::vector<std::string> names = teachers ? teacherNames(*table) : studentsNames(*table);
    ASSERT_EQ(names.size(), entities);
    for (std::size_t i = 0; i < entities; ++i) {
        const std::string text = pageText(summaryPages + 1 + static_cast<int>(i));
        EXPECT_EQ(text.rfind(collapsedSpace(names[i]) + " ", 0), 0u) << names[i] << ": " << text.substr(0, 80);
        EXPECT_NE(text.find(std::to_string(summaryPages + 1 + i) + " / " + std::to_string(pages)),
                  std::string::npos)
            << "the footer's page count";
    }

    // Every text of the entity sheet with the most cells is on its page.
    // Scaled down to the page, blanks between short words can be too thin
    // for pdftotext to see, so the texts are compared without blanks.
    const auto withoutBlanks = [](std::string text) {
        text = collapsedSpace(text);
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    std::size_t fullest = 1;
    for (std::size_t i = 1; i < dump->sheets.size(); ++i)
        if (dump->sheets[i].cells.size() > dump->sheets[fullest].cells.size())
            fullest = i;
    const std::string text = withoutBlanks(pageText(summaryPages + static_cast<int>(fullest)));
    for (const cellDump& cell : dump->sheets[fullest].cells) {
        if (!cell.value.empty()) {
            EXPECT_NE(text.find(withoutBlanks(cell.value)), std::string::npos)
                << dump->sheets[fullest].title << ": " << cell.value;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(fet, libreOfficePrintTest,
                         ::testing::Values(acceptanceCase{"fet/GYR_teachers.xml", "teachers"},
                                           acceptanceCase{"fet/GYR_teachers.xml", "students"}),
                         [](const auto& info) { return std::string("GYR_") + info.param.kind; });

} // namespace
