/*
 * Judges a text by its first strong character, and a timetable by a single day name.
 */
#include "views/textDirection.h"

#include "model/timeTable.h"
#include "views/utf8Decode.h"

bool isRightToLeftText(std::string_view utf8)
{
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const strongDirection direction = strongDirectionOf(nextCodePoint(utf8, pos));
        // Digits and spaces decide nothing: "1 " before a Hebrew letter still gives true.
        if (direction != strongDirection::weakOrNeutral)
            return direction == strongDirection::strongRight;
    }
    return false;
}

bool hasRightToLeftDays(const timeTable& table)
{
    // Without teachers, begin() must not be dereferenced.
    if (table.teachers().empty())
        return false;
    const teacherDay* firstDay = table.teachers().begin()->second->days().front();
    return firstDay && isRightToLeftText(firstDay->name());
}
