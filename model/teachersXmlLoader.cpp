#include "model/teachersXmlLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/timeTable.h"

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
            seen.emplace(entry.second->name, entry.second);
    }

    object* findOrAdd(const char* name)
    {
        const std::string_view key(name);
        if (auto found = seen.find(key); found != seen.end())
            return found->second;
        object* added = names.findOrAdd(std::string(key));
        seen.emplace(added->name, added);
        return added;
    }

private:
    static constexpr std::size_t expectedNames = 1024;

    nameMap& names;
    std::unordered_map<std::string_view, object*> seen;
};

// The value of the name attribute, "" when there is none. FET writes name
// as the only attribute, so the first one is looked at before pugixml's own
// search, which compares every attribute's name in full.
const char* nameOf(const pugi::xml_node& node)
{
    const pugi::xml_attribute first = node.first_attribute();
    const char* attributeName = first.name();
    if (attributeName[0] == 'n' && attributeName[1] == 'a' && attributeName[2] == 'm' &&
        attributeName[3] == 'e' && attributeName[4] == '\0')
        return first.value();
    return node.attribute("name").value();
}

struct hourReferences {
    nameLookup subjects;
    nameLookup students;
    nameLookup rooms;
};

// Which of the names an hour reads an element's name is, looked at from its
// first letters before any full comparison: Activity_Tag, the one other
// child FET writes into a busy hour, is ruled out after the ninth byte.
enum class hourChild { other, subject, students, room, realRoom, activity };

hourChild hourChildNamed(const char* element)
{
    if (element[0] == 'S') {
        if (element[1] == 'u' && std::strcmp(element + 2, "bject") == 0)
            return hourChild::subject;
        if (element[1] == 't' && std::strcmp(element + 2, "udents") == 0)
            return hourChild::students;
    } else if (element[0] == 'R') {
        if (std::strcmp(element + 1, "oom") == 0)
            return hourChild::room;
        if (std::strcmp(element + 1, "eal_Room") == 0)
            return hourChild::realRoom;
    } else if (element[0] == 'A' && std::strcmp(element + 1, "ctivity") == 0) {
        return hourChild::activity;
    }
    return hourChild::other;
}

using nameList = std::vector<namedObjects<std::string>*>;

// Keeps the first of each name of the list, in order, and drops the one
// left out. A lesson names a few sets or rooms, compared in place; a
// made-up file may name thousands in one hour, which a set of the names
// seen keeps linear.
void keepFirstOfEach(nameList& names, const namedObjects<std::string>* leftOut)
{
    constexpr std::size_t comparedInPlace = 16;
    if (names.size() <= comparedInPlace) {
        auto kept = names.begin();
        for (auto at = names.begin(); at != names.end(); ++at)
            if (*at != leftOut && std::find(names.begin(), kept, *at) == kept)
                *kept++ = *at;
        names.erase(kept, names.end());
        return;
    }
    std::unordered_set<const namedObjects<std::string>*> seen{leftOut};
    seen.reserve(names.size() + 1);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&seen](const namedObjects<std::string>* name) { return !seen.insert(name).second; }),
                names.end());
}

