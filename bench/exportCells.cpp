#include "exportCells.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cellDumpWriter.h"
#include "memoryProbe.h"
#include "model/timeTable.h"
#include "views/hourIndex.h"
#include "views/timetableGrids.h"

namespace {

using entityName = const namedObjects<std::string>*;

// Builds the grid of one entity with a field set; false when it has none.
using gridBuilder = std::function<bool(const std::string& name, fieldSet fields, scheduleGrid& grid)>;

void dumpGrid(const scheduleGrid& grid, cellDumpWriter& out)
{
    for (int r = 0; r < grid.rows; ++r) {
        out.beginRow(static_cast<std::uint32_t>(grid.cols));
        for (int c = 0; c < grid.cols; ++c)
            out.cell(grid.at(r, c));
    }
}

void dumpEmptyRows(cellDumpWriter& out)
{
    out.beginRow(0);
    out.beginRow(0);
}

// One row per entity: its name, then for every day block the hours of that
// day; the first entity's grid gives the day and hour names.
bool dumpSummary(const std::vector<std::string>& names, const gridBuilder& build, fieldSet fields,
                 cellDumpWriter& out, std::size_t& summaryBytes)
{
    if (names.empty())
        return false;
    int maxDays = 0;
    int maxHours = 0;
    scheduleGrid grid;
    for (const std::string& name : names) {
        if (!build(name, fields, grid))
            return false;
        maxDays = std::max(maxDays, grid.cols - 1);
        maxHours = std::max(maxHours, grid.rows - 1);
    }
    if (maxDays == 0 || maxHours == 0)
        return false;
    const std::size_t heapBefore = memoryProbe::heapInUse();
    scheduleGrid summary;
    summary.rows = static_cast<int>(names.size()) + 2;
    summary.cols = maxHours * maxDays + 1;
    summary.cells.assign(static_cast<std::size_t>(summary.rows) * summary.cols, std::string());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!build(names[i], fields, grid))
            return false;
        const int row = 2 + static_cast<int>(i);
        for (int d = 1; d < grid.cols; ++d) {
            const int block = 1 + (d - 1) * maxHours;
            if (i == 0) {
                summary.at(0, block) = grid.at(0, d);
                for (int h = 1; h < grid.rows; ++h)
                    summary.at(1, block + h - 1) = grid.at(h, 0);
            }
            for (int h = 1; h < grid.rows; ++h)
                summary.at(row, block + h - 1) = grid.at(h, d);
        }
        summary.at(row, 0) = names[i];
    }
    summaryBytes = memoryProbe::heapInUse() - heapBefore;
    dumpGrid(summary, out);
    return true;
}

template <class Map>
std::vector<std::string> keysOf(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

// The entity sheet: one table per field in the given order with two empty
// rows between tables (teachers and students sets), or one table with all
// fields (rooms).
bool dumpEntitySheets(const std::vector<std::string>& names, const gridBuilder& build,
                      const std::vector<fieldFlag>& tableFields, fieldSet fields, cellDumpWriter& out)
{
    scheduleGrid grid;
    for (const std::string& name : names) {
        out.sheet(name);
        if (tableFields.empty()) {
            if (!build(name, fields, grid))
                return false;
            dumpGrid(grid, out);
            continue;
        }
        for (std::size_t t = 0; t < tableFields.size(); ++t) {
            if (t > 0)
                dumpEmptyRows(out);
            if (!(fields & tableFields[t]))
                continue;
            if (!build(name, tableFields[t], grid))
                return false;
            dumpGrid(grid, out);
        }
    }
    return true;
}

} // namespace

bool dumpExportCells(const timeTable& table, exportKind kind, fieldSet fields, cellDumpWriter& out,
                     std::size_t& summaryBytes)
{
    if (kind == exportKind::teachers) {
        const gridBuilder build = [&table](const std::string& name, fieldSet f, scheduleGrid& grid) {
            return teacherGrid(table, name, grid, f);
        };
        const std::vector<std::string> names = keysOf(table.teachers);
        out.sheet("All teachers");
        return dumpSummary(names, build, fields, out, summaryBytes) &&
               dumpEntitySheets(names, build, {fieldStudents, fieldSubject, fieldRooms}, fields, out);
    }
    const bool students = kind == exportKind::students;
    const hourIndex index(table, students ? hourIndex::key::students : hourIndex::key::rooms);
    const auto& map = students ? table.students : table.rooms;
    const gridBuilder build = [&index, &map](const std::string& name, fieldSet f, scheduleGrid& grid) {
        return index.fillGrid(map.find(name), grid, f);
    };
    const std::vector<std::string> names = keysOf(map);
    out.sheet(students ? "All students" : "All rooms");
    if (!dumpSummary(names, build, fields, out, summaryBytes))
        return false;
    if (students)
        return dumpEntitySheets(names, build, {fieldSubject, fieldTeacher, fieldRooms}, fields, out);
    return dumpEntitySheets(names, build, {}, fields, out);
}
