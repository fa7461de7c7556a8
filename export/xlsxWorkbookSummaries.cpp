// The summary sheets of xlsxWorkbook: one row per entity, one block of
// maxHours columns per day.
#include <algorithm>

#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/timetableGrids.h"

namespace {

using sharedGridBuilder = bool (*)(const timeTable&, const namedObjects<std::string>*, scheduleGrid&, fieldSet);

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

// The maxima over every entity's grid, built one at a time; false when a
// grid cannot be built.
bool sharedLayout(const timeTable& table, const fetMapPtr<namedObjects<std::string>>& entities,
                  sharedGridBuilder build, fieldSet fields, summaryLayout& layout)
{
    scheduleGrid grid;
    for (const auto& [name, entity] : entities) {
        if (!build(table, entity, grid, fields))
            return false;
        layout.maxDays = std::max(layout.maxDays, grid.cols - 1);
        layout.maxHours = std::max(layout.maxHours, grid.rows - 1);
    }
    return true;
}

bool writeSharedSummary(xlsxWorkbook& book, const timeTable& table,
                        const fetMapPtr<namedObjects<std::string>>& entities, sharedGridBuilder build,
                        fieldSet fields)
{
    summaryLayout layout;
    if (entities.empty() || !sharedLayout(table, entities, build, fields, layout) || layout.maxDays == 0 ||
        layout.maxHours == 0)
        return false;
    scheduleGrid summary;
    if (!shapeSummary(summary, layout, entities.count()))
        return false;
    scheduleGrid grid;
    int position = 0;
    for (const auto& [name, entity] : entities) {
        if (!build(table, entity, grid, fields))
            return false;
        if (position == 0)
            writeSummaryHeaders(summary, layout, grid);
        writeSummaryRow(summary, layout, position++, name, grid);
    }
    return book.writeGrid(summary);
}

} // namespace

bool xlsxWorkbook::writeAllTeachers(const timeTable& table, fieldSet fields)
{
    summaryLayout layout;
    for (const auto& [name, owner] : table.teachers) {
        layout.maxDays = std::max(layout.maxDays, static_cast<int>(owner->dayCount));
        layout.maxHours = std::max(layout.maxHours, static_cast<int>(owner->maxHoursPerDay));
    }
    if (table.teachers.empty() || layout.maxDays == 0 || layout.maxHours == 0)
        return false;
    scheduleGrid summary;
    if (!shapeSummary(summary, layout, table.teachers.count()))
        return false;
    scheduleGrid grid;
    int position = 0;
    for (const auto& [name, owner] : table.teachers) {
        if (!fillTeacherGrid(*owner, grid, fields))
            return false;
        if (position == 0)
            writeSummaryHeaders(summary, layout, grid);
        writeSummaryRow(summary, layout, position++, name, grid);
    }
    return writeGrid(summary);
}

bool xlsxWorkbook::writeAllStudents(const timeTable& table, fieldSet fields)
{
    return writeSharedSummary(*this, table, table.students, fillStudentsGrid, fields);
}

bool xlsxWorkbook::writeAllRooms(const timeTable& table, fieldSet fields)
{
    return writeSharedSummary(*this, table, table.rooms, fillRoomGrid, fields);
}
