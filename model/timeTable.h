#pragma once

#include <string>
#include <unordered_map>
#include <vector>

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

    // With a school structure: for a students set that some hour names, the
    // other sets whose weeks show that hour, those that share a member with
    // it; for a set of the structure that no hour names, the sets hours name
    // that share a member with it. Each once, in std::less order. A set
    // missing here shares with none; without a structure the map is empty
    // and each set's week holds its own hours.
    std::unordered_map<const namedObjects<std::string>*, std::vector<namedObjects<std::string>*>> sharingSets;
};
