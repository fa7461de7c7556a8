#include "export/cellLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "export/pageLayout.h"
#include "export/textWidth.h"
#include "views/utf8Decode.h"

namespace {

// LibreOffice sets a cell's lines at the font's ascent and descent (11
// points for Carlito 11) and gives a row 2.8 points more; a row gets that
// and a little more, for Excel's lines, which it draws in whole pixels.
constexpr double excelLineFactor = 1.0;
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
    for (int weight = 0; weight < 2; ++weight)
        for (char32_t code = 0; code < 128; ++code)
            ascii[weight][code] = faces[weight]->advance(code) * size;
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
        const char32_t code = nextCodePoint(utf8, pos);
        if (code == U'\n') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            line += advance(code, bold);
        }
    }
    return std::max(widest, line);
}

cellExtent cellMeasure::measure(std::string_view utf8, bool bold, double width) const
{
    width = std::max(width, 1.0);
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
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        const char32_t code = nextCodePoint(utf8, pos);
        if (code == U' ') {
            placeWord(at);
            blankBefore = used > 0;
        } else if ((code == U'-' || code == U'/') && word > 0 && breaksAfter(utf8, pos)) {
            // A line may break after a hyphen or a slash inside a word, as
            // LibreOffice breaks lines: the rest of the word goes on from it.
            word += advance(code, bold);
            placeWord(pos);
        } else if (code == U'\n') {
            placeWord(at);
            newLine();
            blankBefore = false;
        } else {
            if (word == 0)
                wordStart = at;
            word += advance(code, bold);
        }
    }
    placeWord(utf8.size());
    widest = std::max(widest, used);
    return {widest, lines};
}

double cellMeasure::linePoints() const
{
    return faces[0]->lineSpacing() * size;
}

double cellMeasure::rowPoints(int lines) const
{
    const double height = lines * linePoints() * excelLineFactor + rowMargin;
    return std::min(height, maxRowPoints);
}

double cellMeasure::oneLinePoints() const
{
    return linePoints() * excelLineFactor + rowMargin;
}

int cellMeasure::mostLines() const
{
    int lines = 1;
    while (lines * linePoints() * excelLineFactor + rowMargin <= maxRowPoints)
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
    std::vector<std::vector<double>> natural(rows.size());
    double hoursNatural = 0;
    double daysNatural = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        natural[row].assign(rows[row].size(), 0.0);
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            const heldText& cell = rows[row][col];
            if (!inTable(cell) || cell.text.empty())
                continue;
            const double points = m.textPoints(cell.text, cell.role == textRole::header);
            natural[row][col] = points;
            double& widest = col == 0 ? hoursNatural : daysNatural;
            widest = std::max(widest, points);
        }
    }
    const double hoursRoom =
        std::min(pixelRoom(hoursNatural), pixelRoomWithin(roomOfPrinted(headerColumnLimit(size))));
    const double share = roomOfPrinted(columnShareAt(columns - 1, columnPoints(columnWidthFor(hoursRoom)), size));
    std::vector<double>& room = sizes.room;
    room.assign(static_cast<std::size_t>(std::max(columns, 1)), std::min(pixelRoom(daysNatural), pixelRoomWithin(share)));
    room[0] = hoursRoom;
    const double widest = pixelRoomWithin(textRoomOf(maxColumnWidth));
    const auto linesOf = [&](std::size_t row, std::size_t col, double width) {
        const heldText& cell = rows[row][col];
        if (natural[row][col] <= width)
            return 1 + static_cast<int>(std::count(cell.text.begin(), cell.text.end(), '\n'));
        return m.measure(cell.text, cell.role == textRole::header, width).lines;
    };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size() && col < room.size(); ++col) {
            if (!inTable(rows[row][col]) || linesOf(row, col, room[col]) <= most)
                continue;
            if (linesOf(row, col, widest) > most) {
                heldText& cell = rows[row][col];
                cell.text = sharedLines(cell.text);
                natural[row][col] = m.textPoints(cell.text, cell.role == textRole::header);
                if (linesOf(row, col, room[col]) <= most)
                    continue;
                if (linesOf(row, col, widest) > most) {
                    room[col] = widest;
                    continue;
                }
            }
            double low = room[col];
            double high = widest;
            while (high - low > 1) {
                const double middle = (low + high) / 2;
                (linesOf(row, col, middle) <= most ? high : low) = middle;
            }
            room[col] = pixelRoom(high);
        }
    }

    double label = 0;
    sizes.lines.assign(rows.size(), 0);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        int lines = 0;
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            const heldText& cell = rows[row][col];
            if (cell.role == textRole::label)
                label = std::max(label, m.textPoints(cell.text, false));
            lines = std::max(lines, inTable(cell) && col < room.size() ? std::min(linesOf(row, col, room[col]), most) : 1);
        }
        sizes.lines[row] = lines;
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

summaryRooms summaryColumnRooms(double namesPoints, int hours, double fontPoints)
{
    summaryRooms rooms;
    rooms.names = std::min(pixelRoom(namesPoints), pixelRoomWithin(roomOfPrinted(headerColumnLimit(fontPoints))));
    const double namesPrinted = columnPoints(columnWidthFor(rooms.names));
    rooms.hours = pixelRoomWithin(roomOfPrinted(columnShareAt(hours, namesPrinted, fontPoints)));
    return rooms;
}
