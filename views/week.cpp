#include "views/week.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <unordered_map>

#include "model/timeTable.h"
#include "views/scheduleGrid.h"

namespace {

// Calls visit(parts, day, firstHour, length) for each lesson without a
// teacher, in the timetable's order: its sets, subject and rooms as an
// hour names them, and where it stands in the school's week (from 1).
template <class Visit>
void forEachLessonWithoutTeacher(const timeTable& table, Visit visit)
{
    for (const lessonWithoutTeacher& lesson : table.lessonsWithoutTeacher())
        visit(lesson.slot, static_cast<int>(lesson.day) + 1, static_cast<int>(lesson.firstHour) + 1,
              static_cast<int>(lesson.duration));
}

// The times every member of a set is not available. None for a set the
// structure does not know.
std::vector<weekSlot> setUnavailable(const timeTable& table, nameRef set)
{
    const auto known = table.structureIds().find(set);
    if (known == table.structureIds().end())
        return {};
    return table.school()->setUnavailableTimes(*table.structure(), known->second);
}

const std::string noName;

// By place (column, then row), in teacher order within a place; a teacher
// has one hour at a place, so the order is total.
template <class Placed>
bool byPlace(const Placed& a, const Placed& b)
{
    if (a.col != b.col)
        return a.col < b.col;
    return a.row != b.row ? a.row < b.row : a.order < b.order;
}

// Whose lesson it is, in the week of a students set. With the school's
// structure a year's or a group's week holds the lessons of its parts too:
// a lesson is for all of the set when one of its sets holds every member of
// the set (the set itself, one containing it, or one of the same members),
// else for a part of it. In a room's week, without a structure, and for a
// set the structure does not know, every lesson is for all of the week.
class wholeSetRule {
public:
    wholeSetRule(const timeTable& table, weekKind kind, nameRef set, const std::vector<nameRef>& sharing)
    {
        if (kind != weekKind::students || !table.structure())
            return;
        const auto known = table.structureIds().find(set);
        if (known == table.structureIds().end())
            return;
        structured = true;
        for (nameRef holder : sharing) {
            const auto id = table.structureIds().find(holder);
            if (id != table.structureIds().end() && table.structure()->holdsAllOf(id->second, known->second))
                holdingAll.push_back(holder);
        }
    }

    // A lesson without a teacher stands at each of its hours with the same
    // hour: an hour of several sets is looked at once.
    bool forPart(const hour& slot) const
    {
        if (!structured)
            return false;
        const bool several = !slot.moreStudents().empty();
        if (several)
            if (const auto known = answers.find(&slot); known != answers.end())
                return known->second;
        bool whole = false;
        slot.forEachStudentsSet([this, &whole](nameRef set) {
            whole = whole || std::binary_search(holdingAll.begin(), holdingAll.end(), set, std::less<nameRef>());
        });
        if (several)
            answers.emplace(&slot, !whole);
        return !whole;
    }

private:
    bool structured = false;
    std::vector<nameRef> holdingAll; // in std::less order, as sharing is
    mutable std::unordered_map<const hour*, bool> answers;
};

} // namespace

namespace {

// Whether the names that walk gives a lesson, before a part's sets are
// added for it, are more than nothing: two parts, or one that has a name.
template <class Walk>
bool namesText(const weekLesson& lesson, Walk walk)
{
    weekLesson asIs = lesson;
    asIs.forPart = false;
    int parts = 0;
    bool written = false;
    walk(asIs, [&parts, &written](namePlace place, const std::string& name) {
        parts += place != namePlace::inPart;
        written = written || place == namePlace::inPart || !name.empty();
    });
    return parts > 1 || written;
}

} // namespace

bool hasText(const weekLesson& lesson, fieldSet fields)
{
    return namesText(lesson, [fields](const weekLesson& asIs, auto visit) { forEachName(asIs, fields, visit); });
}

bool hasWeekText(const weekLesson& lesson, fieldSet fields, weekKind kind, nameRef entity)
{
    return namesText(lesson, [fields, kind, entity](const weekLesson& asIs, auto visit) {
        forEachWeekName(asIs, fields, kind, entity, visit);
    });
}

bool week::continuesLesson(int day, int hourOfDay) const
{
    if (hourOfDay <= 0 || hourOfDay >= hourCount)
        return false;
    const std::span<const weekLesson> before = lessonsAt(day, hourOfDay - 1);
    const std::span<const weekLesson> now = lessonsAt(day, hourOfDay);
    if (now.empty() || before.size() != now.size())
        return false;
    for (std::size_t at = 0; at < now.size(); ++at)
        if (now[at].activity == hour::noActivity || now[at].activity != before[at].activity)
            return false;
    return true;
}

int week::lessonRun(int day, int hourOfDay) const
{
    int run = 1;
    while (hourOfDay + run < hourCount && continuesLesson(day, hourOfDay + run))
        ++run;
    return run;
}

