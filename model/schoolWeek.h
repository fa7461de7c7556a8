#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/hour.h"
#include "model/namedObjects.h"

class teacher;

// A time of the school's week, numbered day by day: day d (from 0) and
// hour h (from 0) of a week of H hours a day is d * H + h.
using weekSlot = std::uint64_t;

// The school's week as FET's data file gives it: the names of its days and
// hours, and which of its times are breaks or are not available to a
// teacher, a room or a member of the school structure. Each list of times
// is ascending, each time once.
struct schoolWeek {
    std::string institution;
    std::vector<std::string> days;
    std::vector<std::string> hours;
    // The teachers in the order of the data file's Teachers_List.
    std::vector<std::string> teachers;

    std::vector<weekSlot> breaks;
    std::unordered_map<const teacher*, std::vector<weekSlot>> teacherUnavailable;
    std::unordered_map<const namedObjects<std::string>*, std::vector<weekSlot>> roomUnavailable;
    // By set id of the school structure: the times a member is not
    // available, its own and those of every set that holds it.
    std::vector<std::vector<weekSlot>> memberUnavailable;

    weekSlot slot(std::uint64_t day, std::uint64_t hourOfDay) const { return day * hours.size() + hourOfDay; }

    // The times a teacher or a room is not available; none for one that
    // has no such constraint.
    const std::vector<weekSlot>& unavailableOf(const teacher* owner) const { return timesIn(teacherUnavailable, owner); }
    const std::vector<weekSlot>& unavailableOf(const namedObjects<std::string>* room) const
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

// One hour of a lesson that has no teacher, at its place in the school's
// week: day col and hour row of a students set's or room's grid (from 1).
// The hour's name is the school's name of that hour.
struct lessonWithoutTeacher {
    int col;
    int row;
    hour slot;
};
