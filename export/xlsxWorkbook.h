#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/cellLayout.h"
#include "export/exportOptions.h"
#include "export/sheetTitleSet.h"
#include "export/stagedFile.h"
#include "export/writerSheet.h"
#include "model/coreResult.h"
#include "model/fetMapPtr.h"
#include "model/fieldFlags.h"
#include "model/namedObjects.h"

class weekBuilder;
enum class weekKind;
struct scheduleGrid;
struct teacherStats;
class timeTable;

typedef struct lxw_workbook lxw_workbook;
typedef struct lxw_format lxw_format;
typedef struct lxw_worksheet lxw_worksheet;

// What kind of sheet is added, which decides how it prints: the summary
// keeps its two header rows and its name column in view and on every page
// and prints by days; an entity's sheet prints on one page when it fits
// one at the smallest text allowed, else by its tables (pageLayout.h).
enum class sheetKind { summary, entity };

// The page header of a sheet for the given name: "&C" and the name with
// each "&" doubled (and kept apart from a "[" after it), control
// characters replaced, a "_" that starts "_xHHHH_" kept apart from the
// "x", cut after a whole character so that it stays within the 255
// characters a header can have. With an institution, "&L" and its name,
// written alike, stand before it, in what the name leaves of the 255. In
// a font larger than the default the header takes the size of the cells'
// font, so that it prints no smaller than they do; so does the footer,
// "page / pages", the sheet's own page and its own count of them.
std::string pageHeaderText(const std::string& name, const std::string& institution = {}, int fontPoints = 11);
std::string pageFooterText(int fontPoints, long long pages);

// Whether the summary of a kind can be written, by the spans of its weeks
// alone (weeks is the builder of that kind): nothingToExport (no entity,
// an entity no hour uses, or no day or hour), weekTooLarge, or none.
coreError summaryShape(const timeTable& table, const weekBuilder& weeks, weekKind kind);

// One export's workbook, written on libxlsxwriter in its constant-memory
// mode (each row goes to a temporary file of its sheet once the next row
// begins) and saved once:
// its sheets in the order added, grids written into the current sheet row
// by row as tables, every cell bordered, centred and wrapped, in one font.
// Every sheet prints landscape with its name above and the page number
// below. Errors are results; the destination is touched only by a save
// that fully succeeds.
class xlsxWorkbook {
public:
    // A workbook to be saved at destination, in the given font or else the
    // default font (Calibri 11), its sheets right to left when rightToLeft
    // is set, every page naming the institution at its top left when one
    // is given. The destination is checked and its staged file made at once
    // (stagedFile; loadedFiles are the files the timetable came from, which
    // are never replaced); when that fails, or the writer cannot create a
    // workbook, there is no workbook (ok() false), every operation fails and
    // save() gives the cause. A font whose name is not usable
    // (isUsableFontName) or whose size is not positive leaves the default
    // font.
    explicit xlsxWorkbook(const std::string& destination, const sourceFiles& loadedFiles = {},
                          const std::optional<exportFont>& font = std::nullopt, bool rightToLeft = false,
                          std::string institution = {});
    ~xlsxWorkbook();
    xlsxWorkbook(const xlsxWorkbook&) = delete;
    xlsxWorkbook& operator=(const xlsxWorkbook&) = delete;

    bool ok() const { return book != nullptr; }

    // The font the cells are written in, as the workbook stores it.
    const exportFont& font() const { return cellFont; }

    // From now on the sink is told every sheet, cell, merge, row height,
    // column width and page set-up as they are handed to the writer, and
    // at once the font of the formats (cellSink); null: none.
    void tellCells(cellSink* sink);

    // Adds a sheet after the earlier ones and makes it the current sheet;
    // the cause (and no current sheet) when none results (writerFailed,
    // with the title and the writer's text), when the workbook has
    // maxSheets already (tooManySheets), or when beforeSheet says to stop
    // (cancelled). The title is
    // made valid (cleanSheetTitle) and unique in this workbook
    // (sheetTitleSet), so the stored title may differ from the one given;
    // the page header names it in full. A literal "_xHHHH_" in it is
    // escaped in the package, so that readers, which decode such sequences
    // in titles, show the stored title; the title is cut so that its
    // escaped form fits.
    coreResult addSheet(const std::string& title, sheetKind kind = sheetKind::entity);

    // The cause of the first operation that failed, in full: a sheet not
    // added, a grid without a sheet, or a cell not stored (with the
    // sheet's title and the cell's reference, writerSheet::failure); ok()
    // while none failed.
    coreResult failure() const;

    // The current sheet, or null.
    writerSheet* currentSheet() const { return sheet; }

