#pragma once

#include <string_view>

class timeTable;

// The strong bidi classes of Unicode, as far as the direction of a text
// needs them: L, R or AL (both read right to left), or any other class.
enum class strongDirection { weakOrNeutral, strongLeft, strongRight };

// The Unicode version the table was made from.
extern const char* bidiClassVersion;

strongDirection strongDirectionOf(char32_t code);

// Whether the first strong character of a UTF-8 text is of class R or AL.
// Bytes that are not UTF-8 count as neither; a text without a strong
// character is not right to left.
bool isRightToLeftText(std::string_view utf8);

// Whether a timetable reads right to left: the first day name of the first
// teacher (in name order) does.
bool hasRightToLeftDays(const timeTable& table);
