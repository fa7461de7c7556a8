#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/hour.h"
#include "model/namedObjects.h"
#include "model/timeTable.h"
#include "model/fieldFlags.h"
#include "views/scheduleGrid.h"

class teacher;

// The week of a teacher, students set or room looked up by exact name.
// False, grid untouched, when there is no such name, nothing to show or the
// grid would exceed maxGridCells.
bool teacherGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);
bool studentsGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);
bool roomGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);

// Which week an hour is looked for in: a students set's or a room's.
enum class weekKind { students, rooms };

// The several sets of an hour and the sets sharing a member with any of
// them, each once, in no particular order.
void gatherWeekSets(const timeTable& table, const hour& slot, std::vector<namedObjects<std::string>*>& sets);

// The students sets (or rooms) whose week shows the hour, each once. This
// is the one place that decides it: a set's week holds every hour that
// names a set sharing at least one member with it (with no school
// structure, every hour that names the set among its sets), a room's week
// every hour whose room or one of whose real rooms it is.
template <class Visit>
void forEachWeekOf(const timeTable& table, const hour& slot, weekKind kind, Visit visit)
{
    if (kind == weekKind::rooms) {
        slot.forEachRoom(visit);
        return;
    }
    if (table.sharingSets.empty()) {
        slot.forEachStudentsSet(visit);
        return;
    }
    if (slot.students == nullptr)
        return;
    if (slot.moreStudents().empty()) {
        // The common lesson of one set: the set and those sharing with it are
        // distinct already.
        visit(slot.students);
        if (auto sharing = table.sharingSets.find(slot.students); sharing != table.sharingSets.end())
            for (namedObjects<std::string>* set : sharing->second)
                visit(set);
        return;
    }
    std::vector<namedObjects<std::string>*> sets;
    gatherWeekSets(table, slot, sets);
    for (namedObjects<std::string>* set : sets)
        visit(set);
}

// Whether the week of one students set (or room) shows an hour: the rule of
// forEachWeekOf seen from the set's side. Sharing a member goes both ways,
// so an hour is in a set's week when it names the set or one of the sets
// sharing with it. Made once for a week, so that the walk over every hour
// looks nothing up.
class weekFilter {
public:
    weekFilter(const timeTable& table, weekKind kind, const namedObjects<std::string>* wanted);

    // In the header: a students page asks it of every hour of every teacher.
    bool holds(const hour& slot) const
    {
        if (kind == weekKind::rooms) {
            if (slot.room == wanted)
                return true;
            for (const namedObjects<std::string>* real : slot.realRooms())
                if (real == wanted)
                    return true;
            return false;
        }
        if (slot.students == nullptr)
            return false;
        if (named(slot.students))
            return true;
        for (const namedObjects<std::string>* set : slot.moreStudents())
            if (named(set))
                return true;
        return false;
    }

private:
    bool named(const namedObjects<std::string>* set) const
    {
        return set == wanted || (sharing != nullptr && sharedWith(set));
    }
    bool sharedWith(const namedObjects<std::string>* set) const;

    weekKind kind;
    const namedObjects<std::string>* wanted;
    const std::vector<namedObjects<std::string>*>* sharing = nullptr; // in std::less order
};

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
