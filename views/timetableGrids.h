#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/hour.h"
#include "model/namedObjects.h"
#include "model/fieldFlags.h"
#include "views/scheduleGrid.h"

class teacher;
class timeTable;

// The week of a teacher, students set or room looked up by exact name.
// False, grid untouched, when there is no such name, nothing to show or the
// grid would exceed maxGridCells.
bool teacherGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);
bool studentsGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);
bool roomGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);

// Which week an hour is looked for in: a students set's or a room's.
enum class weekKind { students, rooms };

// The students sets (or rooms) whose week shows the hour. This is the one
// place that decides it: a set's week holds every hour that names the set
// among its sets, a room's week every hour whose room or one of whose real
// rooms it is.
template <class Visit>
void forEachWeekOf(const hour& slot, weekKind kind, Visit visit)
{
    if (kind == weekKind::students)
        slot.forEachStudentsSet(visit);
    else
        slot.forEachRoom(visit);
}

// Whether the week of that students set (or room) shows the hour.
bool weekHolds(const hour& slot, weekKind kind, const namedObjects<std::string>* wanted);

// The text of one occupied cell: students sets (all of them, joined by
// ", "), subject, teacher and room, in that order, as far as selected and
// present, joined by " / ".
std::string cellText(const hour& slot, const teacher& owner, fieldSet fields);

// cellText appended to text. The grid builders write into the (emptied)
// cell in place, so that a reused grid keeps its cells' storage.
void appendCellText(std::string& text, const hour& slot, const teacher& owner, fieldSet fields);

// The same for a lesson taught by several teachers together: the teacher
// part lists them all, joined by ", ", in the order given.
void appendLessonText(std::string& text, const hour& slot, std::span<const teacher* const> owners,
                      fieldSet fields);

// One hour of a teacher at its place in a students set's or room's grid.
struct placedHour {
    const hour* slot;
    const teacher* owner;
    int row;
    int col;
};

// Writes hours into a shaped grid. The hours come sorted by place (column,
// then row; see byPlace), in teacher order within a place. Hours at the
// same place make one cell: those that share an activity id are one
// lesson, written from the first of them with all their teachers, and
// different lessons stand one after the other, joined by " // ".
// Sorts hours gathered in teacher order by place, keeping teacher order
// within a place.
void byPlace(std::vector<placedHour>& placed);
void placeLessons(scheduleGrid& grid, const std::vector<placedHour>& placed, fieldSet fields);

// Reshapes the grid to (hourRows + 1) x (dayCols + 1), empties it and writes
// the corner, the header teacher's day names and its longest day's hour
// names. False, grid untouched, when that shape exceeds maxGridCells.
bool initGridHeaders(scheduleGrid& grid, const teacher& headerTeacher, int hourRows, int dayCols);

// The week of one teacher; free hours (no students set) stay empty. False,
// grid untouched, when the week exceeds maxGridCells.
bool fillTeacherGrid(const teacher& owner, scheduleGrid& grid, fieldSet fields);

// The week of one students set or room across all teachers. False, grid
// untouched, when the set or room is absent, no teacher has an hour with it
// or the week exceeds maxGridCells.
bool fillStudentsGrid(const timeTable& table, const namedObjects<std::string>* studentsSet,
                      scheduleGrid& grid, fieldSet fields);
bool fillRoomGrid(const timeTable& table, const namedObjects<std::string>* room, scheduleGrid& grid,
                  fieldSet fields);
