#pragma once

#include <string>

#include "model/namedObjects.h"
#include "model/fieldFlags.h"
#include "views/scheduleGrid.h"

class hour;
class teacher;
class timeTable;

// The week of a teacher, students set or room looked up by exact name.
// False, grid untouched, when there is no such name, nothing to show or the
// grid would exceed maxGridCells.
bool teacherGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);
bool studentsGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);
bool roomGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);

// The text of one occupied cell: students set, subject, teacher and room,
// in that order, as far as selected and present, joined by " / ".
std::string cellText(const hour& slot, const teacher& owner, fieldSet fields);

// cellText appended to text. The grid builders write into the (emptied)
// cell in place, so that a reused grid keeps its cells' storage.
void appendCellText(std::string& text, const hour& slot, const teacher& owner, fieldSet fields);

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

// Write one teacher's hours with that students set (or room) into a shaped
// grid, overwriting what is there.
void placeStudentsHours(const teacher& owner, scheduleGrid& grid,
                        const namedObjects<std::string>* studentsSet, fieldSet fields);
void placeRoomHours(const teacher& owner, scheduleGrid& grid, const namedObjects<std::string>* room,
                    fieldSet fields);
