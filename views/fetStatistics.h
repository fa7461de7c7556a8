#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

class timeTable;

// One row of FET's teachers or students statistics: the week of a teacher
// or of one of FET's subgroups.
struct fetStatisticsRow {
    std::string name;
    int hoursPerWeek = 0;
    int freeDays = 0;   // days without a busy hour
    int gaps = 0;
    int minGapsPerDay = 0; // over all days
    int maxGapsPerDay = 0;
    int minHoursPerDay = 0; // over the days with a busy hour; 0 without one
    int maxHoursPerDay = 0;
};

// A table of FET's statistics, in FET's row order, and the hours of the
// longest day, from which FET's smallest number of hours per day starts.
struct fetStatisticsTable {
    std::vector<fetStatisticsRow> rows;
    int hoursPerDay = 0;
};

// FET's teachers statistics. An hour is busy when it has an Activity; a gap
// is an hour between the first and the last busy hour of a day that is
// neither a break nor one of the teacher's not-available hours. With the
// school's week the rows are the data file's teachers in its order, over
// the school's days; without it the teachers file's in its order, over
// each teacher's own days, every free hour inside a day's span a gap.
fetStatisticsTable fetTeacherStatistics(const timeTable& table);

// FET's students statistics: one row per subgroup as FET lists them
// (schoolStructure::subgroupRows), with FET's names for its automatic
// subgroups. A subgroup's hour is busy when its week has a lesson there
// (one of a set sharing it), and a gap is as for teachers, with the
// subgroup's own not-available hours. None without the school's week.
std::optional<fetStatisticsTable> fetStudentStatistics(const timeTable& table);

// The "All teachers" or "All students" block as FET prints it: the rows
// Sum, Average, Min and Max, each with its label and the columns hours per
// week, free days, gaps, gaps per day and hours per day. FET leaves out
// the sums and averages of the per-day columns ("---"); an average has two
// decimals, as FET prints the quotient; the smallest number of hours per
// day is taken over the rows with a busy hour, from hoursPerDay, the
// largest from 0. A table without rows has nothing but sums.
using fetSummaryRow = std::array<std::string, 6>;
std::array<fetSummaryRow, 4> fetSummaryBlock(const fetStatisticsTable& table);
