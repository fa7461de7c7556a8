#include "model/schoolStructure.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

#include "model/timeTable.h"
#include "model/xmlFile.h"

std::optional<schoolStructure::setId> schoolStructure::find(const std::string& name) const
{
    auto found = ids.find(name);
    if (found == ids.end())
        return std::nullopt;
    return found->second;
}

schoolStructure::setId schoolStructure::add(const std::string& name, const std::vector<setId>& placeMembers)
{
    const auto [at, added] = ids.try_emplace(name, static_cast<setId>(names.size()));
    if (added) {
        names.push_back(&at->first);
        memberIds.emplace_back();
    }
    std::vector<setId>& members = memberIds[at->second];
    if (placeMembers.empty())
        members.push_back(at->second);
    else
        members.insert(members.end(), placeMembers.begin(), placeMembers.end());
    return at->second;
}

void schoolStructure::finish()
{
    for (std::vector<setId>& members : memberIds) {
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
    }
}

namespace {

const char* nameOf(const pugi::xml_node& set)
{
    return set.child("Name").text().get();
}

} // namespace

// One walk down the list. A group's place takes the subgroups listed in it
// and gives the year its members at that place: those subgroups, or the
// group itself.
schoolStructure readSchoolStructure(const pugi::xml_node& studentsList)
{
    schoolStructure structure;
    std::vector<schoolStructure::setId> yearMembers;
    std::vector<schoolStructure::setId> groupMembers;
    const std::vector<schoolStructure::setId> itself;
    for (const pugi::xml_node year : studentsList.children("Year")) {
        yearMembers.clear();
        for (const pugi::xml_node group : year.children("Group")) {
            groupMembers.clear();
            for (const pugi::xml_node subgroup : group.children("Subgroup"))
                groupMembers.push_back(structure.add(nameOf(subgroup), itself));
            const schoolStructure::setId groupId = structure.add(nameOf(group), groupMembers);
            if (groupMembers.empty())
                yearMembers.push_back(groupId);
            else
                yearMembers.insert(yearMembers.end(), groupMembers.begin(), groupMembers.end());
        }
        structure.add(nameOf(year), yearMembers);
    }
    structure.finish();
    return structure;
}

loadedStructure loadSchoolStructure(const std::string& path)
{
    pugi::xml_document document;
    loadedStructure loaded;
    loaded.result = parseXmlFile(path, document, loaded.source);
    if (!loaded.result)
        return loaded;
    const pugi::xml_node list = document.document_element().child("Students_List");
    if (!list) {
        loaded.result = {coreError::noStudentsList, {}};
        return loaded;
    }
    loaded.structure = readSchoolStructure(list);
    return loaded;
}

// One pass over the sets the teachers file names marks the members they
// hold and lists each member's named holders; one pass over the structure
// then gives a week to each set that shares a marked member. Both take the
// size of the structure: nothing is kept per pair of sets.
void applySchoolStructure(timeTable& table, schoolStructure structure)
{
    using setId = schoolStructure::setId;
    std::vector<namedObjects<std::string>*> entryOf(structure.size(), nullptr);
    std::vector<std::vector<namedObjects<std::string>*>> namedHolders(structure.size());
    for (const auto& [name, set] : table.students) {
        if (const std::optional<setId> id = structure.find(name)) {
            entryOf[*id] = set;
            for (const setId member : structure.members(*id))
                namedHolders[member].push_back(set);
        }
    }
    for (setId id = 0; id < structure.size(); ++id) {
        const std::vector<setId>& members = structure.members(id);
        if (entryOf[id] == nullptr &&
            std::any_of(members.begin(), members.end(), [&](setId member) { return !namedHolders[member].empty(); }))
            entryOf[id] = table.students.findOrAdd(structure.name(id));
        if (entryOf[id] != nullptr)
            table.structureIds.emplace(entryOf[id], id);
    }
    table.namedHolders = std::move(namedHolders);
    table.structure = std::move(structure);
}