// The hour's content in one pass over its children instead of one search
// per name: the first Subject, Room and Activity, every Students and every
// Real_Room. The name is looked at first: only a matching name needs the
// check that the node is an element (a processing instruction can carry
// the same name).
void readHourContent(const pugi::xml_node& hourNode, hour& slot, hourReferences& lookups)
{
    bool subjectSeen = false;
    bool roomSeen = false;
    bool activitySeen = false;
    for (pugi::xml_node child = hourNode.first_child(); child; child = child.next_sibling()) {
        const hourChild kind = hourChildNamed(child.name());
        if (kind == hourChild::other || child.type() != pugi::node_element)
            continue;
        if (kind == hourChild::students) {
            namedObjects<std::string>* set = lookups.students.findOrAdd(nameOf(child));
            if (slot.students == nullptr)
                slot.students = set;
            else if (set != slot.students)
                slot.moreStudents.push_back(set);
        } else if (kind == hourChild::subject && !subjectSeen) {
            subjectSeen = true;
            slot.subject = lookups.subjects.findOrAdd(nameOf(child));
        } else if (kind == hourChild::room && !roomSeen) {
            roomSeen = true;
            slot.room = lookups.rooms.findOrAdd(nameOf(child));
        } else if (kind == hourChild::realRoom) {
            slot.realRooms.push_back(lookups.rooms.findOrAdd(nameOf(child)));
        } else if (kind == hourChild::activity && !activitySeen) {
            activitySeen = true;
            slot.activityId = child.attribute("id").value();
        }
    }
    keepFirstOfEach(slot.moreStudents, slot.students);
    // After the whole hour: a Room may follow its Real_Rooms in a hand-made file.
    keepFirstOfEach(slot.realRooms, slot.room);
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
        teacher* current = teachers.findOrAdd(nameOf(t));
        for (pugi::xml_node d = t.first_child(); d; d = d.next_sibling()) {
            teacherDay* day = current->addDay(nameOf(d));
            for (pugi::xml_node h = d.first_child(); h; h = h.next_sibling()) {
                hour* slot = day->addHour(nameOf(h));
                readHourContent(h, *slot, lookups);
            }
        }
        current->updateDerivedFields();
    }
}

namespace {

struct descriptorCloser {
    int descriptor = -1;
    ~descriptorCloser()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

// Why the file could not be opened or read, by errno.
coreResult openFailure(int errorNumber)
{
    if (errorNumber == ENOENT || errorNumber == ENOTDIR)
        return {coreError::noSuchFile, {}};
    return systemFailure(errorNumber, coreError::readFailed);
}

// Reads a regular file whole into the document, parsed with the default
// options and automatic encoding detection. The file is opened without
// waiting (a named pipe would otherwise block until someone writes to it)
// and anything that is not a regular file (a folder, a pipe, a device) is
// refused before a byte is read.
coreResult parseFile(const std::string& path, pugi::xml_document& document, fileIdentity& source)
{
    descriptorCloser file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.descriptor < 0)
        return errno == EISDIR ? coreResult{coreError::notRegularFile, {}} : openFailure(errno);
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0)
        return openFailure(errno);
    if (!S_ISREG(status.st_mode))
        return {coreError::notRegularFile, {}};
    source = {status.st_dev, status.st_ino};
    const int flags = ::fcntl(file.descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(file.descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return openFailure(errno);
    const auto size = static_cast<std::size_t>(status.st_size);
    // The document takes the buffer over and parses it in place, so the
    // file is held in memory once.
    void* buffer = pugi::get_memory_allocation_function()(size > 0 ? size : 1);
    if (buffer == nullptr)
        return {coreError::readFailed, "out of memory"};
    std::size_t got = 0;
    int readError = 0;
    while (got < size) {
        const ssize_t read = ::read(file.descriptor, static_cast<char*>(buffer) + got, size - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            readError = read < 0 ? errno : 0;
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    if (got != size) {
        pugi::get_memory_deallocation_function()(buffer);
        return readError != 0 ? openFailure(readError) : coreResult{coreError::readFailed, "the file changed while read"};
    }
    const pugi::xml_parse_result parsed = document.load_buffer_inplace_own(buffer, size);
    if (parsed)
        return {};
    if (parsed.status == pugi::status_out_of_memory)
        return {coreError::readFailed, parsed.description()};
    return {coreError::notWellFormed,
            std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset)};
}

} // namespace

loadedTimeTable loadTeachersFile(const std::string& path)
{
    pugi::xml_document document;
    loadedTimeTable loaded;
    loaded.result = parseFile(path, document, loaded.source);
    if (!loaded.result)
        return loaded;
    loaded.table = std::make_unique<timeTable>();
    loaded.table->loadTeachers(document);
    return loaded;
}
