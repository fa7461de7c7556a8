#include "model/schoolData.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/activityNumbers.h"
#include "model/timeTable.h"

namespace {

// A tab or a line break reads as a blank in an attribute; pugixml has
// already made every line break of an element's text a "\n".
bool isBreakOrTab(char ch)
{
    return ch == '\t' || ch == '\n' || ch == '\r';
}

std::string asName(const char* text)
{
    std::string name(text);
    std::replace_if(name.begin(), name.end(), isBreakOrTab, ' ');
    return name;
}

// The element's text as a name, in scratch only when it holds a tab or a
// line break: most names are taken as the parser holds them.
const char* nameIn(const pugi::xml_node& element, std::string& scratch)
{
    const char* text = element.text().get();
    if (std::strpbrk(text, "\t\n\r") == nullptr)
        return text;
    scratch = asName(text);
    return scratch.c_str();
}

// FET writes "true" or "false"; an item without Active is active.
bool isActive(const pugi::xml_node& item)
{
    const pugi::xml_node active = item.child("Active");
    if (!active)
        return true;
    const std::string_view value = active.text().get();
    return value == "true" || value == "yes" || value == "1";
}

bool weighsAll(const pugi::xml_node& constraint)
{
    const std::string_view text = constraint.child("Weight_Percentage").text().get();
    double weight = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), weight);
    return error == std::errc() && end == text.data() + text.size() && weight == 100.0;
}

std::uint32_t durationOf(const pugi::xml_node& activity)
{
    const std::string_view text = activity.child("Duration").text().get();
    std::uint32_t duration = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), duration);
    return error == std::errc() && end == text.data() + text.size() && duration > 0 ? duration : 1;
}

// The positions of the day and hour names, the first of equal names.
class weekNames {
public:
    weekNames(const std::vector<std::string>& dayNames, const std::vector<std::string>& hourNames)
        : hoursPerDay(hourNames.size())
    {
        for (std::size_t at = 0; at < dayNames.size(); ++at)
            days.try_emplace(dayNames[at], static_cast<std::uint32_t>(at));
        for (std::size_t at = 0; at < hourNames.size(); ++at)
            hours.try_emplace(hourNames[at], static_cast<std::uint32_t>(at));
    }

    // The day's and the hour's positions, or false when the week has no such time.
    bool find(const char* day, const char* hour, std::uint32_t& dayAt, std::uint32_t& hourAt) const
    {
        const auto foundDay = days.find(day);
        const auto foundHour = hours.find(hour);
        if (foundDay == days.end() || foundHour == hours.end())
            return false;
        dayAt = foundDay->second;
        hourAt = foundHour->second;
        return true;
    }

    // The times listed as children named element, each with a Day and an Hour.
    std::vector<weekSlot> times(const pugi::xml_node& constraint, const char* element) const
    {
        std::vector<weekSlot> slots;
        std::string dayScratch;
        std::string hourScratch;
        for (const pugi::xml_node time : constraint.children(element)) {
            std::uint32_t day = 0;
            std::uint32_t hour = 0;
            if (find(nameIn(time.child("Day"), dayScratch), nameIn(time.child("Hour"), hourScratch), day, hour))
                slots.push_back(static_cast<weekSlot>(day) * hoursPerDay + hour);
        }
        return slots;
    }

private:
    std::unordered_map<std::string_view, std::uint32_t> days;
    std::unordered_map<std::string_view, std::uint32_t> hours;
    std::size_t hoursPerDay;
};

std::vector<std::string> namesOf(const pugi::xml_node& list, const char* item)
{
    std::vector<std::string> names;
    for (const pugi::xml_node entry : list.children(item))
        names.push_back(nameText(entry.child("Name")));
    return names;
}

std::vector<std::string> childNames(const pugi::xml_node& parent, const char* element)
{
    std::vector<std::string> names;
    for (const pugi::xml_node child : parent.children(element))
        names.push_back(nameText(child));
    return names;
}

// Where an activity's locked starting time puts it; known is false for a
// day or hour the week does not hold.
struct startTime {
    bool known = false;
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    const char* dayName = "";
    const char* hourName = "";
};

