#include "views/timetableGrids.h"

#include <algorithm>
#include <functional>

#include "model/timeTable.h"

namespace {

using nameRef = const namedObjects<std::string>*;

bool teacherHas(const teacher& owner, const weekFilter& week)
{
    for (const teacherDay* day : owner.days)
        for (const hour* slot : day->hours)
            if (week.holds(*slot))
                return true;
    return false;
}

void gatherMatchingHours(const teacher& owner, std::uint32_t order, const weekFilter& week,
                         std::vector<placedHour>& placed)
{
    int col = 1;
    for (const teacherDay* day : owner.days) {
        int row = 1;
        for (const hour* slot : day->hours) {
            if (week.holds(*slot))
                placed.push_back({slot, &owner, row, col, order});
            ++row;
        }
        ++col;
    }
}

// With the school's week: every teacher's hours and the lessons without a
// teacher, in the school's days and hours.
bool fillSchoolGrid(const timeTable& table, weekKind kind, nameRef wanted, const weekFilter& week,
                    scheduleGrid& grid, fieldSet fields, lessonLayout layout)
{
    std::vector<placedHour> placed;
    std::uint32_t order = 0;
    for (const auto& [name, candidate] : table.teachers)
        gatherMatchingHours(*candidate, order++, week, placed);
    gatherLessonsWithoutTeacher(table, week, order, placed);
    if (placed.empty() || !initSchoolGridHeaders(grid, *table.school))
        return false;
    byPlace(placed);
    placeLessons(grid, placed, fields, layout, wholeSetRule(table, kind, wanted, week.sets()));
    markFreeSlots(table, kind, wanted, placed, grid);
    return true;
}

// Shared by the students set and room grids: the qualifying teachers in
// name order, the first of them giving the headers.
bool fillSharedGrid(const timeTable& table, weekKind kind, nameRef wanted, scheduleGrid& grid, fieldSet fields,
                    lessonLayout layout)
{
    if (wanted == nullptr)
        return false;
    const weekFilter week(table, kind, wanted);
    if (table.school)
        return fillSchoolGrid(table, kind, wanted, week, grid, fields, layout);
    fetListPtr<teacher> qualifying(false);
    std::vector<std::uint32_t> orders;
    std::uint32_t days = 0;
    std::uint32_t hours = 0;
    std::uint32_t order = 0;
    for (const auto& [name, candidate] : table.teachers) {
        if (teacherHas(*candidate, week)) {
            qualifying.append(candidate);
            orders.push_back(order);
            days = std::max(days, candidate->dayCount);
            hours = std::max(hours, candidate->maxHoursPerDay);
        }
        ++order;
    }
    if (days == 0 || hours == 0 || qualifying.empty())
        return false;
    if (!initGridHeaders(grid, *qualifying.front(), static_cast<int>(hours), static_cast<int>(days)))
        return false;
    std::vector<placedHour> placed;
    std::size_t at = 0;
    for (const teacher* owner : qualifying)
        gatherMatchingHours(*owner, orders[at++], week, placed);
    byPlace(placed);
    placeLessons(grid, placed, fields, layout, wholeSetRule(table, kind, wanted, week.sets()));
    return true;
}

// The length the text of a lesson takes, separators included, so that the
// text can make room once instead of growing part by part: an export builds
// one for every busy hour of every grid.
std::size_t lessonLength(const hour& slot, std::span<const teacher* const> owners, fieldSet fields)
{
    std::size_t length = 0;
    if ((fields & fieldStudents) && slot.students)
        slot.forEachStudentsSet([&length](nameRef set) { length += set->name.size() + 3; });
    if ((fields & fieldSubject) && slot.subject)
        length += slot.subject->name.size() + 3;
    if (fields & fieldTeacher)
        for (const teacher* owner : owners)
            length += owner->name.size() + 3;
    if ((fields & fieldRooms) && slot.room)
        length += slot.room->name.size() + 3;
    return length;
}

// Whether a lesson's text for the fields is more than nothing: it has two
// parts (with " / " between them) or one that is not empty.
bool hasText(const hour& slot, std::span<const teacher* const> owners, fieldSet fields)
{
    int parts = 0;
    bool written = false;
    if ((fields & fieldStudents) && slot.students) {
        ++parts;
        written = written || !slot.moreStudents().empty() || !slot.students->name.empty();
    }
    if ((fields & fieldSubject) && slot.subject) {
        ++parts;
        written = written || !slot.subject->name.empty();
    }
    if ((fields & fieldTeacher) && !owners.empty()) {
        ++parts;
        written = written || owners.size() > 1 || !owners.front()->name.empty();
    }
    if ((fields & fieldRooms) && slot.room) {
        ++parts;
        written = written || !slot.room->name.empty();
    }
    return parts > 1 || written;
}

// Appends one lesson to the cell of its place: after the lessons before it
// as the layout joins them, with its sets in front when it is for a part
// of the week's set.
void appendLesson(std::string& cell, bool firstLesson, const hour& slot, std::span<const teacher* const> owners,
                  fieldSet fields, lessonLayout layout, const wholeSetRule& parts)
{
    if (layout == lessonLayout::lines && !hasText(slot, owners, fields))
        return;
    if (!firstLesson)
        cell += layout == lessonLayout::lines ? "\n" : " // ";
    const bool forPart = !(fields & fieldStudents) && parts.forPart(slot);
    appendLessonText(cell, slot, owners, forPart ? fields | fieldStudents : fields);
}

// The hours at one place as lessons: the hours that share an activity id
// are one lesson, written where its first hour stands, with the teachers
// of all of them in the order of their hours; an hour without an id is a
// lesson of its own.
void writePlace(std::string& cell, const placedHour* first, const placedHour* last, fieldSet fields,
                lessonLayout layout, const wholeSetRule& parts)
{
    cell.clear();
    if (last - first == 1) {
        // A lesson without a teacher has no teacher part.
        const std::span<const teacher* const> owners(&first->owner, first->owner != nullptr ? 1 : 0);
        appendLesson(cell, true, *first->slot, owners, fields, layout, parts);
        return;
    }
    const auto earlierActivity = [](const placedHour* a, const placedHour* b) {
        return a->slot->activity < b->slot->activity;
    };
    std::vector<const placedHour*> byActivity;
    for (const placedHour* at = first; at != last; ++at)
        byActivity.push_back(at);
    std::stable_sort(byActivity.begin(), byActivity.end(), earlierActivity);
    std::vector<const teacher*> owners;
    bool firstLesson = true;
    for (const placedHour* at = first; at != last; ++at) {
        owners.clear();
        if (at->slot->activity == hour::noActivity) {
            owners.push_back(at->owner);
        } else {
            const auto [from, to] = std::equal_range(byActivity.begin(), byActivity.end(), at, earlierActivity);
            if (*from != at)
                continue; // a later hour of a lesson already written
            for (auto same = from; same != to; ++same)
                owners.push_back((*same)->owner);
        }
        owners.erase(std::remove(owners.begin(), owners.end(), nullptr), owners.end());
        appendLesson(cell, firstLesson, *at->slot, owners, fields, layout, parts);
        // A lesson left out of the lines leaves the next one first.
        firstLesson = layout == lessonLayout::lines && cell.empty();
    }
}

} // namespace

