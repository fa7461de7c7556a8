#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/namedObjects.h"
#include "model/fieldFlags.h"
#include "views/scheduleGrid.h"
#include "views/timetableGrids.h"

class hour;
class teacher;
class timeTable;

// The hours of every students set, or of every room, of one timetable,
// found in a single walk over all teachers. fillStudentsGrid and
// fillRoomGrid walk every hour of every teacher for each grid, so building
// the grids of all sets or rooms costs sets x teachers x hours; with the
// index each grid costs its own hours. The grids are the same, cell for
// cell: each set's hours are kept by place and, within a place, in the
// order the plain builders visit the teachers (by name), so that hours of
// several teachers at one place make the same cell.
//
// The index points into the timetable and is valid while the timetable's
// teachers, days and hours stay as they were when it was built.
class hourIndex {
public:
    using key = weekKind;

    hourIndex(const timeTable& table, key by);

    // The same result and grid as fillStudentsGrid (key students) or
    // fillRoomGrid (key rooms) on the timetable the index was built from.
    bool fillGrid(const namedObjects<std::string>* wanted, scheduleGrid& grid, fieldSet fields) const;

    // The rows and cols fillGrid would give, without building the grid;
    // false, rows and cols untouched, where no teacher has an hour with it.
    // A shape beyond maxGridCells is still given: fillGrid refuses it.
    bool gridShape(const namedObjects<std::string>* wanted, int& rows, int& cols) const;

private:
    // What fillStudentsGrid gathers about one set while walking the teachers.
    struct entry {
        const teacher* header = nullptr;
        const teacher* lastOwner = nullptr;
        std::uint32_t days = 0;
        std::uint32_t hours = 0;
        std::size_t expected = 0;
        std::vector<placedHour> placed;
    };

    const entry* find(const namedObjects<std::string>* wanted) const;
    void add(const namedObjects<std::string>* wanted, const teacher& owner, const hour& slot, int row,
             int col);

    std::unordered_map<const namedObjects<std::string>*, entry> entries;
};
