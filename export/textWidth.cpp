#include "export/textWidth.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "export/cellLayout.h"
#include "export/utf8Text.h"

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
    return code < 0x20 ? 0 : code < 0x7F ? 1 : charColumns(code);
}

// The next character of text from pos, advancing pos. ASCII, nearly every
// byte of a school's names, is taken as it is, without decoding.
inline char32_t nextCharacter(std::string_view text, std::size_t& pos)
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
        ++pos;
        return byte;
    }
    return nextCode(text, pos);
}

// How many bytes from pos on are printable ASCII, each one column; looked
// at a word at a time, where the first byte that is not tells where the
// run ends. Bytes that the last word cannot hold are left to the caller.
inline std::size_t printableRun(std::string_view text, std::size_t pos)
{
    const std::size_t start = pos;
    while (pos + 8 <= text.size()) {
        const std::uint64_t word = wordAt(text, pos);
        const std::uint64_t stops = marksPastAscii(word) | marksBelow(word, 0x20) | marksOf(word, 0x7F);
        if (stops != 0)
            return pos - start + firstMarked(stops);
        pos += 8;
    }
    return pos - start;
}

} // namespace

int textColumns(std::string_view utf8)
{
    int widest = 0;
    int line = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (const std::size_t run = printableRun(utf8, pos)) {
            line += static_cast<int>(run);
            pos += run;
            continue;
        }
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte >= 0x20 && byte < 0x7F) {
            ++line;
            ++pos;
        } else if (byte == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++pos;
        } else {
            line += columnsOf(nextCharacter(utf8, pos));
        }
    }
    return std::max(widest, line);
}

namespace {

// The bytes of the word equal to byte, every one of them marked
// (marksOf is exact only up to its first mark).
inline std::uint64_t exactMarksOf(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t low = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t matched = word ^ (everyByte * byte);
    return ~(((matched & low) + low) | matched | low);
}

// The lines at each width so far, as words and the blanks after them are
// placed on them.
template <std::size_t N>
struct wrappedAt {
    std::array<int, N> columns;
    std::array<int, N> lines;
    std::array<int, N> used; // columns taken on the current line

    // Places a word of that many columns (none: two blanks in a row) on
    // lines of `width` columns, `taken` of them used on the current one.
    static void placeWord(int word, int width, int& taken, int& count)
    {
        if (word == 0)
            return;
        if (taken > 0 && taken + word > width) {
            ++count;
            taken = 0;
        }
        // A word longer than a line fills whole lines of its own.
        if (word > width) {
            count += (word - 1) / width;
            word = (word - 1) % width + 1;
        }
        taken += word;
    }

    void placeWord(std::size_t at, int word) { placeWord(word, columns[at], used[at], lines[at]); }

    // Words each followed by a blank, which a break at the end of a line
    // swallows; each width runs through them on its own, in locals.
    void placeWordsAndBlanks(const int* words, int count)
    {
        for (std::size_t at = 0; at < N; ++at) {
            const int width = columns[at];
            int taken = used[at];
            int placedLines = lines[at];
            for (int word = 0; word < count; ++word) {
                placeWord(words[word], width, taken, placedLines);
                if (taken > 0 && taken < width)
                    ++taken;
            }
            used[at] = taken;
            lines[at] = placedLines;
        }
    }

    void breakLine()
    {
        for (std::size_t at = 0; at < N; ++at) {
            ++lines[at];
            used[at] = 0;
        }
    }
};

// The lines of the text wrapped at each of the widths in `columns`
// (wrappedLines for each), and in widest the columns of its widest line
// (textColumns). The text is read once, plain ASCII eight bytes at a time,
// into the widths of its words (runs up to a blank or a line end), which
// each width then places.
template <std::size_t N>
void wrapTextAt(std::string_view utf8, const std::array<int, N>& columns, std::array<int, N>& wrapped,
                int& widestLine)
{
    wrappedAt<N> state{};
    for (std::size_t at = 0; at < N; ++at) {
        state.columns[at] = std::max(columns[at], 1);
        state.lines[at] = 1;
    }
    constexpr int batch = 64;
    int words[batch]; // read, each followed by a blank, not yet placed
    int count = 0;
    int widest = 0;
    int line = 0; // columns of the current line of the text, unwrapped
    int word = 0; // columns of the word being read
    const auto endWord = [&] {
        words[count++] = word;
        word = 0;
        if (count == batch) {
            state.placeWordsAndBlanks(words, count);
            count = 0;
        }
    };
    const auto endLine = [&] {
        state.placeWordsAndBlanks(words, count);
        count = 0;
        for (std::size_t at = 0; at < N; ++at)
            state.placeWord(at, word);
        word = 0;
        widest = std::max(widest, line);
    };
    const std::size_t size = utf8.size();
    for (std::size_t pos = 0; pos < size;) {
        if (pos + 8 <= size) {
            const std::uint64_t bytes = wordAt(utf8, pos);
            if ((marksPastAscii(bytes) | marksBelow(bytes, 0x20) | marksOf(bytes, 0x7F)) == 0) {
                int from = 0;
                for (std::uint64_t blanks = exactMarksOf(bytes, ' '); blanks != 0; blanks &= blanks - 1) {
                    const int blank = static_cast<int>(firstMarked(blanks));
                    word += blank - from;
                    endWord();
                    from = blank + 1;
                }
                word += 8 - from;
                line += 8;
                pos += 8;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte > 0x20 && byte < 0x7F) {
            ++word;
            ++line;
            ++pos;
        } else if (byte == ' ') {
            endWord();
            ++line;
            ++pos;
        } else if (byte == '\n') {
            endLine();
            state.breakLine();
            line = 0;
            ++pos;
        } else {
            const int taken = columnsOf(nextCharacter(utf8, pos));
            word += taken;
            line += taken;
        }
    }
    endLine();
    wrapped = state.lines;
    widestLine = widest;
}

// Whether every byte is printable ASCII (blanks included): one column a
// byte, no line breaks.
bool isPrintableAscii(std::string_view text)
{
    std::size_t pos = printableRun(text, 0);
    for (; pos < text.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x20 || byte >= 0x7F)
            return false;
    }
    return true;
}

// wrapTextAt of one width for a line of printable ASCII, which needs no
// word by word: from the start of each line it looks back from the edge
// for the blank the line breaks at. Blanks before the first word, and a
// run of them where a line ends, take no room; a word longer than a line
// fills whole lines of its own, its rest beginning the next.
int wrapPlainLine(std::string_view line, int columns)
{
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    const std::size_t size = line.size();
    std::size_t start = line.find_first_not_of(' ');
    int lines = 1;
    while (start != std::string_view::npos && start + width < size) {
        const std::size_t edge = start + width;
        if (line[edge] == ' ') {
            start = line.find_first_not_of(' ', edge);
            if (start != std::string_view::npos)
                ++lines;
            continue;
        }
        const std::size_t blank = line.rfind(' ', edge - 1);
        if (blank != std::string_view::npos && blank >= start) {
            ++lines;
            start = blank + 1;
            continue;
        }
        const std::size_t wordEnd = std::min(line.find(' ', edge), size);
        const std::size_t length = wordEnd - start;
        lines += static_cast<int>((length - 1) / width);
        start = wordEnd - ((length - 1) % width + 1);
    }
    return lines;
}

int wrapText(std::string_view utf8, int columns, int& widest)
{
    if (isPrintableAscii(utf8)) {
        widest = static_cast<int>(utf8.size());
        return wrapPlainLine(utf8, columns);
    }
    std::array<int, 1> lines{};
    wrapTextAt<1>(utf8, {columns}, lines, widest);
    return lines[0];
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
