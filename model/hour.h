#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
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

// One hour of a teacher's day. The references point into the timetable's
// name maps and own nothing; a null students set means a free hour.
//
// A lesson may be taught to several students sets at once and, in a virtual
// room, held in several real rooms: students is the first set the hour names
// and moreStudents() the others, in file order, each once; room is the room
// the hour names and realRooms() the real rooms of a virtual one, each once
// and none equal to room. Both lists live in extras, which stays null while
// they are empty, so that the common hour stays small. So do the activity
// tags the hour names: the timetable's tags, in file order, the empty
// names left out (FET's cell lists them as "A, B").
//
// Team-taught lessons repeat the same Activity id in each of their teachers'
// hours. activity is the id as a number, equal for equal ids and different
// for different ones (see activityNumbers in the loader); it is noActivity
// when the hour names no activity or an empty id. A number rather than the
// id's text is a choice for memory: eight bytes in every hour, where a
// string would take 32 and often a heap block of its own.
class hour {
public:
    static constexpr std::uint64_t noActivity = 0; // activityNumbers::none

    explicit hour(std::string hourName) : name(std::move(hourName)) {}

    std::string name;
    nameRef students = nullptr;
    nameRef subject = nullptr;
    nameRef room = nullptr;
    std::uint64_t activity = noActivity;
    std::unique_ptr<hourExtras> extras;

    std::span<const nameRef> moreStudents() const
    {
        return extras ? std::span<const nameRef>(extras->moreStudents) : std::span<const nameRef>();
    }
    std::span<const nameRef> realRooms() const
    {
        return extras ? std::span<const nameRef>(extras->realRooms) : std::span<const nameRef>();
    }
    // The activity's tags, none when it has none.
    std::span<const nameRef> tags() const
    {
        return extras ? std::span<const nameRef>(extras->tags) : std::span<const nameRef>();
    }
    // Keeps the tags gathered for this hour; extras stays null when there
    // are none.
    void setTags(std::span<const nameRef> names);

    // Keeps the further students sets and real rooms gathered for this
    // hour: each once, in order, none equal to students or room; extras
    // stays null when none is left. The lists are used as scratch, so that
    // a caller can gather every hour's in the same two.
    void keepExtras(std::vector<nameRef>& furtherStudents, std::vector<nameRef>& furtherRooms);

    // Calls visit with each students set the hour names, the first one first.
    template <class Visit>
    void forEachStudentsSet(Visit visit) const
    {
        if (students == nullptr)
            return;
        visit(students);
        for (nameRef set : moreStudents())
            visit(set);
    }

    // Calls visit with the hour's room, then with each of its real rooms.
    template <class Visit>
    void forEachRoom(Visit visit) const
    {
        if (room != nullptr)
            visit(room);
        for (nameRef real : realRooms())
            visit(real);
    }
};
