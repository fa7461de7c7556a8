#include "model/schoolDataCheck.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/ownWords.h"
#include "model/timeTable.h"

namespace {

coreResult differs(std::string detail)
{
    return {coreError::dataFileDiffers, std::move(detail)};
}

std::string ordinal(std::size_t position)
{
    return std::to_string(position + 1);
}

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Why a teacher's days and hours are not the data file's, or empty.
std::string weekDifference(const teacher& owner, const schoolData& data)
{
    std::size_t dayAt = 0;
    for (const teacherDay* day : owner.days()) {
        if (dayAt >= data.days.size() || day->name() != data.days[dayAt]) {
            if (!listed(data.days, day->name()))
                // Translators: %1$s is the name of a day in the teachers file, %2$s a teacher's name.
                return filledText(_("day %1$s of teacher %2$s is not in the data file's Days_List"),
                                  {day->name(), owner.name()});
            if (dayAt >= data.days.size())
                // Translators: %s is a teacher's name.
                return filledText(_("teacher %s has more days than the data file's Days_List"), {owner.name()});
            // Translators: %1$s is the number of the day in the teacher's week (1 for the first), %2$s
            // the teacher's name, %3$s the day's name there, %4$s the name of the data file's day of
            // that number.
            return filledText(_("day %1$s of teacher %2$s is %3$s where the data file's is %4$s"),
                              {ordinal(dayAt), owner.name(), day->name(), data.days[dayAt]});
        }
        std::size_t hourAt = 0;
        for (const hour* slot : day->hours()) {
            if (hourAt >= data.hours.size() || slot->name() != data.hours[hourAt]) {
                if (!listed(data.hours, slot->name()))
                    // Translators: %1$s is the name of an hour in the teachers file, %2$s a teacher's
                    // name, %3$s the name of the day.
                    return filledText(_("hour %1$s of teacher %2$s on %3$s is not in the data file's Hours_List"),
                                      {slot->name(), owner.name(), day->name()});
                if (hourAt >= data.hours.size())
                    // Translators: %1$s is a teacher's name, %2$s the name of a day.
                    return filledText(_("teacher %1$s has more hours on %2$s than the data file's Hours_List"),
                                      {owner.name(), day->name()});
                // Translators: %1$s is the number of the hour in the teacher's day (1 for the first),
                // %2$s the teacher's name, %3$s the name of the day, %4$s the hour's name there, %5$s
                // the name of the data file's hour of that number.
                return filledText(_("hour %1$s of teacher %2$s on %3$s is %4$s where the data file's is %5$s"),
                                  {ordinal(hourAt), owner.name(), day->name(), slot->name(), data.hours[hourAt]});
            }
            ++hourAt;
        }
        ++dayAt;
    }
    return {};
}

// Why a lesson at a day and hour is only in the teachers file, or only in
// the data file.
std::string lessonText(const timeTable& table, std::uint64_t activity, const std::string& teacherName,
                       const schoolData& data, std::uint32_t day, std::uint32_t hourAt, bool onlyInTeachersFile)
{
    if (activity == hour::noActivity)
        // Translators: %1$s is a teacher's name, %2$s the name of a day, %3$s the name of an hour.
        return filledText(_("a lesson of teacher %1$s at %2$s %3$s without an Activity id is only in the teachers file"),
                          {teacherName, data.days[day], data.hours[hourAt]});
    const std::string id = table.activityIds().text(activity);
    return onlyInTeachersFile
               // Translators: %1$s is an activity's Id, %2$s a teacher's name, %3$s the name of a day,
               // %4$s the name of an hour.
               ? filledText(_("activity %1$s of teacher %2$s at %3$s %4$s is only in the teachers file"),
                            {id, teacherName, data.days[day], data.hours[hourAt]})
               // Translators: %1$s is an activity's Id, %2$s a teacher's name, %3$s the name of a day,
               // %4$s the name of an hour.
               : filledText(_("activity %1$s of teacher %2$s at %3$s %4$s is only in the data file"),
                            {id, teacherName, data.days[day], data.hours[hourAt]});
}

// Whether a teachers file's hour is a lesson: it has an Activity id or a students set.
bool isLesson(const hour& slot)
{
    return slot.activity() != hour::noActivity || slot.students() != nullptr;
}

// The teachers file's hour at a day and hour, or null.
const hour* hourAt(const teacher& owner, std::size_t day, std::size_t hourPosition)
{
    if (day >= owner.days().count())
        return nullptr;
    const teacherDay& teacherDay = **(owner.days().begin() + static_cast<std::ptrdiff_t>(day));
    if (hourPosition >= teacherDay.hours().count())
        return nullptr;
    return *(teacherDay.hours().begin() + static_cast<std::ptrdiff_t>(hourPosition));
}

// The data file's lessons with a teacher, by activity (its ids are
// unique), and for each lesson the teachers of the teachers file it names,
// as positions in the teachers file's order, each once and ascending, with
// how many of the teachers file's hours each was found in.
class dataLessons {
public:
    dataLessons(const timeTable& table, const schoolData& data)
    {
        std::unordered_map<std::string_view, std::size_t> teacherPositions;
        for (std::size_t at = 0; at < table.teachersInFileOrder().size(); ++at)
            teacherPositions.emplace(table.teachersInFileOrder()[at]->name(), at);
        namePositions.reserve(data.lessonTeacherNames.size());
        for (const std::string& name : data.lessonTeacherNames) {
            const auto at = teacherPositions.find(name);
            namePositions.push_back(at == teacherPositions.end() ? std::nullopt
                                                                 : std::optional<std::size_t>(at->second));
        }
        byActivity.reserve(data.lessons.size());
        firstOf.reserve(data.lessons.size() + 1);
        for (std::size_t lesson = 0; lesson < data.lessons.size(); ++lesson) {
            const placedActivity& placed = data.lessons[lesson];
            byActivity.emplace_back(placed.activity, lesson);
            firstOf.push_back(positions.size());
            for (std::size_t at = placed.firstTeacher; at < placed.firstTeacher + placed.teachers; ++at)
                if (const std::optional<std::size_t> position = teacherAt(data.lessonTeachers[at]))
                    positions.push_back(*position);
            std::sort(positions.begin() + static_cast<std::ptrdiff_t>(firstOf.back()), positions.end());
            positions.erase(std::unique(positions.begin() + static_cast<std::ptrdiff_t>(firstOf.back()), positions.end()),
                            positions.end());
        }
        firstOf.push_back(positions.size());
        found.assign(positions.size(), 0);
        std::sort(byActivity.begin(), byActivity.end(), earlier);
    }

