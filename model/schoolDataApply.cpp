/*
 * Moves what was read from a data file into a timetable, in three steps whose order matters.
 * Lessons without a teacher come first, while the hour names they copy are still in the data; the
 * structure follows; the week comes last, because it moves those names out and looks its students
 * sets up in the structure. Names are resolved against the timetable: a lesson adds the ones it
 * lacks, whereas not-available times of an unknown teacher, room or set are dropped.
 */
#include "model/schoolDataApply.h"

#include <unordered_map>
#include <utility>

#include "model/timeTable.h"

namespace {

// Needs each lesson's hour to be a position in data.hours, which is indexed without a check.
void addLessonsWithoutTeacher(timeTable& table, schoolData& data)
{
    const timeTableWriter into(table);
    std::vector<nameRef> furtherStudents;
    std::vector<nameRef> furtherRooms;
    std::vector<nameRef> tags;
    into.lessonsWithoutTeacher().reserve(data.lessonsWithoutTeacher.size());
    for (placedLessonWithoutTeacher& lesson : data.lessonsWithoutTeacher) {
        lessonWithoutTeacher& placed = into.lessonsWithoutTeacher().emplace_back(
            lessonWithoutTeacher{lesson.day, lesson.hour, lesson.duration, hour(data.hours[lesson.hour])});
        hour& slot = placed.slot;
        slot.setActivity(lesson.activity);
        furtherStudents.clear();
        furtherRooms.clear();
        // The slot itself holds one students set, so the first goes there and the rest become
        // extras: of 1A, 1B and 1C, 1A is set and the other two are kept by keepExtras.
        for (const std::string& name : lesson.students) {
            nameRef set = into.students().findOrAdd(name);
            if (!slot.students())
                slot.setStudents(set);
            else
                furtherStudents.push_back(set);
        }
        if (lesson.subject)
            slot.setSubject(into.subjects().findOrAdd(*lesson.subject));
        if (lesson.room)
            slot.setRoom(into.rooms().findOrAdd(*lesson.room));
        for (const std::string& name : lesson.realRooms)
            furtherRooms.push_back(into.rooms().findOrAdd(name));
        slot.keepExtras(furtherStudents, furtherRooms);
        // The activity's tags, as a teachers file's hour names them.
        tags.clear();
        for (const std::string& tag : lesson.tags)
            if (!tag.empty())
                tags.push_back(into.tags().findOrAdd(tag));
        slot.setTags(tags);
    }
}

void applySchoolWeek(timeTable& table, schoolData data)
{
    const timeTableWriter into(table);
    schoolWeek& week = into.school().emplace();
    week.institution = std::move(data.institution);
    week.days = std::move(data.days);
    week.hours = std::move(data.hours);
    week.teachers = std::move(data.teachers);
    week.breaks = std::move(data.breaks);
    const auto add = [](std::vector<weekSlot>& to, const std::vector<weekSlot>& slots) {
        to.insert(to.end(), slots.begin(), slots.end());
    };
    // One owner may come from several constraints, so times are only appended here; the loops at
    // the end sort them and drop repeats.
    for (const unavailableTimes& entry : data.teachersUnavailable)
        if (const teacher* owner = table.findTeacher(entry.name))
            add(week.teacherUnavailable[owner], entry.times);
    for (const unavailableTimes& entry : data.roomsUnavailable)
        if (nameRef room = table.rooms().find(entry.name))
            add(week.roomUnavailable[room], entry.times);
    if (table.structure()) {
        // Each set's times once, however many constraints repeat them; each
        // member lists the sets that hold it.
        const schoolStructure& structure = *table.structure();
        std::unordered_map<schoolStructure::setId, std::size_t> positions;
        for (const unavailableTimes& entry : data.setsUnavailable) {
            const std::optional<schoolStructure::setId> set = structure.find(entry.name);
            if (!set)
                continue;
            // The size before the push is the index a new set will get. With two sets stored, a
            // third gets 2, and a later constraint on it finds 2 again and appends there.
            const auto [at, added] = positions.try_emplace(*set, week.setUnavailable.size());
            if (added)
                week.setUnavailable.push_back({*set, {}});
            add(week.setUnavailable[at->second].times, entry.times);
        }
        // Holders are indexed by set id and store positions in setUnavailable, so that vector must
        // not be reordered or shortened afterwards.
        week.unavailableHolders.resize(structure.size());
        for (std::size_t at = 0; at < week.setUnavailable.size(); ++at) {
            schoolWeek::setTimes& entry = week.setUnavailable[at];
            sortAndUnique(entry.times);
            for (const schoolStructure::setId member : structure.members(entry.set))
                week.unavailableHolders[member].push_back(static_cast<std::uint32_t>(at));
        }
    }
    for (auto& [owner, slots] : week.teacherUnavailable)
        sortAndUnique(slots);
    for (auto& [room, slots] : week.roomUnavailable)
        sortAndUnique(slots);
}

} // namespace

void applySchoolData(timeTable& table, schoolStructure structure, std::optional<schoolData> data)
{
    if (data)
        addLessonsWithoutTeacher(table, *data);
    // Must precede applySchoolWeek, which skips the sets' times when the table has no structure.
    applySchoolStructure(table, std::move(structure));
    if (data)
        applySchoolWeek(table, std::move(*data));
}
