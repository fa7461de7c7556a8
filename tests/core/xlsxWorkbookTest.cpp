#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/writerFaults.h"
#include "export/xlsxWorkbook.h"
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
    EXPECT_TRUE(book.save());
    return readWorkbook(folder.file("book.xlsx"));
}

xlsxWorkbook bookIn(const tempFolder& folder)
{
    return xlsxWorkbook(folder.file("book.xlsx"));
}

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
    EXPECT_EQ(sheet.cellAt(3, 2), nullptr) << "an empty text stores no cell";
    EXPECT_EQ(sheet.cellAt(2, 3), nullptr);
    ASSERT_NE(sheet.cellAt(3, 3), nullptr) << "the cell after an empty one keeps its column";
}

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
    xlsxWorkbook book(folder.file("missing/book.xlsx"));
    EXPECT_FALSE(book.ok());
    EXPECT_EQ(book.addFontStyle("Arial", 12), -1);
    EXPECT_FALSE(book.addSheet("Other"));
    EXPECT_EQ(book.writeGrid(gridOf({"a"})), coreError::writerFailed);
    EXPECT_FALSE(book.addEmptyRows());
    EXPECT_EQ(book.save().cause(), "The folder cannot be written: No such file or directory");
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(xlsxWorkbookTest, theStagedFileIsMadeAtOnceAndGoesWithAnUnsavedWorkbook)
{
    tempFolder folder;
    {
        xlsxWorkbook book = bookIn(folder);
        ASSERT_TRUE(book.ok());
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 1u);
        const std::string privateFolder = folder.file(names.front());
        EXPECT_EQ(names.front().rfind(".orvalis-unfinished-save-", 0), 0u) << names.front();
        EXPECT_EQ(names.front().size(), std::string(".orvalis-unfinished-save-XXXXXX").size());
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
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(xlsxWorkbookTest, everyTextIsStoredAsTextWhateverItLooksLike)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    ASSERT_TRUE(book.addSheet("Texts"));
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
    ASSERT_EQ(sheet.cells.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const cellDump& cell = sheet.cells[i];
        EXPECT_EQ(cell.type, "s") << texts[i];
        if (i + 1 < texts.size()) {
            EXPECT_EQ(cell.value, texts[i]);
        }
    }
    EXPECT_EQ(sheet.cells.back().value, "Jos\xEF\xBF\xBD") << "invalid UTF-8 becomes U+FFFD";
}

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
        scheduleGrid grid{{entry.text}, 1, 1};
        EXPECT_EQ(book.writeGrid(grid), entry.fits ? coreError::none : coreError::cellTooLong) << entry.text.size() << " bytes";
        if (!entry.fits)
            continue;
        auto dump = savedAndRead(book, folder);
        ASSERT_TRUE(dump);
        EXPECT_EQ(dump->sheets.front().cells.front().value, entry.text);
    }
}

TEST(xlsxWorkbookTest, defaultFormatWithoutFontStyle)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    ASSERT_TRUE(book.addSheet("Plain"));
    EXPECT_EQ(book.textCell.styleIndex, 0u);
    ASSERT_EQ(book.writeGrid(gridOf({"hour\\day|Mon", "1|Ann"})), coreError::none);
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    for (const cellDump& cell : dump->sheets.front().cells) {
        EXPECT_FALSE(cell.styled) << cell.value;
        EXPECT_EQ(cell.fontName, "Calibri");
        EXPECT_EQ(cell.fontSize, 11);
        EXPECT_EQ(cell.horizontal, "");
        EXPECT_EQ(cell.vertical, "");
    }
}