void sortAndUnique(std::vector<weekSlot>& slots)
{
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
}

} // namespace

std::string nameText(const pugi::xml_node& element)
{
    return asName(element.text().get());
}

// The constraints first, by activity; then one walk over the activities.
schoolData readSchoolData(const pugi::xml_node& fet, activityNumbers& ids)
{
    schoolData data;
    data.institution = nameText(fet.child("Institution_Name"));
    data.days = namesOf(fet.child("Days_List"), "Day");
    data.hours = namesOf(fet.child("Hours_List"), "Hour");
    data.teachers = namesOf(fet.child("Teachers_List"), "Teacher");
    const weekNames week(data.days, data.hours);
    std::string scratch;
    std::string dayScratch;
    std::string hourScratch;

    std::unordered_map<std::uint64_t, startTime> starts;
    for (const pugi::xml_node constraint : fet.child("Time_Constraints_List").children()) {
        const std::string_view kind = constraint.name();
        if (!isActive(constraint))
            continue;
        if (kind == "ConstraintActivityPreferredStartingTime") {
            const pugi::xml_node day = constraint.child("Preferred_Day");
            const pugi::xml_node hour = constraint.child("Preferred_Hour");
            if (!day || !hour || !weighsAll(constraint))
                continue;
            const std::uint64_t id = ids.of(nameIn(constraint.child("Activity_Id"), scratch));
            const auto [at, added] = starts.try_emplace(id);
            if (!added)
                continue;
            startTime& start = at->second;
            start.dayName = day.text().get();
            start.hourName = hour.text().get();
            start.known = week.find(nameIn(day, dayScratch), nameIn(hour, hourScratch), start.day, start.hour);
        } else if (kind == "ConstraintBreakTimes") {
            const std::vector<weekSlot> times = week.times(constraint, "Break_Time");
            data.breaks.insert(data.breaks.end(), times.begin(), times.end());
        } else if (kind == "ConstraintTeacherNotAvailableTimes" && weighsAll(constraint)) {
            data.teachersUnavailable.push_back(
                {nameText(constraint.child("Teacher")), week.times(constraint, "Not_Available_Time")});
        } else if (kind == "ConstraintStudentsSetNotAvailableTimes" && weighsAll(constraint)) {
            data.setsUnavailable.push_back(
                {nameText(constraint.child("Students")), week.times(constraint, "Not_Available_Time")});
        }
    }
    sortAndUnique(data.breaks);

    std::unordered_map<std::uint64_t, pugi::xml_node> rooms;
    for (const pugi::xml_node constraint : fet.child("Space_Constraints_List").children()) {
        const std::string_view kind = constraint.name();
        if (!isActive(constraint))
            continue;
        if (kind == "ConstraintActivityPreferredRoom" && weighsAll(constraint))
            rooms.insert_or_assign(ids.of(nameIn(constraint.child("Activity_Id"), scratch)), constraint);
        else if (kind == "ConstraintRoomNotAvailableTimes")
            data.roomsUnavailable.push_back(
                {nameText(constraint.child("Room")), week.times(constraint, "Not_Available_Time")});
    }

    for (const pugi::xml_node activity : fet.child("Activities_List").children("Activity")) {
        if (!isActive(activity))
            continue;
        const char* idText = nameIn(activity.child("Id"), scratch);
        const std::uint64_t id = ids.of(idText);
        const auto start = starts.find(id);
        if (start == starts.end())
            continue;
        const std::uint32_t duration = durationOf(activity);
        if (!start->second.known || start->second.hour + std::uint64_t{duration} > data.hours.size()) {
            if (data.misplaced.empty())
                data.misplaced = "activity " + std::string(idText) + " at " + asName(start->second.dayName) + " " +
                                 asName(start->second.hourName) +
                                 (start->second.known ? " runs past the end of the day"
                                                      : " is not at a time of the data file's days and hours");
            continue;
        }
        placedActivity& lesson = data.lessons.emplace_back();
        lesson.activity = id;
        lesson.teachers = childNames(activity, "Teacher");
        lesson.students = childNames(activity, "Students");
        if (const pugi::xml_node subject = activity.child("Subject"))
            lesson.subject = nameText(subject);
        lesson.day = start->second.day;
        lesson.hour = start->second.hour;
        lesson.duration = duration;
        if (!lesson.teachers.empty())
            continue; // a teacher's lesson has its room in the teachers file
        if (const auto room = rooms.find(id); room != rooms.end()) {
            lesson.room = nameText(room->second.child("Room"));
            lesson.realRooms = childNames(room->second, "Real_Room");
        }
    }
    return data;
}

