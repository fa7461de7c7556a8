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
// their days and hours) and the shared students sets, subjects, rooms and
// activity tags the hours refer to. The loaders of model/ fill it, through
// timeTableWriter; everything else reads it through the const accessors
// below, which show what it holds as const.
class timeTable {
public:
    timeTable();
    timeTable(const timeTable&) = delete;
    timeTable& operator=(const timeTable&) = delete;
    virtual ~timeTable();

    // Fills an empty timetable from a parsed teachers XML document.
    void loadTeachers(const pugi::xml_document& document);

    const teacher* findTeacher(const std::string& name) const;

    const fetMapPtr<teacher>& teachers() const { return m_teachers; }
    // The teachers in the order the file first names them.
    const std::vector<const teacher*>& teachersInFileOrder() const { return m_teachersInFileOrder; }
    const fetMapPtr<namedObjects<std::string>>& students() const { return m_students; }
    const fetMapPtr<namedObjects<std::string>>& subjects() const { return m_subjects; }
    const fetMapPtr<namedObjects<std::string>>& rooms() const { return m_rooms; }
    const fetMapPtr<namedObjects<std::string>>& tags() const { return m_tags; }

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
    const std::optional<schoolStructure>& structure() const { return m_structure; }
    const std::unordered_map<nameRef, schoolStructure::setId>& structureIds() const { return m_structureIds; }
    const std::vector<std::vector<nameRef>>& namedHolders() const { return m_namedHolders; }

    // The numbers of the Activity ids of the teachers file, and of the data
    // file beside it, which are numbered alike.
    const activityNumbers& activityIds() const { return m_activityIds; }

    // The school's week from FET's data file, when the data file belongs to
    // this timetable (applySchoolData): its days and hours, breaks and
    // not-available hours, and its lessons without a teacher, each once
    // with its place and duration. Without one the weeks are the teachers'
    // alone.
    const std::optional<schoolWeek>& school() const { return m_school; }
    const std::vector<lessonWithoutTeacher>& lessonsWithoutTeacher() const { return m_lessonsWithoutTeacher; }

private:
    friend class timeTableWriter;

    fetMapPtr<teacher> m_teachers{true};
    std::vector<const teacher*> m_teachersInFileOrder;
    fetMapPtr<namedObjects<std::string>> m_students{true};
    fetMapPtr<namedObjects<std::string>> m_subjects{true};
    fetMapPtr<namedObjects<std::string>> m_rooms{true};
    fetMapPtr<namedObjects<std::string>> m_tags{true};
    std::optional<schoolStructure> m_structure;
    std::unordered_map<nameRef, schoolStructure::setId> m_structureIds;
    std::vector<std::vector<nameRef>> m_namedHolders;
    activityNumbers m_activityIds;
    std::optional<schoolWeek> m_school;
    std::vector<lessonWithoutTeacher> m_lessonsWithoutTeacher;
};

// Write access to a timetable: for the loaders of model/ that fill it, and
// for tests that build one by hand; nothing above model/ uses it.
class timeTableWriter {
public:
    explicit timeTableWriter(timeTable& written) : table(written) {}

    fetMapPtr<teacher>& teachers() const { return table.m_teachers; }
    std::vector<const teacher*>& teachersInFileOrder() const { return table.m_teachersInFileOrder; }
    fetMapPtr<namedObjects<std::string>>& students() const { return table.m_students; }
    fetMapPtr<namedObjects<std::string>>& subjects() const { return table.m_subjects; }
    fetMapPtr<namedObjects<std::string>>& rooms() const { return table.m_rooms; }
    fetMapPtr<namedObjects<std::string>>& tags() const { return table.m_tags; }
    std::optional<schoolStructure>& structure() const { return table.m_structure; }
    std::unordered_map<nameRef, schoolStructure::setId>& structureIds() const { return table.m_structureIds; }
    std::vector<std::vector<nameRef>>& namedHolders() const { return table.m_namedHolders; }
    activityNumbers& activityIds() const { return table.m_activityIds; }
    std::optional<schoolWeek>& school() const { return table.m_school; }
    std::vector<lessonWithoutTeacher>& lessonsWithoutTeacher() const { return table.m_lessonsWithoutTeacher; }

private:
    timeTable& table;
};
