#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/hour.h"
#include "model/namedObjects.h"
#include "model/schoolStructure.h"

class teacher;

// A time of the school's week, numbered day by day: day d (from 0) and
// hour h (from 0) of a week of H hours a day is d * H + h.
using weekSlot = std::uint64_t;

// The school's week as FET's data file gives it: the names of its days and
// hours, and which of its times are breaks or are not available to a
// teacher, a room or a students set of the school structure. Each list of
// times is ascending, each time once.
struct schoolWeek {
    std::string institution;
    std::vector<std::string> days;
    std::vector<std::string> hours;
    // The teachers in the order of the data file's Teachers_List.
    std::vector<std::string> teachers;

    std::vector<weekSlot> breaks;
    std::unordered_map<const teacher*, std::vector<weekSlot>> teacherUnavailable;
    std::unordered_map<nameRef, std::vector<weekSlot>> roomUnavailable;
    // The times of each students set that constraints name, once for each
    // set however many constraints name it; and by set id of the school
    // structure, for each member, which of those sets hold it. Together
    // they take the size of the constraints and of the structure: a week
    // gathers its times from them when it is built.
    struct setTimes {
        schoolStructure::setId set;
        std::vector<weekSlot> times;
    };
    std::vector<setTimes> setUnavailable;
    std::vector<std::vector<std::uint32_t>> unavailableHolders; // positions in setUnavailable

    // The times a member of the structure is not available: those of
    // every set that holds it, in scratch when several sets do.
    const std::vector<weekSlot>& memberUnavailable(schoolStructure::setId member, std::vector<weekSlot>& scratch) const;
    // The times every member of a set is not available.
    std::vector<weekSlot> setUnavailableTimes(const schoolStructure& structure, schoolStructure::setId set) const;

    weekSlot slot(std::uint64_t day, std::uint64_t hourOfDay) const { return day * hours.size() + hourOfDay; }

    // The times a teacher or a room is not available; none for one that
    // has no such constraint.
    const std::vector<weekSlot>& unavailableOf(const teacher* owner) const { return timesIn(teacherUnavailable, owner); }
    const std::vector<weekSlot>& unavailableOf(nameRef room) const
    {
        return timesIn(roomUnavailable, room);
    }

private:
    template <class Key>
    static const std::vector<weekSlot>& timesIn(const std::unordered_map<Key, std::vector<weekSlot>>& byKey, Key key)
    {
        static const std::vector<weekSlot> none;
        const auto found = byKey.find(key);
        return found == byKey.end() ? none : found->second;
    }
};

// Whether ascending times hold that time.
inline bool holdsTime(const std::vector<weekSlot>& times, weekSlot slot)
{
    return std::binary_search(times.begin(), times.end(), slot);
}

// Puts times in ascending order, each once.
inline void sortAndUnique(std::vector<weekSlot>& times)
{
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
}

// A lesson that has no teacher, once, at its place in the school's week:
// from hour firstHour of day day (both from 0, as in weekSlot) for
// duration hours. Its slot holds its students sets, subject, room, real
// rooms, activity and tags, and the school's name of its first hour. A
// week that shows it places it once for each of its hours.
struct lessonWithoutTeacher {
    std::uint32_t day = 0;
    std::uint32_t firstHour = 0;
    std::uint32_t duration = 1;
    hour slot;
};
