#include "model/schoolData.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>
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
    const char* text = element.child_value();
    if (std::strpbrk(text, "\t\n\r") == nullptr)
        return text;
    scratch = asName(text);
    return scratch.c_str();
}

// The first child element of each of the names, in one pass over the
// children that stops once all are found: an activity or a constraint has
// about ten of them. A child's name is compared in full only with the
// names not yet found that begin with its letter.
template <std::size_t N>
std::array<pugi::xml_node, N> childrenNamed(const pugi::xml_node& parent, const std::array<const char*, N>& names)
{
    std::array<pugi::xml_node, N> found{};
    std::size_t left = N;
    for (pugi::xml_node child = parent.first_child(); left > 0 && child; child = child.next_sibling()) {
        const char* name = child.name();
        for (std::size_t at = 0; at < N; ++at) {
            if (name[0] == names[at][0] && !found[at] && std::strcmp(name + 1, names[at] + 1) == 0) {
                if (child.type() == pugi::node_element) {
                    found[at] = child;
                    --left;
                }
                break;
            }
        }
    }
    return found;
}

// FET writes "true" or "false"; an item without Active is active.
bool isActive(const pugi::xml_node& active)
{
    if (!active)
        return true;
    const char* value = active.child_value();
    return std::strcmp(value, "true") == 0 || std::strcmp(value, "yes") == 0 || std::strcmp(value, "1") == 0;
}

bool weighsAll(const pugi::xml_node& weightPercentage)
{
    const std::string_view text = weightPercentage.child_value();
    if (text == "100") // as FET writes it
        return true;
    double weight = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), weight);
    return error == std::errc() && end == text.data() + text.size() && weight == 100.0;
}

std::uint32_t durationOf(const pugi::xml_node& duration)
{
    const std::string_view text = duration.child_value();
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 1;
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
            const auto [dayElement, hourElement] = childrenNamed<2>(time, {"Day", "Hour"});
            if (find(nameIn(dayElement, dayScratch), nameIn(hourElement, hourScratch), day, hour))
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
    std::uint64_t activity = 0;
    bool known = false;
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    const char* dayName = "";
    const char* hourName = "";
};

// The starting times by activity; of several for one activity, the first
// in the file counts.
class startTimes {
public:
    void add(const startTime& start) { times.push_back(start); }
    // FET writes them in the order of the activities, so that they are
    // sorted as a rule.
    void sort()
    {
        if (!std::is_sorted(times.begin(), times.end(), earlier))
            std::stable_sort(times.begin(), times.end(), earlier);
    }
    const startTime* find(std::uint64_t activity) const
    {
        const auto at = std::lower_bound(times.begin(), times.end(), startTime{activity}, earlier);
        return at != times.end() && at->activity == activity ? &*at : nullptr;
    }

private:
    static bool earlier(const startTime& a, const startTime& b) { return a.activity < b.activity; }

    std::vector<startTime> times;
};

} // namespace

std::string nameText(const pugi::xml_node& element)
{
    return asName(element.child_value());
}

