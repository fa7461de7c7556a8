#pragma once

#include <memory>
#include <string>

class timeTable;

// Parses the teachers XML file at path and, only when the parse succeeds,
// returns a new timetable filled from it. A missing file, a read error,
// malformed XML or a file without any element gives null.
std::unique_ptr<timeTable> loadTeachersFile(const std::string& path);

// The message shown for a file that does not parse.
inline constexpr const char* xmlReadErrorText = "Error reading XML file!";