weekBuilder::weekBuilder(const timeTable& source, weekKind of) : table(source), kind(of)
{
    if (kind != weekKind::teachers)
        index(nullptr);
}

weekBuilder::weekBuilder(const timeTable& source, weekKind of, nameRef only)
    : table(source), kind(of)
{
    if (kind == weekKind::teachers || only == nullptr)
        return;
    onlySets = setsOf(only);
    onlyFor = only;
    index(&onlySets);
}

nameRef weekBuilder::find(const timeTable& table, weekKind kind, const std::string& name)
{
    switch (kind) {
    case weekKind::students:
        return table.students().find(name);
    case weekKind::rooms:
        return table.rooms().find(name);
    case weekKind::teachers:
        break;
    }
    return table.findTeacher(name);
}

// The sets (or the room) whose hours make the week, in std::less order.
std::vector<nameRef> weekBuilder::setsOf(nameRef entity) const
{
    if (entity == onlyFor)
        return onlySets;
    return kind == weekKind::rooms ? std::vector<nameRef>{entity} : table.namedSetsSharingWith(entity);
}

void weekBuilder::index(const std::vector<nameRef>* only)
{
    const auto add = [this, only](const hour& slot, const teacher* owner, int col, int row, int length,
                                  std::uint32_t order) {
        const auto keep = [&](nameRef set) {
            if (only != nullptr && (only->size() == 1 ? set != only->front()
                                                      : !std::binary_search(only->begin(), only->end(), set,
                                                                            std::less<nameRef>())))
                return;
            namedHours& hours = named[set];
            hours.hours.push_back({&slot, owner, col, row, length, order});
            if (owner == nullptr)
                return;
            if (hours.header == nullptr) {
                hours.header = owner;
                hours.headerOrder = order;
            }
            hours.days = std::max(hours.days, owner->dayCount());
            hours.hoursPerDay = std::max(hours.hoursPerDay, owner->maxHoursPerDay());
        };
        if (kind == weekKind::rooms)
            slot.forEachRoom(keep);
        else
            slot.forEachStudentsSet(keep);
    };
    std::uint32_t order = 0;
    for (const auto& entry : table.teachers()) {
        const teacher& owner = *entry.second;
        int col = 1;
        for (const teacherDay* day : owner.days()) {
            int row = 1;
            for (const hour* slot : day->hours())
                add(*slot, &owner, col, row++, 1, order);
            ++col;
        }
        ++order;
    }
    forEachLessonWithoutTeacher(table, [&add, &order](const hour& parts, int col, int firstRow, int length) {
        add(parts, nullptr, col, firstRow, length, order++);
    });
    for (auto& [set, hours] : named) {
        hours.hours.shrink_to_fit();
        std::sort(hours.hours.begin(), hours.hours.end(), byPlace<placed>);
    }
}

bool weekBuilder::span(nameRef entity, long long& days, long long& hours) const
{
    if (entity == nullptr || (onlyFor != nullptr && entity != onlyFor))
        return false;
    if (kind == weekKind::teachers) {
        const teacher& owner = teacher::of(entity);
        days = owner.dayCount();
        hours = owner.maxHoursPerDay();
        return true;
    }
    std::vector<const namedHours*> lists;
    for (nameRef set : setsOf(entity))
        if (const auto hoursOf = named.find(set); hoursOf != named.end())
            lists.push_back(&hoursOf->second);
    return spanOf(lists, days, hours);
}

bool weekBuilder::spanOf(const std::vector<const namedHours*>& lists, long long& days, long long& hours) const
{
    if (lists.empty())
        return false;
    std::uint32_t mostDays = 0;
    std::uint32_t mostHours = 0;
    for (const namedHours* list : lists) {
        mostDays = std::max(mostDays, list->days);
        mostHours = std::max(mostHours, list->hoursPerDay);
    }
    if (table.school()) {
        days = static_cast<long long>(std::min<std::size_t>(table.school()->days.size(), INT_MAX - 1));
        hours = static_cast<long long>(std::min<std::size_t>(table.school()->hours.size(), INT_MAX - 1));
        return true;
    }
    days = mostDays;
    hours = mostHours;
    return mostDays > 0 && mostHours > 0;
}

bool weekBuilder::build(nameRef entity, week& into) const
{
    if (entity == nullptr || (onlyFor != nullptr && entity != onlyFor))
        return false;
    if (kind == weekKind::teachers)
        return buildTeacher(teacher::of(entity), into);
    return buildShared(entity, into);
}