// The time constraints first, then the activities, then the rooms of the
// activities without a teacher. Every element is looked at once, with its
// children in one pass; names are copied only where they are kept.
schoolData readSchoolData(std::unique_ptr<pugi::xml_document> document, activityNumbers& ids)
{
    schoolData data;
    data.document = std::move(document);
    const pugi::xml_node fet = data.document->document_element();
    data.institution = nameText(fet.child("Institution_Name"));
    data.days = namesOf(fet.child("Days_List"), "Day");
    data.hours = namesOf(fet.child("Hours_List"), "Hour");
    data.teachers = namesOf(fet.child("Teachers_List"), "Teacher");
    const weekNames week(data.days, data.hours);
    std::string scratch;
    std::string dayScratch;
    std::string hourScratch;

    startTimes starts;
    for (const pugi::xml_node constraint : fet.child("Time_Constraints_List").children()) {
        const std::string_view kind = constraint.name();
        if (kind == "ConstraintActivityPreferredStartingTime") {
            const auto [weight, active, id, day, hour] = childrenNamed<5>(
                constraint, {"Weight_Percentage", "Active", "Activity_Id", "Preferred_Day", "Preferred_Hour"});
            if (!day || !hour || !isActive(active) || !weighsAll(weight))
                continue;
            startTime start;
            start.activity = ids.of(nameIn(id, scratch));
            start.dayName = day.child_value();
            start.hourName = hour.child_value();
            start.known = week.find(nameIn(day, dayScratch), nameIn(hour, hourScratch), start.day, start.hour);
            starts.add(start);
            continue;
        }
        const auto [weight, active, teacher, students] =
            childrenNamed<4>(constraint, {"Weight_Percentage", "Active", "Teacher", "Students"});
        if (!isActive(active))
            continue;
        if (kind == "ConstraintBreakTimes") {
            const std::vector<weekSlot> times = week.times(constraint, "Break_Time");
            data.breaks.insert(data.breaks.end(), times.begin(), times.end());
        } else if (kind == "ConstraintTeacherNotAvailableTimes" && weighsAll(weight)) {
            data.teachersUnavailable.push_back({nameText(teacher), week.times(constraint, "Not_Available_Time")});
        } else if (kind == "ConstraintStudentsSetNotAvailableTimes" && weighsAll(weight)) {
            data.setsUnavailable.push_back({nameText(students), week.times(constraint, "Not_Available_Time")});
        }
    }
    sortAndUnique(data.breaks);
    starts.sort();

    // The lessons without a teacher, by activity, for their rooms.
    std::vector<std::pair<std::uint64_t, std::size_t>> withoutTeacher;
    for (const pugi::xml_node activity : fet.child("Activities_List").children("Activity")) {
        const auto [active, idElement, durationElement, teacher] =
            childrenNamed<4>(activity, {"Active", "Id", "Duration", "Teacher"});
        if (!isActive(active))
            continue;
        const char* idText = nameIn(idElement, scratch);
        const std::uint64_t id = ids.of(idText);
        const startTime* start = starts.find(id);
        if (start == nullptr)
            continue;
        const std::uint32_t duration = durationOf(durationElement);
        if (!start->known || start->hour + std::uint64_t{duration} > data.hours.size()) {
            if (data.misplaced.empty())
                data.misplaced = "activity " + std::string(idText) + " at " + asName(start->dayName) + " " +
                                 asName(start->hourName) +
                                 (start->known ? " runs past the end of the day"
                                               : " is not at a time of the data file's days and hours");
            continue;
        }
        placedActivity& lesson = data.lessons.emplace_back();
        lesson.element = activity;
        lesson.activity = id;
        lesson.day = start->day;
        lesson.hour = start->hour;
        lesson.duration = duration;
        lesson.firstTeacher = teacher;
        if (!teacher)
            withoutTeacher.emplace_back(id, data.lessons.size() - 1);
    }
    std::sort(withoutTeacher.begin(), withoutTeacher.end());

    // A teacher's lesson has its room in the teachers file: the Activity_Id,
    // the second child, tells which room constraints are needed.
    for (const pugi::xml_node constraint : fet.child("Space_Constraints_List").children()) {
        const std::string_view kind = constraint.name();
        if (kind == "ConstraintActivityPreferredRoom") {
            const std::uint64_t id = ids.of(nameIn(constraint.child("Activity_Id"), scratch));
            auto at = std::lower_bound(withoutTeacher.begin(), withoutTeacher.end(), std::pair{id, std::size_t{0}});
            if (at == withoutTeacher.end() || at->first != id)
                continue;
            const auto [weight, active] = childrenNamed<2>(constraint, {"Weight_Percentage", "Active"});
            if (!isActive(active) || !weighsAll(weight))
                continue;
            for (; at != withoutTeacher.end() && at->first == id; ++at)
                data.lessons[at->second].roomElement = constraint;
        } else if (kind == "ConstraintRoomNotAvailableTimes") {
            const auto [active, room] = childrenNamed<2>(constraint, {"Active", "Room"});
            if (isActive(active))
                data.roomsUnavailable.push_back({nameText(room), week.times(constraint, "Not_Available_Time")});
        }
    }
    return data;
}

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

// Whether a teachers file's hour is a lesson: it has an Activity id or a students set.
bool isLesson(const hour& slot)
{
    return slot.activity != hour::noActivity || slot.students != nullptr;
}

// The teachers file's hours, one mark each, in file order: teacher by
// teacher, day by day. A teacher's place gives where its days start.
class hourMarks {
public:
    explicit hourMarks(const timeTable& table)
    {
        std::size_t next = 0;
        for (const teacher* owner : table.teachersInFileOrder) {
            places.emplace(owner->name, place{owner, dayStarts.size()});
            for (const teacherDay* day : owner->days) {
                dayStarts.push_back(next);
                next += day->hours.count();
            }
        }
        marks.assign(next, false);
    }

    struct place {
        const teacher* owner;
        std::size_t firstDay;
    };

    // The teacher of that name, or null.
    const place* find(std::string_view name) const
    {
        const auto found = places.find(name);
        return found == places.end() ? nullptr : &found->second;
    }

