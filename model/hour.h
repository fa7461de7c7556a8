#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/namedObjects.h"

// One hour of a teacher's day. The references point into the timetable's
// name maps and own nothing; a null students set means a free hour.
//
// A lesson may be taught to several students sets at once and, in a virtual
// room, held in several real rooms: students is the first set the hour names
// and moreStudents the others, in file order, each once; room is the room the
// hour names and realRooms the real rooms of a virtual one, each once and
// none equal to room. Team-taught lessons repeat the same activityId in each
// of their teachers' hours; it is empty when the hour names no activity.
class hour {
public:
    explicit hour(std::string hourName) : name(std::move(hourName)) {}

    std::string name;
    namedObjects<std::string>* students = nullptr;
    namedObjects<std::string>* subject = nullptr;
    namedObjects<std::string>* room = nullptr;
    std::vector<namedObjects<std::string>*> moreStudents;
    std::vector<namedObjects<std::string>*> realRooms;
    std::string activityId;

    // Calls visit with each students set the hour names, the first one first.
    template <class Visit>
    void forEachStudentsSet(Visit visit) const
    {
        if (students == nullptr)
            return;
        visit(students);
        for (namedObjects<std::string>* set : moreStudents)
            visit(set);
    }

    // Calls visit with the hour's room, then with each of its real rooms.
    template <class Visit>
    void forEachRoom(Visit visit) const
    {
        if (room != nullptr)
            visit(room);
        for (namedObjects<std::string>* real : realRooms)
            visit(real);
    }
};
