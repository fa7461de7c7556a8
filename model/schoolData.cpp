#include "model/schoolData.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/activityNumbers.h"
#include "model/xmlFile.h"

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
// about ten of them. Only a matching name needs the check that the node
// is an element (a processing instruction can carry the same name).
template <std::size_t N>
std::array<pugi::xml_node, N> childrenNamed(const pugi::xml_node& parent, const std::array<std::string_view, N>& names)
{
    std::array<pugi::xml_node, N> found{};
    std::size_t left = N;
    for (pugi::xml_node child = parent.first_child(); left > 0 && child; child = child.next_sibling()) {
        const std::string_view name = child.name();
        for (std::size_t at = 0; at < N; ++at) {
            if (!found[at] && name == names[at]) {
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

std::vector<std::string> childNames(const pugi::xml_node& parent, const char* element)
{
    std::vector<std::string> names;
    for (const pugi::xml_node child : parent.children(element))
        names.push_back(nameText(child));
    return names;
}

// FET writes "true" or "false"; an item without Active is active.
bool isActive(const pugi::xml_node& active)
{
    if (!active)
        return true;
    const char* value = active.child_value();
    return std::strcmp(value, "true") == 0 || std::strcmp(value, "yes") == 0 || std::strcmp(value, "1") == 0;
}

// FET's numbers are ints; an id or a duration above that it never writes.
constexpr std::uint64_t largestNumber = std::numeric_limits<std::int32_t>::max();

// A whole number of digits only, from 0 to largestNumber; none otherwise.
std::optional<std::uint64_t> wholeNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(ch - '0');
        if (value > largestNumber)
            return std::nullopt;
    }
    return value;
}

// A weight as FET writes it: digits, or digits, a point and digits, from
// 0 to 100. Whether it is 100, or none when it is not such a number.
std::optional<bool> weightIsAll(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digitsOnly = [](std::string_view digits) {
        return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    if (!digitsOnly(whole) || (point != std::string_view::npos && !digitsOnly(fraction)))
        return std::nullopt;
    const std::optional<std::uint64_t> percent = wholeNumber(whole);
    const bool zeroFraction = std::all_of(fraction.begin(), fraction.end(), [](char ch) { return ch == '0'; });
    if (!percent || *percent > 100 || (*percent == 100 && !zeroFraction))
        return std::nullopt;
    return *percent == 100;
}

// A value as a cause shows it: in quotes, a long one cut short at a
// character's start.
std::string shown(std::string_view value)
{
    constexpr std::size_t longest = 40;
    std::size_t cut = value.size();
    if (cut > longest) {
        cut = longest;
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string text(1, '"');
    text.append(value.substr(0, cut));
    if (cut < value.size())
        text.append("\xE2\x80\xA6");
    text.push_back('"');
    return text;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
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

// An active activity of the Activities_List, while the file is read.
struct activityEntry {
    pugi::xml_node element;
    pugi::xml_node firstTeacher; // or none
    const char* id;
    std::uint64_t activity;
    std::uint32_t duration;
};

// What the read keeps between its walks, and the first fault it finds.
class reader {
public:
    reader(schoolData& into, activityNumbers& numbers) : data(into), ids(numbers) {}

    void fault(std::string detail)
    {
        if (data.fault.ok())
            data.fault = {coreError::dataFileDiffers, std::move(detail)};
    }

    // The root element is <fet>, alone, with nothing but markup (comments,
    // processing instructions, the declaration) beside it.
    void checkShape(const pugi::xml_document& document, std::optional<std::uint64_t> firstNul)
    {
        const pugi::xml_node root = document.document_element();
        if (std::strcmp(root.name(), "fet") != 0)
            fault("the root element is <" + std::string(root.name()) + ">, not <fet>");
        for (const pugi::xml_node node : document.children()) {
            if (node.type() == pugi::node_element && node != root)
                fault("a second root element <" + std::string(node.name()) + "> follows <" + root.name() + ">");
            else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                fault("text stands outside the root element: " + shown(trimmed(node.value())));
        }
        if (firstNul)
            fault("a NUL character stands at byte " + std::to_string(*firstNul));
    }

    // A number of an element, or none (and the fault, naming the element
    // as of an activity, or of a constraint of that kind) when it is not one.
    std::optional<std::uint64_t> number(const pugi::xml_node& element, const char* name, std::uint64_t least,
                                        const char* constraint = nullptr, const char* activity = nullptr)
    {
        const std::string_view text = element.child_value();
        const std::optional<std::uint64_t> value = wholeNumber(text);
        if (value && *value >= least)
            return value;
        const std::string of = constraint != nullptr ? std::string("a ") + constraint
                               : activity != nullptr ? std::string("activity ") + activity
                                                     : std::string("an activity");
        fault(std::string(name) + " " + shown(text) + " of " + of + " is not a whole number from " +
              std::to_string(least) + " to " + std::to_string(largestNumber));
        return std::nullopt;
    }

    // Whether a constraint's weight is 100 %; false (and the fault) when it is not a weight.
    bool weighsAll(const pugi::xml_node& weight, const char* constraint)
    {
        const std::string_view text = weight.child_value();
        const std::optional<bool> all = weightIsAll(text);
        if (!all)
            fault("Weight_Percentage " + shown(text) + " of a " + constraint + " is not a number from 0 to 100");
        return all.value_or(false);
    }

    // Every activity's Id and Duration, each Id once; the active ones.
    void readActivities(const pugi::xml_node& list)
    {
        std::vector<std::uint64_t> seen;
        for (const pugi::xml_node activity : list.children("Activity")) {
            const auto [active, idElement, durationElement, teacher] =
                childrenNamed<4>(activity, {"Active", "Id", "Duration", "Teacher"});
            const std::optional<std::uint64_t> id = number(idElement, "Id", 0);
            if (!id)
                continue;
            seen.push_back(*id);
            const char* idText = idElement.child_value();
            const std::optional<std::uint64_t> duration = number(durationElement, "Duration", 1, nullptr, idText);
            if (!duration || !isActive(active))
                continue;
            activities.push_back({activity, teacher, idText, ids.of(idText), static_cast<std::uint32_t>(*duration)});
        }
        std::sort(seen.begin(), seen.end());
        if (const auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end())
            fault("Id " + std::to_string(*twice) + " is the Id of two activities");
    }

    // The starting times by activity; of several for one activity, the
    // first in the file counts. Then the breaks and the not-available times.
    void readTimeConstraints(const pugi::xml_node& list, const weekNames& week)
    {
        std::string dayScratch;
        std::string hourScratch;
        for (const pugi::xml_node constraint : list.children()) {
            const char* kind = constraint.name();
            const std::string_view kindName = kind;
            if (kindName == "ConstraintActivityPreferredStartingTime") {
                const auto [weight, active, id, day, hour] = childrenNamed<5>(
                    constraint, {"Weight_Percentage", "Active", "Activity_Id", "Preferred_Day", "Preferred_Hour"});
                if (!day || !hour || !isActive(active))
                    continue;
                const std::optional<std::uint64_t> activityId = number(id, "Activity_Id", 0, kind);
                if (!weighsAll(weight, kind) || !activityId)
                    continue;
                startTime start;
                start.activity = ids.of(id.child_value());
                start.dayName = day.child_value();
                start.hourName = hour.child_value();
                start.known = week.find(nameIn(day, dayScratch), nameIn(hour, hourScratch), start.day, start.hour);
                starts.push_back(start);
                continue;
            }
            const auto [weight, active, teacher, students] =
                childrenNamed<4>(constraint, {"Weight_Percentage", "Active", "Teacher", "Students"});
            if (!isActive(active))
                continue;
            if (kindName == "ConstraintBreakTimes") {
                const std::vector<weekSlot> times = week.times(constraint, "Break_Time");
                data.breaks.insert(data.breaks.end(), times.begin(), times.end());
            } else if (kindName == "ConstraintTeacherNotAvailableTimes" && weighsAll(weight, kind)) {
                data.teachersUnavailable.push_back({nameText(teacher), week.times(constraint, "Not_Available_Time")});
            } else if (kindName == "ConstraintStudentsSetNotAvailableTimes" && weighsAll(weight, kind)) {
                data.setsUnavailable.push_back({nameText(students), week.times(constraint, "Not_Available_Time")});
            }
        }
        sortAndUnique(data.breaks);
        // FET writes them in the order of the activities, so that they are
        // sorted as a rule; of several for one activity, the first counts.
        if (!std::is_sorted(starts.begin(), starts.end(), earlier))
            std::stable_sort(starts.begin(), starts.end(), earlier);
    }

    // The active activities that their start places, in file order.
    void placeActivities()
    {
        std::string scratch;
        for (const activityEntry& activity : activities) {
            const auto found = std::lower_bound(starts.begin(), starts.end(), startTime{activity.activity}, earlier);
            if (found == starts.end() || found->activity != activity.activity)
                continue;
            const startTime& start = *found;
            if (!start.known || start.hour + std::uint64_t{activity.duration} > data.hours.size()) {
                fault("activity " + std::string(activity.id) + " at " + asName(start.dayName) + " " +
                      asName(start.hourName) +
                      (start.known ? " runs past the end of the day"
                                   : " is not at a time of the data file's days and hours"));
                continue;
            }
            if (activity.firstTeacher) {
                placedActivity& lesson = data.lessons.emplace_back();
                lesson.activity = activity.activity;
                lesson.day = start.day;
                lesson.hour = start.hour;
                lesson.duration = activity.duration;
                lesson.firstTeacher = data.lessonTeachers.size();
                for (pugi::xml_node teacher = activity.firstTeacher; teacher; teacher = teacher.next_sibling("Teacher"))
                    data.lessonTeachers.emplace_back(nameIn(teacher, scratch));
                lesson.teachers = data.lessonTeachers.size() - lesson.firstTeacher;
                continue;
            }
            placedLessonWithoutTeacher& lesson = data.lessonsWithoutTeacher.emplace_back();
            lesson.activity = activity.activity;
            lesson.day = start.day;
            lesson.hour = start.hour;
            lesson.duration = activity.duration;
            lesson.students = childNames(activity.element, "Students");
            if (const pugi::xml_node subject = activity.element.child("Subject"))
                lesson.subject = nameText(subject);
            lesson.tags = childNames(activity.element, "Activity_Tag");
            withoutTeacher.emplace(activity.activity, data.lessonsWithoutTeacher.size() - 1);
        }
    }

    // A teacher's lesson has its room in the teachers file: the
    // Activity_Id tells which room constraints are needed.
    void readSpaceConstraints(const pugi::xml_node& list, const weekNames& week)
    {
        for (const pugi::xml_node constraint : list.children()) {
            const char* kind = constraint.name();
            const std::string_view kindName = kind;
            if (kindName == "ConstraintActivityPreferredRoom") {
                const auto [weight, active, id] =
                    childrenNamed<3>(constraint, {"Weight_Percentage", "Active", "Activity_Id"});
                if (!isActive(active) || !number(id, "Activity_Id", 0, kind))
                    continue;
                const auto lesson = withoutTeacher.find(ids.of(id.child_value()));
                if (lesson == withoutTeacher.end() || !weighsAll(weight, kind))
                    continue;
                placedLessonWithoutTeacher& placed = data.lessonsWithoutTeacher[lesson->second];
                const pugi::xml_node room = constraint.child("Room");
                placed.room = room ? std::optional<std::string>(nameText(room)) : std::nullopt;
                placed.realRooms = childNames(constraint, "Real_Room");
            } else if (kindName == "ConstraintRoomNotAvailableTimes") {
                const auto [active, room] = childrenNamed<2>(constraint, {"Active", "Room"});
                if (isActive(active))
                    data.roomsUnavailable.push_back({nameText(room), week.times(constraint, "Not_Available_Time")});
            }
        }
    }

private:
    schoolData& data;
    activityNumbers& ids;
    std::vector<activityEntry> activities;
    static bool earlier(const startTime& a, const startTime& b) { return a.activity < b.activity; }

    std::vector<startTime> starts; // by activity
    std::unordered_map<std::uint64_t, std::size_t> withoutTeacher; // by activity, in data.lessonsWithoutTeacher
};

} // namespace

std::string nameText(const pugi::xml_node& element)
{
    return asName(element.child_value());
}

// The file's shape first, then the activities, the time constraints, the
// placing of the activities and the room constraints. Every element is
// looked at once, with its children in one pass; names are copied only
// where they are kept.
schoolData readSchoolData(const pugi::xml_document& document, activityNumbers& ids,
                          std::optional<std::uint64_t> firstNul)
{
    schoolData data;
    reader read(data, ids);
    read.checkShape(document, firstNul);
    const pugi::xml_node fet = document.document_element();
    data.institution = nameText(fet.child("Institution_Name"));
    data.days = namesOf(fet.child("Days_List"), "Day");
    data.hours = namesOf(fet.child("Hours_List"), "Hour");
    data.teachers = namesOf(fet.child("Teachers_List"), "Teacher");
    const weekNames week(data.days, data.hours);
    read.readActivities(fet.child("Activities_List"));
    read.readTimeConstraints(fet.child("Time_Constraints_List"), week);
    read.placeActivities();
    read.readSpaceConstraints(fet.child("Space_Constraints_List"), week);
    return data;
}

std::uint64_t dataFileLimit(std::uint64_t teachersFileBytes)
{
    constexpr std::uint64_t least = std::uint64_t{256} << 20;
    constexpr std::uint64_t times = 64;
    if (teachersFileBytes > std::numeric_limits<std::uint64_t>::max() / times)
        return std::numeric_limits<std::uint64_t>::max();
    return std::max(least, teachersFileBytes * times);
}

loadedDataFile loadDataFile(const std::string& path, activityNumbers& ids, std::uint64_t teachersFileBytes)
{
    loadedDataFile loaded;
    xmlFileFacts facts;
    {
        pugi::xml_document document;
        const xmlReadOptions options{dataFileParseOptions, dataFileLimit(teachersFileBytes), true};
        loaded.result = parseXmlFile(path, document, facts, options);
        loaded.source = facts.source;
        if (!loaded.result) {
            if (facts.bytes > options.maxBytes)
                loaded.result.detail = "the data file is " + std::to_string(facts.bytes) +
                                       " bytes, more than 64 times the teachers file's " +
                                       std::to_string(teachersFileBytes) + " bytes and more than " +
                                       std::to_string(dataFileLimit(0)) + " bytes";
            return loaded;
        }
        const pugi::xml_node list = document.document_element().child("Students_List");
        if (!list) {
            loaded.result = {coreError::noStudentsList, {}};
            return loaded;
        }
        loaded.structure = readSchoolStructure(list);
        loaded.data = readSchoolData(document, ids, facts.firstNul);
    }
    return loaded;
}