    // The position in the teachers file's order of a teacher that the data
    // file's lessons name (by its position in lessonTeacherNames), or none.
    std::optional<std::size_t> teacherAt(std::uint32_t name) const { return namePositions[name]; }

    // The lesson of an activity, or none.
    std::optional<std::size_t> lessonOf(std::uint64_t activity) const
    {
        const auto at = std::lower_bound(byActivity.begin(), byActivity.end(), lessonAt{activity, 0}, earlier);
        return at == byActivity.end() || at->first != activity ? std::nullopt : std::optional<std::size_t>(at->second);
    }

    // Where the count of a lesson's teacher is, or none when the lesson
    // does not name the teacher.
    std::optional<std::size_t> pairOf(std::size_t lesson, std::size_t teacherPosition) const
    {
        const auto from = positions.begin() + static_cast<std::ptrdiff_t>(firstOf[lesson]);
        const auto to = positions.begin() + static_cast<std::ptrdiff_t>(firstOf[lesson + 1]);
        const auto at = std::lower_bound(from, to, teacherPosition);
        return at == to || *at != teacherPosition ? std::nullopt
                                                  : std::optional<std::size_t>(at - positions.begin());
    }

    std::vector<std::uint32_t> found; // by pair

private:
    std::vector<std::optional<std::size_t>> namePositions; // by lessonTeacherNames
    // An activity and its lesson; the read found no two of one activity.
    using lessonAt = std::pair<std::uint64_t, std::size_t>;
    static bool earlier(const lessonAt& a, const lessonAt& b) { return a.first < b.first; }

