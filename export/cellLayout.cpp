#include "export/cellLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "export/pageLayout.h"
#include "export/textWidth.h"
#include "export/utf8Text.h"
#include "views/utf8Decode.h"

namespace {

// LibreOffice sets a cell's lines at the font's ascent and descent (11
// points for Carlito 11) and gives a row 2.8 points more; a row gets that
// and a little more.
constexpr double rowMargin = 3.5;

// A column of stored width w shows w digits of the default font and five
// pixels more, less the cell's margins: Excel draws Calibri 11's digit in
// 7 pixels (5.25 points), LibreOffice prints a unit at 5.55 points, and
// text measured with the font's own advances (5.57 points for the digit)
// fits both at 5.5 points a unit and a third of a unit to spare.
constexpr double pointsPerUnit = 5.5;
constexpr double spareUnits = 0.3;

// Whether a line may break before the byte at pos, after a hyphen or a
// slash: not before a digit, a blank or the end.
bool breaksAfter(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return false;
    const auto next = static_cast<unsigned char>(text[pos]);
    return next != ' ' && next != '\n' && !(next >= '0' && next <= '9');
}

} // namespace

cellMeasure::cellMeasure(std::shared_ptr<fontFace> regular, std::shared_ptr<fontFace> bold, double points)
    : faces{std::move(regular), std::move(bold)}, size(points)
{
    for (int weight = 0; weight < 2; ++weight) {
        for (char32_t code = 0; code < 128; ++code) {
            ascii[weight][code] = faces[weight]->advance(code) * size;
            // A byte that ends a word or may break a line, and every byte
            // of a longer character, is read on the slower path.
            const bool ends = code == U' ' || code == U'\n' || code == U'-' || code == U'/' || code == 0;
            inWord[weight][code] = ends ? -1 : ascii[weight][code];
        }
        for (std::size_t byte = 128; byte < 256; ++byte)
            inWord[weight][byte] = -1;
    }
}

coreResult cellMeasure::open(const std::string& family, double fontPoints, std::optional<cellMeasure>& measure)
{
    std::shared_ptr<fontFace> regular;
    std::shared_ptr<fontFace> bold;
    if (coreResult opened = fontFace::open(family, false, regular); !opened)
        return opened;
    if (coreResult opened = fontFace::open(family, true, bold); !opened)
        return opened;
    measure.emplace(cellMeasure(std::move(regular), std::move(bold), fontPoints));
    return {};
}

double cellMeasure::advance(char32_t code, bool bold) const
{
    return code < 128 ? ascii[bold][code] : faces[bold]->advance(code) * size;
}

double cellMeasure::textPoints(std::string_view utf8, bool bold) const
{
    double widest = 0;
    double line = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++pos;
        } else {
            line += advance(nextCodePoint(utf8, pos), bold);
        }
    }
    return std::max(widest, line);
}

cellExtent cellMeasure::measure(std::string_view utf8, bool bold, double width) const
{
    width = std::max(width, 1.0);
    // The text is read once: its lines as they are set unwrapped (every
    // character counted, as textPoints counts them), which most texts
    // that fit their column are, and as they are wrapped.
    double line = 0;        // points of the current unwrapped line
    double widestLine = 0;
    int unwrappedLines = 1;
    bool asIs = true;
    const double blank = advance(U' ', bold);
    int lines = 1;
    double used = 0;      // points of the current line
    double widest = 0;
    double word = 0;      // points of the word being read
    std::size_t wordStart = 0;
    bool blankBefore = false; // blanks stand between the line's words and this one
    const auto newLine = [&] {
        widest = std::max(widest, used);
        ++lines;
        used = 0;
    };
    const auto placeWord = [&](std::size_t wordEnd) {
        if (word <= 0) {
            return;
        }
        const double along = used > 0 ? used + (blankBefore ? blank : 0) + word : word;
        if (along <= width) {
            used = along;
        } else {
            if (used > 0)
                newLine();
            if (word <= width) {
                used = word;
            } else {
                // Longer than a line: broken where each line is full.
                for (std::size_t pos = wordStart; pos < wordEnd;) {
                    const double taken = advance(nextCodePoint(utf8, pos), bold);
                    if (used > 0 && used + taken > width)
                        newLine();
                    used += taken;
                }
            }
        }
        word = 0;
        blankBefore = false;
    };
    const std::array<double, 256>& plain = inWord[bold];
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Letters, digits and the marks that neither end a word nor break
        // a line, nearly every byte of a school's names, a run at a time.
        // (A word that begins with characters of no width may be taken to
        // begin before them: they change no line.)
        if (word == 0)
            wordStart = pos;
        for (double points; pos < utf8.size() && (points = plain[static_cast<unsigned char>(utf8[pos])]) >= 0; ++pos) {
            word += points;
            line += points;
        }
        if (pos >= utf8.size())
            break;
        const std::size_t at = pos;
        char32_t code = static_cast<unsigned char>(utf8[pos]);
        if (code < 0x80) {
            ++pos;
            asIs = asIs && code != 0; // the one ASCII character XML refuses
        } else {
            const decodedCharacter found = decodeAt(utf8, pos);
            pos += static_cast<std::size_t>(found.length);
            code = found.code;
            asIs = asIs && found.valid && allowedInXml(code);
        }
        if (code == U'\n') {
            widestLine = std::max(widestLine, line);
            line = 0;
            ++unwrappedLines;
            placeWord(at);
            newLine();
            blankBefore = false;
            continue;
        }
        const double points = advance(code, bold);
        line += points;
        if (code == U' ') {
            placeWord(at);
            blankBefore = used > 0;
        } else if ((code == U'-' || code == U'/') && word > 0 && breaksAfter(utf8, pos)) {
            // A line may break after a hyphen or a slash inside a word, as
            // LibreOffice breaks lines: the rest of the word goes on from it.
            word += points;
            placeWord(pos);
        } else {
            if (word == 0)
                wordStart = at;
            word += points;
        }
    }
    widestLine = std::max(widestLine, line);
    if (widestLine <= width)
        return {widestLine, unwrappedLines, asIs};
    placeWord(utf8.size());
    widest = std::max(widest, used);
    return {widest, lines, asIs};
}

