#pragma once

#include <string>
#include <utility>

#include "model/namedObjects.h"

// One hour of a teacher's day. The three references point into the
// timetable's name maps and own nothing; a null students set means a free hour.
class hour {
public:
    explicit hour(std::string hourName) : name(std::move(hourName)) {}

    std::string name;
    namedObjects<std::string>* students = nullptr;
    namedObjects<std::string>* subject = nullptr;
    namedObjects<std::string>* room = nullptr;
};
