#include "model/timeTable.h"

#include <algorithm>
#include <functional>

// The loader numbers an hour's Activity id with activityNumbers, which
// gives the empty id the number that stands for no activity.
static_assert(hour::noActivity == activityNumbers::none);

timeTable::timeTable() = default;

timeTable::~timeTable() = default;

const teacher* timeTable::findTeacher(const std::string& name) const
{
    return m_teachers.find(name);
}

std::vector<nameRef> timeTable::namedSetsSharingWith(nameRef set) const
{
    const auto known = m_structureIds.find(set);
    if (known == m_structureIds.end())
        return {set};
    std::vector<nameRef> sharing;
    for (const schoolStructure::setId member : m_structure->members(known->second))
        sharing.insert(sharing.end(), m_namedHolders[member].begin(), m_namedHolders[member].end());
    std::sort(sharing.begin(), sharing.end(), std::less<nameRef>());
    sharing.erase(std::unique(sharing.begin(), sharing.end()), sharing.end());
    return sharing;
}
