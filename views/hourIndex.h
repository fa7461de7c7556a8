#pragma once

#include <cstdint>
#include <span>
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

// The hours that name each students set, or each room, of one timetable,
// found in a single walk over all teachers. fillStudentsGrid and
// fillRoomGrid walk every hour of every teacher for each grid, so building
// the grids of all sets or rooms costs sets x teachers x hours; with the
// index each grid costs its own hours. The grids are the same, cell for
// cell: a week's hours are taken by place and, within a place, in the
// order the plain builders visit the teachers (by name), so that hours of
// several teachers at one place make the same cell.
//
// The index keeps each hour once for each set (or room) it names, so it
// takes the size of the timetable, not of the weeks: a students set's week
// is gathered when it is asked for, from the sets sharing a member with it
// (timeTable::namedSetsSharingWith), however many weeks an hour stands in.
//
// The index points into the timetable and is valid while the timetable's
// teachers, days and hours stay as they were when it was built.
class hourIndex {
public:
    using key = weekKind;

    hourIndex(const timeTable& table, key by);

    // The same result and grid as fillStudentsGrid (key students) or
    // fillRoomGrid (key rooms) on the timetable the index was built from.
    bool fillGrid(const namedObjects<std::string>* wanted, scheduleGrid& grid, fieldSet fields,
                  lessonLayout layout = lessonLayout::joined) const;

    // The rows and cols fillGrid would give, without building the grid;
    // false, rows and cols untouched, where no teacher has an hour with it.
    // A shape beyond maxGridCells is still given: fillGrid refuses it.
    bool gridShape(const namedObjects<std::string>* wanted, int& rows, int& cols) const;

private:
    // The hours of one week by place, with what fillStudentsGrid finds of
    // the teachers with an hour in it (without the school's week, which
    // gives every week its days and hours).
    struct week {
        std::span<const placedHour> placed;
        std::vector<placedHour> merged; // what placed shows, when several sets' hours make the week
        std::vector<const namedObjects<std::string>*> sets; // whose hours make the week
        const teacher* header = nullptr;
        std::uint32_t days = 0;
        std::uint32_t hours = 0;
    };

    // False where no lesson is in the week.
    bool gather(const namedObjects<std::string>* wanted, week& found) const;

    const timeTable& table;
    key by;
    // By the set or room an hour names, its hours by place; and the
    // lessons without a teacher that name it (positions in the
    // timetable's lessonsWithoutTeacher), whose orders start at
    // firstLessonOrder.
    std::unordered_map<const namedObjects<std::string>*, std::vector<placedHour>> named;
    std::unordered_map<const namedObjects<std::string>*, std::vector<std::size_t>> namedLessons;
    std::uint32_t firstLessonOrder = 0;
};
