// The summary sheets of xlsxWorkbook: one row per entity, one block of
// maxHours columns per day.
#include <algorithm>

#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/hourIndex.h"
#include "views/scheduleGrid.h"
#include "views/timetableGrids.h"

namespace {

struct summaryLayout {
    int maxDays = 0;
    int maxHours = 0;

    int blockStart(int day) const { return 1 + (day - 1) * maxHours; }
};

// False, summary untouched, when the shape exceeds maxGridCells.
bool shapeSummary(scheduleGrid& summary, const summaryLayout& layout, std::size_t entities)
{
    const long long rows = static_cast<long long>(entities) + 2;
    const long long cols = static_cast<long long>(layout.maxHours) * layout.maxDays + 1;
    if (!gridShapeFits(rows, cols))
        return false;
    summary.rows = static_cast<int>(rows);
    summary.cols = static_cast<int>(cols);
    summary.cells.assign(static_cast<std::size_t>(rows * cols), std::string());
    return true;
}

// Row 0 gets the day names in the first column of each block, row 1 the
// hour names across each block; the corner text is not copied.
void writeSummaryHeaders(scheduleGrid& summary, const summaryLayout& layout, const scheduleGrid& first)
{
    const int days = std::min(first.cols - 1, layout.maxDays);
    const int hours = std::min(first.rows - 1, layout.maxHours);
    for (int day = 1; day <= days; ++day) {
        summary.at(0, layout.blockStart(day)) = first.at(0, day);
        for (int hourRow = 1; hourRow <= hours; ++hourRow)
            summary.at(1, layout.blockStart(day) + hourRow - 1) = first.at(hourRow, 0);
    }
}

void writeSummaryRow(scheduleGrid& summary, const summaryLayout& layout, int position, const std::string& name,
                     const scheduleGrid& grid)
{
    const int row = position + 2;
    summary.at(row, 0) = name;
    const int days = std::min(grid.cols - 1, layout.maxDays);
    const int hours = std::min(grid.rows - 1, layout.maxHours);
    for (int day = 1; day <= days; ++day)
        for (int hourRow = 1; hourRow <= hours; ++hourRow)
            summary.at(row, layout.blockStart(day) + hourRow - 1) = grid.at(hourRow, day);
}

// Shapes the summary and fills its rows from each entity's grid, built by
// buildGrid(entity, grid); the first grid also gives the headers. False when
// the summary is too large or a grid cannot be built, which the callers
// have made sure only a grid too large for maxGridCells can cause.
template <class T, class BuildGrid>
bool fillSummary(scheduleGrid& summary, const summaryLayout& layout, const fetMapPtr<T>& entities,
                 BuildGrid buildGrid)
{
    if (!shapeSummary(summary, layout, entities.count()))
        return false;
    scheduleGrid grid;
    int position = 0;
    for (const auto& [name, entity] : entities) {
        if (!buildGrid(*entity, grid))
            return false;
        if (position == 0)
            writeSummaryHeaders(summary, layout, grid);
        writeSummaryRow(summary, layout, position++, name, grid);
    }
    return true;
}

// The maxima over every entity's grid; false when a grid cannot be built.
// The index knows each grid's shape without building it.
bool sharedLayout(const hourIndex& index, const fetMapPtr<namedObjects<std::string>>& entities,
                  summaryLayout& layout)
{
    for (const auto& [name, entity] : entities) {
        int rows = 0;
        int cols = 0;
        if (!index.gridShape(entity, rows, cols))
            return false;
        layout.maxDays = std::max(layout.maxDays, cols - 1);
        layout.maxHours = std::max(layout.maxHours, rows - 1);
    }
    return true;
}

coreError writeSharedSummary(xlsxWorkbook& book, const hourIndex& index,
                             const fetMapPtr<namedObjects<std::string>>& entities, fieldSet fields)
{
    summaryLayout layout;
    if (entities.empty() || !sharedLayout(index, entities, layout) || layout.maxDays == 0 ||
        layout.maxHours == 0)
        return coreError::nothingToExport;
    scheduleGrid summary;
    const auto buildGrid = [&index, fields](const namedObjects<std::string>& entity, scheduleGrid& grid) {
        return index.fillGrid(&entity, grid, fields);
    };
    if (!fillSummary(summary, layout, entities, buildGrid))
        return coreError::weekTooLarge;
    return book.writeGrid(summary);
}

} // namespace

coreError xlsxWorkbook::writeAllTeachers(const timeTable& table, fieldSet fields)
{
    summaryLayout layout;
    for (const auto& [name, owner] : table.teachers) {
        layout.maxDays = std::max(layout.maxDays, static_cast<int>(owner->dayCount));
        layout.maxHours = std::max(layout.maxHours, static_cast<int>(owner->maxHoursPerDay));
    }
    if (table.teachers.empty() || layout.maxDays == 0 || layout.maxHours == 0)
        return coreError::nothingToExport;
    scheduleGrid summary;
    const auto buildGrid = [fields](const teacher& owner, scheduleGrid& grid) {
        return fillTeacherGrid(owner, grid, fields);
    };
    if (!fillSummary(summary, layout, table.teachers, buildGrid))
        return coreError::weekTooLarge;
    return writeGrid(summary);
}

coreError xlsxWorkbook::writeAllStudents(const timeTable& table, const hourIndex& index, fieldSet fields)
{
    return writeSharedSummary(*this, index, table.students, fields);
}

coreError xlsxWorkbook::writeAllRooms(const timeTable& table, const hourIndex& index, fieldSet fields)
{
    return writeSharedSummary(*this, index, table.rooms, fields);
}
