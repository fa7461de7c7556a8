#pragma once

#include <memory>
#include <string>

#include "model/coreResult.h"
#include "model/fileIdentity.h"
#include "model/timeTable.h"

// A load: the timetable when the file parsed, else null and the cause;
// and which file was read, for the exports that must not replace it.
struct loadedTimeTable {
    std::unique_ptr<timeTable> table;
    coreResult result;
    fileIdentity source;
};

// Parses the teachers XML file at path and, only when the parse succeeds,
// returns a new timetable filled from it. A missing file, one that is not
// a regular file, a read error, malformed XML or a file without any
// element gives no timetable and the cause. A named pipe or a device is
// refused without waiting for a writer. A not well-formed file's cause
// holds the parser's description and the byte offset where it stopped.
loadedTimeTable loadTeachersFile(const std::string& path);

// The message shown for a file that does not parse.
inline constexpr const char* xmlReadErrorText = "Error reading XML file!";
