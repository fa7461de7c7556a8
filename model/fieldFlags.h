#pragma once

#include <array>

#include "model/ownWords.h"

// The fields that can go into a grid cell. A field set is their bitwise OR;
// other bits are ignored.
enum fieldFlag : unsigned {
    fieldTeacher = 1,
    fieldStudents = 2,
    fieldSubject = 4,
    fieldRooms = 8,
    fieldTag = 16,
};

using fieldSet = unsigned;

// A field's label in the window and its name on orvalis-cli's command line.
struct fieldFlagEntry {
    fieldFlag flag;
    const char* label;
    const char* name;
};

// In this order the fields appear in the field-selection combo boxes.
inline constexpr std::array<fieldFlagEntry, 5> fieldFlagTable{{
    {fieldTeacher, N_("Teacher"), "teacher"},
    {fieldStudents, N_("Students"), "students"},
    {fieldSubject, N_("Subject"), "subject"},
    {fieldRooms, N_("Rooms"), "rooms"},
    {fieldTag, N_("Tag"), "tag"},
}};

// How a week is laid out on a workbook sheet and on the page. tables: a
// table per field (a room's sheet one table of all), the page a fixed field
// or two; week: one table whose cells hold every chosen field of each
// lesson, a part to a line, a lesson over consecutive hours one merged
// cell.
enum class sheetLayout { tables, week };

// A layout's name on orvalis-cli's command line and its label in the window.
struct sheetLayoutEntry {
    sheetLayout layout;
    const char* label;
    const char* name;
};

inline constexpr std::array<sheetLayoutEntry, 2> sheetLayoutTable{{
    {sheetLayout::tables, N_("Tables"), "tables"},
    {sheetLayout::week, N_("Week"), "week"},
}};