namespace {

coreResult differs(std::string detail)
{
    return {coreError::dataFileDiffers, std::move(detail)};
}

// A lesson as both files give it: the teacher, its day and hour (positions
// from 0) and its activity.
struct lessonKey {
    const teacher* owner;
    std::uint32_t day;
    std::uint32_t hour;
    std::uint64_t activity;

    bool operator==(const lessonKey&) const = default;
};

struct lessonKeyHash {
    std::size_t operator()(const lessonKey& key) const noexcept
    {
        std::size_t hash = std::hash<const void*>()(key.owner);
        for (const std::uint64_t part : {std::uint64_t{key.day}, std::uint64_t{key.hour}, key.activity})
            hash = hash * 1000003u ^ std::hash<std::uint64_t>()(part);
        return hash;
    }
};

using lessonSet = std::unordered_set<lessonKey, lessonKeyHash>;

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
    for (const teacherDay* day : owner.days) {
        if (dayAt >= data.days.size() || day->name != data.days[dayAt]) {
            if (!listed(data.days, day->name))
                return "day " + day->name + " of teacher " + owner.name + " is not in the data file's Days_List";
            if (dayAt >= data.days.size())
                return "teacher " + owner.name + " has more days than the data file's Days_List";
            return "day " + ordinal(dayAt) + " of teacher " + owner.name + " is " + day->name +
                   " where the data file's is " + data.days[dayAt];
        }
        std::size_t hourAt = 0;
        for (const hour* slot : day->hours) {
            if (hourAt >= data.hours.size() || slot->name != data.hours[hourAt]) {
                const std::string where = " of teacher " + owner.name + " on " + day->name;
                if (!listed(data.hours, slot->name))
                    return "hour " + slot->name + where + " is not in the data file's Hours_List";
                if (hourAt >= data.hours.size())
                    return "teacher " + owner.name + " has more hours on " + day->name +
                           " than the data file's Hours_List";
                return "hour " + ordinal(hourAt) + where + " is " + slot->name + " where the data file's is " +
                       data.hours[hourAt];
            }
            ++hourAt;
        }
        ++dayAt;
    }
    return {};
}

std::string lessonText(const timeTable& table, std::uint64_t activity, const std::string& teacherName,
                       const schoolData& data, std::uint32_t day, std::uint32_t hourAt)
{
    const std::string where = "teacher " + teacherName + " at " + data.days[day] + " " + data.hours[hourAt];
    if (activity == hour::noActivity)
        return "a lesson of " + where + " without an Activity id";
    return "activity " + table.activityIds.text(activity) + " of " + where;
}

} // namespace

// Three walks, each over one file's lessons once: the data file's into a
// set, the teachers file's against it (and into a set of their own), the
// data file's against that.
coreResult checkSchoolData(const timeTable& table, const schoolData& data)
{
    for (const teacher* owner : table.teachersInFileOrder)
        if (std::string difference = weekDifference(*owner, data); !difference.empty())
            return differs(std::move(difference));
    if (!data.misplaced.empty())
        return differs(data.misplaced);

    lessonSet inData;
    for (const placedActivity& lesson : data.lessons)
        for (const std::string& name : lesson.teachers)
            if (const teacher* owner = table.findTeacher(name))
                for (std::uint32_t at = 0; at < lesson.duration; ++at)
                    inData.insert({owner, lesson.day, lesson.hour + at, lesson.activity});

    lessonSet inTeachers;
    for (const teacher* owner : table.teachersInFileOrder) {
        std::uint32_t dayAt = 0;
        for (const teacherDay* day : owner->days) {
            std::uint32_t hourAt = 0;
            for (const hour* slot : day->hours) {
                if (slot->activity != hour::noActivity || slot->students != nullptr) {
                    const lessonKey key{owner, dayAt, hourAt, slot->activity};
                    if (!inData.count(key))
                        return differs(lessonText(table, slot->activity, owner->name, data, dayAt, hourAt) +
                                       " is only in the teachers file");
                    inTeachers.insert(key);
                }
                ++hourAt;
            }
            ++dayAt;
        }
    }

    for (const placedActivity& lesson : data.lessons) {
        for (const std::string& name : lesson.teachers) {
            const teacher* owner = table.findTeacher(name);
            for (std::uint32_t at = 0; at < lesson.duration; ++at)
                if (owner == nullptr || !inTeachers.count({owner, lesson.day, lesson.hour + at, lesson.activity}))
                    return differs(lessonText(table, lesson.activity, name, data, lesson.day, lesson.hour + at) +
                                   " is only in the data file");
        }
    }
    return {};
}

