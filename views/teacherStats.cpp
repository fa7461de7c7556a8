#include "views/teacherStats.h"

#include <vector>

#include "model/timeTable.h"

namespace {

// Whether one of the day's hours names that set among its sets.
bool dayHas(const teacherDay& day, const namedObjects<std::string>* studentsSet)
{
    bool found = false;
    for (const hour* slot : day.hours) {
        slot->forEachStudentsSet([&found, studentsSet](const namedObjects<std::string>* set) {
            found = found || set == studentsSet;
        });
        if (found)
            return true;
    }
    return false;
}

void noteDistance(int distance, const std::string& setName, teacherStats& stats)
{
    if (distance < 0)
        return;
    if (stats.minDaysBetween < 0 || distance < stats.minDaysBetween) {
        stats.minDaysBetween = distance;
        stats.minDaysSet = setName;
    }
    if (stats.maxDaysBetween < 0 || distance > stats.maxDaysBetween) {
        stats.maxDaysBetween = distance;
        stats.maxDaysSet = setName;
    }
}

} // namespace

int daysSincePrevious(const teacher& owner, const namedObjects<std::string>* studentsSet, int dayPosition)
{
    int position = 1;
    int nearest = -1;
    for (const teacherDay* day : owner.days) {
        if (position >= dayPosition)
            break;
        if (dayHas(*day, studentsSet))
            nearest = position;
        ++position;
    }
    return nearest < 0 ? -1 : dayPosition - nearest;
}

int daysUntilNext(const teacher& owner, const namedObjects<std::string>* studentsSet, int dayPosition)
{
    int position = 1;
    for (const teacherDay* day : owner.days) {
        if (position > dayPosition && dayHas(*day, studentsSet))
            return position - dayPosition;
        ++position;
    }
    return -1;
}

void computeTeacherStats(const teacher& owner, teacherStats& stats)
{
    stats.totalHours = 0;
    stats.holeHours = 0;
    stats.minDaysBetween = -1;
    stats.maxDaysBetween = -1;
    int dayPosition = 1;
    for (const teacherDay* day : owner.days) {
        int lastBusy = 0; // 0: no busy hour yet today
        int hourPosition = 1;
        for (const hour* slot : day->hours) {
            if (slot->students) {
                // A lesson counts once for each of its sets, in their order.
                slot->forEachStudentsSet([&owner, dayPosition, &stats](const namedObjects<std::string>* set) {
                    noteDistance(daysSincePrevious(owner, set, dayPosition), set->name, stats);
                    noteDistance(daysUntilNext(owner, set, dayPosition), set->name, stats);
                });
                if (lastBusy > 0 && hourPosition - lastBusy > 1) {
                    int gap = hourPosition - lastBusy - 1;
                    if (!stats.holeText.empty())
                        stats.holeText += " + ";
                    stats.holeText += std::to_string(gap);
                    stats.holeHours += gap;
                }
                ++stats.totalHours;
                lastBusy = hourPosition;
            }
            ++hourPosition;
        }
        ++dayPosition;
    }
}

bool teacherStatistics(const timeTable& table, const std::string& name, teacherStats& stats)
{
    const teacher* found = table.findTeacher(name);
    if (found == nullptr)
        return false;
    computeTeacherStats(*found, stats);
    return true;
}
