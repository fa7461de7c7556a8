#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pugi {
class xml_node;
}

// The students sets of a school as FET's data file lists them (its
// Students_List: years, their groups, the groups' subgroups), reduced to
// what the weeks need: the members of each set.
//
// - A subgroup's members are itself.
// - A group's members are its subgroups, or the group itself when it has none.
// - A year's members are the members of all its groups, or the year itself
//   when it has no groups.
//
// A name that occurs several times is one set (FET lets a subgroup belong to
// several groups and a group to several years): its members are those of
// all its places. Each place counts the sets listed right there, so the
// members never take more than the file's own elements.
class schoolStructure {
public:
    using setId = std::uint32_t;

    schoolStructure() = default;
    // Moved, never copied: names point into ids.
    schoolStructure(const schoolStructure&) = delete;
    schoolStructure& operator=(const schoolStructure&) = delete;
    schoolStructure(schoolStructure&&) = default;
    schoolStructure& operator=(schoolStructure&&) = default;

    // The id of the set of that name, or none when the structure does not know it.
    std::optional<setId> find(const std::string& name) const;

    std::size_t size() const { return names.size(); }
    const std::string& name(setId id) const { return *names[id]; }
    // The members of a set, in ascending id order, each once; never empty.
    const std::vector<setId>& members(setId id) const { return memberIds[id]; }
    // Whether holder holds every member of set: it is the set itself, one
    // that contains it (a year for its groups), or one of the same members.
    bool holdsAllOf(setId holder, setId set) const;

    // Adds a year, group or subgroup at one place of the list; the members
    // are those of that place (see above).
    setId add(const std::string& name, const std::vector<setId>& placeMembers);
    // Sorts each set's members and drops the repeated ones; called once all
    // places are added.
    void finish();

    // What FET makes a member into in its students timetables and
    // statistics: a subgroup is itself; a group without subgroups is FET's
    // "<group> Automatic Subgroup", a year without groups its
    // "<year> Automatic Group Automatic Subgroup".
    enum class memberKind : std::uint8_t { subgroup, group, year };
    struct subgroupRow {
        setId id;
        memberKind kind;
    };
    // The subgroups as FET lists them: year by year, group by group, each
    // the first time it is met.
    std::vector<subgroupRow> subgroupRows;
    // The name FET gives a row.
    std::string rowName(const subgroupRow& row) const;

private:
    std::unordered_map<std::string, setId> ids;
    std::vector<const std::string*> names; // keys of ids, by id
    std::vector<std::vector<setId>> memberIds;
};

// Reads the structure from the Students_List element of a FET data file:
// each Year with its Name, the Groups in it with theirs and the Subgroups
// in those with theirs; everything else is ignored. A missing Name is the
// empty name; a name's tabs and line breaks are blanks (nameText).
schoolStructure readSchoolStructure(const pugi::xml_node& studentsList);

class timeTable;

// Applies the structure to a timetable loaded from the teachers file and
// keeps it there: every set of the structure whose week holds at least one
// hour (one that shares a member with a set an hour names) becomes an entry
// of the timetable's students. A set the structure does not know is its own
// only member.
void applySchoolStructure(timeTable& table, schoolStructure structure);
