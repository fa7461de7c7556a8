/*
 * Appends empty days for the caller to fill, so the totals are right only once
 * updateDerivedFields() has run afterwards.
 */
#include "model/teacher.h"

#include <utility>

teacher::teacher(std::string teacherName) : namedObjects<std::string>(std::move(teacherName)) {}

teacher::~teacher() = default;

teacherDay* teacher::addDay(std::string dayName)
{
    teacherDay* created = new teacherDay(std::move(dayName));
    days.append(created);
    return created;
}

void teacher::updateDerivedFields()
{
    dayCount = static_cast<std::uint32_t>(days.count());
    maxHoursPerDay = 0;
    longestDay = nullptr;
    for (teacherDay* day : days) {
        auto hours = static_cast<std::uint32_t>(day->hours.count());
        // Days of 5, 6 and 6 hours keep the second; without any hours longestDay stays null.
        if (hours > maxHoursPerDay) {
            maxHoursPerDay = hours;
            longestDay = day;
        }
    }
}
