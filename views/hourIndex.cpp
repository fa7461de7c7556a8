#include "views/hourIndex.h"

#include <algorithm>

#include "model/timeTable.h"
#include "views/timetableGrids.h"

namespace {

template <class Visit>
void forEachHour(const timeTable& table, hourIndex::key by, Visit visit)
{
    for (const auto& entry : table.teachers) {
        const teacher& owner = *entry.second;
        int col = 1;
        for (const teacherDay* day : owner.days) {
            int row = 1;
            for (const hour* slot : day->hours) {
                forEachWeekOf(table, *slot, by, [&](const namedObjects<std::string>* wanted) {
                    visit(wanted, owner, *slot, row, col);
                });
                ++row;
            }
            ++col;
        }
    }
}

} // namespace

// Two walks: the first counts each set's hours, so that the second fills
// lists of the exact size (the index then takes no more than it needs
// while an export holds it beside the writer's buffers). Each list is then
// put in place order.
hourIndex::hourIndex(const timeTable& table, key by)
{
    forEachHour(table, by, [this](const namedObjects<std::string>* wanted, const teacher&, const hour&, int, int) {
        ++entries[wanted].expected;
    });
    for (auto& [wanted, found] : entries)
        found.placed.reserve(found.expected);
    forEachHour(table, by, [this](const namedObjects<std::string>* wanted, const teacher& owner, const hour& slot,
                                  int row, int col) { add(wanted, owner, slot, row, col); });
    for (auto& [wanted, found] : entries)
        byPlace(found.placed);
}

void hourIndex::add(const namedObjects<std::string>* wanted, const teacher& owner, const hour& slot, int row,
                    int col)
{
    entry& found = entries[wanted];
    if (found.lastOwner != &owner) {
        // The first hour of this teacher with the set: the teacher qualifies.
        if (found.header == nullptr)
            found.header = &owner;
        found.lastOwner = &owner;
        found.days = std::max(found.days, owner.dayCount);
        found.hours = std::max(found.hours, owner.maxHoursPerDay);
    }
    found.placed.push_back({&slot, &owner, row, col});
}

// The entry of a set or room that gives a grid, or null.
const hourIndex::entry* hourIndex::find(const namedObjects<std::string>* wanted) const
{
    if (wanted == nullptr)
        return nullptr;
    auto it = entries.find(wanted);
    if (it == entries.end() || it->second.days == 0 || it->second.hours == 0)
        return nullptr;
    return &it->second;
}

bool hourIndex::fillGrid(const namedObjects<std::string>* wanted, scheduleGrid& grid, fieldSet fields) const
{
    const entry* found = find(wanted);
    if (found == nullptr)
        return false;
    if (!initGridHeaders(grid, *found->header, static_cast<int>(found->hours), static_cast<int>(found->days)))
        return false;
    placeLessons(grid, found->placed, fields);
    return true;
}

bool hourIndex::gridShape(const namedObjects<std::string>* wanted, int& rows, int& cols) const
{
    const entry* found = find(wanted);
    if (found == nullptr)
        return false;
    rows = static_cast<int>(found->hours) + 1;
    cols = static_cast<int>(found->days) + 1;
    return true;
}