TEST(xlsxWorkbookTest, fontStyleGivesEveryNonEmptyCellTheFontCentred)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    const std::int32_t index = book.addFontStyle("Arial", 14);
    ASSERT_GE(index, 1);
    EXPECT_EQ(book.textCell.styleIndex, 0u) << "the caller hands the index on";
    book.useStyle(static_cast<std::uint32_t>(index));
    EXPECT_EQ(book.addFontStyle("", 14), -1);
    EXPECT_EQ(book.addFontStyle("Arial", 0), -1);
    ASSERT_TRUE(book.addSheet("Styled"));
    ASSERT_EQ(book.writeGrid(gridOf({"hour\\day|Mon|Tue", "1||Ann"})), coreError::none);
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    const sheetDump& sheet = dump->sheets.front();
    EXPECT_EQ(sheet.cells.size(), 5u) << "the empty text stays without a cell";
    for (const cellDump& cell : sheet.cells) {
        EXPECT_TRUE(cell.styled) << cell.value;
        EXPECT_EQ(cell.fontName, "Arial");
        EXPECT_EQ(cell.fontSize, 14);
        EXPECT_EQ(cell.colorType, "theme");
        EXPECT_EQ(cell.colorTheme, 1);
        EXPECT_FALSE(cell.fontAttributes);
        EXPECT_EQ(cell.horizontal, "center");
        EXPECT_EQ(cell.vertical, "center");
        EXPECT_FALSE(cell.wrap);
        EXPECT_EQ(cell.fill, "");
    }
}

// Whoever calls the core with it, a font name's control characters never
// reach the styles part, which would then not be XML 1.0.
TEST(xlsxWorkbookTest, controlCharactersNeverReachTheFontName)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    const std::int32_t index = book.addFontStyle("Ari\x01" "al\x7F\xC2\x85", 12);
    ASSERT_GE(index, 1);
    book.useStyle(static_cast<std::uint32_t>(index));
    EXPECT_EQ(book.addFontStyle("\x01\x02", 12), -1) << "nothing is left of it";
    ASSERT_TRUE(book.addSheet("Styled"));
    ASSERT_EQ(book.writeGrid(gridOf({"x"})), coreError::none);
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->sheets.front().cells.front().fontName, "Arial");
}

TEST(xlsxWorkbookTest, sheetTitlesAreMadeValidAndUnique)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    const std::vector<std::string> given{"All rooms", repeated("abcdefghij", 4), "Lab 1/2", "ALL ROOMS", "", "'x'"};
    for (const std::string& title : given) {
        ASSERT_TRUE(book.addSheet(title)) << title;
        ASSERT_EQ(book.writeGrid(gridOf({title.empty() ? "-" : title})), coreError::none);
    }
    auto dump = savedAndRead(book, folder);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->titles(), (std::vector<std::string>{"All rooms", "abcdefghijabcdefghijabcdefghija", "Lab 1_2",
                                                        "ALL ROOMS (2)", "Sheet", "x"}));
    EXPECT_EQ(book.sheetTitles(), dump->titles());
}

TEST(xlsxWorkbookTest, theWorkbookIsUsedUpBySave)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    ASSERT_TRUE(book.addSheet("Only"));
    writerSheet* sheet = book.currentSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->beginRow();
    EXPECT_EQ(sheet->addCell({"x", 7}), coreError::writerFailed) << "an unknown style";
    EXPECT_EQ(sheet->addCell({"x", 0}), coreError::none);
    EXPECT_TRUE(book.save());
    EXPECT_EQ(book.save().error, coreError::writerFailed);
    EXPECT_FALSE(book.addSheet("Later"));
    EXPECT_EQ(book.addFontStyle("Arial", 12), -1);
    sheet->beginRow();
    EXPECT_EQ(sheet->addCell({"y", 0}), coreError::writerFailed) << "the sheet went with the save";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "the workbook and no staged file";
}

TEST(xlsxWorkbookTest, cellOutsideAnOpenRowFails)
{
    tempFolder folder;
    xlsxWorkbook book = bookIn(folder);
    ASSERT_TRUE(book.addSheet("Rows"));
    writerSheet* sheet = book.currentSheet();
    EXPECT_EQ(sheet->addCell({"x", 0}), coreError::writerFailed);
    sheet->beginRow();
    sheet->endRow();
    EXPECT_EQ(sheet->addCell({"x", 0}), coreError::writerFailed);
}

} // namespace