// The week's own lists, as the builder fills them.
struct weekAccess {
    // Makes an empty week of that shape, its names empty.
    static void reshape(week& into, int days, int hours)
    {
        into.dayCount = days;
        into.hourCount = hours;
        into.dayNames.assign(static_cast<std::size_t>(days), &noName);
        into.hourNames.assign(static_cast<std::size_t>(hours), &noName);
        into.places.assign(static_cast<std::size_t>(days) * static_cast<std::size_t>(hours), {});
        into.lessons.clear();
        into.parts.clear();
        into.setNames.clear();
        into.teacherNames.clear();
        into.listedSets.clear();
    }

    // The names of a teacher's days and of its longest day's hours, as far as
    // the week has them.
    static void namesFrom(week& into, const teacher& header)
    {
        std::size_t at = 0;
        for (const teacherDay* day : header.days()) {
            if (at >= into.dayNames.size())
                break;
            into.dayNames[at++] = &day->name();
        }
        if (header.longestDay() == nullptr)
            return;
        at = 0;
        for (const hour* slot : header.longestDay()->hours()) {
            if (at >= into.hourNames.size())
                break;
            into.hourNames[at++] = &slot->name();
        }
    }

    // Adds a lesson at the end of the week's lessons, its parts from the hour.
    static void addLesson(week& into, const hour& slot, std::span<const teacher* const> owners, bool forPart)
    {
        weekLesson lesson;
        lesson.activity = slot.activity();
        lesson.subject = slot.subject();
        lesson.room = slot.room();
        lesson.tags = slot.tags();
        lesson.forPart = forPart;
        week::lessonParts part{into.setNames.size(), 0, into.teacherNames.size(), 0};
        const std::size_t setCount = slot.students() == nullptr ? 0 : 1 + slot.moreStudents().size();
        const auto listed = setCount > 1 ? into.listedSets.find(&slot) : into.listedSets.end();
        if (listed != into.listedSets.end()) {
            part.sets = listed->second;
        } else {
            if (setCount > 1)
                into.listedSets.emplace(&slot, part.sets);
            slot.forEachStudentsSet([&into](nameRef set) { into.setNames.push_back(set); });
        }
        part.setCount = setCount;
        for (const teacher* owner : owners)
            if (owner != nullptr)
                into.teacherNames.push_back(owner);
        part.teacherCount = into.teacherNames.size() - part.teachers;
        into.parts.push_back(part);
        into.lessons.push_back(lesson);
    }

    // Once every lesson is in, points each lesson's parts into the lists.
    static void finishParts(week& into)
    {
        for (std::size_t at = 0; at < into.lessons.size(); ++at) {
            const week::lessonParts& part = into.parts[at];
            into.lessons[at].sets = std::span<const nameRef>(into.setNames).subspan(part.sets, part.setCount);
            into.lessons[at].teachers =
                std::span<const teacher* const>(into.teacherNames).subspan(part.teachers, part.teacherCount);
        }
        into.listedSets.clear();
    }

    // With the school's week, labels each time without a lesson that is a time
    // of the school: "not available" where unavailable holds it, else a break
    // at a break.
    static void labelFreeTimes(week& into, const schoolWeek& school, const std::vector<weekSlot>& unavailable)
    {
        const int days = std::min(into.dayCount, static_cast<int>(std::min<std::size_t>(school.days.size(), INT_MAX)));
        const int hours = std::min(into.hourCount, static_cast<int>(std::min<std::size_t>(school.hours.size(), INT_MAX)));
        for (int hourOfDay = 0; hourOfDay < hours; ++hourOfDay) {
            for (int day = 0; day < days; ++day) {
                auto& at = into.places[static_cast<std::size_t>(hourOfDay) * into.dayCount + day];
                if (at.count > 0)
                    continue;
                const weekSlot slot = school.slot(static_cast<std::uint64_t>(day), static_cast<std::uint64_t>(hourOfDay));
                if (holdsTime(unavailable, slot))
                    at.free = freeKind::notAvailable;
                else if (holdsTime(school.breaks, slot))
                    at.free = freeKind::breakTime;
            }
        }
    }
};

bool weekBuilder::buildTeacher(const teacher& owner, week& into) const
{
    if (!gridShapeFits(owner.maxHoursPerDay() + 1LL, owner.dayCount() + 1LL))
        return false;
    weekAccess::reshape(into, static_cast<int>(owner.dayCount()), static_cast<int>(owner.maxHoursPerDay()));
    weekAccess::namesFrom(into, owner);
    const teacher* const owners[] = {&owner};
    int day = 0;
    for (const teacherDay* teacherDay : owner.days()) {
        int hourOfDay = 0;
        for (const hour* slot : teacherDay->hours()) {
            // An hour without a students set is free, whatever else it names.
            if (slot->students()) {
                week::place& at = into.places[into.index(day, hourOfDay)];
                at.first = static_cast<std::uint32_t>(into.lessons.size());
                at.count = 1;
                weekAccess::addLesson(into, *slot, owners, false);
            }
            ++hourOfDay;
        }
        ++day;
    }
    weekAccess::finishParts(into);
    if (table.school())
        weekAccess::labelFreeTimes(into, *table.school(), table.school()->unavailableOf(&owner));
    return true;
}

