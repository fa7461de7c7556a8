/*
 * Gathers the times at which a member or a whole set of students is not available. Both methods go
 * from a member through unavailableHolders to positions in setUnavailable, and hand back ascending
 * times, each once. For one member the lists of its holders are united; for a set, what its
 * members have in common counts as well.
 */
#include "model/schoolWeek.h"

#include <iterator>

const std::vector<weekSlot>& schoolWeek::memberUnavailable(schoolStructure::setId member,
                                                           std::vector<weekSlot>& scratch) const
{
    static const std::vector<weekSlot> none;
    // The holder table may end before the structure's last id; a member past its end has no
    // constraint.
    if (member >= unavailableHolders.size() || unavailableHolders[member].empty())
        return none;
    const std::vector<std::uint32_t>& holders = unavailableHolders[member];
    // A single holder's list is already in order, so it is returned from the week itself,
    // uncopied, and scratch keeps its old content.
    if (holders.size() == 1)
        return setUnavailable[holders.front()].times;
    scratch.clear();
    for (const std::uint32_t holder : holders)
        scratch.insert(scratch.end(), setUnavailable[holder].times.begin(), setUnavailable[holder].times.end());
    sortAndUnique(scratch);
    return scratch;
}

// A time at which a set that holds all of the set is not available is one
// of the set's; the sets that hold only some of its members count where
// together they hold every member, found member by member (and no further
// once no time is left).
std::vector<weekSlot> schoolWeek::setUnavailableTimes(const schoolStructure& structure, schoolStructure::setId set) const
{
    const std::vector<schoolStructure::setId>& members = structure.members(set);
    std::vector<std::uint32_t> holders;
    for (const schoolStructure::setId member : members)
        if (member < unavailableHolders.size())
            holders.insert(holders.end(), unavailableHolders[member].begin(), unavailableHolders[member].end());
    std::sort(holders.begin(), holders.end());
    // A holder turns up once for each member it shares with the set; kept once and ascending, it
    // is tested once and partial can be searched by halves.
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    std::vector<weekSlot> times;
    std::vector<std::uint32_t> partial; // ascending
    for (const std::uint32_t holder : holders) {
        const setTimes& held = setUnavailable[holder];
        if (structure.holdsAllOf(held.set, set))
            times.insert(times.end(), held.times.begin(), held.times.end());
        else
            partial.push_back(holder);
    }
    if (!partial.empty()) {
        std::vector<weekSlot> common;
        std::vector<weekSlot> covered;
        std::vector<weekSlot> both;
        bool first = true;
        // With partial holders giving member 1 the times {3, 4} and member 2 the times {4, 5},
        // only 4 is common to both.
        for (const schoolStructure::setId member : members) {
            covered.clear();
            if (member < unavailableHolders.size())
                for (const std::uint32_t holder : unavailableHolders[member])
                    if (std::binary_search(partial.begin(), partial.end(), holder))
                        covered.insert(covered.end(), setUnavailable[holder].times.begin(),
                                       setUnavailable[holder].times.end());
            sortAndUnique(covered);
            // The first member's times start the intersection, since an empty start would stay
            // empty.
            if (first) {
                common.swap(covered);
                first = false;
            } else {
                both.clear();
                std::set_intersection(common.begin(), common.end(), covered.begin(), covered.end(),
                                      std::back_inserter(both));
                common.swap(both);
            }
            if (common.empty())
                break;
        }
        times.insert(times.end(), common.begin(), common.end());
    }
    sortAndUnique(times);
    return times;
}
