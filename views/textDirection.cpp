#include "views/textDirection.h"

#include <cstdint>

#include "model/timeTable.h"

namespace {

// The next code point of text from pos, advancing pos; a byte that does not
// start a well-formed sequence gives U+FFFD and advances by one.
char32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return code;
}

} // namespace

bool isRightToLeftText(std::string_view utf8)
{
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const strongDirection direction = strongDirectionOf(nextCodePoint(utf8, pos));
        if (direction != strongDirection::weakOrNeutral)
            return direction == strongDirection::strongRight;
    }
    return false;
}

bool hasRightToLeftDays(const timeTable& table)
{
    if (table.teachers().empty())
        return false;
    const teacherDay* firstDay = table.teachers().begin()->second->days.front();
    return firstDay && isRightToLeftText(firstDay->name);
}