bool weekBuilder::buildShared(nameRef entity, week& into) const
{
    const std::vector<nameRef> sets = setsOf(entity);
    // The week's hours by place (column, then row), in teacher order
    // within a place; a set's own list is kept so already.
    std::vector<const namedHours*> lists;
    for (nameRef set : sets)
        if (const auto hours = named.find(set); hours != named.end())
            lists.push_back(&hours->second);
    if (lists.empty())
        return false;
    std::vector<placed> merged;
    std::span<const placed> hours = lists.front()->hours;
    const bool lasting = std::any_of(hours.begin(), hours.end(), [](const placed& at) { return at.length > 1; });
    if (lists.size() > 1 || lasting) {
        for (const namedHours* list : lists) {
            for (const placed& at : list->hours) {
                for (int more = 0; more < at.length; ++more) {
                    merged.push_back(at);
                    merged.back().row = at.row + more;
                    merged.back().length = 1;
                }
            }
        }
        std::sort(merged.begin(), merged.end(), byPlace<placed>);
        // An hour that names several of the sets is in the week once.
        merged.erase(std::unique(merged.begin(), merged.end(),
                                 [](const placed& a, const placed& b) {
                                     return a.parts == b.parts && a.row == b.row && a.col == b.col;
                                 }),
                     merged.end());
        hours = merged;
    }

    long long days = 0;
    long long hoursPerDay = 0;
    if (!spanOf(lists, days, hoursPerDay) || !gridShapeFits(hoursPerDay + 1, days + 1))
        return false;
    weekAccess::reshape(into, static_cast<int>(days), static_cast<int>(hoursPerDay));
    if (table.school()) {
        for (std::size_t at = 0; at < into.dayNames.size(); ++at)
            into.dayNames[at] = &table.school()->days[at];
        for (std::size_t at = 0; at < into.hourNames.size(); ++at)
            into.hourNames[at] = &table.school()->hours[at];
    } else {
        const teacher* header = nullptr;
        std::uint32_t headerOrder = 0;
        for (const namedHours* list : lists) {
            if (list->header != nullptr && (header == nullptr || list->headerOrder < headerOrder)) {
                header = list->header;
                headerOrder = list->headerOrder;
            }
        }
        weekAccess::namesFrom(into, *header);
    }

    // The hours at one place as lessons: those that share an activity id
    // are one lesson, standing where its first hour stands, with the
    // teachers of all of them in the order of their hours; an hour
    // without an id is a lesson of its own.
    const wholeSetRule parts(table, kind, entity, sets);
    std::vector<const placed*> byActivity;
    std::vector<const teacher*> owners;
    const auto earlierActivity = [](const placed* a, const placed* b) {
        return a->parts->activity() < b->parts->activity();
    };
    for (std::size_t first = 0; first < hours.size();) {
        std::size_t last = first + 1;
        while (last < hours.size() && hours[last].row == hours[first].row && hours[last].col == hours[first].col)
            ++last;
        // A data file that belongs puts every hour inside the school's week.
        if (hours[first].col > into.dayCount || hours[first].row > into.hourCount) {
            first = last;
            continue;
        }
        week::place& at = into.places[into.index(hours[first].col - 1, hours[first].row - 1)];
        at.first = static_cast<std::uint32_t>(into.lessons.size());
        byActivity.clear();
        for (std::size_t one = first; one < last; ++one)
            byActivity.push_back(&hours[one]);
        // In the order of their hours within an activity (the pointers
        // follow the hours' order).
        std::sort(byActivity.begin(), byActivity.end(), [&earlierActivity](const placed* a, const placed* b) {
            return earlierActivity(a, b) || (!earlierActivity(b, a) && a < b);
        });
        for (std::size_t one = first; one < last; ++one) {
            const placed& slot = hours[one];
            owners.clear();
            if (slot.parts->activity() == hour::noActivity) {
                owners.push_back(slot.owner);
            } else {
                const auto [from, to] = std::equal_range(byActivity.begin(), byActivity.end(), &slot, earlierActivity);
                if (*from != &slot)
                    continue; // a later hour of a lesson already in
                for (auto same = from; same != to; ++same)
                    owners.push_back((*same)->owner);
            }
            weekAccess::addLesson(into, *slot.parts, owners, parts.forPart(*slot.parts));
        }
        at.count = static_cast<std::uint32_t>(into.lessons.size()) - at.first;
        first = last;
    }
    weekAccess::finishParts(into);
    if (table.school())
        weekAccess::labelFreeTimes(into, *table.school(),
                       kind == weekKind::rooms ? table.school()->unavailableOf(entity) : setUnavailable(table, entity));
    return true;
}
