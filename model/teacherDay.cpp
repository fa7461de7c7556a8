/*
 * Fills a day: each addHour() call appends a new hour, even for a repeated name.
 */
#include "model/teacherDay.h"

#include <utility>

teacherDay::teacherDay(std::string dayName) : m_name(std::move(dayName)) {}

hour* teacherDay::addHour(std::string_view hourName)
{
    hour* created = new hour(hourName);
    m_hours.append(created);
    return created;
}
