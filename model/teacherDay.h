#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/fetListPtr.h"
#include "model/hour.h"

// One day of a teacher's week with its hours in document order.
class teacherDay {
public:
    explicit teacherDay(std::string dayName);
    teacherDay(const teacherDay&) = delete;
    teacherDay& operator=(const teacherDay&) = delete;

    const std::string& name() const { return m_name; }
    const fetListPtr<hour>& hours() const { return m_hours; }

    // For the loaders of model/ that fill a day, and for tests that build
    // one by hand.
    hour* addHour(std::string_view hourName);
    void reserveHours(std::size_t count) { m_hours.reserve(count); }

private:
    std::string m_name;
    fetListPtr<hour> m_hours{true};
};
