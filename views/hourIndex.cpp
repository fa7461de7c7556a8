/*
 * Builds per-set or per-room lists of placed hours in one pass over the timetable, then answers
 * each grid request from those lists. The constructor fills two maps, one for teachers' hours and
 * one for lessons without a teacher. Both fillGrid and gridShape start with gather, which joins
 * the lists a week needs into a local week object. The grid's size then comes from the school's
 * week if there is one, otherwise from the teachers found in the gathered hours.
 */
#include "views/hourIndex.h"

#include <algorithm>
#include <climits>

#include "model/timeTable.h"
#include "views/timetableGrids.h"

hourIndex::hourIndex(const timeTable& source, key indexBy) : table(source), by(indexBy)
{
    std::uint32_t order = 0;
    for (const auto& entry : table.teachers) {
        const teacher& owner = *entry.second;
        // Columns and rows count from 1 because index 0 is the header line: the third hour of the
        // second day is row 3, col 2.
        int col = 1;
        for (const teacherDay* day : owner.days) {
            int row = 1;
            for (const hour* slot : day->hours) {
                const auto add = [&](const namedObjects<std::string>* set) {
                    named[set].push_back({slot, &owner, row, col, order});
                };
                if (by == key::rooms)
                    slot->forEachRoom(add);
                else
                    slot->forEachStudentsSet(add);
                ++row;
            }
            ++col;
        }
        ++order;
    }
    // Lessons without a teacher continue the numbering after the last teacher. With 40 teachers,
    // numbered 0 to 39, the lesson at position 2 gets order 42.
    firstLessonOrder = order;
    // The lessons without a teacher once for each set (or room) they name:
    // their hours are placed when a week holding them is gathered.
    for (std::size_t at = 0; at < table.lessonsWithoutTeacher.size(); ++at) {
        const auto add = [&](const namedObjects<std::string>* set) { namedLessons[set].push_back(at); };
        if (by == key::rooms)
            table.lessonsWithoutTeacher[at].slot.forEachRoom(add);
        else
            table.lessonsWithoutTeacher[at].slot.forEachStudentsSet(add);
    }
    for (auto& [set, placed] : named) {
        placed.shrink_to_fit();
        byPlace(placed);
    }
}

// found is a new week. A set's own hours are already by place; several
// sets' hours are merged.
bool hourIndex::gather(const namedObjects<std::string>* wanted, week& found) const
{
    if (wanted == nullptr)
        return false;
    // A room's week takes only that room's own hours, while a students set's also takes those of
    // the sets sharing members with it.
    found.sets =
        by == key::rooms ? std::vector<const namedObjects<std::string>*>{wanted} : table.namedSetsSharingWith(wanted);
    std::vector<const std::vector<placedHour>*> lists;
    std::vector<std::size_t> lessons;
    for (const namedObjects<std::string>* set : found.sets) {
        if (const auto hours = named.find(set); hours != named.end())
            lists.push_back(&hours->second);
        if (const auto held = namedLessons.find(set); held != namedLessons.end())
            lessons.insert(lessons.end(), held->second.begin(), held->second.end());
    }
    if (lists.empty() && lessons.empty())
        return false;
    if (lists.size() == 1 && lessons.empty()) {
        // No copy here: placed views the index's own list, so the week must not outlive the index.
        found.placed = *lists.front();
    } else {
        for (const std::vector<placedHour>* hours : lists)
            found.merged.insert(found.merged.end(), hours->begin(), hours->end());
        // A lesson that names several of the sets is in the week once.
        std::sort(lessons.begin(), lessons.end());
        // Unique drops only neighbouring duplicates, hence the sort before it.
        lessons.erase(std::unique(lessons.begin(), lessons.end()), lessons.end());
        for (const std::size_t at : lessons)
            placeLessonWithoutTeacher(table.lessonsWithoutTeacher[at], firstLessonOrder + static_cast<std::uint32_t>(at),
                                      found.merged);
        // An hour that names several of the sets is in the week once.
        byPlace(found.merged);
        // This relies on byPlace having brought the copies of one hour together.
        found.merged.erase(std::unique(found.merged.begin(), found.merged.end(),
                                       [](const placedHour& a, const placedHour& b) {
                                           return a.slot == b.slot && a.row == b.row && a.col == b.col;
                                       }),
                           found.merged.end());
        // The view is taken only once merged has its final content, since inserting or erasing
        // would invalidate it.
        found.placed = found.merged;
    }
    // With a school's week, header, days and hours keep their initial values, so callers must not
    // read them.
    if (table.school)
        return true;
    std::uint32_t headerOrder = 0;
    for (const placedHour& at : found.placed) {
        // The hours come by place, not by teacher, so the lowest order has to be searched for: if
        // order 5 comes first and order 2 later, the header is teacher 2's.
        if (found.header == nullptr || at.order < headerOrder) {
            found.header = at.owner;
            headerOrder = at.order;
        }
        found.days = std::max(found.days, at.owner->dayCount);
        found.hours = std::max(found.hours, at.owner->maxHoursPerDay);
    }
    return found.days > 0 && found.hours > 0;
}

bool hourIndex::fillGrid(const namedObjects<std::string>* wanted, scheduleGrid& grid, fieldSet fields,
                         lessonLayout layout) const
{
    week found;
    if (!gather(wanted, found))
        return false;
    if (table.school) {
        if (!initSchoolGridHeaders(grid, *table.school))
            return false;
    } else if (!initGridHeaders(grid, *found.header, static_cast<int>(found.hours), static_cast<int>(found.days))) {
        return false;
    }
    placeLessons(grid, found.placed, fields, layout, wholeSetRule(table, by, wanted, found.sets));
    markFreeSlots(table, by, wanted, found.placed, grid);
    return true;
}

bool hourIndex::gridShape(const namedObjects<std::string>* wanted, int& rows, int& cols) const
{
    week found;
    if (!gather(wanted, found))
        return false;
    if (table.school) {
        // Capping at INT_MAX - 1 leaves room for the header line, so adding 1 cannot overflow.
        // Eight school hours give 9 rows.
        rows = static_cast<int>(std::min<std::size_t>(table.school->hours.size(), INT_MAX - 1)) + 1;
        cols = static_cast<int>(std::min<std::size_t>(table.school->days.size(), INT_MAX - 1)) + 1;
        return true;
    }
    rows = static_cast<int>(found.hours) + 1;
    cols = static_cast<int>(found.days) + 1;
    return true;
}
