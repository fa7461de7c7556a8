#include "model/teachersXmlLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/schoolData.h"
#include "model/schoolDataApply.h"
#include "model/schoolDataCheck.h"
#include "model/schoolStructure.h"
#include "model/timeTable.h"
#include "model/xmlFile.h"

namespace {

// findOrAdd of one name map, with a hash table of the names seen so far in
// front of it: a large file names the same few thousand sets and rooms tens
// of thousands of times, and the table finds them from the parser's own
// text without a string copy. Its keys are views of the names of the map's
// objects, which stay in place while the map lives.
class nameLookup {
public:
    using nameMap = fetMapPtr<namedObjects<std::string>>;
    using object = namedObjects<std::string>;

    explicit nameLookup(nameMap& target) : names(target)
    {
        seen.reserve(expectedNames);
        for (const auto& entry : names)
            seen.emplace(entry.second->name(), entry.second);
    }

    object* findOrAdd(const char* name)
    {
        const std::string_view key(name);
        if (auto found = seen.find(key); found != seen.end())
            return found->second;
        return add(key);
    }

private:
    // A name not seen before, apart from the look-up that finds the others.
    object* add(std::string_view key)
    {
        object* added = names.findOrAdd(std::string(key));
        seen.emplace(added->name(), added);
        return added;
    }

    static constexpr std::size_t expectedNames = 1024;

    nameMap& names;
    std::unordered_map<std::string_view, object*> seen;
};

// The value of the node's first attribute of that name, "" when there is
// none. FET writes the one attribute of each element it reads first, which
// is looked at before the search through all of them. (An absent
// attribute's name is "".)
template <std::size_t size>
const char* attributeOf(const pugi::xml_node& node, const char (&name)[size])
{
    const pugi::xml_attribute first = node.first_attribute();
    const char* firstName = first.name();
    std::size_t at = 0;
    while (at < size && firstName[at] == name[at])
        ++at;
    return at == size ? first.value() : node.attribute(name).value();
}

// The value of the name attribute, "" when there is none.
const char* nameOf(const pugi::xml_node& node)
{
    return attributeOf(node, "name");
}

using nameList = std::vector<nameRef>;

// What the loader keeps from hour to hour: the name look-ups, the numbers
// of activity ids, and the lists an hour's further sets, real rooms and
// tags are gathered in before they are kept, reused so that the common
// hour, which has none, costs no allocation.
struct hourReferences {
    nameLookup subjects;
    nameLookup students;
    nameLookup rooms;
    nameLookup tagNames;
    activityNumbers& activities;
    nameList moreStudents;
    nameList realRooms;
    nameList tags;
};

// Which of the names an hour reads an element's name is.
enum class hourChild { other, subject, students, room, realRoom, activity, tag };

hourChild hourChildNamed(std::string_view element)
{
    if (element == "Subject")
        return hourChild::subject;
    if (element == "Students")
        return hourChild::students;
    if (element == "Room")
        return hourChild::room;
    if (element == "Real_Room")
        return hourChild::realRoom;
    if (element == "Activity")
        return hourChild::activity;
    if (element == "Activity_Tag")
        return hourChild::tag;
    return hourChild::other;
}

// The hour's content in one pass over its children, from its first child
// on, instead of one search per name: the first Subject, Room and
// Activity, every Students and every Real_Room, and every Activity_Tag
// with a name, in file order. The name is looked at first:
// only a matching name needs the check that the node is an element (a
// processing instruction can carry the same name).
void readHourContent(const pugi::xml_node& firstChild, hour& slot, hourReferences& lookups)
{
    bool subjectSeen = false;
    bool roomSeen = false;
    bool activitySeen = false;
    lookups.moreStudents.clear();
    lookups.realRooms.clear();
    lookups.tags.clear();
    for (pugi::xml_node child = firstChild; child; child = child.next_sibling()) {
        const hourChild kind = hourChildNamed(child.name());
        if (kind == hourChild::other || child.type() != pugi::node_element)
            continue;
        if (kind == hourChild::students) {
            nameRef set = lookups.students.findOrAdd(nameOf(child));
            if (!slot.students())
                slot.setStudents(set);
            else if (set != slot.students())
                lookups.moreStudents.push_back(set);
        } else if (kind == hourChild::subject && !subjectSeen) {
            subjectSeen = true;
            slot.setSubject(lookups.subjects.findOrAdd(nameOf(child)));
        } else if (kind == hourChild::room && !roomSeen) {
            roomSeen = true;
            slot.setRoom(lookups.rooms.findOrAdd(nameOf(child)));
        } else if (kind == hourChild::realRoom) {
            lookups.realRooms.push_back(lookups.rooms.findOrAdd(nameOf(child)));
        } else if (kind == hourChild::activity && !activitySeen) {
            activitySeen = true;
            slot.setActivity(lookups.activities.of(attributeOf(child, "id")));
        } else if (kind == hourChild::tag) {
            if (const char* tag = nameOf(child); *tag != '\0')
                lookups.tags.push_back(lookups.tagNames.findOrAdd(tag));
        }
    }
    // After the whole hour: a Room may follow its Real_Rooms in a hand-made file.
    slot.keepExtras(lookups.moreStudents, lookups.realRooms);
    if (!lookups.tags.empty())
        slot.setTags(lookups.tags);
}

} // namespace

