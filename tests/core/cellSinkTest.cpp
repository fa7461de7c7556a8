/*
 * Exports a small timetable with a recording sink attached, reads the saved workbook back and
 * compares the two. keptCells files each call under the sheet that was last started or resumed, so
 * a sheet has to be started before its cells are told. The sink is given rows and columns from 0
 * while the reader counts from 1, and keptCells converts them as it records, so that the maps can
 * be compared directly. A second test checks that attaching a sink leaves the compared workbook
 * parts unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "export/exportSheets.h"
#include "export/writerSheet.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

// Ann and Bob teach a double lesson (activity 1) on Monday's hours 1 and
// 2, which the week layout merges; Ann has Math at Monday 3 and Art on
// Tuesday, Bob Bio at Monday 3.
const char* lessonsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Teachers_Timetable>
 <Teacher name="Ann">
  <Day name="Mon">
   <Hour name="1"><Activity id="1"/><Subject name="Music"/><Students name="5A"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="2"><Activity id="1"/><Subject name="Music"/><Students name="5A"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="3"><Activity id="2"/><Subject name="Math"/><Students name="5A"/><Room name="R2"/></Hour>
  </Day>
  <Day name="Tue">
   <Hour name="1"><Activity id="4"/><Subject name="Art"/><Students name="5A"/><Room name="R1"/></Hour>
   <Hour name="2"></Hour>
   <Hour name="3"></Hour>
  </Day>
 </Teacher>
 <Teacher name="Bob">
  <Day name="Mon">
   <Hour name="1"><Activity id="1"/><Subject name="Music"/><Students name="5A"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="2"><Activity id="1"/><Subject name="Music"/><Students name="5A"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="3"><Activity id="3"/><Subject name="Bio"/><Students name="5B"/><Room name="R1"/></Hour>
  </Day>
  <Day name="Tue">
   <Hour name="1"></Hour>
   <Hour name="2"></Hour>
   <Hour name="3"></Hour>
  </Day>
 </Teacher>
</Teachers_Timetable>
)";

using place = std::pair<int, int>; // row and column from 1, as the reader counts them

// One sheet as the sink was told it.
struct toldSheet {
    std::string title;
    // Holds the text as sent, with the leading "&C" that the reader's dump does not have; the
    // footer is kept the same way.
    std::string header;
    bool rightToLeft = false;
    bool summary = false;
    std::map<place, std::string> values; // texts, and numbers as "%g"
    std::set<place> numbers;
    // Kept apart from the values, so that a cell with only a format is not confused with one that
    // holds text.
    std::set<place> blanks;
    std::map<int, double> heights;
    std::map<int, double> widths; // by column from 1
    // Ranges such as "B2:B3" in the order they were told, which is compared as well.
    std::vector<std::string> merged;
    // Stays empty until pages is called, which shows a sheet whose print layout was never told.
    std::optional<pagePlan> plan;
    std::string footer;
};

std::string reference(std::int64_t row, std::int64_t column)
{
    // Both numbers count from 0, so row 0 and column 1 give "B1". The column is a single letter,
    // which limits it to 0 to 25; column 26 would give a character past Z.
    return std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 1);
}

// Keeps what it is told, sheet by sheet.
class keptCells final : public cellSink {
public:
    void formats(const exportFont* chosen) override
    {
        // The calls are counted because the test expects exactly one for each export. A null font
        // leaves the member empty, which then equals a case without a chosen font.
        ++formatsTold;
        if (chosen != nullptr)
            font = *chosen;
    }
    void sheet(const std::string& title, const std::string& header, bool rightToLeft, bool summary) override
    {
        toldSheet& added = sheets.emplace_back();
        added.title = title;
        added.header = header;
        added.rightToLeft = rightToLeft;
        added.summary = summary;
        // The calls that follow carry no sheet number, so the new sheet has to become the current
        // one here.
        current = sheets.size() - 1;
    }
    // Sheets are numbered from 0 in the order they were started. The number is not checked here;
    // the next call that records something throws if there is no such sheet.
    void resume(std::size_t sheet) override { current = sheet; }
    void text(std::int64_t row, std::int64_t column, const char* value, cellStyle) override
    {
        // The text is copied, so the pointer has to be valid only during the call. A place told
        // twice keeps the later text.
        sheets.at(current).values[at(row, column)] = value;
    }
    void blank(std::int64_t row, std::int64_t column, cellStyle) override { sheets.at(current).blanks.insert(at(row, column)); }
    void number(std::int64_t row, std::int64_t column, double value, cellStyle) override
    {
        char digits[32];
        // This form drops trailing zeros, so 5.0 becomes "5" and 2.5 stays "2.5". It keeps six
        // significant digits, so longer numbers would no longer match the value read from the
        // workbook.
        std::snprintf(digits, sizeof digits, "%g", value);
        sheets.at(current).values[at(row, column)] = digits;
        // A number is recorded in both containers: its digits with the texts, and its place here,
        // so that a number written as text is noticed.
        sheets.at(current).numbers.insert(at(row, column));
    }
    void merge(std::int64_t firstRow, std::int64_t lastRow, std::int64_t column, cellStyle) override
    {
        // A merge stays within one column: rows 1 to 2 of column 1 give "B2:B3".
        sheets.at(current).merged.push_back(reference(firstRow, column) + ":" + reference(lastRow, column));
    }
    void rowHeight(std::int64_t row, double points) override { sheets.at(current).heights[static_cast<int>(row) + 1] = points; }
    void columnWidth(std::int64_t first, std::int64_t last, double width) override
    {
        // Both ends belong to the range: first 1 and last 3 set columns 2, 3 and 4 as the reader
        // counts them. Each column gets its own entry because the dump lists widths by single
        // column.
        for (std::int64_t column = first; column <= last; ++column)
            sheets.at(current).widths[static_cast<int>(column) + 1] = width;
    }
    void pages(const pagePlan& plan, double, double, const std::string& footer) override
    {
        sheets.at(current).plan = plan;
        sheets.at(current).footer = footer;
    }

    int formatsTold = 0;
    std::optional<exportFont> font;
    std::vector<toldSheet> sheets;
    // An index and not a pointer, because the vector may move its sheets when another one is
    // added.
    std::size_t current = 0; // the sheet the calls are for

private:
    // Turns a place counted from 0 into the reader's count from 1: row 0 and column 0 become 1 and
    // 1, the cell A1.
    static place at(std::int64_t row, std::int64_t column)
    {
        return {static_cast<int>(row) + 1, static_cast<int>(column) + 1};
    }
};

// Every sheet, cell, blank, number, merge, row height, column width and
// print layout that the workbook holds, the sink was told, at the same
// place; and nothing else: in both layouts (merges only in the week
// layout), with the writer's default format and with a chosen font.
TEST(cellSinkTest, toldExactlyWhatTheWorkbookHolds)
{
    const auto table = loadXmlText(lessonsXml);
    ASSERT_TRUE(table);
    const struct {
        const char* label;
        exportKind kind;
        sheetLayout layout;
        std::optional<exportFont> font;
        // This and the next field say whether the workbook as a whole must hold at least one merge
        // or number; a single sheet may have none.
        bool merges;
        bool figures;
    } cases[] = {
        {"teachers, tables", exportKind::teachers, sheetLayout::tables, std::nullopt, false, true},
        {"teachers, week, Arial", exportKind::teachers, sheetLayout::week, exportFont{"Arial", 11}, true, true},
        {"students, week", exportKind::students, sheetLayout::week, std::nullopt, true, false},
        {"rooms, tables", exportKind::rooms, sheetLayout::tables, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        tempFolder folder;
        // A new sink for each case, since sheets and the count of formats calls would otherwise
        // add up over the cases.
        keptCells told;
        exportOptions options{offeredFields(c.kind), c.font};
        options.layout = c.layout;
        options.cells = &told;
        const std::string path = folder.file("book.xlsx");
        const coreResult saved = exportKindTo(*table, c.kind, path, options);
        ASSERT_TRUE(saved) << saved.cause();
        const std::optional<workbookDump> book = readWorkbook(path);
        ASSERT_TRUE(book);

        EXPECT_EQ(told.formatsTold, 1);
        EXPECT_EQ(told.font, c.font);
        // The loop below uses one index for both lists, so a different number of sheets has to end
        // the test here.
        ASSERT_EQ(told.sheets.size(), book->sheets.size());
        bool anyMerge = false;
        bool anyNumber = false;
        for (std::size_t s = 0; s < book->sheets.size(); ++s) {
            const sheetDump& sheet = book->sheets[s];
            const toldSheet& sent = told.sheets[s];
            SCOPED_TRACE(sheet.title);
            EXPECT_EQ(sent.title, sheet.title);
            EXPECT_EQ(sent.header, "&C" + sheet.page.header);
            EXPECT_EQ(sent.summary, s == 0);
            // Frozen panes are expected on the summary and on no other sheet, which ties the flag
            // the sink was given to something the workbook holds.
            EXPECT_EQ(sent.summary, !sheet.page.freeze.empty());
            EXPECT_EQ(sent.rightToLeft, sheet.page.rightToLeft);

            std::map<place, std::string> values;
            std::set<place> numbers;
            std::set<place> blanks;
            for (const cellDump& cell : sheet.cells) {
                // The dump shows a blank as a cell with an empty value. It is left out of the
                // values, because the sink is told blanks by a call of their own.
                if (cell.value.empty()) {
                    blanks.insert({cell.row, cell.col});
                    continue;
                }
                values[{cell.row, cell.col}] = cell.value;
                if (cell.type == "n")
                    numbers.insert({cell.row, cell.col});
                // The font is compared only when the case chooses one; a case without it has no
                // name to compare with.
                if (c.font) {
                    EXPECT_EQ(cell.fontName, c.font->name) << cell.row << "," << cell.col;
                }
            }
            // Whole maps are compared, so a cell missing on either side, or one at another place,
            // fails.
            EXPECT_EQ(sent.values, values);
            EXPECT_EQ(sent.numbers, numbers);
            // A merged range's first cell holds its text; the writer stores
            // blanks for the rest of it as well.
            for (const place& at : sent.blanks)
                EXPECT_TRUE(blanks.count(at)) << at.first << "," << at.second;
            EXPECT_EQ(sent.heights, sheet.heights);
            EXPECT_EQ(sent.merged, sheet.merged);
            // Collected over all sheets and checked after the loop. Without this, a layout that
            // stopped merging would still pass, as both sides would be empty.
            anyMerge = anyMerge || !sent.merged.empty();
            anyNumber = anyNumber || !sent.numbers.empty();

            // The writer stores a width with its padding of 5 pixels in
            // digits of 7, rounded to a pixel and a 256th.
            ASSERT_EQ(sent.widths.size(), sheet.widths.size());
            for (const auto& [column, width] : sent.widths) {
                ASSERT_TRUE(sheet.widths.count(column)) << column;
                // A width of 10 is expected as about 10.71. Rounding to a pixel shifts it by at
                // most half of 1/7, about 0.071, and the 256th adds about 0.004, which stays
                // within 0.08.
                EXPECT_NEAR(sheet.widths.at(column), width + 5.0 / 7, 0.08) << column;
            }

            // The plan is read without a further check below, so the test must stop here if none
            // was told.
            ASSERT_TRUE(sent.plan);
            EXPECT_EQ(sent.footer, "&C" + sheet.page.footer);
            EXPECT_EQ(sent.plan->onePage, sheet.page.fitToPage);
            // The scale is compared only for a sheet that is not fitted to one page. A scale of -1
            // in the dump counts as 100, so a plan at full size matches it.
            if (!sent.plan->onePage) {
                EXPECT_EQ(sent.plan->scale, sheet.page.scale == -1 ? 100 : sheet.page.scale);
            }
            EXPECT_EQ(sent.plan->rowBreaks, sheet.page.rowBreaks);
            EXPECT_EQ(sent.plan->columnBreaks, sheet.page.colBreaks);
        }
        EXPECT_EQ(anyMerge, c.merges) << "the week layout's double lesson is merged";
        EXPECT_EQ(anyNumber, c.figures) << "a teacher's figures are numbers";
    }
}

// An export without a sink writes the same workbook as with one.
TEST(cellSinkTest, theSinkChangesNothingWritten)
{
    const auto table = loadXmlText(lessonsXml);
    ASSERT_TRUE(table);
    tempFolder folder;
    keptCells told;
    exportOptions withSink{offeredFields(exportKind::teachers), std::nullopt};
    withSink.layout = sheetLayout::week;
    withSink.cells = &told;
    // Copied after the layout is set, so the two exports differ in nothing but the sink.
    exportOptions without = withSink;
    without.cells = nullptr;
    ASSERT_TRUE(exportKindTo(*table, exportKind::teachers, folder.file("with.xlsx"), withSink));
    ASSERT_TRUE(exportKindTo(*table, exportKind::teachers, folder.file("without.xlsx"), without));
    for (const char* member : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/styles.xml", "xl/workbook.xml"})
        EXPECT_EQ(packageMember(folder.file("with.xlsx"), member), packageMember(folder.file("without.xlsx"), member))
            << member;
    // Shows that the first export did use its sink; if the option were ignored, the comparisons
    // above would pass without proving anything.
    EXPECT_FALSE(told.sheets.empty());
}

} // namespace