weekFilter::weekFilter(const timeTable& table, weekKind weekOf, const namedObjects<std::string>* set)
    : kind(weekOf), wanted(set)
{
    if (kind == weekKind::students)
        sharing = table.namedSetsSharingWith(set);
}

wholeSetRule::wholeSetRule(const timeTable& table, weekKind kind, const namedObjects<std::string>* set,
                           const std::vector<const namedObjects<std::string>*>& sharing)
{
    if (kind != weekKind::students || !table.structure)
        return;
    const auto known = table.structureIds.find(set);
    if (known == table.structureIds.end())
        return;
    // Of the sets whose lessons the week shows, those that hold all of it.
    structured = true;
    for (const namedObjects<std::string>* holder : sharing) {
        const auto id = table.structureIds.find(holder);
        if (id != table.structureIds.end() && table.structure->holdsAllOf(id->second, known->second))
            holdingAll.push_back(holder);
    }
}

// A lesson without a teacher is one slot in each of its hours: its answer
// is kept for the next hour, so that a lesson of many sets is looked at once.
bool wholeSetRule::forPart(const hour& slot) const
{
    if (!structured)
        return false;
    if (&slot == lastSlot)
        return lastForPart;
    bool whole = false;
    slot.forEachStudentsSet([this, &whole](nameRef set) {
        whole = whole || std::binary_search(holdingAll.begin(), holdingAll.end(), set,
                                            std::less<const namedObjects<std::string>*>());
    });
    lastSlot = &slot;
    lastForPart = !whole;
    return !whole;
}

