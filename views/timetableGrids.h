#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/hour.h"
#include "model/namedObjects.h"
#include "model/timeTable.h"
#include "model/fieldFlags.h"
#include "views/scheduleGrid.h"

class teacher;

// How the lessons at one place make the text of its cell. A page shows
// them joined by " // " (and breaks the line at every "/"), each lesson in
// its place even when it has nothing for the fields. A workbook cell holds
// a lesson a line; a lesson with nothing for the cell's fields adds nothing
// to it, neither a line nor a separator.
enum class lessonLayout { joined, lines };

// The labels of free cells that are not plain free hours (markFreeSlots).
inline constexpr const char* breakText = "Break";
inline constexpr const char* notAvailableText = "Not available";

// The week of a teacher, students set or room looked up by exact name.
// False, grid untouched, when there is no such name, nothing to show or the
// grid would exceed maxGridCells.
bool teacherGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);
bool studentsGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields,
                  lessonLayout layout = lessonLayout::joined);
bool roomGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields,
              lessonLayout layout = lessonLayout::joined);

// Which week an hour is looked for in: a students set's or a room's.
enum class weekKind { students, rooms };

// Whether the week of one students set (or room) shows an hour. This is the
// one place that decides it: a set's week holds every hour that names one of
// the sets sharing a member with it (timeTable::namedSetsSharingWith; with
// no school structure, the set itself), a room's week every hour whose room
// or one of whose real rooms it is. Made once for a week, so that the walk
// over every hour looks nothing up but the hour's own sets.
class weekFilter {
public:
    weekFilter(const timeTable& table, weekKind kind, const namedObjects<std::string>* wanted);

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
        if (shares(slot.students))
            return true;
        for (const namedObjects<std::string>* set : slot.moreStudents())
            if (shares(set))
                return true;
        return false;
    }

    // The sets whose hours the week shows (students weeks only), in std::less order.
    const std::vector<const namedObjects<std::string>*>& sets() const { return sharing; }

private:
    bool shares(const namedObjects<std::string>* set) const;

    weekKind kind;
    const namedObjects<std::string>* wanted;
    std::vector<const namedObjects<std::string>*> sharing;
};

// Whose lesson it is, in the week of a students set. With the school's
// structure a year's or a group's week holds the lessons of its parts too:
// a lesson is for all of the set when one of its sets holds every member of
// the set (the set itself, one containing it, or one of the same members),
// else for a part of it, and its text then names its sets, as if the
// Students field were chosen. In a room's week, without a structure, and
// for a set the structure does not know, every lesson is for all of the
// week. Made once for a week from the sets whose hours it shows (sharing,
// those sharing a member with the set: weekFilter::sets), asking the
// structure's members of each once; each lesson then costs a search of its
// sets among those.
class wholeSetRule {
public:
    wholeSetRule(const timeTable& table, weekKind kind, const namedObjects<std::string>* wanted,
                 const std::vector<const namedObjects<std::string>*>& sharing);

    bool forPart(const hour& slot) const;

private:
    bool structured = false;
    std::vector<const namedObjects<std::string>*> holdingAll; // in std::less order
    mutable const hour* lastSlot = nullptr;
    mutable bool lastForPart = false;
};

// Appends the text of one occupied cell: students sets (all of them,
// joined by ", "), subject, teacher and room, in that order, as far as
// selected and present, joined by " / ". The grid builders write into the
// (emptied) cell in place, so that a reused grid keeps its cells' storage.
void appendCellText(std::string& text, const hour& slot, const teacher& owner, fieldSet fields);

// The same for a lesson taught by several teachers together: the teacher
// part lists them all, joined by ", ", in the order given.
void appendLessonText(std::string& text, const hour& slot, std::span<const teacher* const> owners,
                      fieldSet fields);

// One hour of a teacher at its place in a students set's or room's grid;
// order is the teacher's place in name order. An hour of a lesson without
// a teacher has no owner and comes after every teacher's, in the order of
// the timetable's lessonsWithoutTeacher (its hours share the lesson's order).
struct placedHour {
    const hour* slot;
    const teacher* owner;
    int row;
    int col;
    std::uint32_t order;
};

// Sorts hours by place (column, then row), in teacher order within a place.
void byPlace(std::vector<placedHour>& placed);

// Writes hours into a shaped grid. The hours come sorted by place
// (byPlace). Hours at the same place make one cell: those that share an
// activity id are one lesson, written from the first of them with all
// their teachers, and different lessons stand one after the other as the
// layout has them. A lesson for a part of the week's set (parts) names its
// sets.
void placeLessons(scheduleGrid& grid, std::span<const placedHour> placed, fieldSet fields, lessonLayout layout,
                  const wholeSetRule& parts);

// Reshapes the grid to (hourRows + 1) x (dayCols + 1), empties it and writes
// the corner, the header teacher's day names and its longest day's hour
// names. False, grid untouched, when that shape exceeds maxGridCells.
bool initGridHeaders(scheduleGrid& grid, const teacher& headerTeacher, int hourRows, int dayCols);

// The same with the school's days and hours: a students set's or room's
// week spans the whole school week when the timetable has one.
bool initSchoolGridHeaders(scheduleGrid& grid, const schoolWeek& school);

// Hours of the lessons without a teacher that the week shows, placed after
// the teachers' hours, whose orders run up to firstOrder: lesson i of the
// timetable's lessonsWithoutTeacher has order firstOrder + i.
void gatherLessonsWithoutTeacher(const timeTable& table, const weekFilter& week, std::uint32_t firstOrder,
                                 std::vector<placedHour>& placed);

// Places each hour of a lesson without a teacher, all with that order.
void placeLessonWithoutTeacher(const lessonWithoutTeacher& lesson, std::uint32_t order, std::vector<placedHour>& placed);

// When the timetable has the school's week, labels each free cell of a
// students set's or room's week (one that none of the placed hours takes)
// that is a time of the school: "Not available" where the room, or every
// member of the students set (in the school structure; a set it does not
// know has no such times), is not available, otherwise "Break" at a break.
// A teacher's week labels its hours without a students set alike, with the
// teacher's not-available times. Without the school's week nothing
// changes.
void markFreeSlots(const timeTable& table, weekKind kind, const namedObjects<std::string>* entity,
                   std::span<const placedHour> placed, scheduleGrid& grid);

// The week of one teacher; free hours (no students set) stay empty or take
// their label (markFreeSlots). False, grid untouched, when the week
// exceeds maxGridCells.
bool fillTeacherGrid(const timeTable& table, const teacher& owner, scheduleGrid& grid, fieldSet fields);

// The week of one students set or room across all teachers and, with the
// school's week, the lessons without a teacher; it then spans the school's
// days and hours and its free cells take their labels. False, grid
// untouched, when the set or room is absent, no lesson has it or the week
// exceeds maxGridCells.
bool fillStudentsGrid(const timeTable& table, const namedObjects<std::string>* studentsSet,
                      scheduleGrid& grid, fieldSet fields, lessonLayout layout = lessonLayout::joined);
bool fillRoomGrid(const timeTable& table, const namedObjects<std::string>* room, scheduleGrid& grid,
                  fieldSet fields, lessonLayout layout = lessonLayout::joined);
