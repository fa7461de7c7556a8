#pragma once

#include <string>

#include "model/fetMapPtr.h"
#include "model/namedObjects.h"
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
    fetMapPtr<namedObjects<std::string>> students{true};
    fetMapPtr<namedObjects<std::string>> subjects{true};
    fetMapPtr<namedObjects<std::string>> rooms{true};
};