bool weekFilter::shares(const namedObjects<std::string>* set) const
{
    return std::binary_search(sharing.begin(), sharing.end(), set, std::less<const namedObjects<std::string>*>());
}

void appendCellText(std::string& text, const hour& slot, const teacher& owner, fieldSet fields)
{
    const teacher* const owners[] = {&owner};
    appendLessonText(text, slot, owners, fields);
}

// A part stands whenever its item is present, even when its name is empty:
// the separator goes between any two parts.
void appendLessonText(std::string& text, const hour& slot, std::span<const teacher* const> owners,
                      fieldSet fields)
{
    text.reserve(text.size() + lessonLength(slot, owners, fields));
    bool first = true;
    const auto separate = [&text, &first] {
        if (!first)
            text += " / ";
        first = false;
    };
    if ((fields & fieldStudents) && slot.students) {
        separate();
        const char* between = "";
        slot.forEachStudentsSet([&text, &between](nameRef set) {
            text += between;
            text += set->name;
            between = ", ";
        });
    }
    if ((fields & fieldSubject) && slot.subject) {
        separate();
        text += slot.subject->name;
    }
    if ((fields & fieldTeacher) && !owners.empty()) {
        separate();
        const char* between = "";
        for (const teacher* owner : owners) {
            text += between;
            text += owner->name;
            between = ", ";
        }
    }
    if ((fields & fieldRooms) && slot.room) {
        separate();
        text += slot.room->name;
    }
}

void byPlace(std::vector<placedHour>& placed)
{
    // A teacher has one hour at a place, so the order is total.
    std::sort(placed.begin(), placed.end(), [](const placedHour& a, const placedHour& b) {
        if (a.col != b.col)
            return a.col < b.col;
        return a.row != b.row ? a.row < b.row : a.order < b.order;
    });
}

