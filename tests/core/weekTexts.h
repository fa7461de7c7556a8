#pragma once

#include <string>

#include "model/fieldFlags.h"
#include "model/namedObjects.h"
#include "views/scheduleGrid.h"
#include "views/week.h"

class timeTable;

// How a test reads a week as text. lines: the cells a workbook writes
// (weekCells). joined: the Part's cell texts, as a page reads before its
// markup: every lesson of a time, even one with nothing for the fields,
// joined by " // ".
enum class lessonLayout { joined, lines };

// The week of a teacher, students set or room as a grid of those texts,
// built as a page builds it (a builder for that one entity); false, grid
// untouched, where the builder gives no week.
bool weekGrid(const timeTable& table, weekKind kind, nameRef entity, scheduleGrid& grid,
              fieldSet fields, lessonLayout layout = lessonLayout::joined);
void weekGrid(const week& shown, scheduleGrid& grid, fieldSet fields, lessonLayout layout);

// The same by exact name.
bool teacherGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields);
bool studentsGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields,
                  lessonLayout layout = lessonLayout::joined);
bool roomGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields,
              lessonLayout layout = lessonLayout::joined);
bool fillStudentsGrid(const timeTable& table, nameRef set, scheduleGrid& grid,
                      fieldSet fields, lessonLayout layout = lessonLayout::joined);
bool fillRoomGrid(const timeTable& table, nameRef room, scheduleGrid& grid,
                  fieldSet fields, lessonLayout layout = lessonLayout::joined);
