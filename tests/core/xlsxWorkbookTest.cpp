/*
 * Tests the workbook writer from outside: most tests build a workbook in a temporary folder, save
 * it, read it back through readWorkbook and compare cells, styles, widths and page settings with
 * what was written. The usual order is to construct the book, add a sheet, write grids or figures
 * to it and save once; several tests break that order on purpose and check the error and its
 * cause. Expected widths and heights are worked out with cellMeasure in the font the book reports,
 * so they follow the font and are not fixed numbers. Tests of escapes look into the stored XML,
 * because the reader may decode it or leave it as it is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <string>

#include "export/writerFaults.h"
#include "export/cellLayout.h"
#include "export/xlsxWorkbook.h"
#include "views/teacherStats.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& text, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

// Saves the workbook made by bookIn and reads it back.
std::optional<workbookDump> savedAndRead(xlsxWorkbook& book, const tempFolder& folder)
{
    // An ASSERT would not compile here, because it returns nothing from a function that has a
    // result. After a failed save the read below fails too, and the caller stops on the empty
    // optional.
    EXPECT_TRUE(book.save());
    return readWorkbook(folder.file("book.xlsx"));
}

// The file name has to be the one savedAndRead opens.
xlsxWorkbook bookIn(const tempFolder& folder)
{
    return xlsxWorkbook(folder.file("book.xlsx"));
}

// The gap comes from addEmptyRows alone: grids written one after the other touch. Here the first
// grid fills rows 1 to 3, the gap rows 4 and 5, "x|y|z" row 6, the three rows without columns 7 to
// 9, and "last" row 10.
TEST(xlsxWorkbookTest, rowsFollowEachOtherWithExactlyTwoEmptyRowsBetweenGrids)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    ASSERT_TRUE(book.addSheet("Grid"));
    EXPECT_EQ(book.writeGrid(gridOf({"hour\\day|Mon|Tue", "1|a|", "2||c"})), coreError::none);
    EXPECT_TRUE(book.addEmptyRows());
    EXPECT_EQ(book.writeGrid(gridOf({"x|y|z"})), coreError::none);
    EXPECT_EQ(book.writeGrid(gridOf({"", "", ""})), coreError::none) << "rows without columns";
    EXPECT_EQ(book.writeGrid(gridOf({"last"})), coreError::none);
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    ASSERT_EQ(dump->titles(), (std::vector<std::string>{"Grid"}));
    const sheetDump& sheet = dump->sheets.front();
    EXPECT_EQ(sheet.rows(), tableRows({"hour\\day|Mon|Tue", "1|a", "2||c", "", "", "x|y|z", "", "", "", "last"}));
    // These are the empty texts of "2||c" (row 3, column 2) and "1|a|" (row 2, column 3). rows()
    // shows a blank cell and a missing one alike, so cellAt is needed to tell that they were
    // stored, with borders.
    for (const auto& [row, col] : {std::pair{3, 2}, std::pair{2, 3}}) {
        const cellDump* blank = sheet.cellAt(row, col);
        ASSERT_NE(blank, nullptr) << "an empty text inside a table is a blank cell";
        EXPECT_EQ(blank->value, "");
        EXPECT_EQ(blank->borders, (std::vector<std::string>(4, "thin")));
    }
    ASSERT_NE(sheet.cellAt(3, 3), nullptr) << "the cell after an empty one keeps its column";
    EXPECT_EQ(sheet.cellAt(4, 1), nullptr) << "rows between tables hold no cells";
}

// An empty grid succeeds before a sheet is even asked for, so a caller may pass one without
// testing it. With a single cell the same call needs a sheet.
TEST(xlsxWorkbookTest, gridWithoutRowsWritesNothingEvenWithoutASheet)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    EXPECT_EQ(book.writeGrid(scheduleGrid{}), coreError::none);
    EXPECT_EQ(book.writeGrid(gridOf({"a"})), coreError::writerFailed) << "no current sheet";
    EXPECT_FALSE(book.addEmptyRows());
}

TEST(xlsxWorkbookTest, withoutAWorkbookEverythingFailsAndSaveGivesTheCause)
{
    tempFolder folder;
    // The folder "missing" does not exist. The constructor does not throw for it: the book keeps
    // the cause, each later call fails, and save hands the cause out.
    xlsxWorkbook book(folder.file("missing/book.xlsx"));
    EXPECT_FALSE(book.ok());
    EXPECT_FALSE(book.addSheet("Other"));
    EXPECT_EQ(book.writeGrid(gridOf({"a"})), coreError::writerFailed);
    EXPECT_FALSE(book.addEmptyRows());
    EXPECT_EQ(book.save().cause(), "The folder cannot be written: No such file or directory");
    // Neither the missing folder nor anything else was made on the way.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(xlsxWorkbookTest, theStagedFileIsMadeAtOnceAndGoesWithAnUnsavedWorkbook)
{
    tempFolder folder;
    {
        // The inner block ends the book's life without a save, so that the check after it sees
        // what the destructor leaves behind.
        xlsxWorkbook book = bookIn(folder);
        ASSERT_TRUE(book.ok());
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 1u);
        const std::string privateFolder = folder.file(names.front());
        // rfind with position 0 can only match at the start, so this tests the prefix. The six X
        // stand for characters that differ from save to save, and so only the length of the whole
        // name is compared.
        EXPECT_EQ(names.front().rfind(".orvalis-unfinished-save-", 0), 0u) << names.front();
        EXPECT_EQ(names.front().size(), std::string(".orvalis-unfinished-save-XXXXXX").size());
        // symlink_status does not follow a link, so a link to a folder would not pass for the
        // private folder itself.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(privateFolder)));
        EXPECT_EQ(fs::status(privateFolder).permissions() & fs::perms::all, fs::perms::owner_all)
            << "nobody else may see or change the files of the save";
        EXPECT_TRUE(fs::is_regular_file(privateFolder + "/workbook.xlsx"));
        ASSERT_TRUE(book.addSheet("Sheet"));
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(xlsxWorkbookTest, saveWithoutASheetFailsAndCreatesNoFile)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    EXPECT_EQ(book.save().error, coreError::writerFailed);
    // The book is still alive here, so it was the failed save that removed the staged folder, not
    // the destructor.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(xlsxWorkbookTest, everyTextIsStoredAsTextWhateverItLooksLike)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    ASSERT_TRUE(book.addSheet("Texts"));
    // Each of these could be taken for something else: a formula, a number that would lose its
    // zeros or its form, a truth value, a date, a time, spaces to strip, or an escape. The last
    // one holds a byte that is not valid UTF-8 and is checked apart from the others, since it is
    // stored changed.
    const std::vector<std::string> texts{"=1+2", "=SUM(A1:A3)", "123", "0012", "1e5", "-4", "TRUE",
                                         "2024-01-01", "12:30", " padded ", "_x0041_", "@x", "Jos\xE9"};
    for (const std::string& text : texts) {
        scheduleGrid grid;
        grid.rows = 1;
        grid.cols = 1;
        grid.cells = {text};
        ASSERT_EQ(book.writeGrid(grid), coreError::none);
    }
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    const sheetDump& sheet = dump->sheets.front();
    // Each text went into a grid of one cell, and so into a row of its own, which makes cell i of
    // the sheet the one for texts[i].
    ASSERT_EQ(sheet.cells.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const cellDump& cell = sheet.cells[i];
        EXPECT_EQ(cell.type, "s") << texts[i];
        // openpyxl does not decode the escape of a text written in its cell,
        // as Excel and LibreOffice do (see libreOfficeTitlesTest).
        if (i + 1 < texts.size() && texts[i] != "_x0041_") {
            EXPECT_EQ(cell.value, texts[i]);
        }
    }
    EXPECT_EQ(sheet.cells.back().value, "Jos\xEF\xBF\xBD") << "invalid UTF-8 becomes U+FFFD";
    const std::optional<std::string> part = packageMember(folder.file("book.xlsx"), "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(part);
    // "_x005F_" is the escape of the underscore itself. With the first underscore escaped, a
    // reader that decodes escapes gets "_x0041_" back and not "A".
    EXPECT_NE(part->find("<t>_x005F_x0041_</t>"), std::string::npos) << "kept literally through the escape";
}

// A table's text is read once, measured and checked together: text the
// workbook cannot hold is repaired alike in an entity's sheet, laid out
// whole, and in the summary, written as it goes.
TEST(xlsxWorkbookTest, tableTextsAreRepairedInBothKindsOfSheet)
{
    const std::string fffd = "\xEF\xBF\xBD";
    // The number of U+FFFD differs with the damage: a character cut short gives one for its two
    // bytes, while a surrogate gives one for each of its three bytes. NUL needs the constructor
    // with a length, as a plain literal would end there.
    const struct {
        std::string text;
        std::string stored;
    } cases[] = {
        {"Jos\xE9", "Jos" + fffd},                                   // a byte that starts no character
        {std::string("a\0b", 3), "a" + fffd + "b"},                   // NUL
        {"a\xEF\xBF\xBE", "a" + fffd},                                // U+FFFE
        {"a\xEF\xBF\xBF b", "a" + fffd + " b"},                        // U+FFFF
        {"\xE2\x82", fffd},                                           // cut short
        {"x\xED\xA0\x80", "x" + fffd + fffd + fffd},                  // a surrogate
        {"\xC3\xA9t\xC3\xA9 \xD8\xB9\xD9\x84\xD9\x8A", "\xC3\xA9t\xC3\xA9 \xD8\xB9\xD9\x84\xD9\x8A"}, // valid, kept
        {"\xF0\x9F\x98\x80 \xE2\x82\xAC", "\xF0\x9F\x98\x80 \xE2\x82\xAC"},
    };
    for (const sheetKind kind : {sheetKind::entity, sheetKind::summary}) {
        tempFolder folder;
        xlsxWorkbook book = bookIn(folder);
        ASSERT_TRUE(book.addSheet("Texts", kind));
        scheduleGrid grid;
        grid.rows = 2;
        grid.cols = static_cast<int>(std::size(cases));
        // The first row is a header of "day" in every column, so the texts under test stand in the
        // second row, as ordinary table cells.
        grid.cells.assign(std::size(cases), "day");
        for (const auto& entry : cases)
            grid.cells.push_back(entry.text);
        ASSERT_EQ(book.writeGrid(grid), coreError::none);
        auto dump = savedAndRead(book, folder);
        ASSERT_TRUE(dump);
        const sheetDump& sheet = dump->sheets.front();
        // Eight cases make 16 cells in row order, so the text of case 0 is cell 8, the first after
        // the header row.
        ASSERT_EQ(sheet.cells.size(), 2 * std::size(cases));
        for (std::size_t at = 0; at < std::size(cases); ++at)
            EXPECT_EQ(sheet.cells[std::size(cases) + at].value, cases[at].stored)
                << (kind == sheetKind::summary ? "summary, " : "entity, ") << "case " << at;
    }
}

// The limit of 32,767 counts UTF-16 units, neither bytes nor characters. An emoji takes two:
// 16,383 of them and one "x" make 32,767 and fit, while 16,384 make 32,768 and do not. The euro
// sign takes one unit but three bytes, so 98,301 bytes of it still fit.
TEST(xlsxWorkbookTest, cellTextUpToTheExcelLimit)
{
    struct lengthCase {
        std::string text;
        bool fits;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string euro = "\xE2\x82\xAC"; // three bytes, one unit
    const std::vector<lengthCase> cases{{repeated("x", 32767), true},
                                        {repeated("x", 32768), false},
                                        {repeated(emoji, 16383) + "x", true},
                                        {repeated(emoji, 16384), false},
                                        {repeated(euro, 32767), true},
                                        {repeated(euro, 32768), false},
                                        {repeated("x", 100 * 32767), false}};
    for (const lengthCase& entry : cases) {
        tempFolder folder;
        xlsxWorkbook book = bookIn(folder);
        ASSERT_TRUE(book.addSheet("Long"));
        // The members are given in the order cells, rows, cols.
        scheduleGrid grid{{entry.text}, 1, 1};
        EXPECT_EQ(book.writeGrid(grid), entry.fits ? coreError::none : coreError::cellTooLong) << entry.text.size() << " bytes";
        // A text that is refused leaves nothing to read back; writeGrid's error is the whole
        // result of such a case.
        if (!entry.fits)
            continue;
        auto dump = savedAndRead(book, folder);
        ASSERT_TRUE(dump);
        // The whole text is compared, so a text at the limit must come back uncut.
        EXPECT_EQ(dump->sheets.front().cells.front().value, entry.text);
    }
}

// A font as asked for, and the one the workbook must report and store for it.
struct fontCase {
    const char* label;
    std::optional<exportFont> chosen;
    exportFont shown;
};

// A font lacking its name or its size is replaced as a whole: no name with size 14 gives Calibri
// 11, not Calibri 14. Other tests take the first two entries by index, as the default and a larger
// font, so these two must keep their places.
const fontCase fontCases[] = {
    {"default", std::nullopt, {"Calibri", 11}},
    {"chosen", exportFont{"Arial", 14}, {"Arial", 14}},
    {"without a name", exportFont{"", 14}, {"Calibri", 11}},
    {"of no size", exportFont{"Arial", 0}, {"Calibri", 11}},
};

TEST(xlsxWorkbookTest, tablesAreBorderedCentredAndWrappedWithBoldHeaders)
{
    for (const fontCase& font : fontCases) {
        tempFolder folder;
        xlsxWorkbook book(folder.file("book.xlsx"), {}, font.chosen);
        EXPECT_EQ(book.font(), font.shown) << font.label;
        ASSERT_TRUE(book.addSheet("Week"));
        ASSERT_EQ(book.writeGrid(gridOf({"hour\\day|Mon|Tue", "1||Ann"})), coreError::none);
        ASSERT_TRUE(book.addEmptyRows());
        // The 2 is the number of header rows. This table begins in row 5, after two rows of grid
        // and two empty ones.
        ASSERT_EQ(book.writeGrid(gridOf({"|Mon|", "|1|2", "Ann|x|"}), 2), coreError::none) << "a summary";
        auto dump = savedAndRead(book, folder);
        ASSERT_TRUE(dump);
        const sheetDump& sheet = dump->sheets.front();
        // The first table has 2 rows of 3 cells and the second 3 rows of 3: 6 + 9 = 15.
        EXPECT_EQ(sheet.cells.size(), 15u) << font.label << ": every cell of both tables, none between them";
        for (const cellDump& cell : sheet.cells) {
            // Bold belongs to row 1, the header of the first table, to rows 5 and 6, the two
            // header rows of the second, and to the first column of both.
            const bool header = cell.row == 1 || cell.col == 1 || cell.row == 5 || cell.row == 6;
            EXPECT_EQ(cell.borders, (std::vector<std::string>(4, "thin"))) << font.label;
            EXPECT_EQ(cell.bold, header) << font.label << " " << cell.row << "," << cell.col;
            EXPECT_EQ(cell.horizontal, "center");
            EXPECT_EQ(cell.vertical, "center");
            EXPECT_TRUE(cell.wrap);
            EXPECT_EQ(cell.fontName, font.shown.name) << font.label;
            EXPECT_EQ(cell.fontSize, font.shown.size) << font.label;
            // The text colour refers to the theme instead of naming a fixed colour, also when
            // another font is chosen.
            EXPECT_EQ(cell.colorType, "theme");
            EXPECT_EQ(cell.fill, "");
        }
    }
}

TEST(xlsxWorkbookTest, aFontTheWriterCannotTakeLeavesTheDefaultFont)
{
    tempFolder folder;
    // The fault is armed before the book is constructed and disarmed right after, so it can only
    // strike the styles made in the constructor. Left armed, it could reach into the calls below.
    writerFaults::arm(writerOperation::addStyle, 1);
    xlsxWorkbook book(folder.file("book.xlsx"), {}, exportFont{"Arial", 14});
    writerFaults::disarm();
    EXPECT_EQ(book.font(), (exportFont{"Calibri", 11}));
    ASSERT_TRUE(book.addSheet("Week"));
    ASSERT_EQ(book.writeGrid(gridOf({"hour\\day|Mon"})), coreError::none);
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->sheets.front().cells.front().fontName, "Calibri");
    // The fallback must lose only the chosen font: the table styles still have their borders.
    EXPECT_EQ(dump->sheets.front().cells.front().borders, (std::vector<std::string>(4, "thin")));
}

TEST(xlsxWorkbookTest, pageHeaderDoublesAmpersandsKeepsEscapesAndStaysWithinTheLimit)
{
    const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units
    struct headerCase {
        std::string name;
        std::string header;
    };
    // The limit is 255 UTF-16 units with the leading "&C", which leaves 253 for the name. Whatever
    // must stay together is dropped whole at the end: after 252 "x" a doubled "&" would need 254
    // units, and so would an emoji, so both go; after 251 "x" the "&&" just fits and the "y" after
    // it goes. "\xE2\x80\x8B" is U+200B, a space of no width, which breaks up a code without
    // showing in print.
    const std::vector<headerCase> cases{
        {"Ann", "&CAnn"},
        {"R&D", "&CR&&D"},
        {"&P", "&C&&P"},
        {"Jos\xE9", "&CJos\xEF\xBF\xBD"},
        {"a\tb\x01", "&Ca b\xEF\xBF\xBD"},
        {"&[Picture]", "&C&&\xE2\x80\x8B[Picture]"}, // not the writer's image code
        {"&[Tab]&x", "&C&&\xE2\x80\x8B[Tab]&&x"},
        {"R<1&Gt;", "&CR<1&&\xE2\x80\x8BGt;"}, // "&G" is the writer's image code too
        {"&g", "&C&&g"},
        {repeated("x", 300), "&C" + repeated("x", 253)},
        {repeated("x", 252) + "&y", "&C" + repeated("x", 252)},   // no lone "&" at the end
        {repeated("x", 251) + "&y", "&C" + repeated("x", 251) + "&&"},
        {repeated("x", 252) + emoji, "&C" + repeated("x", 252)},  // the emoji is not split
        {repeated("\xC3\xA9", 300), "&C" + repeated("\xC3\xA9", 253)},
        {"Z_x0041_Z", "&CZ_\xE2\x80\x8Bx0041_Z"}, // Excel reads "_x0041_" as "A"
        {"_x00e9_X00E9_x0041_", "&C_\xE2\x80\x8Bx00e9_X00E9_\xE2\x80\x8Bx0041_"},
        {"_x00G1_ _x41_", "&C_x00G1_ _x41_"}, // no four hexadecimal digits
        {repeated("x", 246) + "_x0041_", "&C" + repeated("x", 246) + "_\xE2\x80\x8Bx0041"},
        {repeated("x", 252) + "_x0041_", "&C" + repeated("x", 252)}, // not "_" alone before "x"
    };
    for (const headerCase& entry : cases)
        EXPECT_EQ(pageHeaderText(entry.name), entry.header) << entry.name;
}

TEST(xlsxWorkbookTest, sheetsPrintLandscapeWithTheirNameAndPageNumbers)
{
    for (const bool rightToLeft : {false, true}) {
        tempFolder folder;
        xlsxWorkbook book(folder.file("book.xlsx"), {}, std::nullopt, rightToLeft);
        // The name has 60 characters, so the title must be cut to 31 while the page header keeps
        // all of it. Its "&" also has to be doubled in the header.
        const std::string longName = repeated("Lab & workshop ", 4);
        // The summary comes first, so it is sheets[0] below, and the entity's sheet is sheets[1].
        ASSERT_TRUE(book.addSheet("All rooms", sheetKind::summary));
        ASSERT_EQ(book.writeGrid(gridOf({"|Mon", "|1", "R1|x"}), 2), coreError::none);
        ASSERT_TRUE(book.addSheet(longName));
        ASSERT_EQ(book.writeGrid(gridOf({"hour\\day|Mon", "1|x"})), coreError::none);
        auto dump = savedAndRead(book, folder);
        ASSERT_TRUE(dump);
        const pageDump& summary = dump->sheets[0].page;
        const pageDump& entity = dump->sheets[1].page;
        for (const pageDump* page : {&summary, &entity}) {
            EXPECT_EQ(page->orientation, "landscape");
            EXPECT_EQ(page->footer, "&P / 1") << "each sheet counts its own pages";
            EXPECT_EQ(page->rightToLeft, rightToLeft);
        }
        EXPECT_EQ(summary.header, "All rooms");
        // The pane that scrolls starts at B3, which holds the two header rows and column A in
        // place. The print titles below repeat the same rows and column on every page.
        EXPECT_EQ(summary.freeze, "B3");
        EXPECT_EQ(summary.titleRows, "$1:$2");
        EXPECT_EQ(summary.titleCols, "$A:$A");
        EXPECT_EQ(dump->sheets[1].title, longName.substr(0, 31));
        // pageHeaderText begins with "&C", the mark of the centre part. The dump holds the centre
        // part without it, so the two characters are taken off.
        EXPECT_EQ(entity.header, pageHeaderText(longName).substr(2)) << "the full name, not the title";
        EXPECT_TRUE(entity.fitToPage);
        EXPECT_EQ(entity.fitToWidth, 1);
        EXPECT_EQ(entity.fitToHeight, 1);
        EXPECT_EQ(entity.freeze, "");
        EXPECT_EQ(entity.titleRows, "");
    }
}

// A sheet of three tables whose middle one is taller than a page, in the
// default font and in a larger one: each page that goes on with that table
// begins with a copy of its day row, a row of its own with the same texts,
// bold and bordered like the day row and as tall, written just where the
// page breaks; a page that begins a table begins with its own day row and
// no copy. Less the copies, the sheet holds the rows written, and each
// page's footer counts the pages with them.
TEST(xlsxWorkbookTest, aTableGoingOnOverPagesBeginsEachPageWithItsDayRow)
{
    // The larger font makes taller rows, so the page breaks fall elsewhere; the checks below work
    // from the breaks that are stored and not from fixed rows.
    for (const fontCase& font : {fontCases[0], fontCases[1]}) {
        SCOPED_TRACE(font.label);
        tempFolder folder;
        xlsxWorkbook book(folder.file("book.xlsx"), {}, font.chosen);
        ASSERT_TRUE(book.addSheet("Ann"));
        const std::string dayNames = "hour\\day|Mon|Tue|Wed";
        std::vector<std::string> small{dayNames, "1|a|b|c", "2|d||f"};
        std::vector<std::string> tall{dayNames};
        // Each hour is three lines tall and has its own number, so 60 of them run over several
        // pages, and a row lost, doubled or moved would show in the comparison.
        for (int hour = 1; hour <= 60; ++hour)
            tall.push_back(std::to_string(hour) + "|Maths\nRoom " + std::to_string(hour) + "\nGroup A||Music\nHall");
        ASSERT_EQ(book.writeGrid(gridOf(small)), coreError::none);
        ASSERT_TRUE(book.addEmptyRows());
        ASSERT_EQ(book.writeGrid(gridOf(tall)), coreError::none);
        ASSERT_TRUE(book.addEmptyRows());
        ASSERT_EQ(book.writeGrid(gridOf(small)), coreError::none);
        auto dump = savedAndRead(book, folder);
        ASSERT_TRUE(dump);
        const sheetDump& sheet = dump->sheets.front();
        EXPECT_EQ(sheet.page.titleRows, "") << "no print titles: they would stand above every table";
        EXPECT_TRUE(sheet.merged.empty());
        const std::vector<int>& breaks = sheet.page.rowBreaks;
        // The checks below look only at rows where a page breaks, so with no breaks they would
        // have nothing to test.
        ASSERT_GE(breaks.size(), 3u) << "the tall table goes over pages";

        // The sheet as it would be without copies; each pair of empty rows stands for one
        // addEmptyRows.
        textRows written = tableRows(small);
        written += textRows{{}, {}};
        written += tableRows(tall);
        written += textRows{{}, {}};
        written += tableRows(small);
        const textRows shown = sheet.rows();
        const std::vector<std::string> dayRow = tableRows({dayNames}).front();
        // The small table has 3 rows and 2 empty ones follow, so the day row of the tall table is
        // sheet row 6.
        const int tallDayRow = static_cast<int>(small.size()) + 2 + 1; // from 1
        textRows withoutCopies;
        int copies = 0;
        // The index counts from 0, as the breaks do: a break at 20 means that shown[20], sheet row
        // 21, begins a page. cellAt and heights count from 1, hence the row + 1 below.
        for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
            const bool atBreak = std::find(breaks.begin(), breaks.end(), row) != breaks.end();
            // A named vector, so that both sides of the choice below are objects that live on and
            // the reference never binds to a temporary.
            const std::vector<std::string> empty;
            const std::vector<std::string>& above = row > 0 ? shown[static_cast<std::size_t>(row) - 1] : empty;
            const std::vector<std::string>& here = shown[static_cast<std::size_t>(row)];
            if (!atBreak) {
                withoutCopies.push_back(here);
                continue;
            }
            // A page goes on with a table where the page before ends in one of its rows.
            const bool goesOn = !above.empty();
            // The page before ended in an empty row, so no table goes on here. The row is one that
            // was written, and it is kept for the comparison.
            if (!goesOn) {
                EXPECT_TRUE(here.empty() || here == dayRow) << "row " << row + 1 << " begins a page between tables";
                withoutCopies.push_back(here);
                continue;
            }
            ++copies;
            EXPECT_EQ(here, dayRow) << "the page from row " << row + 1 << " goes on with the table";
            // A copy must be followed by a row of its table, and this also guards the index used
            // next.
            ASSERT_LT(static_cast<std::size_t>(row) + 1, shown.size());
            EXPECT_NE(shown[static_cast<std::size_t>(row) + 1], dayRow) << "one copy, before the row the page goes on with";
            for (int col = 1; col <= static_cast<int>(dayRow.size()); ++col) {
                // The copy is compared with the day row of the tall table cell by cell, since
                // equal texts alone would not show a lost style.
                const cellDump* copy = sheet.cellAt(row + 1, col);
                const cellDump* original = sheet.cellAt(tallDayRow, col);
                ASSERT_NE(copy, nullptr) << row + 1 << "," << col;
                ASSERT_NE(original, nullptr);
                EXPECT_TRUE(copy->bold);
                EXPECT_EQ(copy->borders, (std::vector<std::string>(4, "thin")));
                EXPECT_EQ(copy->fontName, original->fontName);
                EXPECT_EQ(copy->fontSize, original->fontSize);
                EXPECT_EQ(copy->horizontal, original->horizontal);
            }
            // Both heights must have been stored, as at() throws for a row without one.
            ASSERT_TRUE(sheet.heights.count(row + 1) && sheet.heights.count(tallDayRow));
            EXPECT_DOUBLE_EQ(sheet.heights.at(row + 1), sheet.heights.at(tallDayRow)) << "as tall as the day row";
        }
        EXPECT_GE(copies, 2);
        // Taking out the copies must give back exactly what was written, so no row was replaced by
        // a copy or dropped at a page break.
        EXPECT_EQ(trimmed(withoutCopies), trimmed(written)) << "the rows written, in order, besides the copies";
        // The first and the third table begin with their own day rows only.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), dayRow), 3 + copies);
        // Pages are one more than breaks: 3 breaks would give "&P / 4".
        EXPECT_EQ(sheet.page.footer, "&P / " + std::to_string(breaks.size() + 1)) << "the footer counts the pages";
    }
}

// The width a column was given, from the width the workbook stores: five
// pixels of seven more, to a whole pixel.
double givenWidth(double stored)
{
    // A stored width of 12 and 5/7 gives 12. The 5.0 matters: 5 / 7 between integers is 0 and
    // would take nothing off.
    return stored - 5.0 / 7;
}

// An entity's day columns share the page evenly, as wide as the widest
// line up to their share; each row is as tall as its lines at that width.
TEST(xlsxWorkbookTest, dayColumnsShareThePageAndRowsHoldTheirLines)
{
    // 403 characters with many spaces, far wider than a day column's share but easy to wrap.
    const std::string longText = repeated("Physics / ", 40) + "Lab";
    for (const fontCase& font : {fontCases[0], fontCases[1]}) {
        for (const bool crowded : {false, true}) {
            tempFolder folder;
            xlsxWorkbook book(folder.file("book.xlsx"), {}, font.chosen);
            ASSERT_TRUE(book.addSheet("Widths"));
            const std::string wed = crowded ? longText : "abcdefgh";
            ASSERT_EQ(book.writeGrid(gridOf({"hour\\day|Mon|Tue|Wed", "1|abcd|ab|" + wed, "2|||a"})),
                      coreError::none);
            // Ending the sheet here gives its own error code to check. Most tests leave this out
            // and just save.
            ASSERT_EQ(book.endSheet(), coreError::none);
            auto dump = savedAndRead(book, folder);
            ASSERT_TRUE(dump);
            const sheetDump& sheet = dump->sheets.front();
            std::optional<cellMeasure> measure;
            // Measured in the font the workbook shows, not the one chosen, so that the default
            // case is measured in Calibri 11.
            ASSERT_TRUE(cellMeasure::open(font.shown.name, font.shown.size, measure));
            ASSERT_EQ(sheet.widths.size(), 4u) << font.label;
            // "ab" needs less room than "abcdefgh", yet both columns get the same width, because
            // the widest line among the day columns counts for all of them.
            EXPECT_DOUBLE_EQ(sheet.widths.at(2), sheet.widths.at(3)) << "evenly";
            EXPECT_DOUBLE_EQ(sheet.widths.at(2), sheet.widths.at(4)) << "evenly";
            if (!crowded) {
                // The tolerance of 1/7 is one pixel, as widths are rounded to whole pixels.
                EXPECT_NEAR(givenWidth(sheet.widths.at(2)), columnWidthFor(measure->textPoints("abcdefgh", false)), 1.0 / 7)
                    << "as wide as the widest line";
                for (int row : {1, 2, 3})
                    EXPECT_NEAR(sheet.heights.at(row), measure->rowPoints(1), 0.01) << "a row of one line";
            } else {
                EXPECT_LT(sheet.widths.at(2), columnWidthFor(measure->textPoints(longText, false)))
                    << "narrower than the long line: it wraps";
                // The lines are counted at the width the column really got, so the row height is
                // checked against the wrapping a reader of the sheet would see.
                const int lines = measure->measure(longText, false, textRoomOf(givenWidth(sheet.widths.at(4)))).lines;
                EXPECT_GT(lines, 2);
                EXPECT_NEAR(sheet.heights.at(2), measure->rowPoints(lines), 0.01) << "every line of it";
                // Only the row with the long text grows; the next one stays at one line.
                EXPECT_NEAR(sheet.heights.at(3), measure->rowPoints(1), 0.01);
            }
        }
    }
}

// A cell of more lines than the tallest row holds widens its column
// first; where its lessons alone are more lines than that, or past the
// widest column, its lessons share lines, so that all of them stand in
// the row.
TEST(xlsxWorkbookTest, aCrowdedCellLosesNoLesson)
{
    // Gives one lesson a line, such as "Set 0 / Maths" and below it "Set 1 / Maths", with no line
    // break after the last.
    const auto lessons = [](int count, const std::string& subject) {
        std::string text;
        for (int lesson = 0; lesson < count; ++lesson) {
            if (lesson > 0)
                text += '\n';
            text += "Set ";
            text += std::to_string(lesson);
            text += " / ";
            text += subject;
        }
        return text;
    };
    // 220 characters, so that each of the fourteen lessons wraps over several lines in a column of
    // ordinary width.
    const std::string longSubject = repeated("Physics and chemistry ", 10);
    const struct {
        // shared tells whether the lessons must be joined on common lines. Fourteen lessons fit
        // once the column is wider, and their text must stay as it was written; 44 and 400 do not
        // fit that way.
        const char* what;
        std::string text;
        bool shared;
    } cases[] = {
        {"fourteen long lessons", lessons(14, longSubject), false},
        {"44 lessons", lessons(44, "Maths"), true},
        {"400 lessons", lessons(400, "Maths"), true},
    };
    std::optional<cellMeasure> measure;
    ASSERT_TRUE(cellMeasure::open("Calibri", 11, measure));
    for (const auto& c : cases) {
        tempFolder folder;
        xlsxWorkbook book(folder.file("book.xlsx"));
        ASSERT_TRUE(book.addSheet("Crowded"));
        scheduleGrid grid = gridOf({"hour\\day|Mon|Tue", "1|x|y"});
        // The grid counts from 0 and the sheet from 1, so this is cell B2: the width is read from
        // column 2 and the height from row 2 below.
        grid.at(1, 1) = c.text;
        ASSERT_EQ(book.writeGrid(grid), coreError::none);
        ASSERT_EQ(book.endSheet(), coreError::none);
        auto dump = savedAndRead(book, folder);
        ASSERT_TRUE(dump);
        const sheetDump& sheet = dump->sheets.front();
        const std::string stored = sheet.rows().at(1).at(1);
        const int lines = measure->measure(stored, false, textRoomOf(givenWidth(sheet.widths.at(2)))).lines;
        EXPECT_LE(lines, measure->mostLines()) << c.what << ": every line stands in the row";
        EXPECT_NEAR(sheet.heights.at(2), measure->rowPoints(lines), 0.01) << c.what;
        // sharedLines is the function that joins lessons, so the stored text must be exactly its
        // result, or the text untouched.
        EXPECT_EQ(stored, c.shared ? sharedLines(c.text) : c.text) << c.what;
        if (!c.shared) {
            // The neighbouring column holds only "y" and shows the width without widening. At that
            // width the text would need more lines than a row holds, so column 2 must have been
            // given more.
            EXPECT_GT(measure->measure(c.text, false, textRoomOf(givenWidth(sheet.widths.at(3)))).lines,
                      measure->mostLines())
                << c.what << ": the column was widened";
        }
    }
}

TEST(xlsxWorkbookTest, figuresStandUnderTheTablesAsNumbersInPlainCells)
{
    for (const fontCase& font : {fontCases[0], fontCases[1]}) {
        tempFolder folder;
        xlsxWorkbook book(folder.file("book.xlsx"), {}, font.chosen);
        ASSERT_TRUE(book.addSheet("Ann"));
        ASSERT_EQ(book.writeGrid(gridOf({"hour\\day|Mon", "1|5A"})), coreError::none);
        ASSERT_TRUE(book.addEmptyRows());
        // In order: the total hours, the hole hours with their breakdown, then the fewest and the
        // most days between lessons, each followed by the text that stands beside it.
        teacherStats all{12, 3, "2 + 1", 1, "5A", 4, "6B"};
        ASSERT_EQ(book.writeFigures(all), coreError::none);
        ASSERT_TRUE(book.addSheet("Bob"));
        // A count of -1 leaves its row out: the second sheet shows only the two rows of hours,
        // with 0 in them.
        teacherStats none{0, 0, "", -1, "", -1, ""};
        ASSERT_EQ(book.writeFigures(none), coreError::none);
        auto dump = savedAndRead(book, folder);
        ASSERT_TRUE(dump);
        // The numbers stand in the first column after the longest label,
        // which runs on over the empty cells before them.
        int numbers = 0;
        // Takes the column of the first number cell. The table cannot disturb this, because its
        // "1" is stored as text.
        for (const cellDump& cell : dump->sheets[0].cells)
            if (cell.type == "n")
                numbers = numbers == 0 ? cell.col : numbers;
        ASSERT_GT(numbers, 2) << "the label is longer than the narrow columns A and B";
        std::optional<cellMeasure> measure;
        ASSERT_TRUE(cellMeasure::open(font.shown.name, font.shown.size, measure));
        double across = 0;
        // Adds up the room for text in every column before the numbers. The longest label has to
        // fit in it, or the number would cut it off.
        for (int col = 1; col < numbers; ++col)
            across += textRoomOf(dump->sheets[0].widths.at(col) - 5.0 / 7);
        EXPECT_GE(across, measure->textPoints("Max days between lessons", false));
        // With the bar in each literal below, the gap puts the number into its column. For numbers
        // = 5 the gap is "|||", so "Total hours||||12" has three empty cells and 12 in the fifth.
        const std::string gap(static_cast<std::size_t>(numbers - 2), '|');
        EXPECT_EQ(dump->sheets[0].rows(), tableRows({"hour\\day|Mon", "1|5A", "", "Total hours|" + gap + "12",
                                                     "Hole hours|" + gap + "3|2 + 1",
                                                     "Min days between lessons|" + gap + "1|5A",
                                                     "Max days between lessons|" + gap + "4|6B"}));
        // This sheet has other column widths, so its numbers may stand in another column;
        // figuresTogether removes the empty cells between, and the expected rows need not know
        // where. The figures begin one row down even though nothing was written above them.
        EXPECT_EQ(figuresTogether(dump->sheets[1].rows()), tableRows({"", "Total hours|0", "Hole hours|0"}))
            << "a label of a sheet without a table runs on over empty columns of the default width";
        for (const cellDump& cell : dump->sheets[0].cells) {
            // The table and the empty row under it fill rows 1 to 3; the figures begin in row 4.
            if (cell.row < 4)
                continue;
            EXPECT_EQ(cell.type, cell.col == numbers ? "n" : "s") << cell.value;
            EXPECT_EQ(cell.borders, (std::vector<std::string>(4, ""))) << cell.value;
            EXPECT_FALSE(cell.bold);
            EXPECT_EQ(cell.fontName, font.shown.name);
            EXPECT_EQ(cell.fontSize, font.shown.size);
            if (cell.col == numbers)
                EXPECT_EQ(cell.horizontal, "center") << "numbers stand apart from the texts beside them";
            else
                EXPECT_EQ(cell.styled, font.chosen.has_value()) << "the default font is the default format";
        }
        // The bound grows with the font: 12 at size 11, about 15.3 at size 14. A column sized to a
        // label such as "Min days between lessons" would be wider.
        EXPECT_LT(dump->sheets[0].widths.at(1), 12 * font.shown.size / 11.0) << "the labels size no column";
    }
}

// Whoever calls the core with it, a font name the workbook cannot take as
// it is (isUsableFontName) never reaches the styles part, which would then
// not be XML 1.0 or hold a name cut inside a character: the workbook keeps
// its default font.
TEST(xlsxWorkbookTest, aFontNameTheWorkbookCannotTakeLeavesTheDefaultFont)
{
    tempFolder folder;
    const exportFont fallback{"Calibri", 11};
    // The literals are split after "\x01" and "\x85" because the "a" that follows is a hexadecimal
    // digit and would be read as part of the escape. The long name has 129 bytes, and a cut at 127
    // would leave a name other than the one asked for.
    for (const std::string& name : {std::string("Ari\x01" "al"), std::string("Arial\x7F"), std::string("Ari\xC2\x85" "al"),
                                    std::string("Jos\xE9"), std::string(127, 'x') + "\xC3\xA9", std::string()})
        EXPECT_EQ(xlsxWorkbook(folder.file("other.xlsx"), {}, exportFont{name, 12}).font(), fallback) << name;
    EXPECT_EQ(xlsxWorkbook(folder.file("other.xlsx"), {}, exportFont{"Arial", 0}).font(), fallback);
    // 125 bytes and a character of two bytes make 127, the longest name that is kept.
    const std::string longest = std::string(125, 'x') + "\xC3\xA9";
    xlsxWorkbook book(folder.file("book.xlsx"), {}, exportFont{longest, 12});
    EXPECT_EQ(book.font(), (exportFont{longest, 12})) << "127 bytes fit";
    ASSERT_TRUE(book.addSheet("Styled"));
    ASSERT_EQ(book.writeGrid(gridOf({"x"})), coreError::none);
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->sheets.front().cells.front().fontName, longest);
}

TEST(xlsxWorkbookTest, sheetTitlesAreMadeValidAndUnique)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    // In order: a title that is fine, one of 40 characters cut to 31, one with a character that
    // titles cannot hold, one that differs from the first only in case and so is numbered, an
    // empty one that gets a name, and one that loses the quotes around it.
    const std::vector<std::string> given{"All rooms", repeated("abcdefghij", 4), "Lab 1/2", "ALL ROOMS", "", "'x'"};
    for (const std::string& title : given) {
        ASSERT_TRUE(book.addSheet(title)) << title;
        // An empty line would make a grid without columns, so the sheet with no title gets "-" to
        // hold a cell.
        ASSERT_EQ(book.writeGrid(gridOf({title.empty() ? "-" : title})), coreError::none);
    }
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->titles(), (std::vector<std::string>{"All rooms", "abcdefghijabcdefghijabcdefghija", "Lab 1_2",
                                                        "ALL ROOMS (2)", "Sheet", "x"}));
}

// A title that holds "_xHHHH_" literally is stored with that escaped, which
// readers decode back to the text; one whose escaped form would pass 31
// characters is cut to fit, and numbered to fit likewise.
TEST(xlsxWorkbookTest, titlesWithLiteralEscapesAreStoredEscapedWithinTheLimit)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    // The second and the third title differ only in their last characters, which the cut removes.
    // They become the same title, and so the third has to be numbered.
    for (const std::string title : {"_x0041_", "_x0041__x0042__x0043__x0044_abc", "_x0041__x0042__x0043__x0044_ab"})
        ASSERT_TRUE(book.addSheet(title)) << title;
    // Only the last sheet gets a table. The two before it stay empty, and the workbook must still
    // save.
    ASSERT_EQ(book.writeGrid(gridOf({"x"})), coreError::none);
    ASSERT_TRUE(book.save());
    const std::optional<std::string> workbook = packageMember(folder.file("book.xlsx"), "xl/workbook.xml");
    ASSERT_TRUE(workbook);
    // Each "_xHHHH_" grows from 7 characters to 13. Two of them take 26, which leaves 5 of the 31:
    // "_x004", no longer an escape and so left as it is. The number " (2)" needs 4 more, so the
    // third title keeps only "_" after the two.
    for (const char* stored : {"name=\"_x005F_x0041_\"", "name=\"_x005F_x0041__x005F_x0042__x004\"",
                               "name=\"_x005F_x0041__x005F_x0042__ (2)\""})
        EXPECT_NE(workbook->find(stored), std::string::npos) << stored << " in " << *workbook;
    // The raw search above proves the spelling; this proves that the package as a whole can still
    // be read.
    EXPECT_TRUE(readWorkbook(folder.file("book.xlsx")));
}

TEST(xlsxWorkbookTest, theWorkbookIsUsedUpBySave)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    ASSERT_TRUE(book.addSheet("Only"));
    // The pointer is kept beyond the save on purpose, to see that the sheet then refuses cells.
    writerSheet* sheet = book.currentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->beginRow();
    EXPECT_EQ(sheet->addCell({"x", cellStyle::table}), coreError::none);
    EXPECT_TRUE(book.save());
    // A second save must fail and leave the finished file in place, which the count of files at
    // the end confirms.
    EXPECT_EQ(book.save().error, coreError::writerFailed);
    EXPECT_FALSE(book.addSheet("Later"));
    sheet->beginRow();
    EXPECT_EQ(sheet->addCell({"y", cellStyle::table}), coreError::writerFailed) << "the sheet went with the save";
    // The distance between a folder's iterator and the end iterator is the number of entries in
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "the workbook and no staged file";
}

TEST(xlsxWorkbookTest, cellOutsideAnOpenRowFails)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    ASSERT_TRUE(book.addSheet("Rows"));
    writerSheet* sheet = book.currentSheet();
    // addSheet does not begin a row, so a cell added straight after it has no place to go.
    EXPECT_EQ(sheet->addCell({"x", cellStyle::table}), coreError::writerFailed);
    EXPECT_EQ(book.failure().cause(), "The workbook writer failed: sheet \"Rows\", no row begun");
    sheet->beginRow();
    // endRow closes the row without opening the next, so the sheet is back where it was before the
    // first beginRow.
    sheet->endRow();
    EXPECT_EQ(sheet->addCell({"x", cellStyle::table}), coreError::writerFailed);
    EXPECT_EQ(book.failure().cause(), "The workbook writer failed: sheet \"Rows\", no row begun") << "the first";
}

// A cell that cannot be stored names its sheet, as stored, and its cell;
// the workbook gives the first such cause.
TEST(xlsxWorkbookTest, aCellNotStoredNamesItsSheetAndCell)
{
    struct cellCase {
        const char* label;
        std::function<coreError(writerSheet&)> write;
        const char* cause;
    };
    const cellCase cases[] = {
        {"past the last column",
         [](writerSheet& sheet) {
             // Fills all 16,384 columns, A to XFD, so the next cell is the first outside, XFE. The
             // rows named in the causes are 2 because the loop below writes a row before it calls
             // write.
             for (int column = 0; column < 16384; ++column)
                 if (sheet.addCell({"", cellStyle::table}) != coreError::none)
                     return coreError::writerFailed;
             return sheet.addCell({"x", cellStyle::table});
         },
         "A week is too large for a sheet: sheet \"a_b\", cell XFE2: outside the 1,048,576 rows by 16,384 columns of "
         "a sheet"},
        {"a number past the last column",
         [](writerSheet& sheet) {
             // Blank cells without a border must move the column on just as table cells do, and
             // addNumber must keep the same limit as addCell.
             for (int column = 0; column < 16384; ++column)
                 sheet.addCell({"", cellStyle::plain});
             return sheet.addNumber(1, cellStyle::number);
         },
         "A week is too large for a sheet: sheet \"a_b\", cell XFE2: outside the 1,048,576 rows by 16,384 columns of "
         "a sheet"},
        {"a text longer than a cell holds",
         [](writerSheet& sheet) {
             // The cell before it shows that the cause names the cell that failed, B2, and not the
             // start of the row.
             sheet.addCell({"first", cellStyle::plain});
             return sheet.addCell({std::string(40000, 'n'), cellStyle::table});
         },
         "A cell text is longer than the 32,767 characters a cell holds: sheet \"a_b\", cell B2"},
    };
    for (const cellCase& c : cases) {
        SCOPED_TRACE(c.label);
        tempFolder folder;
        xlsxWorkbook book = bookIn(folder);
        // The "/" cannot stand in a title, so the causes must show the stored "a_b" and not the
        // name that was given.
        ASSERT_TRUE(book.addSheet("a/b"));
        writerSheet* sheet = book.currentSheet();
        sheet->beginRow();
        ASSERT_EQ(sheet->addCell({"row one", cellStyle::plain}), coreError::none);
        sheet->beginRow();
        EXPECT_NE(c.write(*sheet), coreError::none);
        EXPECT_EQ(sheet->failure().cause(), c.cause);
        // The sheet and the workbook must give the same cause, since this is the first failure in
        // the book.
        EXPECT_EQ(book.failure().cause(), c.cause);
    }
}

} // namespace

namespace {

// A font whose one line is taller than a row (409 points) can hold would
// print every cell cut: it is refused before anything is written, with
// the largest size that fits. Carlito's lines are its size, and a row
// gives them three and a half points more.
TEST(xlsxWorkbookTest, aFontTooLargeForARowIsRefusedWithTheLargestThatFits)
{
    // 406 + 3.5 = 409.5 is just over the 409 points of a row, and 405 + 3.5 = 408.5 is within it.
    // So 406 is the smallest whole size refused, and both sizes must name 405 as the largest that
    // fits.
    for (const int size : {409, 406}) {
        tempFolder folder;
        xlsxWorkbook book(folder.file("book.xlsx"), {}, exportFont{"Carlito", size});
        // The font is refused in the constructor already, so a caller can stop before writing a
        // sheet; save then gives the reason.
        EXPECT_FALSE(book.ok()) << size;
        const coreResult saved = book.save();
        EXPECT_EQ(saved.error, coreError::fontTooLarge) << size;
        EXPECT_NE(saved.detail.find("the largest size that fits is 405 points"), std::string::npos) << saved.cause();
        EXPECT_FALSE(std::filesystem::exists(folder.file("book.xlsx")));
    }
    tempFolder folder;
    // The size that the message names must really work, from the constructor through to the save.
    xlsxWorkbook book(folder.file("book.xlsx"), {}, exportFont{"Carlito", 405});
    ASSERT_TRUE(book.ok());
    ASSERT_TRUE(book.addSheet("Large"));
    ASSERT_EQ(book.writeGrid(gridOf({"hour\\day|Mon", "1|5A"})), coreError::none);
    EXPECT_TRUE(book.save());
}

} // namespace
