#include "model/teachersXmlLoader.h"

#include <pugixml.hpp>

#include <cstdio>
#include <sys/stat.h>

#include "model/timeTable.h"

namespace {

// The first child element of that name, or nothing.
namedObjects<std::string>* referenceOf(const pugi::xml_node& hourNode, const char* element,
                                       fetMapPtr<namedObjects<std::string>>& names)
{
    pugi::xml_node child = hourNode.child(element);
    if (!child)
        return nullptr;
    return names.findOrAdd(child.attribute("name").value());
}

} // namespace

// Teachers, days and hours are known only by their depth below the root:
// every child node counts, whatever its name, text and CDATA nodes included
// (they have no attributes, so their name is empty).
void timeTable::loadTeachers(const pugi::xml_document& document)
{
    pugi::xml_node root = document.child("Teachers_Timetable");
    for (pugi::xml_node t = root.first_child(); t; t = t.next_sibling()) {
        teacher* current = teachers.findOrAdd(t.attribute("name").value());
        for (pugi::xml_node d = t.first_child(); d; d = d.next_sibling()) {
            teacherDay* day = current->addDay(d.attribute("name").value());
            for (pugi::xml_node h = d.first_child(); h; h = h.next_sibling()) {
                hour* slot = day->addHour(h.attribute("name").value());
                slot->subject = referenceOf(h, "Subject", subjects);
                slot->students = referenceOf(h, "Students", students);
                slot->room = referenceOf(h, "Room", rooms);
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
