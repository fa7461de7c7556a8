#pragma once

#include <string>

#include "model/namedObjects.h"

class teacher;
class timeTable;

// The figures listed under a teacher's page.
struct teacherStats {
    int totalHours = 0;
    int holeHours = 0;
    std::string holeText;      // each gap's size in week order, joined by " + "
    int minDaysBetween = -1;   // -1: no distance found
    std::string minDaysSet;
    int maxDaysBetween = -1;
    std::string maxDaysSet;
};

// Fills the figures of one teacher. The set names are written only when the
// matching distance is found; holeText is appended to.
void computeTeacherStats(const teacher& owner, teacherStats& stats);

// The figures of the teacher of that exact name; false, stats untouched,
// when there is no such teacher.
bool teacherStatistics(const timeTable& table, const std::string& name, teacherStats& stats);
