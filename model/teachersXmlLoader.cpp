#include "model/teachersXmlLoader.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <sys/stat.h>

#include "model/timeTable.h"

namespace {

// findOrAdd of one name map, with a hash table of the names seen so far in
// front of it. A large file names the same few thousand sets and rooms tens
// of thousands of times; the ordered map then costs a string copy and a
// dozen comparisons per hour, the hash table one probe on the parser's own
// text. The map stays the one place the objects are kept and ordered.
class nameLookup {
public:
    using nameMap = fetMapPtr<namedObjects<std::string>>;

    explicit nameLookup(nameMap& target) : names(target)
    {
        for (const auto& [name, object] : names)
            seen.emplace(object->name, object);
    }

    namedObjects<std::string>* findOrAdd(const char* name)
    {
        const std::string_view key(name);
        auto it = seen.find(key);
        if (it != seen.end())
            return it->second;
        namedObjects<std::string>* object = names.findOrAdd(std::string(key));
        // The key views the object's own name, which lives as long as the map.
        seen.emplace(object->name, object);
        return object;
    }

private:
    nameMap& names;
    std::unordered_map<std::string_view, namedObjects<std::string>*> seen;
};

struct hourReferences {
    nameLookup subjects;
    nameLookup students;
    nameLookup rooms;
};

// The first child element named Subject, Students and Room of an hour, in
// one pass over its children instead of one search per name.
void readHourContent(const pugi::xml_node& hourNode, hour& slot, hourReferences& lookups)
{
    bool subjectSeen = false;
    bool studentsSeen = false;
    bool roomSeen = false;
    for (pugi::xml_node child = hourNode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const char* element = child.name();
        if (!subjectSeen && std::strcmp(element, "Subject") == 0) {
            subjectSeen = true;
            slot.subject = lookups.subjects.findOrAdd(child.attribute("name").value());
        } else if (!studentsSeen && std::strcmp(element, "Students") == 0) {
            studentsSeen = true;
            slot.students = lookups.students.findOrAdd(child.attribute("name").value());
        } else if (!roomSeen && std::strcmp(element, "Room") == 0) {
            roomSeen = true;
            slot.room = lookups.rooms.findOrAdd(child.attribute("name").value());
        }
        if (subjectSeen && studentsSeen && roomSeen)
            break;
    }
}

std::size_t childCount(const pugi::xml_node& node)
{
    std::size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        ++count;
    return count;
}

} // namespace

// Teachers, days and hours are known only by their depth below the root:
// every child node counts, whatever its name, text and CDATA nodes included
// (they have no attributes, so their name is empty).
void timeTable::loadTeachers(const pugi::xml_document& document)
{
    pugi::xml_node root = document.child("Teachers_Timetable");
    hourReferences lookups{nameLookup(subjects), nameLookup(students), nameLookup(rooms)};
    for (pugi::xml_node t = root.first_child(); t; t = t.next_sibling()) {
        teacher* current = teachers.findOrAdd(t.attribute("name").value());
        for (pugi::xml_node d = t.first_child(); d; d = d.next_sibling()) {
            teacherDay* day = current->addDay(d.attribute("name").value());
            day->hours.reserve(childCount(d));
            for (pugi::xml_node h = d.first_child(); h; h = h.next_sibling()) {
                hour* slot = day->addHour(h.attribute("name").value());
                readHourContent(h, *slot, lookups);
            }
        }
        current->updateDerivedFields();
    }
}

namespace {

struct fileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads a regular file whole into the document, parsed with the default
// options and automatic encoding detection. Anything that is not a regular
// file (a folder, a pipe, a device) is refused up front: a folder would
// otherwise report a bogus size and a pipe could block forever.
bool parseFile(const std::string& path, pugi::xml_document& document)
{
    std::unique_ptr<std::FILE, fileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const auto size = static_cast<std::size_t>(status.st_size);
    // The document takes the buffer over and parses it in place, so the
    // file is held in memory once.
    void* buffer = pugi::get_memory_allocation_function()(size > 0 ? size : 1);
    if (buffer == nullptr)
        return false;
    if (std::fread(buffer, 1, size, file.get()) != size) {
        pugi::get_memory_deallocation_function()(buffer);
        return false;
    }
    return static_cast<bool>(document.load_buffer_inplace_own(buffer, size));
}

} // namespace

std::unique_ptr<timeTable> loadTeachersFile(const std::string& path)
{
    pugi::xml_document document;
    if (!parseFile(path, document))
        return nullptr;
    auto loaded = std::make_unique<timeTable>();
    loaded->loadTeachers(document);
    return loaded;
}
