/*
 * Turns a timetable into weekly figures, one row per teacher or student subgroup, and condenses
 * the rows of such a table into a block of sum, average, minimum and maximum. Where the school's
 * week is known, a row's busy times become one list of week slots, which is cut into days, marked
 * hour by hour and added up day by day. Without it, teachers are counted from their own days alone
 * and students get no table. The slot lists must be ascending and without duplicates before they
 * are cut into days. The summary reads only a finished table.
 */
#include "views/fetStatistics.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unordered_map>
#include <utility>

#include "model/ownWords.h"
#include "model/timeTable.h"

namespace {

// What an hour of a week is for the statistics: a free hour inside a day's
// span is a gap, an excused one (a break, or not available) is not.
enum class hourMark : std::uint8_t { free, busy, excused };

// Adds up a row day by day.
class rowCounter {
public:
    explicit rowCounter(std::string name) { row.name = std::move(name); }

    // Takes one day's marks, in order of the hours. An empty span is a day without lessons: it
    // counts as free, with no gaps.
    void addDay(std::span<const hourMark> hours)
    {
        // Starts past the end, so that the first busy hour always lowers it.
        std::size_t first = hours.size();
        std::size_t last = 0;
        int busy = 0;
        for (std::size_t at = 0; at < hours.size(); ++at) {
            if (hours[at] != hourMark::busy)
                continue;
            first = std::min(first, at);
            last = at;
            ++busy;
        }
        int gaps = 0;
        // Only hours between the first and last busy one can be gaps. Busy, free, excused, busy,
        // free gives first 0, last 3 and one gap: the excused hour and the free one at the end do
        // not count.
        for (std::size_t at = first; busy > 0 && at < last; ++at)
            gaps += hours[at] == hourMark::free;
        row.hoursPerWeek += busy;
        row.gaps += gaps;
        if (busy == 0)
            ++row.freeDays;
        // The first day sets the minimum, since a start at 0 could never rise. Free days take part
        // with 0 gaps, so one of them brings the row's minimum to 0.
        row.minGapsPerDay = days == 0 ? gaps : std::min(row.minGapsPerDay, gaps);
        row.maxGapsPerDay = std::max(row.maxGapsPerDay, gaps);
        // Days without a lesson stay out of the hours per day, otherwise one free day would make
        // the minimum 0. That is why busyDays is counted apart from days.
        if (busy > 0) {
            row.minHoursPerDay = busyDays == 0 ? busy : std::min(row.minHoursPerDay, busy);
            row.maxHoursPerDay = std::max(row.maxHoursPerDay, busy);
            ++busyDays;
        }
        ++days;
    }

