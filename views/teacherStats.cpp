#include "views/teacherStats.h"

#include <unordered_map>
#include <vector>

#include "model/timeTable.h"

namespace {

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

// The day positions on which one students set occurs, ascending and each
// once, and how far the walk over the week has come among them.
struct setDays {
    std::vector<int> positions;
    std::size_t current = 0;
};

// Every students set of the teacher with its days, found in one walk.
std::unordered_map<nameRef, setDays> daysOfEachSet(const teacher& owner)
{
    std::unordered_map<nameRef, setDays> days;
    int dayPosition = 1;
    for (const teacherDay* day : owner.days()) {
        for (const hour* slot : day->hours()) {
            slot->forEachStudentsSet([&days, dayPosition](nameRef set) {
                std::vector<int>& positions = days[set].positions;
                if (positions.empty() || positions.back() != dayPosition)
                    positions.push_back(dayPosition);
            });
        }
        ++dayPosition;
    }
    return days;
}

} // namespace

// For each busy hour, the distances back to the nearest earlier day and on
// to the nearest later day with that set, taken from each set's list of
// days: the day of an hour is in its set's list, and the neighbours in the
// list are the nearest earlier and later days with that set. The walk goes
// forward, so each list is walked once, and the whole takes time in the
// number of the teacher's hours.
void computeTeacherStats(const teacher& owner, teacherStats& stats, const schoolWeek* school)
{
    const std::vector<weekSlot>* unavailable = school ? &school->unavailableOf(&owner) : nullptr;
    // Whether the free hour at those positions (from 0) is one the teacher
    // is not expected to teach in.
    const auto excused = [school, unavailable](std::size_t dayAt, std::size_t hourAt) {
        if (school == nullptr || hourAt >= school->hours.size() || dayAt >= school->days.size())
            return false;
        const weekSlot slot = school->slot(dayAt, hourAt);
        return holdsTime(school->breaks, slot) || holdsTime(*unavailable, slot);
    };
    const auto addGap = [&stats](int gap) {
        if (!stats.holeText.empty())
            stats.holeText += " + ";
        stats.holeText += std::to_string(gap);
        stats.holeHours += gap;
    };
    stats.totalHours = 0;
    stats.holeHours = 0;
    stats.minDaysBetween = -1;
    stats.maxDaysBetween = -1;
    auto days = daysOfEachSet(owner);
    int dayPosition = 1;
    std::vector<int> gaps; // the holes since the day's last busy hour
    for (const teacherDay* day : owner.days()) {
        bool busyBefore = false;
        int run = 0; // free hours since the last busy hour or break
        gaps.clear();
        int hourPosition = 1;
        for (const hour* slot : day->hours()) {
            if (slot->students()) {
                // A lesson counts once for each of its sets, in their order.
                slot->forEachStudentsSet([&days, dayPosition, &stats](nameRef students) {
                    setDays& set = days[students];
                    while (set.positions[set.current] < dayPosition)
                        ++set.current;
                    const std::size_t at = set.current;
                    noteDistance(at > 0 ? dayPosition - set.positions[at - 1] : -1, students.name(), stats);
                    noteDistance(at + 1 < set.positions.size() ? set.positions[at + 1] - dayPosition : -1,
                                 students.name(), stats);
                });
                if (busyBefore) {
                    if (run > 0)
                        gaps.push_back(run);
                    for (int gap : gaps)
                        addGap(gap);
                }
                gaps.clear();
                run = 0;
                busyBefore = true;
                ++stats.totalHours;
            } else if (busyBefore) {
                if (!excused(static_cast<std::size_t>(dayPosition - 1), static_cast<std::size_t>(hourPosition - 1))) {
                    ++run;
                } else if (run > 0) {
                    gaps.push_back(run);
                    run = 0;
                }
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
    computeTeacherStats(*found, stats, table.school() ? &*table.school() : nullptr);
    return true;
}