double cellMeasure::linePoints() const
{
    return faces[0]->lineSpacing() * size;
}

double cellMeasure::rowPoints(int lines) const
{
    const double height = lines * linePoints() + rowMargin;
    return std::min(height, maxRowPoints);
}

double cellMeasure::oneLinePoints() const
{
    return linePoints() + rowMargin;
}

int cellMeasure::mostLines() const
{
    int lines = 1;
    while (lines * linePoints() + rowMargin <= maxRowPoints)
        ++lines;
    return std::max(1, lines - 1);
}

double columnWidthFor(double points)
{
    if (points <= 0)
        return 0;
    const double pixels = std::ceil((points / pointsPerUnit + spareUnits) * 7 - 1e-9);
    return std::min(pixels / 7, maxColumnWidth);
}

double pixelRoom(double points)
{
    return points > 0 ? textRoomOf(columnWidthFor(points)) : 0;
}

double pixelRoomWithin(double points)
{
    const double pixels = std::floor((points / pointsPerUnit + spareUnits) * 7 + 1e-9);
    return std::max(0.0, textRoomOf(std::min(pixels / 7, maxColumnWidth)));
}

double textRoomOf(double width)
{
    return std::max(0.0, (width - spareUnits) * pointsPerUnit);
}

std::string sharedLines(std::string_view text)
{
    std::string shared;
    shared.reserve(text.size() + 16);
    for (char byte : text) {
        if (byte == '\n')
            shared += " // ";
        else
            shared += byte;
    }
    return shared;
}

namespace {

// The points of text a column of that many printed points holds.
double roomOfPrinted(double printed)
{
    return textRoomOf(widthForPoints(printed));
}

// The most columns a figure's label runs on over.
constexpr std::size_t maxColumnsForLabel = 16;

} // namespace

