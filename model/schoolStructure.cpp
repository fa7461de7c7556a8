#include "model/schoolStructure.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

#include "model/schoolData.h"
#include "model/timeTable.h"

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

bool schoolStructure::holdsAllOf(setId holder, setId set) const
{
    if (holder == set)
        return true;
    const std::vector<setId>& held = memberIds[holder];
    const std::vector<setId>& wanted = memberIds[set];
    if (wanted.size() > held.size())
        return false;
    // A set of few members (a subgroup, a group) in a large one (a year):
    // a search for each of the few.
    return std::all_of(wanted.begin(), wanted.end(),
                       [&held](setId member) { return std::binary_search(held.begin(), held.end(), member); });
}

void schoolStructure::finish()
{
    for (std::vector<setId>& members : memberIds) {
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
    }
}

std::string schoolStructure::rowName(const subgroupRow& row) const
{
    switch (row.kind) {
    case memberKind::group: return name(row.id) + " Automatic Subgroup";
    case memberKind::year: return name(row.id) + " Automatic Group Automatic Subgroup";
    case memberKind::subgroup: break;
    }
    return name(row.id);
}

namespace {

std::string nameOf(const pugi::xml_node& set)
{
    return nameText(set.child("Name"));
}

// The rows of FET's subgroups, each (set, kind) once.
class subgroupRows {
public:
    explicit subgroupRows(schoolStructure& into) : structure(into) {}

    void add(schoolStructure::setId id, schoolStructure::memberKind kind)
    {
        const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
        if (seen.size() <= id)
            seen.resize(id + 1, 0);
        if (seen[id] & bit)
            return;
        seen[id] |= bit;
        structure.subgroupRows.push_back({id, kind});
    }

private:
    schoolStructure& structure;
    std::vector<std::uint8_t> seen;
};

} // namespace

// One walk down the list. A group's place takes the subgroups listed in it
// and gives the year its members at that place: those subgroups, or the
// group itself.
schoolStructure readSchoolStructure(const pugi::xml_node& studentsList)
{
    using kind = schoolStructure::memberKind;
    schoolStructure structure;
    subgroupRows rows(structure);
    std::vector<schoolStructure::setId> yearMembers;
    std::vector<schoolStructure::setId> groupMembers;
    const std::vector<schoolStructure::setId> itself;
    for (const pugi::xml_node year : studentsList.children("Year")) {
        yearMembers.clear();
        const std::string yearName = nameOf(year);
        for (const pugi::xml_node group : year.children("Group")) {
            groupMembers.clear();
            const std::string groupName = nameOf(group);
            for (const pugi::xml_node subgroup : group.children("Subgroup")) {
                groupMembers.push_back(structure.add(nameOf(subgroup), itself));
                rows.add(groupMembers.back(), kind::subgroup);
            }
            const schoolStructure::setId groupId = structure.add(groupName, groupMembers);
            if (groupMembers.empty()) {
                yearMembers.push_back(groupId);
                rows.add(groupId, kind::group);
            } else {
                yearMembers.insert(yearMembers.end(), groupMembers.begin(), groupMembers.end());
            }
        }
        const schoolStructure::setId yearId = structure.add(yearName, yearMembers);
        if (yearMembers.empty())
            rows.add(yearId, kind::year);
    }
    structure.finish();
    return structure;
}

// One pass over the sets the teachers file names marks the members they
// hold and lists each member's named holders; one pass over the structure
// then gives a week to each set that shares a marked member. Both take the
// size of the structure: nothing is kept per pair of sets.
void applySchoolStructure(timeTable& table, schoolStructure structure)
{
    const timeTableWriter into(table);
    using setId = schoolStructure::setId;
    std::vector<nameRef> entryOf(structure.size(), nullptr);
    std::vector<std::vector<nameRef>> namedHolders(structure.size());
    for (const auto& [name, set] : into.students()) {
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
            entryOf[id] = into.students().findOrAdd(structure.name(id));
        if (entryOf[id] != nullptr)
            into.structureIds().emplace(entryOf[id], id);
    }
    into.namedHolders() = std::move(namedHolders);
    into.structure() = std::move(structure);
}
