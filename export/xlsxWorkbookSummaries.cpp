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
coreError writeEntityRow(xlsxWorkbook& book, const summaryLayout& layout, const std::string& name,
                         const scheduleGrid& grid, textCellRecord& cell)
{
    writerSheet* const sheet = book.currentSheet();
    if (sheet == nullptr)
        return coreError::writerFailed;
    sheet->beginRow();
    cell.value = name;
    cell.style = cellStyle::header;
    if (const coreError added = sheet->addCell(cell); added != coreError::none)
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
            if (const coreError added = sheet->addCell(cell); added != coreError::none)
                return added;
        }
    }
    sheet->endRow();
    return coreError::none;
}

// Writes the summary: the headers from the first entity's grid, then one
// row per entity from its grid, built by buildGrid(entity, grid).
// summaryTooLarge when a sheet cannot hold it; weekTooLarge when a week
// cannot be built, which the callers have made sure only a week too large
// for maxGridCells can cause.
template <class T, class BuildGrid>
coreError writeSummary(xlsxWorkbook& book, const summaryLayout& layout, const fetMapPtr<T>& entities,
                       BuildGrid buildGrid)
{
    if (!summaryFits(layout, entities.count()))
        return coreError::summaryTooLarge;
    writerSheet* const sheet = book.currentSheet();
    if (sheet == nullptr)
        return coreError::writerFailed;
    // The hours' columns are as narrow as lets a whole day fit a printed
    // page beside the names.
    double names = 0;
    for (const auto& entry : entities)
        names = std::max(names, book.textPoints(entry.first, true));
    book.setSummaryColumns(names, layout.maxHours);
    scheduleGrid grid;
    textCellRecord cell;
    bool first = true;
    for (const auto& [name, entity] : entities) {
        if (!buildGrid(*entity, grid))
            return coreError::weekTooLarge;
        if (first) {
            scheduleGrid headers;
            blankRows(headers, layout, 2);
            writeSummaryHeaders(headers, layout, grid);
            if (const coreError written = book.writeGrid(headers, 2); written != coreError::none)
                return written;
            first = false;
        }
        if (const coreError written = writeEntityRow(book, layout, name, grid, cell);
            written != coreError::none)
            return written;
    }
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

template <class T>
coreError writeSummaryOf(xlsxWorkbook& book, const weekBuilder& weeks, const fetMapPtr<T>& entities, fieldSet fields)
{
    summaryLayout layout;
    if (const coreError shaped = summaryLayoutOf(weeks, entities, layout); shaped != coreError::none)
        return shaped;
    week shown;
    const auto buildGrid = [&weeks, &shown, fields](const T& entity, scheduleGrid& grid) {
        if (!weeks.build(&entity, shown))
            return false;
        weekCells(shown, fields, grid);
        return true;
    };
    return writeSummary(book, layout, entities, buildGrid);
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

coreError xlsxWorkbook::writeAll(const timeTable& table, const weekBuilder& weeks, weekKind kind, fieldSet fields)
{
    switch (kind) {
    case weekKind::students:
        return writeSummaryOf(*this, weeks, table.students(), fields);
    case weekKind::rooms:
        return writeSummaryOf(*this, weeks, table.rooms(), fields);
    case weekKind::teachers:
        break;
    }
    return writeSummaryOf(*this, weeks, table.teachers(), fields);
}