    // Moves the row out, so it is the last call on a counter.
    fetStatisticsRow take() { return std::move(row); }

private:
    fetStatisticsRow row;
    int days = 0;
    int busyDays = 0;
};

// A row of the school's week from its busy times (ascending, each once),
// the breaks and the row's own unavailable times, hour by hour over the
// span of each day that has a busy hour.
fetStatisticsRow schoolRow(std::string name, const schoolWeek& school, const std::vector<weekSlot>& busy,
                           const std::vector<weekSlot>& unavailable)
{
    rowCounter counter(std::move(name));
    const std::size_t hoursPerDay = school.hours.size();
    std::vector<hourMark> hours;
    std::size_t at = 0;
    for (std::uint64_t day = 0; day < school.days.size(); ++day) {
        hours.clear();
        // One pass over the week: at is the day's first busy slot, end the one after its last.
        // With 6 hours a day, busy slots 1, 3 and 8 give day 0 the slots 1 and 3, and day 1 the
        // slot 8. A list out of order would stop this loop early and lose lessons.
        std::size_t end = at;
        while (end < busy.size() && busy[end] / hoursPerDay == day)
            ++end;
        if (end > at) {
            for (weekSlot slot = busy[at]; slot <= busy[end - 1]; ++slot) {
                const bool isBusy = holdsTime(busy, slot);
                const bool excused = holdsTime(school.breaks, slot) || holdsTime(unavailable, slot);
                // Busy is asked first, so a lesson held during a break or an unavailable time
                // still counts as an hour.
                hours.push_back(isBusy ? hourMark::busy : excused ? hourMark::excused : hourMark::free);
            }
        }
        // Called for days without lessons too, with no marks, so that they are counted as free.
        counter.addDay(hours);
        at = end;
    }
    return counter.take();
}

// Every hour with an Activity is busy; the teacher's days are the school's
// days, hour for hour (the data file belongs).
fetStatisticsRow schoolTeacherRow(const schoolWeek& school, const std::string& name, const teacher* owner)
{
    // Filled day by day and hour by hour, which gives the ascending order schoolRow needs without
    // sorting. Without an owner it stays empty and every day of the week comes out free.
    std::vector<weekSlot> busy;
    if (owner != nullptr) {
        std::uint64_t day = 0;
        for (const teacherDay* teacherDay : owner->days()) {
            std::uint64_t at = 0;
            for (const hour* slot : teacherDay->hours()) {
                if (slot->activity() != hour::noActivity)
                    busy.push_back(school.slot(day, at));
                ++at;
            }
            ++day;
        }
    }
    static const std::vector<weekSlot> none;
    return schoolRow(name, school, busy, owner != nullptr ? school.unavailableOf(owner) : none);
}

fetStatisticsRow plainTeacherRow(const teacher& owner)
{
    // No breaks or unavailable times are known here, so every hour without an activity between two
    // busy ones is a gap.
    rowCounter counter(owner.name());
    std::vector<hourMark> hours;
    for (const teacherDay* day : owner.days()) {
        hours.clear();
        for (const hour* slot : day->hours())
            hours.push_back(slot->activity() != hour::noActivity ? hourMark::busy : hourMark::free);
        counter.addDay(hours);
    }
    return counter.take();
}

// The times of each set an hour names where it has a lesson, each once,
// ascending.
std::unordered_map<nameRef, std::vector<weekSlot>> lessonTimes(const timeTable& table)
{
    // Read without a check: the caller makes sure that the table has a school.
    const schoolWeek& school = *table.school();
    std::unordered_map<nameRef, std::vector<weekSlot>> times;
    const auto add = [&times](const hour& slot, weekSlot at) {
        slot.forEachStudentsSet([&times, at](nameRef set) { times[set].push_back(at); });
    };
    for (const auto& [name, owner] : table.teachers()) {
        std::uint64_t day = 0;
        for (const teacherDay* teacherDay : owner->days()) {
            std::uint64_t at = 0;
            for (const hour* slot : teacherDay->hours())
                add(*slot, school.slot(day, at++));
            ++day;
        }
    }
    // These lessons are in no teacher's days and would be missed above. One of duration 2 from
    // hour 3 adds the hours 3 and 4.
    for (const lessonWithoutTeacher& lesson : table.lessonsWithoutTeacher())
        for (std::uint32_t at = 0; at < lesson.duration; ++at)
            add(lesson.slot, school.slot(lesson.day, std::uint64_t{lesson.firstHour} + at));
    // A set taught by two teachers at the same time was entered twice for that slot.
    for (auto& [set, slots] : times)
        sortAndUnique(slots);
    return times;
}

// FET prints an average as the quotient in double precision rounded half
// up to two decimals, the double's exact value deciding: 0.125 gives 0.13,
// while 0.575, a little less as a double, gives 0.57. The C library
// writes every decimal of a double when asked for enough of them.
std::string average(long long sum, std::size_t count)
{
    // The count must not be 0; fetSummaryBlock returns before it gets here with an empty table.
    const double value = static_cast<double>(sum) / static_cast<double>(count);
    // A double has at most 1074 decimals, so 1100 print it without rounding, and the rest of the
    // buffer is ample for the whole part.
    char exact[1200];
    std::snprintf(exact, sizeof exact, "%.1100f", value);
    const char* dot = std::strchr(exact, '.');
    long long cents = std::strtoll(exact, nullptr, 10) * 100 + (dot[1] - '0') * 10 + (dot[2] - '0');
    // The third decimal alone decides. 2 / 3 gives 66 cents and a third decimal 6, so 67 and
    // "0.67"; 1.996 carries over to "2.00".
    if (dot[3] >= '5')
        ++cents;
    return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

} // namespace

fetStatisticsTable fetTeacherStatistics(const timeTable& table)
{
    fetStatisticsTable statistics;
    if (table.school()) {
        const schoolWeek& school = *table.school();
        statistics.hoursPerDay = static_cast<int>(school.hours.size());
        // The rows follow the school's own list, so a teacher for whom no owner is found still
        // gets a row.
        for (const std::string& name : school.teachers)
            statistics.rows.push_back(schoolTeacherRow(school, name, table.findTeacher(name)));
        return statistics;
    }
    for (const teacher* owner : table.teachersInFileOrder()) {
        // With no school to give the length of a day, the longest among the teachers is used.
        statistics.hoursPerDay = std::max(statistics.hoursPerDay, static_cast<int>(owner->maxHoursPerDay()));
        statistics.rows.push_back(plainTeacherRow(*owner));
    }
    return statistics;
}

std::optional<fetStatisticsTable> fetStudentStatistics(const timeTable& table)
{
    // The subgroups come from the structure and the slots from the school's week, so both are
    // needed.
    if (!table.school() || !table.structure())
        return std::nullopt;
    const schoolWeek& school = *table.school();
    const schoolStructure& structure = *table.structure();
    const auto times = lessonTimes(table);
    fetStatisticsTable statistics;
    statistics.hoursPerDay = static_cast<int>(school.hours.size());
    std::vector<weekSlot> busy;
    std::vector<weekSlot> scratch;
    for (const schoolStructure::subgroupRow& row : structure.subgroupRows) {
        busy.clear();
        for (nameRef set : table.namedHolders()[row.id])
            if (const auto found = times.find(set); found != times.end())
                busy.insert(busy.end(), found->second.begin(), found->second.end());
        // Several of a subgroup's sets can bring the same slot, and their lists were joined end to
        // end; schoolRow needs them ascending, each once.
        sortAndUnique(busy);
        statistics.rows.push_back(schoolRow(structure.rowName(row), school, busy, school.memberUnavailable(row.id, scratch)));
    }
    return statistics;
}

std::array<fetSummaryRow, 4> fetSummaryBlock(const fetStatisticsTable& table)
{
    const std::string left = "---";
    long long hours = 0;
    long long freeDays = 0;
    long long gaps = 0;
    for (const fetStatisticsRow& row : table.rows) {
        hours += row.hoursPerWeek;
        freeDays += row.freeDays;
        gaps += row.gaps;
    }
    // The averages and extremes start as dashes, which is what a table without rows shows beside
    // sums of 0.
    std::array<fetSummaryRow, 4> block{{
        {_("Sum"), std::to_string(hours), std::to_string(freeDays), std::to_string(gaps), left, left},
        {_("Average"), left, left, left, left, left},
        {_("Min"), left, left, left, left, left},
        {_("Max"), left, left, left, left, left},
    }};
    if (table.rows.empty())
        return block;
    const std::size_t count = table.rows.size();
    block[1] = {_("Average"), average(hours, count), average(freeDays, count), average(gaps, count), left, left};
    const fetStatisticsRow& first = table.rows.front();
    // Each column is compared by itself, so least and most can mix figures from different rows.
    fetStatisticsRow least = first;
    fetStatisticsRow most = first;
    // Starts at the longest possible day, so that any real minimum replaces it. If no row has a
    // lesson, Min shows this full day and Max shows 0.
    int leastHoursPerDay = table.hoursPerDay;
    int mostHoursPerDay = 0;
    for (const fetStatisticsRow& row : table.rows) {
        least.hoursPerWeek = std::min(least.hoursPerWeek, row.hoursPerWeek);
        least.freeDays = std::min(least.freeDays, row.freeDays);
        least.gaps = std::min(least.gaps, row.gaps);
        least.minGapsPerDay = std::min(least.minGapsPerDay, row.minGapsPerDay);
        most.hoursPerWeek = std::max(most.hoursPerWeek, row.hoursPerWeek);
        most.freeDays = std::max(most.freeDays, row.freeDays);
        most.gaps = std::max(most.gaps, row.gaps);
        most.maxGapsPerDay = std::max(most.maxGapsPerDay, row.maxGapsPerDay);
        // A row without lessons had no busy day to set its hours per day, so it must not take part
        // in these two.
        if (row.hoursPerWeek > 0) {
            leastHoursPerDay = std::min(leastHoursPerDay, row.minHoursPerDay);
            mostHoursPerDay = std::max(mostHoursPerDay, row.maxHoursPerDay);
        }
    }
    block[2] = {_("Min"), std::to_string(least.hoursPerWeek), std::to_string(least.freeDays), std::to_string(least.gaps),
                std::to_string(least.minGapsPerDay), std::to_string(leastHoursPerDay)};
    block[3] = {_("Max"), std::to_string(most.hoursPerWeek), std::to_string(most.freeDays), std::to_string(most.gaps),
                std::to_string(most.maxGapsPerDay), std::to_string(mostHoursPerDay)};
    return block;
}
