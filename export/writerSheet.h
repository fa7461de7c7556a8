#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/cellLayout.h"
#include "export/pageLayout.h"
#include "model/coreResult.h"

typedef struct lxw_worksheet lxw_worksheet;
typedef struct lxw_format lxw_format;
struct exportFont;

// What a cell is, which chooses its format: a cell of a table, a cell of
// a table's header row or column, or a plain cell outside the tables, as
// text or as a number set apart from the texts beside it.
enum class cellStyle : std::uint8_t { plain, number, table, header };

// Told what a workbook hands the writer, as it hands it: each sheet as it
// is added, with its stored title, its page header, whether it reads right
// to left and whether it is a summary (frozen panes on its two header rows
// and its names column, which print on every page); each text, blank and
// number at its row and column (from 0) in the format of its style, a
// text as the writer gets it (repaired and escaped); each merge, row
// height and range of column widths; and each sheet's print layout with
// its margins and footer once it is written. formats is told once, before
// any sheet: the chosen font of every format, or null for the writer's
// default format. The calls after a sheet is added are for that sheet,
// until another is added or an earlier one resumed (the summary, written
// beside the entities' sheets): resume gives its place among the sheets
// added, from 0. A benchmark writes what it is told into a file, to write
// the same workbook with the writer alone; an export tells none.
class cellSink {
public:
    virtual ~cellSink() = default;
    virtual void formats(const exportFont* chosen) = 0;
    virtual void sheet(const std::string& title, const std::string& header, bool rightToLeft, bool summary) = 0;
    virtual void resume(std::size_t sheet) = 0;
    virtual void text(std::int64_t row, std::int64_t column, const char* text, cellStyle style) = 0;
    virtual void blank(std::int64_t row, std::int64_t column, cellStyle style) = 0;
    virtual void number(std::int64_t row, std::int64_t column, double value, cellStyle style) = 0;
    virtual void merge(std::int64_t firstRow, std::int64_t lastRow, std::int64_t column, cellStyle style) = 0;
    virtual void rowHeight(std::int64_t row, double points) = 0;
    virtual void columnWidth(std::int64_t first, std::int64_t last, double width) = 0;
    virtual void pages(const pagePlan& plan, double sides, double topAndBottom, const std::string& footer) = 0;
};

// A cell as it is handed to a sheet: its text and its style, and the rows
// it spans down when it is merged with the cells below it.
struct textCellRecord {
    std::string value;
    cellStyle style = cellStyle::plain;
    int rows = 1;
    bool asIs = false; // measured, and found to go into a workbook as it is (cellExtent)
};

// The formats of one workbook, made once for all its sheets, and the size
// of their font.
struct sheetFormats {
    lxw_format* plain = nullptr;  // the workbook's font; null: the default format
    lxw_format* number = nullptr; // the same, centred
    lxw_format* table = nullptr;  // thin borders all round, centred both ways, wrapped
    lxw_format* header = nullptr; // the same in bold
    double fontPoints = defaultFontPoints;
    const cellMeasure* measure = nullptr; // the cells' font as it prints
    cellSink* sink = nullptr; // told what the sheets hand the writer; null: none

    lxw_format* of(cellStyle style) const;
};

// One sheet of an xlsxWorkbook, written row by row and cell by cell from
// the top left. Its columns have the widths the workbook gives them before
// its rows (setColumnRoom), and each row the height of its tallest cell at
// those widths (cellLayout.h) or the height given for it; once written the
// sheet is laid out on printed pages (pageLayout.h): an entity's sheet by
// its tables, the summary by its days. The workbook owns it; it stops
// writing once the workbook is saved.
class writerSheet {
public:
    // The sheet of that title, as the workbook stores it.
    writerSheet(lxw_worksheet* worksheet, const sheetFormats& formats, std::string title);
    writerSheet(const writerSheet&) = delete;
    writerSheet& operator=(const writerSheet&) = delete;

    // Starts the row below the last one begun (the first row is row 1),
    // closing an open row first; the next cell goes to column A.
    void beginRow();

