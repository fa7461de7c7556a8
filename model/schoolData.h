#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "model/coreResult.h"
#include "model/schoolWeek.h"

class activityNumbers;
class timeTable;

// An active activity of FET's data file that its locked starting time
// places in the week: the first active ConstraintActivityPreferredStartingTime
// of weight 100 % that names a day and an hour. Its teachers, subject and
// students sets are read from its element when they are needed. Its room
// (read only for a lesson without a teacher, which the teachers file does
// not have) is that of the last active ConstraintActivityPreferredRoom of
// weight 100 %, with the real rooms it names: FET adds the one that locks
// a lesson in a virtual room to its real rooms after those of the file it
// was given.
struct placedActivity {
    pugi::xml_node element;      // the Activity, in schoolData::document
    pugi::xml_node firstTeacher; // its first Teacher, or none
    pugi::xml_node roomElement;  // the room constraint, or none
    std::uint64_t activity = 0; // numbered as the teachers file's ids
    std::uint32_t day = 0;      // positions in Days_List and Hours_List, from 0
    std::uint32_t hour = 0;     // of the first of its hours
    std::uint32_t duration = 1;
};

// The not-available times of one teacher, room or students set.
struct unavailableTimes {
    std::string name;
    std::vector<weekSlot> times;
};

// What FET's data file holds beside its structure, as far as the weeks and
// FET's statistics need it, with every name as the teachers file would
// hold it (each tab and line break a blank, as in an attribute).
//
// Only active constraints count: breaks (ConstraintBreakTimes), and the
// not-available times of teachers and students sets of weight 100 % and of
// rooms of any weight. A time whose day or hour the lists do not hold is
// left out.
struct schoolData {
    // The parsed data file, which the lessons' elements are in.
    std::unique_ptr<pugi::xml_document> document;
    std::string institution;
    std::vector<std::string> days;
    std::vector<std::string> hours;
    std::vector<std::string> teachers;
    std::vector<placedActivity> lessons; // in file order
    std::vector<weekSlot> breaks;
    std::vector<unavailableTimes> teachersUnavailable;
    std::vector<unavailableTimes> roomsUnavailable;
    std::vector<unavailableTimes> setsUnavailable;
    // The first activity whose locked start is not a time of the week, or
    // whose hours run past the end of its day; empty when there is none.
    std::string misplaced;
};

// Reads the top element of the data file held by document (its Days_List,
// Hours_List, Teachers_List, Activities_List and constraints), numbering
// activity ids with ids. The data keeps the document.
schoolData readSchoolData(std::unique_ptr<pugi::xml_document> document, activityNumbers& ids);

// The text of an element as a name: each tab and line break a blank, as
// the same text reads in an attribute of the teachers file.
std::string nameText(const pugi::xml_node& element);

// Whether the data file belongs to the timetable loaded from the teachers
// file: every teacher's day k and hour m (from 1) are Days_List's k-th and
// Hours_List's m-th name; its misplaced is empty; and the teachers file's
// lessons, as (teacher, day, hour, Activity id), are exactly those of the
// data file's placed activities with a teacher, each for Duration
// consecutive hours for each of its teachers. A busy hour of the teachers
// file without an Activity id is a lesson of its own. None when it
// belongs, else dataFileDiffers with the first difference found, as
// "activity 162 of teacher X at Saturday 1st is only in the teachers
// file": the days and hours of the teachers in file order first, then the
// teachers file's lessons in file order, then the data file's in its order.
coreResult checkSchoolData(const timeTable& table, const schoolData& data);

// Adds each hour of each placed activity without a teacher to the
// timetable's lessonsWithoutTeacher, its students sets, subject, room and
// real rooms entries of the timetable's name maps. Called before the
// structure is applied, so that the sets of these lessons count as named.
void addLessonsWithoutTeacher(timeTable& table, const schoolData& data);

// Makes the timetable's school week from the data file, after the structure
// has been applied (the students sets' not-available times go to the
// structure's members).
void applySchoolWeek(timeTable& table, schoolData data);