    std::vector<lessonAt> byActivity;
    std::vector<std::size_t> firstOf; // by lesson, in positions
    std::vector<std::size_t> positions;
};

// The first hour of a data file's lesson for one of its teachers that the
// teachers file does not have, or none when it has them all.
std::optional<std::uint32_t> firstHourMissing(const teacher* owner, const placedActivity& lesson)
{
    for (std::uint32_t at = 0; at < lesson.duration; ++at) {
        const hour* slot = owner == nullptr ? nullptr : hourAt(*owner, lesson.day, lesson.hour + at);
        if (slot == nullptr || slot->activity() != lesson.activity)
            return lesson.hour + at;
    }
    return std::nullopt;
}

} // namespace

// Each busy hour of the teachers file is looked up in the data file by its
// activity, and counted for its pair of lesson and teacher. Every pair
// that all its hours found is complete; the first that is not is looked at
// hour by hour, once. A teacher named twice in one activity counts once as
// a pair, and the name again is a lesson in an hour already taken.
coreResult checkSchoolData(const timeTable& table, const schoolData& data)
{
    for (const teacher* owner : table.teachersInFileOrder())
        if (std::string difference = weekDifference(*owner, data); !difference.empty())
            return differs(std::move(difference));
    if (!data.fault.ok())
        return data.fault;

    dataLessons lessons(table, data);
    for (std::size_t position = 0; position < table.teachersInFileOrder().size(); ++position) {
        const teacher& owner = *table.teachersInFileOrder()[position];
        std::uint32_t dayAt = 0;
        for (const teacherDay* day : owner.days()) {
            std::uint32_t hourPosition = 0;
            for (const hour* slot : day->hours()) {
                if (isLesson(*slot)) {
                    const std::optional<std::size_t> lesson = lessons.lessonOf(slot->activity());
                    const placedActivity* placed = lesson ? &data.lessons[*lesson] : nullptr;
                    const std::optional<std::size_t> pair = lesson ? lessons.pairOf(*lesson, position) : std::nullopt;
                    if (!pair || placed->day != dayAt || hourPosition < placed->hour ||
                        hourPosition - placed->hour >= placed->duration)
                        return differs(
                            lessonText(table, slot->activity(), owner.name(), data, dayAt, hourPosition, true));
                    ++lessons.found[*pair];
                }
                ++hourPosition;
            }
            ++dayAt;
        }
    }

    // A pair is looked at for the first of its names; seen marks it.
    std::vector<bool> seen(lessons.found.size(), false);
    for (std::size_t lesson = 0; lesson < data.lessons.size(); ++lesson) {
        const placedActivity& placed = data.lessons[lesson];
        for (std::size_t at = placed.firstTeacher; at < placed.firstTeacher + placed.teachers; ++at) {
            const std::string& name = data.lessonTeacherNames[data.lessonTeachers[at]];
            const std::optional<std::size_t> position = lessons.teacherAt(data.lessonTeachers[at]);
            const std::optional<std::size_t> pair = position ? lessons.pairOf(lesson, *position) : std::nullopt;
            std::optional<std::uint32_t> missing = placed.hour;
            if (pair && !seen[*pair]) {
                seen[*pair] = true;
                if (lessons.found[*pair] == placed.duration)
                    continue;
                missing = firstHourMissing(table.teachersInFileOrder()[*position], placed);
            }
            if (missing)
                return differs(lessonText(table, placed.activity, name, data, placed.day, *missing, false));
        }
    }
    return {};
}
