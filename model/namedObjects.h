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
