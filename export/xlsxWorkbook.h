#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "export/cellRecords.h"
#include "export/writerSheet.h"
#include "export/writerWorkbook.h"
#include "views/fieldFlags.h"

class hourIndex;
struct scheduleGrid;
class timeTable;

// The owner of one writer workbook for the length of one export: at most
// one font style, the sheet being written, grids written into it row by
// row as text cells through the one reusable textCell, then one save.
class xlsxWorkbook {
public:
    xlsxWorkbook();

    // Adds the export font (centred both ways) and returns its style index,
    // also kept in lastStyleIndex; -1 when there is no workbook or the
    // writer refuses the style. The cell records keep their style indexes;
    // useStyle gives them one.
    std::int32_t addFontStyle(const std::string& fontName, int fontSize);

    // Gives every cell record the style index.
    void useStyle(std::uint32_t styleIndex);

    // Adds a sheet after the earlier ones and makes it the current sheet;
    // false (and no current sheet) when none results, or when beforeSheet
    // says to stop.
    bool addSheet(const std::string& title);

    // Writes each grid row as the next row of the current sheet, grid
    // column c in sheet column c + 1. A grid of 0 rows writes nothing and
    // succeeds; otherwise false without a workbook or current sheet, or
    // when a cell cannot be written.
    bool writeGrid(const scheduleGrid& grid);

    // Two empty rows in the current sheet; false without one.
    bool addEmptyRows();

    // Saves to path; false without a workbook or when no sheet was ever
    // added, with nothing written.
    bool save(const std::string& path);

    // The summary sheet of a kind: one row per entity in name order, in
    // day blocks of the largest number of hours. False when there is no
    // entity, no day or hour, or a grid that cannot be built or written.
    bool writeAllTeachers(const timeTable& table, fieldSet fields);
    bool writeAllStudents(const timeTable& table, fieldSet fields);
    bool writeAllRooms(const timeTable& table, fieldSet fields);

    // The same summaries from an hourIndex of the timetable (keyed by
    // students sets, or by rooms) that the export builds once for the
    // summary and all sheets: the same cells, without a walk over every
    // teacher for each grid.
    bool writeAllStudents(const timeTable& table, const hourIndex& index, fieldSet fields);
    bool writeAllRooms(const timeTable& table, const hourIndex& index, fieldSet fields);

    // Asked before each sheet is added; false stops the export.
    std::function<bool()> beforeSheet;

    std::unique_ptr<writerWorkbook> workbook;
    writerSheet* sheet = nullptr;
    textCellRecord textCell;
    numberCellRecord<std::int32_t> intCell;
    numberCellRecord<std::uint32_t> unsignedCell;
    numberCellRecord<double> doubleCell;
    numberCellRecord<float> floatCell;
    std::int32_t lastStyleIndex = 0;
};
