#include "views/timetableGrids.h"

#include <algorithm>

#include "model/timeTable.h"

namespace {

using nameRef = const namedObjects<std::string>*;
using hourMember = namedObjects<std::string>* hour::*;

bool teacherHas(const teacher& owner, hourMember member, nameRef wanted)
{
    for (const teacherDay* day : owner.days)
        for (const hour* slot : day->hours)
            if (slot->*member == wanted)
                return true;
    return false;
}

void placeMatchingHours(const teacher& owner, scheduleGrid& grid, hourMember member, nameRef wanted,
                        fieldSet fields)
{
    int col = 1;
    for (const teacherDay* day : owner.days) {
        int row = 1;
        for (const hour* slot : day->hours) {
            if (slot->*member == wanted) {
                std::string& cell = grid.at(row, col);
                cell.clear();
                appendCellText(cell, *slot, owner, fields);
            }
            ++row;
        }
        ++col;
    }
}

// Shared by the students set and room grids: the qualifying teachers in
// name order, the first of them giving the headers.
bool fillSharedGrid(const timeTable& table, hourMember member, nameRef wanted, scheduleGrid& grid,
                    fieldSet fields)
{
    if (wanted == nullptr)
        return false;
    fetListPtr<teacher> qualifying(false);
    std::uint32_t days = 0;
    std::uint32_t hours = 0;
    for (const auto& [name, candidate] : table.teachers) {
        if (!teacherHas(*candidate, member, wanted))
            continue;
        qualifying.append(candidate);
        days = std::max(days, candidate->dayCount);
        hours = std::max(hours, candidate->maxHoursPerDay);
    }
    if (days == 0 || hours == 0 || qualifying.empty())
        return false;
    if (!initGridHeaders(grid, *qualifying.front(), static_cast<int>(hours), static_cast<int>(days)))
        return false;
    for (const teacher* owner : qualifying)
        placeMatchingHours(*owner, grid, member, wanted, fields);
    return true;
}

} // namespace

std::string cellText(const hour& slot, const teacher& owner, fieldSet fields)
{
    std::string text;
    appendCellText(text, slot, owner, fields);
    return text;
}

void appendCellText(std::string& text, const hour& slot, const teacher& owner, fieldSet fields)
{
    // An export builds a cell text for every busy hour of every grid: make
    // room once instead of growing the text part by part.
    std::size_t length = text.size();
    if ((fields & fieldStudents) && slot.students)
        length += slot.students->name.size() + 3;
    if ((fields & fieldSubject) && slot.subject)
        length += slot.subject->name.size() + 3;
    if (fields & fieldTeacher)
        length += owner.name.size() + 3;
    if ((fields & fieldRooms) && slot.room)
        length += slot.room->name.size() + 3;
    text.reserve(length);
    const std::size_t start = text.size();
    const auto part = [&text, start](const std::string& name) {
        if (text.size() > start)
            text += " / ";
        text += name;
    };
    if ((fields & fieldStudents) && slot.students)
        part(slot.students->name);
    if ((fields & fieldSubject) && slot.subject)
        part(slot.subject->name);
    if (fields & fieldTeacher)
        part(owner.name);
    if ((fields & fieldRooms) && slot.room)
        part(slot.room->name);
}

bool initGridHeaders(scheduleGrid& grid, const teacher& headerTeacher, int hourRows, int dayCols)
{
    if (!gridShapeFits(hourRows + 1LL, dayCols + 1LL))
        return false;
    grid.rows = hourRows + 1;
    grid.cols = dayCols + 1;
    grid.cells.assign(static_cast<std::size_t>(grid.rows) * grid.cols, std::string());
    grid.at(0, 0) = gridCornerText;
    int col = 1;
    for (const teacherDay* day : headerTeacher.days) {
        if (col >= grid.cols)
            break;
        grid.at(0, col++) = day->name;
    }
    if (headerTeacher.longestDay == nullptr)
        return true;
    int row = 1;
    for (const hour* slot : headerTeacher.longestDay->hours) {
        if (row >= grid.rows)
            break;
        grid.at(row++, 0) = slot->name;
    }
    return true;
}

bool fillTeacherGrid(const teacher& owner, scheduleGrid& grid, fieldSet fields)
{
    if (!initGridHeaders(grid, owner, static_cast<int>(owner.maxHoursPerDay), static_cast<int>(owner.dayCount)))
        return false;
    int col = 1;
    for (const teacherDay* day : owner.days) {
        int row = 1;
        for (const hour* slot : day->hours) {
            if (slot->students)
                appendCellText(grid.at(row, col), *slot, owner, fields);
            ++row;
        }
        ++col;
    }
    return true;
}

bool fillStudentsGrid(const timeTable& table, const namedObjects<std::string>* studentsSet,
                      scheduleGrid& grid, fieldSet fields)
{
    return fillSharedGrid(table, &hour::students, studentsSet, grid, fields);
}

bool fillRoomGrid(const timeTable& table, const namedObjects<std::string>* room, scheduleGrid& grid,
                  fieldSet fields)
{
    return fillSharedGrid(table, &hour::room, room, grid, fields);
}

void placeStudentsHours(const teacher& owner, scheduleGrid& grid,
                        const namedObjects<std::string>* studentsSet, fieldSet fields)
{
    placeMatchingHours(owner, grid, &hour::students, studentsSet, fields);
}

void placeRoomHours(const teacher& owner, scheduleGrid& grid, const namedObjects<std::string>* room,
                    fieldSet fields)
{
    placeMatchingHours(owner, grid, &hour::room, room, fields);
}

bool teacherGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields)
{
    const teacher* found = table.findTeacher(name);
    if (found == nullptr)
        return false;
    return fillTeacherGrid(*found, grid, fields);
}

bool studentsGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields)
{
    const namedObjects<std::string>* found = table.students.find(name);
    if (found == nullptr)
        return false;
    return fillStudentsGrid(table, found, grid, fields);
}

bool roomGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields)
{
    const namedObjects<std::string>* found = table.rooms.find(name);
    if (found == nullptr)
        return false;
    return fillRoomGrid(table, found, grid, fields);
}
