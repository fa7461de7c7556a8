#include "export/textWidth.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "export/cellLayout.h"
#include "views/utf8Decode.h"

namespace {

int columnsOf(char32_t code)
{
    return code < 0x20 ? 0 : code < 0x7F ? 1 : charColumns(code);
}

} // namespace

int textColumns(std::string_view utf8)
{
    int widest = 0;
    int line = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte >= 0x20 && byte < 0x7F) {
            ++line;
            ++pos;
        } else if (byte == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++pos;
        } else {
            line += columnsOf(nextCodePoint(utf8, pos));
        }
    }
    return std::max(widest, line);
}

namespace {

// The lines of the text wrapped at `columns` columns (wrappedLines), and
// in widest the columns of its widest line (textColumns), in one pass.
int wrapText(std::string_view utf8, int columns, int& widest)
{
    if (columns < 1)
        columns = 1;
    int lines = 1;
    int used = 0; // columns taken on the current line
    int word = 0; // columns of the word being read, not yet placed
    int line = 0; // columns of the current line of the text, unwrapped
    widest = 0;
    const auto placeWord = [&] {
        if (word == 0)
            return;
        if (used > 0 && used + word > columns) {
            ++lines;
            used = 0;
        }
        // A word longer than a line fills whole lines of its own.
        if (word > columns) {
            lines += (word - 1) / columns;
            word = (word - 1) % columns + 1;
        }
        used += word;
        word = 0;
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte > 0x20 && byte < 0x7F) {
            ++word;
            ++line;
            ++pos;
        } else if (byte == ' ') {
            ++pos;
            ++line;
            placeWord();
            // A blank at the end of a line is swallowed by the break.
            if (used > 0 && used < columns)
                ++used;
        } else if (byte == '\n') {
            ++pos;
            placeWord();
            ++lines;
            used = 0;
            widest = std::max(widest, line);
            line = 0;
        } else {
            const int taken = columnsOf(nextCodePoint(utf8, pos));
            word += taken;
            line += taken;
        }
    }
    placeWord();
    widest = std::max(widest, line);
    return lines;
}

} // namespace

int wrappedLines(std::string_view utf8, int columns)
{
    int widest = 0;
    return wrapText(utf8, columns, widest);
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

namespace {

// The lines a text takes in a column of wrapAt columns, and the columns of
// its widest line, counted line by line: a line of no more bytes than the
// column holds columns takes one line, counted a word of plain ASCII at a
// time (textColumns); only a longer one is wrapped. Stops once past `most`
// lines, telling how many bytes it read.
struct lineCount {
    int lines = 0;
    int widest = 0;
    std::size_t read = 0;
};

lineCount countLines(std::string_view utf8, int wrapAt, int most)
{
    lineCount count;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string_view line = utf8.substr(start, end - start);
        int columns = 0;
        if (line.size() <= static_cast<std::size_t>(wrapAt)) {
            columns = textColumns(line);
            ++count.lines;
        } else {
            count.lines += wrapText(line, wrapAt, columns);
        }
        count.widest = std::max(count.widest, columns);
        count.read = end;
        if (end == utf8.size() || count.lines > most)
            return count;
        start = end + 1;
    }
}

} // namespace

cellExtent measureCell(std::string_view utf8, bool bold, double cap)
{
    const double factor = bold ? boldWidth : 1.0;
    const lineCount count = countLines(utf8, static_cast<int>(cap / factor), std::numeric_limits<int>::max());
    const double characters = count.widest * factor;
    return {characters <= cap ? characters : cap, count.lines};
}

double columnWidthFor(double characters, double fontPoints)
{
    if (characters <= 0)
        return 0;
    const double width = characters * characterWidth * fontPoints / defaultFontPoints + cellPadding;
    return width < maxColumnWidth ? width : maxColumnWidth;
}

int mostLines(double fontPoints)
{
    int lines = 1;
    while (rowHeightFor(lines + 1, fontPoints) < maxRowHeight)
        ++lines;
    return lines;
}

cellExtent measureCellWithin(std::string_view utf8, bool bold, double cap, int lines, double fontPoints)
{
    const double factor = bold ? boldWidth : 1.0;
    // Wider by as much as the text has more lines than a row holds (judged
    // from what was read before it had too many), and a tenth more for
    // lines its words do not fill, or a quarter at least; up to the widest
    // column a sheet stores, where the text is counted to its end.
    const double widest = charactersForWidth(maxColumnWidth, fontPoints);
    lineCount count = countLines(utf8, static_cast<int>(cap / factor), lines);
    while (count.lines > lines) {
        if (cap >= widest) {
            count = countLines(utf8, static_cast<int>(cap / factor), std::numeric_limits<int>::max());
            break;
        }
        const double expected = count.lines * static_cast<double>(utf8.size()) / std::max<std::size_t>(count.read, 1);
        cap = std::min(std::max(cap * 1.25, cap * expected / lines * 1.1), widest);
        count = countLines(utf8, static_cast<int>(cap / factor), lines);
    }
    const double characters = count.widest * factor;
    return {characters <= cap ? characters : cap, count.lines};
}

double charactersForWidth(double width, double fontPoints)
{
    return (width - cellPadding) / (characterWidth * fontPoints / defaultFontPoints);
}

double rowHeightFor(int lines, double fontPoints)
{
    const double perLine = lineHeight * fontPoints * (lines > 1 ? 1 + extraPerLine : 1.0);
    const double height = perLine * lines;
    return height < maxRowHeight ? height : maxRowHeight;
}