void addLessonsWithoutTeacher(timeTable& table, const schoolData& data)
{
    std::vector<hour::nameRef> furtherStudents;
    std::vector<hour::nameRef> furtherRooms;
    for (const placedActivity& lesson : data.lessons) {
        if (!lesson.teachers.empty())
            continue;
        for (std::uint32_t at = 0; at < lesson.duration; ++at) {
            const std::uint32_t hourAt = lesson.hour + at;
            lessonWithoutTeacher& placed = table.lessonsWithoutTeacher.emplace_back(lessonWithoutTeacher{
                static_cast<int>(lesson.day) + 1, static_cast<int>(hourAt) + 1, hour(data.hours[hourAt])});
            hour& slot = placed.slot;
            slot.activity = lesson.activity;
            furtherStudents.clear();
            furtherRooms.clear();
            for (const std::string& name : lesson.students) {
                hour::nameRef set = table.students.findOrAdd(name);
                if (slot.students == nullptr)
                    slot.students = set;
                else
                    furtherStudents.push_back(set);
            }
            if (lesson.subject)
                slot.subject = table.subjects.findOrAdd(*lesson.subject);
            if (lesson.room)
                slot.room = table.rooms.findOrAdd(*lesson.room);
            for (const std::string& name : lesson.realRooms)
                furtherRooms.push_back(table.rooms.findOrAdd(name));
            slot.keepExtras(furtherStudents, furtherRooms);
        }
    }
}

void applySchoolWeek(timeTable& table, schoolData data)
{
    schoolWeek& week = table.school.emplace();
    week.institution = std::move(data.institution);
    week.days = std::move(data.days);
    week.hours = std::move(data.hours);
    week.teachers = std::move(data.teachers);
    week.breaks = std::move(data.breaks);
    const auto add = [](std::vector<weekSlot>& to, const std::vector<weekSlot>& slots) {
        to.insert(to.end(), slots.begin(), slots.end());
    };
    for (const unavailableTimes& entry : data.teachersUnavailable)
        if (const teacher* owner = table.findTeacher(entry.name))
            add(week.teacherUnavailable[owner], entry.times);
    for (const unavailableTimes& entry : data.roomsUnavailable)
        if (const namedObjects<std::string>* room = table.rooms.find(entry.name))
            add(week.roomUnavailable[room], entry.times);
    if (table.structure) {
        // Each set's times once, however many constraints repeat them, and
        // then to each of its members.
        const schoolStructure& structure = *table.structure;
        std::unordered_map<schoolStructure::setId, std::vector<weekSlot>> bySet;
        for (const unavailableTimes& entry : data.setsUnavailable)
            if (const std::optional<schoolStructure::setId> set = structure.find(entry.name))
                add(bySet[*set], entry.times);
        week.memberUnavailable.resize(structure.size());
        for (auto& [set, slots] : bySet) {
            sortAndUnique(slots);
            for (const schoolStructure::setId member : structure.members(set))
                add(week.memberUnavailable[member], slots);
        }
    }
    for (auto& [owner, slots] : week.teacherUnavailable)
        sortAndUnique(slots);
    for (auto& [room, slots] : week.roomUnavailable)
        sortAndUnique(slots);
    for (std::vector<weekSlot>& slots : week.memberUnavailable)
        sortAndUnique(slots);
}
