#pragma once

#include <string>

#include "model/fetListPtr.h"
#include "model/hour.h"

// One day of a teacher's week with its hours in document order.
class teacherDay {
public:
    explicit teacherDay(std::string dayName);
    teacherDay(const teacherDay&) = delete;
    teacherDay& operator=(const teacherDay&) = delete;

    hour* addHour(std::string hourName);

    std::string name;
    fetListPtr<hour> hours{true};
};
