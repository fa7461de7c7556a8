#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/activityNumbers.h"
#include "model/fetMapPtr.h"
#include "model/hour.h"
#include "model/namedObjects.h"
#include "model/schoolStructure.h"
#include "model/schoolWeek.h"
#include "model/teacher.h"

namespace pugi {
class xml_document;
}

// One loaded teachers timetable. It owns its teachers (and through them
// their days and hours) and the shared students sets, subjects and rooms
// the hours point to.
class timeTable {
public:
    timeTable();
    timeTable(const timeTable&) = delete;
    timeTable& operator=(const timeTable&) = delete;
    virtual ~timeTable();

    // Fills an empty timetable from a parsed teachers XML document.
    void loadTeachers(const pugi::xml_document& document);

    teacher* findTeacher(const std::string& name) const;

    fetMapPtr<teacher> teachers{true};
    // The teachers in the order the file first names them.
    std::vector<teacher*> teachersInFileOrder;
    fetMapPtr<namedObjects<std::string>> students{true};
    fetMapPtr<namedObjects<std::string>> subjects{true};
    fetMapPtr<namedObjects<std::string>> rooms{true};

    // The students sets that hours name whose lessons stand in the week of
    // a set: with a school structure, those that share a member with it;
    // otherwise, and for a set the structure does not know, the set itself.
    // Each once, in std::less order. It takes time in what the set's members
    // are held by, never in the whole structure.
    std::vector<nameRef> namedSetsSharingWith(nameRef set) const;

    // The school's structure, when one was applied (applySchoolStructure),
    // with the id of each students set it knows and, by member, the sets that
    // hours name holding that member. Together they take the size of the
    // structure, however its sets overlap.
    std::optional<schoolStructure> structure;
    std::unordered_map<nameRef, schoolStructure::setId> structureIds;
    std::vector<std::vector<nameRef>> namedHolders;

    // The numbers of the Activity ids of the teachers file, and of the data
    // file beside it, which are numbered alike.
    activityNumbers activityIds;

    // The school's week from FET's data file, when the data file belongs to
    // this timetable (applySchoolData): its days and hours, breaks and
    // not-available hours, and its lessons without a teacher, each once
    // with its place and duration. Without one the weeks are the teachers'
    // alone.
    std::optional<schoolWeek> school;
    std::vector<lessonWithoutTeacher> lessonsWithoutTeacher;
};
