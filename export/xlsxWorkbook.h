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

class hourIndex;
enum class weekKind;
struct scheduleGrid;
struct teacherStats;
class timeTable;

typedef struct lxw_workbook lxw_workbook;
typedef struct lxw_format lxw_format;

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

// Whether the summary of a kind can be written, by its shape alone:
// nothingToExport (no entity, an entity no hour uses, or no day or hour),
// weekTooLarge, or none. The teachers' from their days and hours, the
// students sets' and rooms' from one walk over the hours, which gathers
// less than an hourIndex.
coreError summaryShape(const timeTable& table);
coreError summaryShape(const timeTable& table, weekKind kind);

// One export's workbook, built in memory on libxlsxwriter and saved once:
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

    // Adds a sheet after the earlier ones and makes it the current sheet;
    // false (and no current sheet) when none results, when the workbook
    // has maxSheets already, or when beforeSheet says to stop. The title is
    // made valid (cleanSheetTitle) and unique in this workbook
    // (sheetTitleSet), so the stored title may differ from the one given;
    // the page header names it in full. A literal "_xHHHH_" in it is
    // escaped in the package, so that readers, which decode such sequences
    // in titles, show the stored title; the title is cut so that its
    // escaped form fits.
    bool addSheet(const std::string& title, sheetKind kind = sheetKind::entity);

    // The current sheet, or null.
    writerSheet* currentSheet() const { return sheet; }

    // Writes the grid as a table: each grid row as the next row of the
    // current sheet, grid column c in sheet column c + 1, its first
    // headerRows rows and its first column in bold. A grid of 0 rows
    // writes nothing and succeeds; otherwise writerFailed without a
    // current sheet, or the cause of a cell that cannot be written
    // (writerSheet::addCell). An entity's sheet is written whole by
    // endSheet, once its columns are known: they share what the page
    // leaves beside the hours' column evenly, each as wide as the widest
    // line of the sheet's tables up to that share, a column whose text
    // would take more lines than a row can be tall for as wide as lets it
    // fit; then each row is as tall as its lines at those widths.
    coreError writeGrid(const scheduleGrid& grid, int headerRows = 1);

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

    // Writes the package into the staged file (with ZIP64 sizes when its
    // parts could pass 4 GiB), checks that it is complete and renames it
    // over the destination. Whatever the result, the
    // workbook is used up: later calls fail. A workbook without a sheet is
    // not saved. On failure the destination is left as it was, no new file
    // remains, and the result names the cause.
    coreResult save();

    // The summary sheet of a kind: one row per entity in name order, in
    // day blocks of the largest number of hours, written row by row. The
    // students and rooms summaries take the hourIndex of the timetable
    // (keyed by students sets, or by rooms) that the export builds once for
    // the summary and all sheets. nothingToExport when there is no entity,
    // no day or hour, or an entity no hour uses; summaryTooLarge when the
    // summary has more rows or columns than a sheet (1,048,576 by 16,384);
    // weekTooLarge when an entity's grid would exceed maxGridCells; else the
    // cause of a cell that cannot be written.
    coreError writeAllTeachers(const timeTable& table, fieldSet fields);
    coreError writeAllStudents(const timeTable& table, const hourIndex& index, fieldSet fields);
    coreError writeAllRooms(const timeTable& table, const hourIndex& index, fieldSet fields);

    // Asked before each sheet is added; false stops the export.
    std::function<bool()> beforeSheet;

private:
    void release();
    void makeFormats(const std::optional<exportFont>& font);
    coreResult openMeasure();

    // An entity's sheet, held until endSheet.
    using heldRow = std::vector<heldText>;
    void holdBlankRow();
    void dropTrailingBlankRows();

    coreResult openResult;
    std::unique_ptr<stagedFile> staged;
    lxw_workbook* book = nullptr;
    textCellRecord textCell;
    exportFont cellFont{"Calibri", 11};
    sheetFormats formats;
    bool rightToLeft = false;
    std::string institution;
    std::vector<std::unique_ptr<writerSheet>> sheets;
    writerSheet* sheet = nullptr;
    sheetTitleSet titles;
    std::optional<cellMeasure> measure;
    bool holding = false; // the current sheet is an entity's, held until endSheet
    heldTexts heldRows;
    std::vector<tableSpan> heldTables;
};
