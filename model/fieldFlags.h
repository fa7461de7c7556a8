#pragma once

#include <array>

// The fields that can go into a grid cell. A field set is their bitwise OR;
// other bits are ignored.
enum fieldFlag : unsigned {
    fieldTeacher = 1,
    fieldStudents = 2,
    fieldSubject = 4,
    fieldRooms = 8,
};

using fieldSet = unsigned;

struct fieldFlagEntry {
    fieldFlag flag;
    const char* label;
};

// In this order the fields appear in the field-selection combo boxes.
inline constexpr std::array<fieldFlagEntry, 4> fieldFlagTable{{
    {fieldTeacher, "Teacher"},
    {fieldStudents, "Students"},
    {fieldSubject, "Subject"},
    {fieldRooms, "Rooms"},
}};
