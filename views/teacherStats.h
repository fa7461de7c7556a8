#pragma once

#include <string>

#include "model/namedObjects.h"

class teacher;
class timeTable;
struct schoolWeek;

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
// matching distance is found; holeText is appended to. With the school's
// week (a data file that belongs) a free hour that is one of its breaks or
// one of the teacher's not-available hours is no hole hour, and it ends
// the hole before it: "1 + 1" for a free hour, a break and a free hour
// between two lessons.
void computeTeacherStats(const teacher& owner, teacherStats& stats, const schoolWeek* school = nullptr);

// The figures of the teacher of that exact name, with the timetable's
// school week when it has one; false, stats untouched, when there is no
// such teacher.
bool teacherStatistics(const timeTable& table, const std::string& name, teacherStats& stats);
