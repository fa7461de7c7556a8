#pragma once

#include <cstdint>
#include <string>

#include "model/fetMapPtr.h"
#include "model/namedObjects.h"
#include "model/teacher.h"
#include "views/fieldFlags.h"

namespace pugi {
class xml_document;
}

struct scheduleGrid;
struct teacherStats;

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
    void setFont(const std::string& faceName, int size);

    // Grids by exact name; false (grid untouched) when there is nothing to
    // show or the grid would exceed maxGridCells.
    bool teacherGrid(const std::string& name, scheduleGrid& grid, fieldSet fields) const;
    bool studentsGrid(const std::string& name, scheduleGrid& grid, fieldSet fields) const;
    bool roomGrid(const std::string& name, scheduleGrid& grid, fieldSet fields) const;

    // False, outputs untouched, when there is no such teacher.
    bool teacherStatistics(const std::string& name, teacherStats& stats) const;

    // Workbook exports of all entities of one kind; true when the file was saved.
    bool exportTeachers(const std::string& path, fieldSet fields) const;
    bool exportStudents(const std::string& path, fieldSet fields) const;
    bool exportRooms(const std::string& path, fieldSet fields) const;

    fetMapPtr<teacher> teachers{true};
    fetMapPtr<namedObjects<std::string>> students{true};
    fetMapPtr<namedObjects<std::string>> subjects{true};
    fetMapPtr<namedObjects<std::string>> rooms{true};

    bool customFont = false;
    std::string fontName = "Calibri";
    std::int32_t fontSize = 11;
};
