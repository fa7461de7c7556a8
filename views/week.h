#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/fieldFlags.h"
#include "model/namedObjects.h"
#include "model/ownWords.h"

class hour;
class teacher;
class timeTable;

// Whose week it is: a teacher's, a students set's or a room's.
enum class weekKind { teachers, students, rooms };

// What a time without a lesson is in a week: a plain free hour, a break of
// the school, or a time the teacher, room or every member of the set is
// not available.
enum class freeKind : std::uint8_t { free, breakTime, notAvailable };

// How pages and workbook cells label a break and a not-available time.
inline constexpr const char* breakText = N_("Break");
inline constexpr const char* notAvailableText = N_("Not available");

// One lesson at one time of a week, its parts as the timetable's names.
// sets is empty for a lesson without students, teachers for one without a
// teacher; subject and room are null when the lesson has none, tags empty
// when its activity has no tag.
struct weekLesson {
    std::uint64_t activity = 0; // hour::noActivity when it names none
    std::span<const nameRef> sets;
    nameRef subject = nullptr;
    std::span<const teacher* const> teachers;
    nameRef room = nullptr;
    std::span<const nameRef> tags;
    // In a year's or a group's week, a lesson for a part of it: its sets
    // are named whatever fields are shown.
    bool forPart = false;
};

// Where a name stands among a lesson's parts, for the writers that join
// them: the first name of the lesson, the first of a later part, or a
// further name of the same part (a lesson's sets, its teachers).
enum class namePlace { firstOfLesson, firstOfPart, inPart };

namespace weekParts {

// Appends the lesson's tags to text as FET lists them in a cell: "A, B".
inline void appendTags(const weekLesson& lesson, std::string& text)
{
    bool first = true;
    for (nameRef tag : lesson.tags) {
        if (!first)
            text += ", ";
        text += tag.name();
        first = false;
    }
}

} // namespace weekParts

// The subject part of a lesson as the fields select it: the subject, its
// tags after a blank when the tag is selected too ("Hora B Anglès-Tecno",
// as FET shows them), the tags alone without the subject; null when the
// part is not there. scratch holds a joined text.
inline const std::string* subjectPart(const weekLesson& lesson, fieldSet fields, std::string& scratch)
{
    const bool tagged = (fields & fieldTag) && !lesson.tags.empty();
    if (!(fields & fieldSubject) || lesson.subject == nullptr) {
        if (!tagged)
            return nullptr;
        if (lesson.tags.size() == 1)
            return &lesson.tags.front().name();
        scratch.clear();
        weekParts::appendTags(lesson, scratch);
        return &scratch;
    }
    if (!tagged)
        return &lesson.subject.name();
    scratch = lesson.subject.name();
    if (!scratch.empty())
        scratch += ' ';
    weekParts::appendTags(lesson, scratch);
    return &scratch;
}

namespace weekParts {

// The name of a part's set, subject or room, or of its teacher.
inline const std::string& nameOf(nameRef name)
{
    return name.name();
}
template <class Owner>
const std::string& nameOf(const Owner* owner)
{
    return owner->name();
}

// Calls visit(place, name) for each name of a part, where place is the
// part's own when it is the first name; advances it past the part.
template <class Names, class Visit>
void visitPart(const Names& names, namePlace& next, Visit& visit)
{
    bool first = true;
    for (const auto name : names) {
        visit(first ? next : namePlace::inPart, nameOf(name));
        first = false;
    }
    if (!first)
        next = namePlace::firstOfPart;
}

template <class Visit>
void visitSubject(const weekLesson& lesson, fieldSet fields, namePlace& next, Visit& visit)
{
    std::string scratch;
    if (const std::string* subject = subjectPart(lesson, fields, scratch)) {
        visit(next, *subject);
        next = namePlace::firstOfPart;
    }
}

} // namespace weekParts

