#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct fetStatisticsTable;
class timeTable;

// How the students weeks of a timetable agree with FET's own subgroup
// timetables, written beside <X>_teachers.xml: <X>_subgroups.xml for the
// lessons and <X>_subgroups_days_horizontal.html for the marks of the free
// hours. For each subgroup there and each of its times, the week's cell
// with the subject (fieldSubject) against what FET has: the lesson's
// subject where it has an Activity, with or without a Teacher; "Break"
// where it marks a break (-X-), "Not available" where it marks the
// subgroup not available (-x-), and nothing where it marks a free hour.
// FET's automatic subgroups "X Automatic Subgroup" and "X Automatic Group
// Automatic Subgroup" stand for the group or year X. A subgroup without
// any lesson has no week to compare.
struct subgroupAgreement {
    bool read = false;              // both files parsed
    std::size_t subgroups = 0;      // subgroups compared
    std::size_t withoutLessons = 0; // subgroups without a lesson, which have no week
    std::size_t times = 0;          // their times
    std::size_t lessons = 0;        // times with an Activity in FET's file
    std::size_t withoutTeacher = 0; // of those, lessons without a Teacher
    std::size_t breaks = 0;         // times FET marks as breaks
    std::size_t unavailable = 0;    // times FET marks as not available
    std::size_t agreeing = 0;       // times whose cell is FET's
    std::vector<std::string> differing; // "subgroup: day d hour h: FET "..." week "..."", the first few
};

subgroupAgreement compareWithFetSubgroups(const timeTable& table, const std::string& subgroupsXmlPath,
                                          const std::string& subgroupsHtmlPath);

// How a table of FET's statistics agrees with FET's own statistics page
// (<X>_teachers_statistics.html or <X>_students_statistics.html): the rows
// of the table whose first heading is rowsHeading ("Teacher" or
// "Subgroup"), field for field, and the "All ..." block.
struct statisticsAgreement {
    bool read = false;
    std::size_t rows = 0;     // FET's rows
    std::size_t agreeing = 0; // rows equal to the table's at the same place
    bool blockAgrees = false;
    std::vector<std::string> differing;
};

statisticsAgreement compareWithFetStatistics(const fetStatisticsTable& statistics, const std::string& htmlPath,
                                             const std::string& rowsHeading);
