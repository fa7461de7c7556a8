#pragma once

#include <string>
#include <utility>

// An object known by its name. Students sets, subjects and rooms are plain
// namedObjects<std::string>; teacher derives from it.
template <class S>
class namedObjects {
public:
    explicit namedObjects(S objectName) : name(std::move(objectName)) {}

    S name;
};

// A reference to a students set, subject or room (or a teacher, as its name):
// the timetable's maps own the object, a nameRef only reads it. Two refer to
// the same name exactly when they are equal; null refers to none.
using nameRef = const namedObjects<std::string>*;
