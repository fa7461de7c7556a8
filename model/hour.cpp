#include "model/hour.h"

#include <algorithm>
#include <unordered_set>

namespace {

using nameList = std::vector<nameRef>;

// Keeps the first of each name of the list, in order, and drops the one
// left out. A lesson names a few sets or rooms, compared in place; a
// made-up file may name thousands in one hour, which a set of the names
// seen keeps linear.
void keepFirstOfEach(nameList& names, nameRef leftOut)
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
    std::unordered_set<nameRef> seen{leftOut};
    seen.reserve(names.size() + 1);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&seen](nameRef name) { return !seen.insert(name).second; }),
                names.end());
}

} // namespace

void hour::keepExtras(nameList& furtherStudents, nameList& furtherRooms)
{
    if (furtherStudents.empty() && furtherRooms.empty())
        return;
    keepFirstOfEach(furtherStudents, m_students);
    keepFirstOfEach(furtherRooms, m_room);
    if (furtherStudents.empty() && furtherRooms.empty())
        return;
    if (!m_extras)
        m_extras = std::make_unique<hourExtras>();
    m_extras->moreStudents.assign(furtherStudents.begin(), furtherStudents.end());
    m_extras->realRooms.assign(furtherRooms.begin(), furtherRooms.end());
}

void hour::setTags(std::span<const nameRef> names)
{
    if (names.empty() && !m_extras)
        return;
    if (!m_extras)
        m_extras = std::make_unique<hourExtras>();
    m_extras->tags.assign(names.begin(), names.end());
}
