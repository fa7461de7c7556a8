#include "export/textWidth.h"

#include <algorithm>
#include <cstdint>

#include "export/cellLayout.h"

namespace {

// The next code point of text from pos, advancing pos; a byte that does not
// start a well-formed sequence stands for itself and advances by one.
char32_t nextCode(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead < 0x80 || pos + length > text.size()) {
        ++pos;
        return lead;
    }
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        code = (code << 6) | (next & 0x3F);
    }
    pos += length;
    return code;
}

int columnsOf(char32_t code)
{
    // Printable ASCII, nearly every character of a school's names, spares
    // the table look-up.
    if (code >= 0x20 && code < 0x7F)
        return 1;
    return code < 0x20 ? 0 : charColumns(code);
}

} // namespace

int textColumns(std::string_view utf8)
{
    int widest = 0;
    int line = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t code = nextCode(utf8, pos);
        if (code == U'\n') {
            line = 0;
            continue;
        }
        line += columnsOf(code);
        if (line > widest)
            widest = line;
    }
    return widest;
}

int wrappedLines(std::string_view utf8, int columns)
{
    if (columns < 1)
        columns = 1;
    int lines = 1;
    int used = 0; // columns taken on the current line
    int word = 0; // columns of the word being read, not yet placed
    const auto placeWord = [&] {
        if (word == 0)
            return;
        if (used > 0 && used + word > columns) {
            ++lines;
            used = 0;
        }
        // A word longer than a line fills whole lines of its own.
        while (word > columns) {
            word -= columns;
            ++lines;
        }
        used += word;
        word = 0;
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t code = nextCode(utf8, pos);
        if (code == U'\n') {
            placeWord();
            ++lines;
            used = 0;
        } else if (code == U' ') {
            placeWord();
            // A blank at the end of a line is swallowed by the break.
            if (used > 0 && used < columns)
                ++used;
        } else {
            word += columnsOf(code);
        }
    }
    placeWord();
    return lines;
}

namespace {

// Against the default font's digit, which is the unit of column widths, an
// average character of a proportional font (capitals and wide letters
// included) and bold text take a little more.
constexpr double characterWidth = 1.2;
constexpr double boldWidth = 1.1;
// Cell margins and borders, in column width units.
constexpr double cellPadding = 2;
// The default row of Calibri 11 is 15 points; rows of several lines get
// room for fonts with taller lines, which stand in for a missing font.
constexpr double lineHeight = 15.0 / 11.0;
constexpr double extraPerLine = 0.1;
// The largest row height and column width a sheet can store.
constexpr double maxRowHeight = 409;
constexpr double maxColumnWidth = 255;

} // namespace

cellExtent measureCell(std::string_view utf8, bool bold)
{
    const double factor = bold ? boldWidth : 1.0;
    const double characters = textColumns(utf8) * factor;
    if (characters <= maxColumnCharacters)
        return {characters, 1 + static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n'))};
    return {maxColumnCharacters, wrappedLines(utf8, static_cast<int>(maxColumnCharacters / factor))};
}

double columnWidthFor(double characters, double fontPoints)
{
    if (characters <= 0)
        return 0;
    const double width = characters * characterWidth * fontPoints / defaultFontPoints + cellPadding;
    return width < maxColumnWidth ? width : maxColumnWidth;
}

double rowHeightFor(int lines, double fontPoints)
{
    const double perLine = lineHeight * fontPoints * (lines > 1 ? 1 + extraPerLine : 1.0);
    const double height = perLine * lines;
    return height < maxRowHeight ? height : maxRowHeight;
}