    // Writes the grid as a table: each grid row as the next row of the
    // current sheet, grid column c in sheet column c + 1, its first
    // headerRows rows and its first column in bold. A grid of 0 rows
    // writes nothing and succeeds; otherwise writerFailed without a
    // current sheet, or the cause of a cell that cannot be written
    // (writerSheet::addCell). With rowSpans (one for each of the grid's
    // cells), a cell of n > 1 is merged with the n - 1 cells below it,
    // whose texts are left empty. An entity's sheet is written whole by
    // endSheet, once its columns are known: they share what the page
    // leaves beside the hours' column evenly, each as wide as the widest
    // line of the sheet's tables up to that share, a column whose text
    // would take more lines than a row can be tall for as wide as lets it
    // fit; then each row is as tall as its lines at those widths, a merged
    // cell's lines shared among its rows.
    coreError writeGrid(const scheduleGrid& grid, int headerRows = 1, const std::vector<int>* rowSpans = nullptr);

    // Two empty rows in the current sheet; false without one. In an
    // entity's sheet they stand only between two tables.
    bool addEmptyRows();

    // One empty row, then a teacher's figures in plain cells: "Total
    // hours", "Hole hours" with the hole sizes, and the shortest and
    // longest day distance with its students set where one was found;
    // the figures as number cells in the first column after the longest
    // label, which runs on over the empty cells before them. They size no
    // column.
    coreError writeFigures(const teacherStats& stats);

    // Writes the entity's sheet laid out (writeGrid); the cause of a cell
    // that cannot be written.
    coreError endSheet();

    // The summary's columns: the names as wide as the widest (namesPoints
    // of bold text) up to a quarter of the page, the hours' columns as
    // wide as lets a day of `hours` fit the page beside them.
    void setSummaryColumns(double namesPoints, int hours);

    // The points of a text's widest line in the cells' font.
    double textPoints(const std::string& text, bool bold) const;

    // Writes the package into the staged file, checks that it is complete
    // and renames it over the destination. The package has no ZIP64 sizes:
    // a workbook whose parts could pass 4 GiB is refused (writerFailed). Whatever the result, the
    // workbook is used up: later calls fail. A workbook without a sheet is
    // not saved. On failure the destination is left as it was, no new file
    // remains, and the result names the cause.
    coreResult save();

    // The summary sheet of a kind, the current sheet, written a row at a
    // time beside the entities' sheets (it stays open while they are
    // added, and is finished when the workbook is saved): one row per
    // entity in name order, in day blocks of the largest number of hours.
    // beginSummary checks its shape from the spans of the builder's weeks
    // and sizes its columns: nothingToExport when there is no entity, no
    // day or hour, or an entity no hour uses; summaryTooLarge when the
    // summary has more rows or columns than a sheet (1,048,576 by 16,384);
    // weekTooLarge when an entity's grid would exceed maxGridCells.
    // summaryRow writes an entity's row from its week's cells (weekCells),
    // the day and hour names above the first from that week; the cause of
    // a cell that cannot be written.
    coreError beginSummary(const timeTable& table, const weekBuilder& weeks, weekKind kind);
    coreError summaryRow(const std::string& name, const scheduleGrid& grid);

    // Asked before each sheet is added; false stops the export.
    std::function<bool()> beforeSheet;

private:
    // The writer's sheets, before release().
    std::vector<lxw_worksheet*> worksheets() const;
    void release();
    void makeFormats(const std::optional<exportFont>& font);
    // The cause with what the writer printed meanwhile, if anything.
    coreResult withWriterMessages(coreResult cause) const;

    coreResult openMeasure();

    // Writes the grid's rows into that sheet as they are.
    coreError writeRows(writerSheet& into, const scheduleGrid& grid, int headerRows, const std::vector<int>* rowSpans);

    // An entity's sheet, held until endSheet.
    using heldRow = std::vector<heldText>;
    void holdBlankRow();
    void dropTrailingBlankRows();

    // libxlsxwriter prints its own errors on standard error, before the
    // program could tell its message; around each of its calls that can,
    // standard error goes to this file in memory instead, and a cause
    // quotes what it holds. -1: none could be made, messages stay where
    // they went.
    class writerMessages {
    public:
        writerMessages();
        ~writerMessages();
        writerMessages(const writerMessages&) = delete;
        writerMessages& operator=(const writerMessages&) = delete;
        // Runs call with standard error sent to the file; errno stays as
        // the call left it.
        template <class Call>
        auto during(Call call);
        std::string text() const;

    private:
        int begin();
        void end(int saved);
        int file = -1;
    };

    writerMessages messages;
    coreResult openResult;
    std::unique_ptr<stagedFile> staged;
    lxw_workbook* book = nullptr;
    textCellRecord textCell;
    exportFont cellFont{"Calibri", 11};
    sheetFormats formats;
    bool rightToLeft = false;
    std::string institution;
    std::vector<std::unique_ptr<writerSheet>> sheets;
    coreResult failed;
    writerSheet* sheet = nullptr;
    writerSheet* summary = nullptr; // open until the save
    std::size_t summaryPlace = 0;    // among the sheets
    int summaryDays = 0;
    int summaryHours = 0;
    bool summaryHeaded = false;
    sheetTitleSet titles;
    std::optional<cellMeasure> measure;
    bool holding = false; // the current sheet is an entity's, held until endSheet
    heldTexts heldRows;
    std::vector<tableSpan> heldTables;
};