    // Stores the text as a text cell at the next column of the open row in
    // the format of its style. An empty text uses up its column and stores
    // a blank cell in a table style, no cell in the plain style. Nothing is
    // stored, and the cause returned, when the text is longer than the
    // 32,767 characters a cell can hold (cellTooLong), a text lies outside
    // the sheet (weekTooLarge), or no row is open or the writer refuses the
    // cell (writerFailed); failure() then says more.
    coreError addCell(const textCellRecord& cell);

    // A cell of more than one row is merged with the cells of its column in
    // the rows below it (which the caller writes empty) once the last of
    // them is written; the rows' heights are given (layOutEntitySheet
    // shares its lines among them).

    // Stores a number cell at the next column, likewise.
    coreError addNumber(double value, cellStyle style);

    // The points of text each column holds on a line, from column A: the
    // given ones, and `others` for the columns after them. In a sheet
    // written as it goes, a table's text that would take more lines than
    // a row can be tall for shares its lines between its lessons
    // (sharedLines), and each column is as wide as its widest text within
    // its room.
    void setColumnRoom(std::vector<double> room, double others);

    // The open row is as tall as that, its texts laid out by the workbook.
    void setRowHeight(double points) { givenHeight = points; }

    // An entity's sheet prints by that plan of its rows as written
    // (planEntitySheet, withCopiesWritten); one never given one prints at
    // 100 % on one page.
    void setPagePlan(pagePlan plan) { entityPlan = std::move(plan); }

    // The sheet is a summary with a names column and days of `hours`
    // columns, and prints by days (planSummaryPages).
    void printByDays(int hours) { dayHours = hours; }
    bool printsByDays() const { return dayHours > 0; }

    // Closes the open row, if any, and gives it the height of its cells.
    void endRow();

    // Gives the columns their widths and the sheet its page set-up (an
    // entity's sheet by its plan, the summary by days); the workbook calls
    // it once the sheet is written, before the next sheet or the save.
    void finish();

    // Called by the workbook when it is saved or released.
    void detach();

    // The writer's sheet, null once detached.
    lxw_worksheet* handle() const { return worksheet; }

    // An upper bound on the bytes its cells take in the sheet's part of the
    // package before compression (constant-memory mode writes each text in
    // its cell, so the package has no shared strings).
    std::uint64_t partBytesBound() const { return bytesBound; }

    // The first cell that could not be stored: its cause, with the sheet's
    // title and the cell's reference ("sheet \"Ann\", cell C4") and, when
    // the writer refused it, the writer's own text; ok() while every cell
    // was stored.
    const coreResult& failure() const { return failed; }

    // Records the cause of the cell at that row and column (from 0) as
    // failure() gives it, when none is recorded yet; gives the cause back.
    coreError failAt(coreError error, std::int64_t row, std::int64_t column, const std::string& why = {});

private:
    coreError writeText(std::int64_t at, const char* text, cellStyle style);
    coreError fail(coreError error, std::int64_t at, const std::string& why = {});
    coreError writeTable(std::int64_t at, const std::string& text, bool bold, const textCellRecord& cell);
    void noteMerge(std::int64_t at, const textCellRecord& cell);
    void noteText(std::int64_t at, double points, int lines);
    double roomOf(std::int64_t at) const;
    void setWidths();
    void setUpPages(const pagePlan& plan);

    lxw_worksheet* worksheet;
    const sheetFormats& formats;
    std::int64_t row = -1;
    std::int64_t column = 0;
    bool rowOpen = false;
    int rowLines = 0; // 0: no cell in the open row
    double givenHeight = 0; // 0: none given for the open row
    std::int64_t usedColumns = 0;
    std::vector<double> columnRoom;
    double otherRoom = 0;
    std::vector<double> textPoints; // by column, the widest text written at its room
    std::uint64_t bytesBound;
    std::vector<double> rowPoints; // the summary's rows' heights, for its pages
    pagePlan entityPlan = onePagePlan();
    int dayHours = 0; // 0: an entity's sheet
    int lineLimit;
    std::string title;
    coreResult failed;
    // Cells merged down to lastRow.
    struct downMerge {
        std::int64_t column;
        std::int64_t firstRow;
        std::int64_t lastRow;
        cellStyle style;
    };
    std::vector<downMerge> merges;
};
