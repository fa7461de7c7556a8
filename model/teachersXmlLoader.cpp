#include "model/teachersXmlLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>
#include <sys/stat.h>

#include "model/timeTable.h"

namespace {

// findOrAdd of one name map, with a hash table of the names seen so far in
// front of it. A large file names the same few thousand sets and rooms tens
// of thousands of times; the ordered map then costs a string copy and a
// dozen comparisons per hour, the table one probe on the parser's own text.
// The table is open-addressed and keeps a copy of each name in one block,
// so that a probe touches two small arrays instead of a chain of nodes. The
// map stays the one place the objects are kept and ordered.
class nameLookup {
public:
    using nameMap = fetMapPtr<namedObjects<std::string>>;
    using object = namedObjects<std::string>;

    explicit nameLookup(nameMap& target) : names(target)
    {
        slots.resize(minimumSlots);
        for (const auto& [name, existing] : names)
            remember(name, hashOf(name), existing);
    }

    object* findOrAdd(const char* name)
    {
        const std::string_view key(name);
        const std::uint64_t hash = hashOf(key);
        for (std::size_t at = hash & (slots.size() - 1);; at = (at + 1) & (slots.size() - 1)) {
            const slot& probe = slots[at];
            if (probe.target == nullptr)
                break;
            if (probe.hash == hash && probe.length == key.size()
                && std::memcmp(text.data() + probe.offset, key.data(), key.size()) == 0)
                return probe.target;
        }
        object* added = names.findOrAdd(std::string(key));
        remember(key, hash, added);
        return added;
    }

private:
    struct slot {
        std::uint64_t hash = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
        object* target = nullptr;
    };

    static constexpr std::size_t minimumSlots = 64;

    // Eight bytes at a time, then a full avalanche: the table indexes by the
    // low bits, and names such as "7B G1" and "7B G2" differ only in a last
    // byte that the multiplication alone carries only into the high bits.
    static std::uint64_t hashOf(std::string_view key)
    {
        constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ull;
        std::uint64_t hash = key.size();
        std::size_t at = 0;
        for (; at + 8 <= key.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, key.data() + at, 8);
            hash = (hash ^ word) * multiplier;
        }
        // The last bytes: as one word that overlaps the ones before when the
        // name has eight bytes or more, else byte by byte.
        std::uint64_t tail = 0;
        if (at < key.size() && key.size() >= 8) {
            std::memcpy(&tail, key.data() + key.size() - 8, 8);
        } else {
            for (std::size_t shift = 0; at < key.size(); ++at, shift += 8)
                tail |= std::uint64_t{static_cast<unsigned char>(key[at])} << shift;
        }
        hash = (hash ^ tail) * multiplier;
        // The finalizer of MurmurHash3.
        hash ^= hash >> 33;
        hash *= 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 33;
        hash *= 0xC4CEB9FE1A85EC53ull;
        return hash ^ (hash >> 33);
    }

    void remember(std::string_view key, std::uint64_t hash, object* target)
    {
        if ((used + 1) * 2 > slots.size())
            grow();
        place(slot{hash, text.size(), key.size(), target});
        text.append(key);
        ++used;
    }

    void place(const slot& entry)
    {
        std::size_t at = entry.hash & (slots.size() - 1);
        while (slots[at].target != nullptr)
            at = (at + 1) & (slots.size() - 1);
        slots[at] = entry;
    }

    void grow()
    {
        std::vector<slot> old(slots.size() * 2);
        old.swap(slots);
        for (const slot& entry : old)
            if (entry.target != nullptr)
                place(entry);
    }

    nameMap& names;
    std::vector<slot> slots;
    std::string text;
    std::size_t used = 0;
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
    // Days nearly always have the same number of hours, within a teacher and
    // across teachers; reserving the last day's count saves the regrowth.
    std::size_t hoursBefore = 0;
    for (pugi::xml_node t = root.first_child(); t; t = t.next_sibling()) {
        teacher* current = teachers.findOrAdd(nameOf(t));
        for (pugi::xml_node d = t.first_child(); d; d = d.next_sibling()) {
            teacherDay* day = current->addDay(nameOf(d));
            day->hours.reserve(hoursBefore);
            for (pugi::xml_node h = d.first_child(); h; h = h.next_sibling()) {
                hour* slot = day->addHour(nameOf(h));
                readHourContent(h, *slot, lookups);
            }
            hoursBefore = day->hours.count();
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
