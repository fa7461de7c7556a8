/*
 * Appends each new hour to its day and returns it for filling.
 */
#include "model/teacherDay.h"

#include <utility>

teacherDay::teacherDay(std::string dayName) : name(std::move(dayName)) {}

hour* teacherDay::addHour(std::string hourName)
{
    hour* created = new hour(std::move(hourName));
    hours.append(created);
    return created;
}