    // The mark of an hour of a teacher's day, which the teacher has.
    std::vector<bool>::reference at(const place& teacherPlace, std::size_t day, std::size_t hourAt)
    {
        return marks[dayStarts[teacherPlace.firstDay + day] + hourAt];
    }

    // The marks in file order.
    const std::vector<bool>& all() const { return marks; }

private:
    std::unordered_map<std::string_view, place> places;
    std::vector<std::size_t> dayStarts;
    std::vector<bool> marks;
};

// The teachers file's hour at a day and hour, or null.
const hour* hourAt(const teacher& owner, std::size_t day, std::size_t hourPosition)
{
    if (day >= owner.days.count())
        return nullptr;
    const teacherDay& teacherDay = **(owner.days.begin() + static_cast<std::ptrdiff_t>(day));
    if (hourPosition >= teacherDay.hours.count())
        return nullptr;
    return *(teacherDay.hours.begin() + static_cast<std::ptrdiff_t>(hourPosition));
}

} // namespace

// The data file's lessons are looked up in the teachers file, hour by
// hour, and each hour found is marked; the teachers file's lessons that
// no mark reached are then those it alone has. Both walks take the size
// of their file.
coreResult checkSchoolData(const timeTable& table, const schoolData& data)
{
    for (const teacher* owner : table.teachersInFileOrder)
        if (std::string difference = weekDifference(*owner, data); !difference.empty())
            return differs(std::move(difference));
    if (!data.misplaced.empty())
        return differs(data.misplaced);

    hourMarks marked(table);
    std::string onlyInData;
    std::string scratch;
    for (const placedActivity& lesson : data.lessons) {
        for (pugi::xml_node element = lesson.firstTeacher; element; element = element.next_sibling("Teacher")) {
            const char* name = nameIn(element, scratch);
            const hourMarks::place* found = marked.find(name);
            for (std::uint32_t at = 0; at < lesson.duration; ++at) {
                const std::uint32_t hourPosition = lesson.hour + at;
                const hour* slot = found == nullptr ? nullptr : hourAt(*found->owner, lesson.day, hourPosition);
                // An hour two lessons claim is the teachers file's only once.
                if (slot != nullptr && slot->activity == lesson.activity && !marked.at(*found, lesson.day, hourPosition))
                    marked.at(*found, lesson.day, hourPosition) = true;
                else if (onlyInData.empty())
                    onlyInData = lessonText(table, lesson.activity, name, data, lesson.day, hourPosition) +
                                 " is only in the data file";
            }
        }
    }

    std::size_t markAt = 0;
    for (const teacher* owner : table.teachersInFileOrder) {
        std::uint32_t dayAt = 0;
        for (const teacherDay* day : owner->days) {
            std::uint32_t hourPosition = 0;
            for (const hour* slot : day->hours) {
                if (isLesson(*slot) && !marked.all()[markAt])
                    return differs(lessonText(table, slot->activity, owner->name, data, dayAt, hourPosition) +
                                   " is only in the teachers file");
                ++hourPosition;
                ++markAt;
            }
            ++dayAt;
        }
    }
    if (!onlyInData.empty())
        return differs(std::move(onlyInData));
    return {};
}

void addLessonsWithoutTeacher(timeTable& table, const schoolData& data)
{
    std::vector<hour::nameRef> furtherStudents;
    std::vector<hour::nameRef> furtherRooms;
    for (const placedActivity& lesson : data.lessons) {
        if (lesson.firstTeacher)
            continue;
        const std::vector<std::string> students = childNames(lesson.element, "Students");
        const pugi::xml_node subject = lesson.element.child("Subject");
        const pugi::xml_node room = lesson.roomElement.child("Room");
        const std::vector<std::string> realRooms = childNames(lesson.roomElement, "Real_Room");
        for (std::uint32_t at = 0; at < lesson.duration; ++at) {
            const std::uint32_t hourPosition = lesson.hour + at;
            lessonWithoutTeacher& placed = table.lessonsWithoutTeacher.emplace_back(lessonWithoutTeacher{
                static_cast<int>(lesson.day) + 1, static_cast<int>(hourPosition) + 1, hour(data.hours[hourPosition])});
            hour& slot = placed.slot;
            slot.activity = lesson.activity;
            furtherStudents.clear();
            furtherRooms.clear();
            for (const std::string& name : students) {
                hour::nameRef set = table.students.findOrAdd(name);
                if (slot.students == nullptr)
                    slot.students = set;
                else
                    furtherStudents.push_back(set);
            }
            if (subject)
                slot.subject = table.subjects.findOrAdd(nameText(subject));
            if (room)
                slot.room = table.rooms.findOrAdd(nameText(room));
            for (const std::string& name : realRooms)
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
