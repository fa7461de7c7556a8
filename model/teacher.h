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

    teacherDay* addDay(std::string dayName);

    // Recomputes the derived fields over all days; the first day with the
    // most hours wins a tie.
    void updateDerivedFields();

    fetListPtr<teacherDay> days{true};
    std::uint32_t dayCount = 0;
    std::uint32_t maxHoursPerDay = 0;
    const teacherDay* longestDay = nullptr;
};