// Teachers, days and hours are known only by their depth below the root:
// every child node counts, whatever its name, text and CDATA nodes included
// (they have no attributes, so their name is empty).
void timeTable::loadTeachers(const pugi::xml_document& document)
{
    pugi::xml_node root = document.child("Teachers_Timetable");
    hourReferences lookups{nameLookup(m_subjects), nameLookup(m_students), nameLookup(m_rooms), nameLookup(m_tags),
                           m_activityIds, {}, {}, {}};
    std::size_t hoursOfLastDay = 0;
    for (pugi::xml_node t = root.first_child(); t; t = t.next_sibling()) {
        const std::size_t known = m_teachers.count();
        teacher* current = m_teachers.findOrAdd(nameOf(t));
        if (m_teachers.count() != known)
            m_teachersInFileOrder.push_back(current);
        for (pugi::xml_node d = t.first_child(); d; d = d.next_sibling()) {
            teacherDay* day = current->addDay(nameOf(d));
            // Days have as many hours as the day before, as a rule: the list
            // takes them in one allocation instead of growing hour by hour.
            day->reserveHours(hoursOfLastDay);
            for (pugi::xml_node h = d.first_child(); h; h = h.next_sibling()) {
                hour* slot = day->addHour(nameOf(h));
                if (const pugi::xml_node content = h.first_child()) // a free hour has none
                    readHourContent(content, *slot, lookups);
            }
            hoursOfLastDay = day->hours().count();
        }
    }
    // Once all elements are read: a teacher's elements may be spread over
    // the file, each adding days.
    for (const auto& entry : m_teachers)
        entry.second->updateDerivedFields();
}

std::string structureFileBeside(const std::string& path)
{
    static const std::string ending = "_teachers.xml";
    if (path.size() < ending.size() || path.compare(path.size() - ending.size(), ending.size(), ending) != 0)
        return {};
    return path.substr(0, path.size() - ending.size()) + "_data_and_timetable.fet";
}

loadedTimeTable loadTeachersFile(const std::string& path, const loadOptions& options)
{
    loadedTimeTable loaded;
    std::uint64_t teachersFileBytes = 0;
    {
        pugi::xml_document document;
        xmlFileFacts facts;
        loaded.result = parseXmlFile(path, document, facts);
        loaded.sources.teachers = facts.source;
        teachersFileBytes = facts.bytes;
        if (!loaded.result)
            return loaded;
        loaded.table = std::make_unique<timeTable>();
        loaded.table->loadTeachers(document);
    }
    std::string structurePath = options.structurePath;
    if (options.structure == structureSource::none)
        return loaded;
    if (options.structure == structureSource::beside)
        structurePath = structureFileBeside(path);
    if (structurePath.empty())
        return loaded;
    loadedDataFile read = loadDataFile(structurePath, timeTableWriter(*loaded.table).activityIds(), teachersFileBytes);
    loaded.sources.structure = read.source;
    // A data file that is not there is no failure unless the user named it.
    if (!read.structure && read.result.error == coreError::noSuchFile && options.structure == structureSource::beside)
        return loaded;
    loaded.structureRead = read.result;
    if (!read.structure)
        return loaded;
    timeTable& table = *loaded.table;
    loaded.schoolDataUsed = checkSchoolData(table, *read.data);
    loaded.wholeSchool = loaded.schoolDataUsed.ok();
    applySchoolData(table, std::move(*read.structure),
                    loaded.wholeSchool ? std::move(read.data) : std::optional<schoolData>());
    loaded.withStructure = true;
    return loaded;
}
