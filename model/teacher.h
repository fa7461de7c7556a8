#pragma once

#include <cstdint>
#include <string>

#include "model/fetListPtr.h"
#include "model/namedObjects.h"
#include "model/teacherDay.h"

// A teacher with its days in document order. dayCount, maxHoursPerDay and
// longestDay are derived from the days by updateDerivedFields().
class teacher : public namedObjects<std::string> {
public:
    explicit teacher(std::string teacherName);
    teacher(const teacher&) = delete;
    teacher& operator=(const teacher&) = delete;
    virtual ~teacher();

    // The teacher that a reference to a teacher, such as the entity of a
    // teacher's week, refers to; it must refer to one.
    static const teacher& of(nameRef ref) { return static_cast<const teacher&>(*ref.named); }

    const fetListPtr<teacherDay>& days() const { return m_days; }
    std::uint32_t dayCount() const { return m_dayCount; }
    std::uint32_t maxHoursPerDay() const { return m_maxHoursPerDay; }
    const teacherDay* longestDay() const { return m_longestDay; }

    // For the loaders of model/ that fill a teacher, and for tests that
    // build one by hand.
    teacherDay* addDay(std::string dayName);

    // Recomputes the derived fields over all days; the first day with the
    // most hours wins a tie.
    void updateDerivedFields();

private:
    fetListPtr<teacherDay> m_days{true};
    std::uint32_t m_dayCount = 0;
    std::uint32_t m_maxHoursPerDay = 0;
    const teacherDay* m_longestDay = nullptr;
};
