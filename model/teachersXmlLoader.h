#pragma once

#include <memory>
#include <string>

#include "model/coreResult.h"
#include "model/fileIdentity.h"
#include "model/ownWords.h"
#include "model/timeTable.h"

// Where the school structure of a load comes from: FET's data file beside
// the teachers file (<X>_data_and_timetable.fet for <X>_teachers.xml), a
// file named by the user, or nowhere.
enum class structureSource { beside, givenFile, none };

struct loadOptions {
    structureSource structure = structureSource::beside;
    std::string structurePath; // for givenFile
};

// A load: the timetable when the file parsed, else null and the cause;
// and which files were read, the teachers file and the structure's data
// file (even one whose structure could not be read), for the exports that
// must not replace them. withStructure tells whether a school structure was read and applied;
// structureRead holds why one could not be read: a data file beside the
// teachers file that does not parse, has no Students_List or is not a
// regular file, or a given file that cannot be read at all. The timetable
// is then loaded without one. No data file beside the teachers file is no
// failure.
//
// wholeSchool tells whether the rest of the data file was used too: its
// week, breaks and not-available hours and its lessons without a teacher
// (timeTable::school). It is, only when the data file belongs to the
// timetable (checkSchoolData); otherwise schoolDataUsed holds the first
// difference and only the structure is used.
struct loadedTimeTable {
    std::unique_ptr<timeTable> table;
    coreResult result;
    sourceFiles sources;
    bool withStructure = false;
    coreResult structureRead;
    bool wholeSchool = false;
    coreResult schoolDataUsed;
};

// Parses the teachers XML file at path and, only when the parse succeeds,
// returns a new timetable filled from it, with the school structure the
// options choose. A missing file, one that is not a regular file, a read
// error, malformed XML or a file without any element gives no timetable and
// the cause. A named pipe or a device, as the teachers file or as the data
// file, is refused without waiting for a writer. A not well-formed file's
// cause holds the parser's description and the byte offset where it
// stopped.
loadedTimeTable loadTeachersFile(const std::string& path, const loadOptions& options = {});

// The data file FET writes beside a teachers file: path with its ending
// "_teachers.xml" replaced by "_data_and_timetable.fet"; empty when path
// does not end that way.
std::string structureFileBeside(const std::string& path);

// The message shown for a file that does not parse.
inline constexpr const char* xmlReadErrorText = N_("Error reading XML file!");

// The start of the message for a school structure that could not be read;
// the cause follows after a blank.
inline constexpr const char* structureReadErrorText = N_("School structure not read:");

// The start of the message for a data file whose structure is used but not
// the rest, because it does not belong to the timetable; the cause follows
// after a blank.
inline constexpr const char* schoolDataUnusedText = N_("Only the school structure used:");