entitySizes layOutEntitySheet(const cellMeasure& m, heldTexts& rows, int columns)
{
    entitySizes sizes;
    const double size = m.fontPoints();
    const int most = m.mostLines();
    const auto inTable = [](const heldText& cell) {
        return cell.role == textRole::table || cell.role == textRole::header;
    };
    const std::size_t count = static_cast<std::size_t>(std::max(columns, 1));
    // Each table's cell set once in the widest room its column may have:
    // a column as wide as the widest line so set, or wider, sets every text
    // on the same lines, so that the lines stay what they are.
    std::vector<std::vector<int>> lines(rows.size());
    const auto setAll = [&](std::size_t first, std::size_t last, double width, double& widest) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            lines[row].resize(rows[row].size(), 1);
            for (std::size_t col = first; col < rows[row].size() && col <= last; ++col) {
                heldText& cell = rows[row][col];
                if (!inTable(cell) || cell.text.empty())
                    continue;
                const cellExtent extent = m.measure(cell.text, cell.role == textRole::header, width);
                cell.asIs = extent.asIs;
                lines[row][col] = extent.lines;
                widest = std::max(widest, extent.points);
            }
        }
    };
    const double hoursLimit = pixelRoomWithin(roomOfPrinted(headerColumnLimit(size)));
    double hoursWidest = 0;
    setAll(0, 0, hoursLimit, hoursWidest);
    const double hoursRoom = std::min(pixelRoom(hoursWidest), hoursLimit);
    const double share = roomOfPrinted(columnShareAt(columns - 1, columnPoints(columnWidthFor(hoursRoom)), size));
    const double dayLimit = pixelRoomWithin(share);
    double daysWidest = 0;
    setAll(1, count - 1, dayLimit, daysWidest);
    std::vector<double>& room = sizes.room;
    room.assign(count, std::min(pixelRoom(daysWidest), dayLimit));
    room[0] = hoursRoom;

    // A cell of more lines than a row can be tall for widens its column as
    // far as it needs, up to the widest a column can be; past that its
    // lessons share lines.
    const double widest = pixelRoomWithin(textRoomOf(maxColumnWidth));
    std::vector<bool> widened(count, false);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size() && col < count; ++col) {
            heldText& cell = rows[row][col];
            // A merged cell may take the lines of all its rows.
            const int cellMost = most * std::max(cell.rows, 1);
            if (!inTable(cell) || lines[row][col] <= cellMost)
                continue;
            const bool bold = cell.role == textRole::header;
            const auto linesAt = [&](double width) { return m.measure(cell.text, bold, width).lines; };
            if (linesAt(widest) > cellMost) {
                cell.text = sharedLines(cell.text);
                if (linesAt(room[col]) <= cellMost) {
                    lines[row][col] = linesAt(room[col]);
                    continue;
                }
                if (linesAt(widest) > cellMost) {
                    room[col] = std::max(room[col], widest);
                    widened[col] = true;
                    continue;
                }
            }
            double low = room[col];
            double high = widest;
            while (high - low > 1) {
                const double middle = (low + high) / 2;
                (linesAt(middle) <= cellMost ? high : low) = middle;
            }
            room[col] = std::max(room[col], pixelRoom(high));
            widened[col] = true;
        }
    }
    // The texts of a widened column, set again in its width.
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t col = 0; col < rows[row].size() && col < count; ++col)
            if (widened[col] && inTable(rows[row][col]) && !rows[row][col].text.empty())
                lines[row][col] = m.measure(rows[row][col].text, rows[row][col].role == textRole::header, room[col]).lines;

    double label = 0;
    sizes.lines.assign(rows.size(), 0);
    std::vector<int> shared(rows.size(), 0); // lines a merged cell above gives the row
    for (std::size_t row = 0; row < rows.size(); ++row) {
        int tallest = 0;
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            const heldText& cell = rows[row][col];
            if (cell.role == textRole::label)
                label = std::max(label, m.textPoints(cell.text, false));
            if (!inTable(cell) || col >= count) {
                tallest = std::max(tallest, 1);
                continue;
            }
            const int span = std::max(cell.rows, 1);
            tallest = std::max(tallest, std::min((lines[row][col] + span - 1) / span, most));
            // The rows below take their share of a merged cell's lines.
            for (int below = 1; below < span && row + static_cast<std::size_t>(below) < rows.size(); ++below)
                shared[row + static_cast<std::size_t>(below)] =
                    std::max(shared[row + static_cast<std::size_t>(below)], std::min((lines[row][col] + span - 1) / span, most));
        }
        sizes.lines[row] = std::max(tallest, shared[row]);
    }
    // A column without a width of its own has the default one.
    const auto across = [&room](std::size_t column) {
        const double given = column < room.size() ? room[column] : room.back();
        return given > 0 ? given : textRoomOf(defaultColumnWidth);
    };
    std::size_t column = 1;
    for (double taken = across(0); taken < label && column < maxColumnsForLabel; ++column)
        taken += across(column);
    sizes.figureColumn = column;
    return sizes;
}

pagePlan planEntitySheet(const cellMeasure& m, const heldTexts& rows, const entitySizes& sizes,
                         const std::vector<tableSpan>& tables)
{
    std::vector<double> heights(rows.size(), defaultRowPoints);
    std::vector<rowRange> merged;
    std::size_t used = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row < sizes.lines.size() && sizes.lines[row] > 0)
            heights[row] = m.rowPoints(sizes.lines[row]);
        std::size_t column = 0;
        for (const heldText& cell : rows[row]) {
            const bool inTable = cell.role == textRole::table || cell.role == textRole::header;
            if (inTable || cell.isNumber || !cell.text.empty())
                used = std::max(used, column + 1);
            if (cell.rows > 1)
                merged.emplace_back(static_cast<int>(row), static_cast<int>(row) + cell.rows - 1);
            column += cell.role == textRole::label ? std::max<std::size_t>(sizes.figureColumn, 1) : 1;
        }
    }
    std::vector<double> widths(used, 0.0);
    for (std::size_t column = 0; column < used && !sizes.room.empty(); ++column)
        widths[column] = columnWidthFor(column < sizes.room.size() ? sizes.room[column] : sizes.room.back());
    return planEntityPages(heights, printedWidths(widths), tables, m.fontPoints(), merged);
}

summaryRooms summaryColumnRooms(double namesPoints, int hours, double fontPoints)
{
    summaryRooms rooms;
    rooms.names = std::min(pixelRoom(namesPoints), pixelRoomWithin(roomOfPrinted(headerColumnLimit(fontPoints))));
    const double namesPrinted = columnPoints(columnWidthFor(rooms.names));
    rooms.hours = pixelRoomWithin(roomOfPrinted(columnShareAt(hours, namesPrinted, fontPoints)));
    return rooms;
}
