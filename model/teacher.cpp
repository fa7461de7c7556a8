/*
 * Adds days to a teacher; the derived fields stay stale until updateDerivedFields() runs after the
 * last hour is added.
 */
#include "model/teacher.h"

#include <utility>

teacher::teacher(std::string teacherName) : namedObjects<std::string>(std::move(teacherName)) {}

teacher::~teacher() = default;

teacherDay* teacher::addDay(std::string dayName)
{
    teacherDay* created = new teacherDay(std::move(dayName));
    m_days.append(created);
    return created;
}

void teacher::updateDerivedFields()
{
    m_dayCount = static_cast<std::uint32_t>(m_days.count());
    m_maxHoursPerDay = 0;
    m_longestDay = nullptr;
    for (const teacherDay* day : m_days) {
        auto hours = static_cast<std::uint32_t>(day->hours().count());
        // Days of 5, 7 and 7 hours choose the second; when no day has hours, longestDay stays
        // null.
        if (hours > m_maxHoursPerDay) {
            m_maxHoursPerDay = hours;
            m_longestDay = day;
        }
    }
}
