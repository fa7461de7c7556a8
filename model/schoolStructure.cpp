#include "model/schoolStructure.h"

#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <limits>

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

// The sets sharing a member with a named set are the holders of its
// members: one pass over them, each holder taken once by the mark it gets
// for that named set. A set no hour names learns the named sets sharing
// with it on the way.
void applySchoolStructure(timeTable& table, const schoolStructure& structure)
{
    using setId = schoolStructure::setId;
    std::vector<std::vector<setId>> holders(structure.size());
    for (setId id = 0; id < structure.size(); ++id)
        for (setId member : structure.members(id))
            holders[member].push_back(id);

    // The sets the teachers file names, taken before any is added, with the
    // timetable's entry of each set of the structure as it becomes known.
    std::vector<std::pair<namedObjects<std::string>*, setId>> named;
    std::vector<namedObjects<std::string>*> entryOf(structure.size(), nullptr);
    std::vector<bool> isNamed(structure.size(), false);
    for (const auto& [name, set] : table.students) {
        if (const std::optional<setId> id = structure.find(name)) {
            named.emplace_back(set, *id);
            entryOf[*id] = set;
            isNamed[*id] = true;
        }
    }
    // For a set no hour names, the named sets that share with it.
    std::vector<std::vector<namedObjects<std::string>*>> namedSharing(structure.size());

    constexpr std::size_t unmarked = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> markOf(structure.size(), unmarked);
    for (std::size_t at = 0; at < named.size(); ++at) {
        const auto [set, id] = named[at];
        markOf[id] = at;
        std::vector<namedObjects<std::string>*> sharing;
        for (setId member : structure.members(id)) {
            for (setId holder : holders[member]) {
                if (markOf[holder] == at)
                    continue;
                markOf[holder] = at;
                if (entryOf[holder] == nullptr)
                    entryOf[holder] = table.students.findOrAdd(structure.name(holder));
                sharing.push_back(entryOf[holder]);
                if (!isNamed[holder])
                    namedSharing[holder].push_back(set);
            }
        }
        if (sharing.empty())
            continue;
        // Sorted, so that a week's filter finds a set by binary search.
        std::sort(sharing.begin(), sharing.end(), std::less<namedObjects<std::string>*>());
        table.sharingSets.emplace(set, std::move(sharing));
    }
    for (setId id = 0; id < structure.size(); ++id) {
        if (namedSharing[id].empty())
            continue;
        std::sort(namedSharing[id].begin(), namedSharing[id].end(), std::less<namedObjects<std::string>*>());
        table.sharingSets.emplace(entryOf[id], std::move(namedSharing[id]));
    }
}
