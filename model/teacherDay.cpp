#include "model/teacherDay.h"

#include <utility>

teacherDay::teacherDay(std::string dayName) : m_name(std::move(dayName)) {}

hour* teacherDay::addHour(std::string hourName)
{
    hour* created = new hour(std::move(hourName));
    m_hours.append(created);
    return created;
}