// Calls visit(place, name) for each name of the lesson's parts that the
// fields select (a part for a part of the week's set always names its
// sets): sets, subject (with its tags, subjectPart), teachers, room, in
// that order, each part standing whenever it is present, even with an
// empty name.
template <class Visit>
void forEachName(const weekLesson& lesson, fieldSet fields, Visit visit)
{
    if (lesson.forPart)
        fields |= fieldStudents;
    namePlace next = namePlace::firstOfLesson;
    if (fields & fieldStudents)
        weekParts::visitPart(lesson.sets, next, visit);
    weekParts::visitSubject(lesson, fields, next, visit);
    if (fields & fieldTeacher)
        weekParts::visitPart(lesson.teachers, next, visit);
    if ((fields & fieldRooms) && lesson.room)
        weekParts::visitPart(std::span<const nameRef>(&lesson.room, 1), next, visit);
}

// The same for a cell of the week layout, which shows the parts in the
// order a reader looks for them: subject (with its tags), sets, teachers,
// room. What the week's own entity makes plain is left out, as FET's own
// timetables leave it out: the teachers in a teacher's week, the sets of a
// lesson for the week's set alone in that set's week (a lesson shared with
// other sets names them all), the room in that room's own week.
template <class Visit>
void forEachWeekName(const weekLesson& lesson, fieldSet fields, weekKind kind,
                     nameRef entity, Visit visit)
{
    if (lesson.forPart)
        fields |= fieldStudents;
    if (kind == weekKind::teachers)
        fields &= ~static_cast<fieldSet>(fieldTeacher);
    if (kind == weekKind::students && lesson.sets.size() == 1 && lesson.sets.front() == entity)
        fields &= ~static_cast<fieldSet>(fieldStudents);
    namePlace next = namePlace::firstOfLesson;
    weekParts::visitSubject(lesson, fields, next, visit);
    if (fields & fieldStudents)
        weekParts::visitPart(lesson.sets, next, visit);
    if (fields & fieldTeacher)
        weekParts::visitPart(lesson.teachers, next, visit);
    if ((fields & fieldRooms) && lesson.room && !(kind == weekKind::rooms && lesson.room == entity))
        weekParts::visitPart(std::span<const nameRef>(&lesson.room, 1), next, visit);
}

// Whether a lesson's text for the fields, before a part's sets are added
// for it, is more than nothing: two parts, or one that has a name. A
// workbook cell leaves out the lessons that have none.
bool hasText(const weekLesson& lesson, fieldSet fields);

// The same for a lesson of the week layout in the week of that entity.
bool hasWeekText(const weekLesson& lesson, fieldSet fields, weekKind kind, nameRef entity);

// The week of one teacher, students set or room: days across, hours down,
// with the names of the days and hours, and at each time either its
// lessons or the kind of free time it is. Days and hours count from 0.
// The names and lessons point into the timetable it was built from.
class week {
public:
    // The lessons point into the week's own lists: a week moves, but is
    // not copied.
    week() = default;
    week(const week&) = delete;
    week& operator=(const week&) = delete;
    week(week&&) = default;
    week& operator=(week&&) = default;

    int days() const { return dayCount; }
    int hours() const { return hourCount; }
    const std::string& dayName(int day) const { return *dayNames[static_cast<std::size_t>(day)]; }
    const std::string& hourName(int hourOfDay) const { return *hourNames[static_cast<std::size_t>(hourOfDay)]; }

    // The lessons at a time, in the order the cells list them; none at a
    // free time.
    std::span<const weekLesson> lessonsAt(int day, int hourOfDay) const
    {
        const place& at = places[index(day, hourOfDay)];
        return std::span<const weekLesson>(lessons).subspan(at.first, at.count);
    }
    // What a time without lessons is.
    freeKind freeAt(int day, int hourOfDay) const { return places[index(day, hourOfDay)].free; }

    // A lesson over consecutive hours of a day, which the week layout shows
    // as one cell: an hour continues the one before when both hold the
    // same lessons, the same activities in the same order, each of them
    // named by an Activity id. lessonRun is the number of hours from this
    // one on, itself included, that hold its lessons so: 1 for a free
    // time or a lesson without an id.
    bool continuesLesson(int day, int hourOfDay) const;
    int lessonRun(int day, int hourOfDay) const;

private:
    friend class weekBuilder;
    friend struct weekAccess;

