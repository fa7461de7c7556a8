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
};

using fieldSet = unsigned;

// A field's label in the window and its name on orvalis-cli's command line.
struct fieldFlagEntry {
    fieldFlag flag;
    const char* label;
    const char* name;
};

// In this order the fields appear in the field-selection combo boxes.
inline constexpr std::array<fieldFlagEntry, 4> fieldFlagTable{{
    {fieldTeacher, N_("Teacher"), "teacher"},
    {fieldStudents, N_("Students"), "students"},
    {fieldSubject, N_("Subject"), "subject"},
    {fieldRooms, N_("Rooms"), "rooms"},
}};
