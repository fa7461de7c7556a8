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
#include "model/ownWords.h"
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

// The first child element of each of the names, in one pass over the
// children that stops once all are found: an activity or a constraint has
// about ten of them. Only a matching name is asked whether it was found
// before and whether the node is an element (a processing instruction can
// carry the same name).
template <std::size_t N>
std::array<pugi::xml_node, N> childrenNamed(const pugi::xml_node& parent, const std::array<std::string_view, N>& names)
{
    std::array<pugi::xml_node, N> found{};
    std::size_t left = N;
    for (pugi::xml_node child = parent.first_child(); left > 0 && child; child = child.next_sibling()) {
        const std::string_view name = child.name();
        for (std::size_t at = 0; at < N; ++at) {
            if (name == names[at]) {
                if (!found[at] && child.type() == pugi::node_element) {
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
    const std::optional<std::uint64_t> percent = wholeNumber(text.substr(0, point));
    if (!percent || *percent > 100)
        return std::nullopt;
    if (point == std::string_view::npos)
        return *percent == 100;
    const std::string_view fraction = text.substr(point + 1);
    if (fraction.empty() || !std::all_of(fraction.begin(), fraction.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    const bool zeroFraction = fraction.find_first_not_of('0') == std::string_view::npos;
    if (*percent == 100 && !zeroFraction)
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

    // The positions of the day and the hour that two elements' texts name,
    // or false when the week has no such time.
    bool find(const char* day, const char* hour, std::uint32_t& dayAt, std::uint32_t& hourAt) const
    {
        const std::uint32_t* foundDay = positionIn(days, day);
        const std::uint32_t* foundHour = foundDay != nullptr ? positionIn(hours, hour) : nullptr;
        if (foundHour == nullptr)
            return false;
        dayAt = *foundDay;
        hourAt = *foundHour;
        return true;
    }

    // The times listed as children named element, each with a Day and an Hour.
    std::vector<weekSlot> times(const pugi::xml_node& constraint, const char* element) const
    {
        std::vector<weekSlot> slots;
        for (const pugi::xml_node time : constraint.children(element)) {
            std::uint32_t day = 0;
            std::uint32_t hour = 0;
            const auto [dayElement, hourElement] = childrenNamed<2>(time, {"Day", "Hour"});
            if (find(dayElement.child_value(), hourElement.child_value(), day, hour))
                slots.push_back(static_cast<weekSlot>(day) * hoursPerDay + hour);
        }
        return slots;
    }

private:
    using positions = std::unordered_map<std::string_view, std::uint32_t>;

    // The position of the name an element's text reads as, or null. The
    // names hold no tab or line break (nameText), so that a text is made a
    // name only when it has one and is not found as it is.
    static const std::uint32_t* positionIn(const positions& names, const char* text)
    {
        if (const auto found = names.find(text); found != names.end())
            return &found->second;
        if (std::strpbrk(text, "\t\n\r") == nullptr)
            return nullptr;
        const auto found = names.find(asName(text));
        return found == names.end() ? nullptr : &found->second;
    }

    positions days;
    positions hours;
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

// An active activity of the Activities_List, while the file is read: its
// teachers' texts are reader::teacherTexts[firstTeacher] and the ones after
// it, in file order.
struct activityEntry {
    pugi::xml_node element;
    const char* id;
    std::uint64_t activity;
    std::uint32_t duration;
    std::size_t firstTeacher;
    std::size_t teachers;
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
            // Translators: %s is the name of the data file's root element.
            fault(filledText(_("the root element is <%s>, not <fet>"), {root.name()}));
        for (const pugi::xml_node node : document.children()) {
            if (node.type() == pugi::node_element && node != root)
                // Translators: %1$s is the name of the second root element, %2$s that of the first.
                fault(filledText(_("a second root element <%1$s> follows <%2$s>"), {node.name(), root.name()}));
            else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                // Translators: %s is the text, in quotes.
                fault(filledText(_("text stands outside the root element: %s"), {shown(trimmed(node.value()))}));
        }
        if (firstNul)
            // Translators: %s is the number of bytes before the character.
            fault(filledText(_("a NUL character stands at byte %s"), {std::to_string(*firstNul)}));
    }

    // The number an element's text is, or none (and the fault, naming the
    // element as of an activity, or of a constraint of that kind) when it
    // is not one.
    std::optional<std::uint64_t> number(std::string_view text, const char* name, std::uint64_t least,
                                        const char* constraint = nullptr, const char* activity = nullptr)
    {
        const std::optional<std::uint64_t> value = wholeNumber(text);
        if (value && *value >= least)
            return value;
        notANumber(text, name, least, constraint, activity);
        return std::nullopt;
    }

    // The fault of a text that number() does not read as a number.
    void notANumber(std::string_view text, const char* name, std::uint64_t least, const char* constraint,
                    const char* activity)
    {
        const std::string from = std::to_string(least);
        const std::string to = std::to_string(largestNumber);
        if (constraint != nullptr)
            // Translators: %1$s is the name of an element (Activity_Id), %2$s its text in quotes,
            // %3$s the kind of constraint (ConstraintActivityPreferredStartingTime), %4$s and %5$s
            // the least and the largest number.
            fault(filledText(_("%1$s %2$s of a %3$s is not a whole number from %4$s to %5$s"),
                             {name, shown(text), constraint, from, to}));
        else if (activity != nullptr)
            // Translators: %1$s is the name of an element (Duration), %2$s its text in quotes, %3$s
            // the activity's Id, %4$s and %5$s the least and the largest number.
            fault(filledText(_("%1$s %2$s of activity %3$s is not a whole number from %4$s to %5$s"),
                             {name, shown(text), activity, from, to}));
        else
            // Translators: %1$s is the name of an element (Id), %2$s its text in quotes, %3$s and
            // %4$s the least and the largest number.
            fault(filledText(_("%1$s %2$s of an activity is not a whole number from %3$s to %4$s"),
                             {name, shown(text), from, to}));
    }

    // The number of an Id or an Activity_Id whose text number() read as
    // value: FET writes the value's digits, which are not read again; a
    // text with a leading zero is numbered as a text of its own.
    std::uint64_t activityOf(const char* text, std::uint64_t value)
    {
        return text[0] != '0' || text[1] == '\0' ? activityNumbers::ofValue(value) : ids.of(text);
    }

    // Whether a constraint's weight is 100 %; false (and the fault) when it is not a weight.
    bool weighsAll(const pugi::xml_node& weight, const char* constraint)
    {
        const std::string_view text = weight.child_value();
        const std::optional<bool> all = weightIsAll(text);
        if (!all)
            // Translators: %1$s is the weight's text in quotes, %2$s the kind of constraint
            // (ConstraintBreakTimes).
            fault(filledText(_("Weight_Percentage %1$s of a %2$s is not a number from 0 to 100"),
                             {shown(text), constraint}));
        return all.value_or(false);
    }

    // Every activity's Id and Duration, each Id once; the active ones with
    // their teachers. An activity's children are read in one pass: its
    // first Active, Id and Duration and every Teacher.
    void readActivities(const pugi::xml_node& list)
    {
        std::vector<std::uint64_t> seen;
        for (const pugi::xml_node activity : list.children("Activity")) {
            pugi::xml_node active;
            pugi::xml_node idElement;
            pugi::xml_node durationElement;
            const std::size_t firstTeacher = teacherTexts.size();
            for (pugi::xml_node child = activity.first_child(); child; child = child.next_sibling()) {
                const std::string_view name = child.name();
                pugi::xml_node* first = nullptr;
                if (name == "Teacher") {
                    if (child.type() == pugi::node_element)
                        teacherTexts.push_back(child.child_value());
                    continue;
                }
                if (name == "Id")
                    first = &idElement;
                else if (name == "Duration")
                    first = &durationElement;
                else if (name == "Active")
                    first = &active;
                if (first != nullptr && !*first && child.type() == pugi::node_element)
                    *first = child;
            }
            const char* idText = idElement.child_value();
            const std::optional<std::uint64_t> id = number(idText, "Id", 0);
            const std::optional<std::uint64_t> duration =
                id ? number(durationElement.child_value(), "Duration", 1, nullptr, idText) : std::nullopt;
            if (id)
                seen.push_back(*id);
            if (!duration || !isActive(active)) {
                teacherTexts.resize(firstTeacher);
                continue;
            }
            activities.push_back({activity, idText, activityOf(idText, *id), static_cast<std::uint32_t>(*duration), firstTeacher,
                                  teacherTexts.size() - firstTeacher});
        }
        std::sort(seen.begin(), seen.end());
        if (const auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end())
            // Translators: %s is an activity's Id.
            fault(filledText(_("Id %s is the Id of two activities"), {std::to_string(*twice)}));
    }

    // The starting times by activity; of several for one activity, the
    // first in the file counts. Then the breaks and the not-available times.
    void readTimeConstraints(const pugi::xml_node& list, const weekNames& week)
    {
        for (const pugi::xml_node constraint : list.children()) {
            const char* kind = constraint.name();
            const std::string_view kindName = kind;
            if (kindName == "ConstraintActivityPreferredStartingTime") {
                const auto [weight, active, id, day, hour] = childrenNamed<5>(
                    constraint, {"Weight_Percentage", "Active", "Activity_Id", "Preferred_Day", "Preferred_Hour"});
                if (!day || !hour || !isActive(active))
                    continue;
                const char* idText = id.child_value();
                const std::optional<std::uint64_t> activityId = number(idText, "Activity_Id", 0, kind);
                if (!weighsAll(weight, kind) || !activityId)
                    continue;
                startTime start;
                start.activity = activityOf(idText, *activityId);
                start.dayName = day.child_value();
                start.hourName = hour.child_value();
                start.known = week.find(start.dayName, start.hourName, start.day, start.hour);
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

    // The active activities that their start places, in file order; a
    // lesson without a teacher with its Students, first Subject and
    // Activity_Tags, read in one pass.
    void placeActivities()
    {
        data.lessons.reserve(activities.size());
        data.lessonTeachers.reserve(teacherTexts.size());
        for (const activityEntry& activity : activities) {
            const auto found = std::lower_bound(starts.begin(), starts.end(), startTime{activity.activity}, earlier);
            if (found == starts.end() || found->activity != activity.activity)
                continue;
            const startTime& start = *found;
            if (!start.known || start.hour + std::uint64_t{activity.duration} > data.hours.size()) {
                const std::string dayName = asName(start.dayName);
                const std::string hourName = asName(start.hourName);
                // Translators: %1$s is an activity's Id, %2$s the name of its day, %3$s that of its
                // first hour.
                fault(start.known ? filledText(_("activity %1$s at %2$s %3$s runs past the end of the day"),
                                               {activity.id, dayName, hourName})
                                  // Translators: %1$s is an activity's Id, %2$s the name of a day, %3$s
                                  // that of an hour.
                                  : filledText(_("activity %1$s at %2$s %3$s is not at a time of the data file's days and hours"),
                                               {activity.id, dayName, hourName}));
                continue;
            }
            if (activity.teachers > 0) {
                placedActivity& lesson = data.lessons.emplace_back();
                lesson.activity = activity.activity;
                lesson.day = start.day;
                lesson.hour = start.hour;
                lesson.duration = activity.duration;
                lesson.firstTeacher = data.lessonTeachers.size();
                lesson.teachers = activity.teachers;
                for (std::size_t at = activity.firstTeacher; at < activity.firstTeacher + activity.teachers; ++at) {
                    const auto [name, added] = teacherNames.try_emplace(
                        teacherTexts[at], static_cast<std::uint32_t>(data.lessonTeacherNames.size()));
                    if (added)
                        data.lessonTeacherNames.push_back(asName(teacherTexts[at]));
                    data.lessonTeachers.push_back(name->second);
                }
                continue;
            }
            placedLessonWithoutTeacher& lesson = data.lessonsWithoutTeacher.emplace_back();
            lesson.activity = activity.activity;
            lesson.day = start.day;
            lesson.hour = start.hour;
            lesson.duration = activity.duration;
            for (pugi::xml_node child = activity.element.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element)
                    continue;
                const std::string_view name = child.name();
                if (name == "Students")
                    lesson.students.push_back(nameText(child));
                else if (name == "Subject" && !lesson.subject)
                    lesson.subject = nameText(child);
                else if (name == "Activity_Tag")
                    lesson.tags.push_back(nameText(child));
            }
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
                const char* idText = id.child_value();
                const std::optional<std::uint64_t> activityId =
                    isActive(active) ? number(idText, "Activity_Id", 0, kind) : std::nullopt;
                if (!activityId)
                    continue;
                const auto lesson = withoutTeacher.find(activityOf(idText, *activityId));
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
    std::vector<const char*> teacherTexts; // of the active activities, in the document
    // By their texts in the document, positions in data.lessonTeacherNames:
    // a text with a tab or a line break may give the same name as another.
    std::unordered_map<std::string_view, std::uint32_t> teacherNames;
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
                // Translators: %1$s is the size of the data file, %2$s that of the teachers file,
                // %3$s the largest data file read whatever the teachers file: numbers of bytes.
                loaded.result.detail = filledText(
                    ngettext_("the data file is %1$s bytes, more than 64 times the teachers file's %2$s bytes and "
                              "more than %3$s bytes",
                              "the data file is %1$s bytes, more than 64 times the teachers file's %2$s bytes and "
                              "more than %3$s bytes",
                              facts.bytes),
                    {std::to_string(facts.bytes), std::to_string(teachersFileBytes), std::to_string(dataFileLimit(0))});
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