    struct place {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        freeKind free = freeKind::free;
    };
    struct lessonParts {
        std::size_t sets;
        std::size_t setCount;
        std::size_t teachers;
        std::size_t teacherCount;
    };

    std::size_t index(int day, int hourOfDay) const
    {
        return static_cast<std::size_t>(hourOfDay) * static_cast<std::size_t>(dayCount) + static_cast<std::size_t>(day);
    }

    int dayCount = 0;
    int hourCount = 0;
    std::vector<const std::string*> dayNames;
    std::vector<const std::string*> hourNames;
    std::vector<place> places;
    std::vector<weekLesson> lessons;
    // Where each lesson's sets and teachers start in the two lists below,
    // while the lists still grow; the lessons' spans are made at the end.
    std::vector<lessonParts> parts;
    std::vector<nameRef> setNames;
    std::vector<const teacher*> teacherNames;
    // While the week is built: where the sets of an hour of several sets
    // are listed, so that a lesson without a teacher, which stands at each
    // of its hours with the same hour, lists them once.
    std::unordered_map<const hour*, std::size_t> listedSets;
};

// Builds the weeks of one kind of a timetable. For students sets and rooms
// it first walks every teacher's hours once and keeps, for each set (or
// room) an hour names, its hours by place, so that each week then costs
// its own hours, not the whole timetable's: building all weeks of an
// export takes the size of the timetable plus that of the weeks. Made for
// one entity, it keeps only what that entity's week needs, as a page does,
// and builds no other week.
//
// A teacher's week spans the teacher's own days and its longest day's
// hours; its lessons are the hours with a students set. A students set's
// week holds every hour that names one of the sets sharing a member with
// it (timeTable::namedSetsSharingWith), a room's every hour whose room or
// one of whose real rooms it is; hours of several teachers at one time that
// share an activity are one lesson, with all their teachers. Without the
// school's week it spans the most days and the longest day of the
// teachers with an hour in it and takes the names of the first of them by
// name; with it, the school's days and hours, its lessons without a teacher
// stand after the teachers' and its free times are labelled.
//
// The builder points into the timetable and is valid while it stays as
// it was.
class weekBuilder {
public:
    weekBuilder(const timeTable& table, weekKind kind);
    weekBuilder(const timeTable& table, weekKind kind, nameRef only);

    // The teacher, students set or room of that exact name, or null.
    static nameRef find(const timeTable& table, weekKind kind, const std::string& name);

    // The week of a teacher, students set or room of the builder's kind
    // (a teacher of its timetable for teachers). False, week untouched,
    // when there is none, no lesson is in it, or its grid, header row and
    // column included, would exceed maxGridCells.
    bool build(nameRef entity, week& into) const;

    // The days and hours the week spans, without building it; false where
    // build finds no lesson. A span beyond maxGridCells is still given.
    bool span(nameRef entity, long long& days, long long& hours) const;

private:
    // One hour of a teacher at its place, or a lesson without a teacher
    // over length hours from its first; order is the teacher's place in
    // name order, the lessons without a teacher after every teacher.
    struct placed {
        const hour* parts;
        const teacher* owner;
        int col;
        int row;
        int length;
        std::uint32_t order;
    };
    // The hours of one set or room by place, and what its week spans
    // without the school's week.
    struct namedHours {
        std::vector<placed> hours;
        std::uint32_t days = 0;
        std::uint32_t hoursPerDay = 0;
        const teacher* header = nullptr;
        std::uint32_t headerOrder = 0;
    };

    std::vector<nameRef> setsOf(nameRef entity) const;
    bool spanOf(const std::vector<const namedHours*>& lists, long long& days, long long& hours) const;
    void index(const std::vector<nameRef>* only);
    bool buildTeacher(const teacher& owner, week& into) const;
    bool buildShared(nameRef entity, week& into) const;

    const timeTable& table;
    weekKind kind;
    std::unordered_map<nameRef, namedHours> named;
    // The one entity the builder was made for, if any, and its sets.
    nameRef onlyFor = nullptr;
    std::vector<nameRef> onlySets;
};
