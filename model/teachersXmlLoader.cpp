#include "model/teachersXmlLoader.h"

#include <pugixml.hpp>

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

std::unique_ptr<timeTable> loadTeachersFile(const std::string& path)
{
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_file(path.c_str());
    if (!result)
        return nullptr;
    auto loaded = std::make_unique<timeTable>();
    loaded->loadTeachers(document);
    return loaded;
}
