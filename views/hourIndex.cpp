#include "views/hourIndex.h"

#include <algorithm>

#include "model/timeTable.h"
#include "views/timetableGrids.h"

hourIndex::hourIndex(const timeTable& table, key by)
{
    for (const auto& [name, owner] : table.teachers) {
        int col = 1;
        for (const teacherDay* day : owner->days) {
            int row = 1;
            for (const hour* slot : day->hours) {
                const namedObjects<std::string>* wanted = by == key::students ? slot->students : slot->room;
                if (wanted != nullptr)
                    add(wanted, *owner, *slot, row, col);
                ++row;
            }
            ++col;
        }
    }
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

bool hourIndex::fillGrid(const namedObjects<std::string>* wanted, scheduleGrid& grid, fieldSet fields) const
{
    if (wanted == nullptr)
        return false;
    auto it = entries.find(wanted);
    if (it == entries.end())
        return false;
    const entry& found = it->second;
    if (found.days == 0 || found.hours == 0)
        return false;
    initGridHeaders(grid, *found.header, static_cast<int>(found.hours), static_cast<int>(found.days));
    for (const placedHour& placed : found.placed)
        grid.at(placed.row, placed.col) = cellText(*placed.slot, *placed.owner, fields);
    return true;
}