void placeLessons(scheduleGrid& grid, std::span<const placedHour> placed, fieldSet fields, lessonLayout layout,
                  const wholeSetRule& parts)
{
    const placedHour* const end = placed.data() + placed.size();
    for (const placedHour* first = placed.data(); first != end;) {
        const placedHour* last = first + 1;
        while (last != end && last->row == first->row && last->col == first->col)
            ++last;
        writePlace(grid.at(first->row, first->col), first, last, fields, layout, parts);
        first = last;
    }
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

bool initSchoolGridHeaders(scheduleGrid& grid, const schoolWeek& school)
{
    if (!gridShapeFits(school.hours.size() + 1LL, school.days.size() + 1LL))
        return false;
    grid.rows = static_cast<int>(school.hours.size()) + 1;
    grid.cols = static_cast<int>(school.days.size()) + 1;
    grid.cells.assign(static_cast<std::size_t>(grid.rows) * grid.cols, std::string());
    grid.at(0, 0) = gridCornerText;
    for (int col = 1; col < grid.cols; ++col)
        grid.at(0, col) = school.days[static_cast<std::size_t>(col - 1)];
    for (int row = 1; row < grid.rows; ++row)
        grid.at(row, 0) = school.hours[static_cast<std::size_t>(row - 1)];
    return true;
}

void gatherLessonsWithoutTeacher(const timeTable& table, const weekFilter& week, std::uint32_t firstOrder,
                                 std::vector<placedHour>& placed)
{
    std::uint32_t order = firstOrder;
    for (const lessonWithoutTeacher& lesson : table.lessonsWithoutTeacher) {
        if (week.holds(lesson.slot))
            placeLessonWithoutTeacher(lesson, order, placed);
        ++order;
    }
}

void placeLessonWithoutTeacher(const lessonWithoutTeacher& lesson, std::uint32_t order, std::vector<placedHour>& placed)
{
    const int col = static_cast<int>(lesson.day) + 1;
    for (std::uint32_t at = 0; at < lesson.duration; ++at)
        placed.push_back({&lesson.slot, nullptr, static_cast<int>(lesson.firstHour + at) + 1, col, order});
}

namespace {

// The times every member of a set is not available.
std::vector<weekSlot> setUnavailable(const timeTable& table, nameRef set)
{
    const auto known = table.structureIds.find(set);
    if (known == table.structureIds.end())
        return {};
    return table.school->setUnavailableTimes(*table.structure, known->second);
}

// busy holds the grid's cells that hold a lesson, row-major like the
// grid's; a lesson's text may be empty when the fields name nothing it has.
void labelFreeCells(const schoolWeek& school, const std::vector<weekSlot>& unavailable,
                    const std::vector<bool>& busy, scheduleGrid& grid)
{
    const int days = std::min(grid.cols - 1, static_cast<int>(school.days.size()));
    const int hours = std::min(grid.rows - 1, static_cast<int>(school.hours.size()));
    for (int col = 1; col <= days; ++col) {
        for (int row = 1; row <= hours; ++row) {
            if (busy[static_cast<std::size_t>(row) * grid.cols + col])
                continue;
            std::string& cell = grid.at(row, col);
            const weekSlot slot = school.slot(static_cast<std::uint64_t>(col - 1), static_cast<std::uint64_t>(row - 1));
            if (holdsTime(unavailable, slot))
                cell = notAvailableText;
            else if (holdsTime(school.breaks, slot))
                cell = breakText;
        }
    }
}

// A teacher's free hours are those without a students set, as its grid shows them.
void markTeacherFreeSlots(const timeTable& table, const teacher& owner, scheduleGrid& grid)
{
    if (!table.school)
        return;
    std::vector<bool> busy(grid.cells.size(), false);
    int col = 1;
    for (const teacherDay* day : owner.days) {
        int row = 1;
        for (const hour* slot : day->hours) {
            if (slot->students)
                busy[static_cast<std::size_t>(row) * grid.cols + col] = true;
            ++row;
        }
        ++col;
    }
    labelFreeCells(*table.school, table.school->unavailableOf(&owner), busy, grid);
}

} // namespace

void markFreeSlots(const timeTable& table, weekKind kind, const namedObjects<std::string>* entity,
                   std::span<const placedHour> placed, scheduleGrid& grid)
{
    if (!table.school)
        return;
    std::vector<bool> busy(grid.cells.size(), false);
    for (const placedHour& at : placed)
        busy[static_cast<std::size_t>(at.row) * grid.cols + at.col] = true;
    if (kind == weekKind::rooms)
        labelFreeCells(*table.school, table.school->unavailableOf(entity), busy, grid);
    else
        labelFreeCells(*table.school, setUnavailable(table, entity), busy, grid);
}

bool fillTeacherGrid(const timeTable& table, const teacher& owner, scheduleGrid& grid, fieldSet fields)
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
    markTeacherFreeSlots(table, owner, grid);
    return true;
}

bool fillStudentsGrid(const timeTable& table, const namedObjects<std::string>* studentsSet,
                      scheduleGrid& grid, fieldSet fields, lessonLayout layout)
{
    return fillSharedGrid(table, weekKind::students, studentsSet, grid, fields, layout);
}

bool fillRoomGrid(const timeTable& table, const namedObjects<std::string>* room, scheduleGrid& grid,
                  fieldSet fields, lessonLayout layout)
{
    return fillSharedGrid(table, weekKind::rooms, room, grid, fields, layout);
}

bool teacherGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields)
{
    const teacher* found = table.findTeacher(name);
    if (found == nullptr)
        return false;
    return fillTeacherGrid(table, *found, grid, fields);
}

bool studentsGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields,
                  lessonLayout layout)
{
    const namedObjects<std::string>* found = table.students.find(name);
    if (found == nullptr)
        return false;
    return fillStudentsGrid(table, found, grid, fields, layout);
}

bool roomGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields,
              lessonLayout layout)
{
    const namedObjects<std::string>* found = table.rooms.find(name);
    if (found == nullptr)
        return false;
    return fillRoomGrid(table, found, grid, fields, layout);
}
