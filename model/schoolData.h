#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "model/coreResult.h"
#include "model/fileIdentity.h"
#include "model/schoolStructure.h"
#include "model/schoolWeek.h"

class activityNumbers;

// An active activity of FET's data file with a teacher that its locked
// starting time places in the week: the first active
// ConstraintActivityPreferredStartingTime of weight 100 % that names a day
// and an hour. Its teachers are schoolData::lessonTeachers[firstTeacher]
// and the teachers after it, in file order, each a position in
// schoolData::lessonTeacherNames.
struct placedActivity {
    std::uint64_t activity = 0; // numbered as the teachers file's ids
    std::uint32_t day = 0;      // positions in Days_List and Hours_List, from 0
    std::uint32_t hour = 0;     // of the first of its hours
    std::uint32_t duration = 1;
    std::size_t firstTeacher = 0;
    std::size_t teachers = 0;
};

// A placed activity without a teacher, which the teachers file does not
// have, with what its cells show. Its room is that of the last active
// ConstraintActivityPreferredRoom of weight 100 %, with the real rooms it
// names: FET adds the one that locks a lesson in a virtual room to its
// real rooms after those of the file it was given.
struct placedLessonWithoutTeacher {
    std::uint64_t activity = 0;
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t duration = 1;
    std::vector<std::string> students;
    std::optional<std::string> subject;
    std::optional<std::string> room;
    std::vector<std::string> realRooms;
    std::vector<std::string> tags; // its Activity_Tags
};

// The not-available times of one teacher, room or students set, as one
// constraint lists them.
struct unavailableTimes {
    std::string name;
    std::vector<weekSlot> times;
};

// What FET's data file holds beside its structure, as far as the weeks and
// FET's statistics need it, with every name as the teachers file would
// hold it (each tab and line break a blank, as in an attribute). Plain
// values: nothing of the parsed document is kept.
//
// Only active constraints count: breaks (ConstraintBreakTimes), and the
// not-available times of teachers and students sets of weight 100 % and of
// rooms of any weight. A time whose day or hour the lists do not hold is
// left out.
struct schoolData {
    std::string institution;
    std::vector<std::string> days;
    std::vector<std::string> hours;
    std::vector<std::string> teachers;
    std::vector<placedActivity> lessons; // with a teacher, in file order
    // The names of the lessons' teachers, each once, in the order they are
    // first named; a lesson names them by position.
    std::vector<std::string> lessonTeacherNames;
    std::vector<std::uint32_t> lessonTeachers;
    std::vector<placedLessonWithoutTeacher> lessonsWithoutTeacher; // in file order
    std::vector<weekSlot> breaks;
    std::vector<unavailableTimes> teachersUnavailable;
    std::vector<unavailableTimes> roomsUnavailable;
    std::vector<unavailableTimes> setsUnavailable;
    // The first thing found by which the file cannot belong to any
    // timetable (dataFileDiffers with what it is), looked for in this
    // order: a root element other than <fet>, a second one, text outside
    // it, a NUL character (which would end the text); then, in the order
    // of the file, a number of an activity or of a constraint that is not
    // one (Id, Duration, Activity_Id, Weight_Percentage: digits only, in
    // range; a weight may have decimals), two activities of one Id; then an
    // activity whose locked start is not a time of the week, or whose
    // hours run past the end of its day. None when there is none.
    coreResult fault;
};

// Reads the document of a data file (its Days_List, Hours_List,
// Teachers_List, Activities_List and constraints), numbering activity ids
// with ids; firstNul is where the file holds a NUL character, if it does
// (xmlFileFacts).
schoolData readSchoolData(const pugi::xml_document& document, activityNumbers& ids,
                          std::optional<std::uint64_t> firstNul = std::nullopt);

// The text of an element as a name: each tab and line break a blank, as
// the same text reads in an attribute of the teachers file.
std::string nameText(const pugi::xml_node& element);

// A read of a data file: the structure and the rest of the file, or none
// and the cause; and which file it opened, if any, for the exports that
// must not replace it.
struct loadedDataFile {
    std::optional<schoolStructure> structure;
    std::optional<schoolData> data;
    coreResult result;
    std::optional<fileIdentity> source;
};

// The pugixml options the data file is parsed with: each element's text is
// kept in the element (nearly every element of a data file holds only its
// text, which then takes no node of its own: a third smaller and faster to
// parse), and text outside the root element is kept, so that it is seen.
inline constexpr unsigned int dataFileParseOptions =
    pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_fragment;

// The largest data file read beside a teachers file of that many bytes: 64
// times its size, and at least 256 MiB.
std::uint64_t dataFileLimit(std::uint64_t teachersFileBytes);

// Parses the FET data file (*_data_and_timetable.fet, or the .fet file FET
// opens) at path and reads its structure and the rest (readSchoolData,
// numbering the activity ids with ids); the parsed document is freed
// before it returns. A file larger than dataFileLimit(teachersFileBytes) is
// not read (readFailed, naming the sizes). A file that does not parse,
// has no element or whose top element has no Students_List, gives neither
// and the cause.
loadedDataFile loadDataFile(const std::string& path, activityNumbers& ids, std::uint64_t teachersFileBytes = 0);
