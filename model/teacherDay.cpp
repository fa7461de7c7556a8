#include "model/teacherDay.h"

#include <utility>

teacherDay::teacherDay(std::string dayName) : name(std::move(dayName)) {}

hour* teacherDay::addHour(const std::string& hourName)
{
    hour* created = new hour(hourName);
    hours.append(created);
    return created;
}
