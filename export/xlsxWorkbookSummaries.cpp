// The summary sheets of xlsxWorkbook: one row per entity, one block of
// maxHours columns per day.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "export/exportSheets.h"
#include "export/workbookLimits.h"
#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/week.h"

namespace {

struct summaryLayout {
    int maxDays = 0;
    int maxHours = 0;

    int blockStart(int day) const { return 1 + (day - 1) * maxHours; }
};

// The summary goes into the sheet row by row, never whole: only its shape
// is bounded, by what a sheet can hold, while each entity's grid stays
// within maxGridCells.
bool summaryFits(const summaryLayout& layout, std::size_t entities)
{
    const std::int64_t rows = static_cast<std::int64_t>(entities) + 2;
    const std::int64_t cols = static_cast<std::int64_t>(layout.maxHours) * layout.maxDays + 1;
    return rows <= sheetRows && cols <= sheetColumns;
}

// Row 0 gets the day names above each of the day's hours, so that every
// page of the summary shows its hours' day however the pages break; row 1
// the hour names across each block. The corner is left empty.
void writeSummaryHeaders(scheduleGrid& headers, const summaryLayout& layout, const scheduleGrid& first)
{
    const int days = std::min(first.cols - 1, layout.maxDays);
    const int hours = std::min(first.rows - 1, layout.maxHours);
    for (int day = 1; day <= days; ++day) {
        for (int hourRow = 1; hourRow <= layout.maxHours; ++hourRow)
            headers.at(0, layout.blockStart(day) + hourRow - 1) = first.at(0, day);
        for (int hourRow = 1; hourRow <= hours; ++hourRow)
            headers.at(1, layout.blockStart(day) + hourRow - 1) = first.at(hourRow, 0);
    }
}

// A grid of that many rows of the summary's width, all cells empty.
void blankRows(scheduleGrid& rows, const summaryLayout& layout, int count)
{
    rows.rows = count;
    rows.cols = layout.maxHours * layout.maxDays + 1;
    rows.cells.assign(static_cast<std::size_t>(rows.rows) * rows.cols, std::string());
}

// An entity's row: its name in the table's header column, then its grid's
// cells day by day, each day a block of maxHours columns.
coreError writeEntityRow(writerSheet& sheet, const summaryLayout& layout, const std::string& name,
                         const scheduleGrid& grid, textCellRecord& cell)
{
    sheet.beginRow();
    cell.value = name;
    cell.style = cellStyle::header;
    cell.rows = 1;
    cell.asIs = false;
    if (const coreError added = sheet.addCell(cell); added != coreError::none)
        return added;
    cell.style = cellStyle::table;
    const int days = std::min(grid.cols - 1, layout.maxDays);
    const int hours = std::min(grid.rows - 1, layout.maxHours);
    for (int day = 1; day <= layout.maxDays; ++day) {
        for (int hourRow = 1; hourRow <= layout.maxHours; ++hourRow) {
            if (day <= days && hourRow <= hours)
                cell.value = grid.at(hourRow, day);
            else
                cell.value.clear();
            if (const coreError added = sheet.addCell(cell); added != coreError::none)
                return added;
        }
    }
    sheet.endRow();
    return coreError::none;
}

// The maxima over every entity's week, from the spans the builder gives
// without building them; nothingToExport when there is no entity, one has
// no lesson or there is no day or hour, weekTooLarge when a week would
// exceed maxGridCells.
template <class T>
coreError summaryLayoutOf(const weekBuilder& weeks, const fetMapPtr<T>& entities, summaryLayout& layout)
{
    bool tooLarge = false;
    for (const auto& [name, entity] : entities) {
        long long days = 0;
        long long hours = 0;
        if (!weeks.span(entity, days, hours))
            return coreError::nothingToExport;
        tooLarge = tooLarge || !gridShapeFits(hours + 1, days + 1);
        layout.maxDays = static_cast<int>(std::max<long long>(layout.maxDays, std::min<long long>(days, INT_MAX - 1)));
        layout.maxHours = static_cast<int>(std::max<long long>(layout.maxHours, std::min<long long>(hours, INT_MAX - 1)));
    }
    if (entities.empty() || layout.maxDays == 0 || layout.maxHours == 0)
        return coreError::nothingToExport;
    return tooLarge ? coreError::weekTooLarge : coreError::none;
}

// The summary's shape, checked; its names' widest, for its names column.
template <class T>
coreError shapeOf(const weekBuilder& weeks, const fetMapPtr<T>& entities, const xlsxWorkbook& book,
                  summaryLayout& layout, double& names)
{
    if (const coreError shaped = summaryLayoutOf(weeks, entities, layout); shaped != coreError::none)
        return shaped;
    if (!summaryFits(layout, entities.count()))
        return coreError::summaryTooLarge;
    for (const auto& entry : entities)
        names = std::max(names, book.textPoints(entry.first, true));
    return coreError::none;
}

} // namespace

coreError summaryShape(const timeTable& table, const weekBuilder& weeks, weekKind kind)
{
    summaryLayout layout;
    switch (kind) {
    case weekKind::students:
        return summaryLayoutOf(weeks, table.students(), layout);
    case weekKind::rooms:
        return summaryLayoutOf(weeks, table.rooms(), layout);
    case weekKind::teachers:
        break;
    }
    return summaryLayoutOf(weeks, table.teachers(), layout);
}

coreError xlsxWorkbook::beginSummary(const timeTable& table, const weekBuilder& weeks, weekKind kind)
{
    if (sheet == nullptr)
        return coreError::writerFailed;
    summaryLayout layout;
    double names = 0;
    coreError shaped = coreError::none;
    switch (kind) {
    case weekKind::students:
        shaped = shapeOf(weeks, table.students(), *this, layout, names);
        break;
    case weekKind::rooms:
        shaped = shapeOf(weeks, table.rooms(), *this, layout, names);
        break;
    case weekKind::teachers:
        shaped = shapeOf(weeks, table.teachers(), *this, layout, names);
        break;
    }
    if (shaped != coreError::none)
        return shaped;
    // The hours' columns are as narrow as lets a whole day fit a printed
    // page beside the names.
    setSummaryColumns(names, layout.maxHours);
    summary = sheet;
    summaryPlace = sheets.size() - 1;
    summaryDays = layout.maxDays;
    summaryHours = layout.maxHours;
    summaryHeaded = false;
    return coreError::none;
}

coreError xlsxWorkbook::summaryRow(const std::string& name, const scheduleGrid& grid)
{
    if (summary == nullptr)
        return coreError::writerFailed;
    const summaryLayout layout{summaryDays, summaryHours};
    // A sink is told which sheet the rows are for while another is open.
    const bool aside = formats.sink != nullptr && sheet != summary;
    if (aside)
        formats.sink->resume(summaryPlace);
    coreError written = coreError::none;
    if (!summaryHeaded) {
        scheduleGrid headers;
        blankRows(headers, layout, 2);
        writeSummaryHeaders(headers, layout, grid);
        written = writeRows(*summary, headers, 2, nullptr);
        summaryHeaded = true;
    }
    if (written == coreError::none)
        written = writeEntityRow(*summary, layout, name, grid, textCell);
    if (aside)
        formats.sink->resume(sheets.size() - 1);
    return written;
}
