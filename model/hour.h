#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/namedObjects.h"

// What few lessons have besides one students set and one room: the further
// sets of a lesson taught to several at once, the real rooms of a virtual
// room, and the activity's tags.
struct hourExtras {
    std::vector<nameRef> moreStudents;
    std::vector<nameRef> realRooms;
    std::vector<nameRef> tags;
};

// One hour of a teacher's day. The references name the timetable's
// objects and own nothing; a null students set means a free hour.
//
// A lesson may be taught to several students sets at once and, in a virtual
// room, held in several real rooms: students() is the first set the hour
// names and moreStudents() the others, in file order, each once; room() is
// the room the hour names and realRooms() the real rooms of a virtual one,
// each once and none equal to room(). Both lists live in a block of their
// own, which stays absent while they are empty, so that the common hour
// stays small. So do the activity tags the hour names: the timetable's
// tags, in file order, the empty names left out (FET's cell lists them as
// "A, B").
//
// Team-taught lessons repeat the same Activity id in each of their teachers'
// hours. activity() is the id as a number, equal for equal ids and different
// for different ones (see activityNumbers in the loader); it is noActivity
// when the hour names no activity or an empty id. A number rather than the
// id's text is a choice for memory: eight bytes in every hour, where a
// string would take 32 and often a heap block of its own.
class hour {
public:
    static constexpr std::uint64_t noActivity = 0; // activityNumbers::none

    explicit hour(std::string_view hourName) : m_name(hourName) {}

    const std::string& name() const { return m_name; }
    nameRef students() const { return m_students; }
    nameRef subject() const { return m_subject; }
    nameRef room() const { return m_room; }
    std::uint64_t activity() const { return m_activity; }

    std::span<const nameRef> moreStudents() const
    {
        return m_extras ? std::span<const nameRef>(m_extras->moreStudents) : std::span<const nameRef>();
    }
    std::span<const nameRef> realRooms() const
    {
        return m_extras ? std::span<const nameRef>(m_extras->realRooms) : std::span<const nameRef>();
    }
    // The activity's tags, none when it has none.
    std::span<const nameRef> tags() const
    {
        return m_extras ? std::span<const nameRef>(m_extras->tags) : std::span<const nameRef>();
    }
    // Whether the hour holds the block of further sets, real rooms and tags.
    bool hasExtras() const { return m_extras != nullptr; }

    // Calls visit with each students set the hour names, the first one first.
    template <class Visit>
    void forEachStudentsSet(Visit visit) const
    {
        if (!m_students)
            return;
        visit(m_students);
        for (nameRef set : moreStudents())
            visit(set);
    }

    // Calls visit with the hour's room, then with each of its real rooms.
    template <class Visit>
    void forEachRoom(Visit visit) const
    {
        if (m_room)
            visit(m_room);
        for (nameRef real : realRooms())
            visit(real);
    }

    // For the loaders of model/ that fill an hour, and for tests that build
    // one by hand.
    void setStudents(nameRef set) { m_students = set; }
    void setSubject(nameRef name) { m_subject = name; }
    void setRoom(nameRef name) { m_room = name; }
    void setActivity(std::uint64_t number) { m_activity = number; }

    // Keeps the further students sets and real rooms gathered for this
    // hour: each once, in order, none equal to students or room; the block
    // stays absent when none is left. The lists are used as scratch, so
    // that a caller can gather every hour's in the same two.
    void keepExtras(std::vector<nameRef>& furtherStudents, std::vector<nameRef>& furtherRooms);
    // Keeps the tags gathered for this hour; the block stays absent when
    // there are none.
    void setTags(std::span<const nameRef> names);

private:
    std::string m_name;
    nameRef m_students;
    nameRef m_subject;
    nameRef m_room;
    std::uint64_t m_activity = noActivity;
    std::unique_ptr<hourExtras> m_extras;
};
