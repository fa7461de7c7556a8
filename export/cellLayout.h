#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/pageLayout.h"
#include "model/coreResult.h"

class fontFace;

// The room a table cell gets in a printed sheet, measured with the
// advances of the font that prints it (textWidth.h): its column as wide as
// its longest line, up to what the page leaves it, longer lines wrapped
// at blanks (inside a word only where a word is longer than the line), and
// its row as tall as those lines and a small margin. Widths are in points
// of the text at the cells' size; column widths become the units the
// workbook stores (the digits of its default font, Calibri 11) by
// columnWidthFor, row heights are in points.

// The size the workbook's default font has, in points.
inline constexpr double defaultFontPoints = 11;

// The largest row height a sheet can store, and column width.
inline constexpr double maxRowPoints = 409;
inline constexpr double maxColumnWidth = 255;

struct cellExtent {
    double points = 0; // the widest line as it is set, at most the width it was set in
    int lines = 1;
    // Whether the text can go into a workbook as it is: valid UTF-8 holding
    // only characters that XML allows (isWorkbookText, utf8Text.h), found
    // on the way, since measuring reads every character.
    bool asIs = true;
};

class cellMeasure {
public:
    // The cells' font at that size, regular and bold; the cause of a font
    // that cannot be read.
    static coreResult open(const std::string& family, double fontPoints, std::optional<cellMeasure>& measure);

    double fontPoints() const { return size; }

    // The points of the widest line of a text, lines ending at "\n".
    double textPoints(std::string_view utf8, bool bold) const;

    // The text set in a column that leaves width points for its lines.
    cellExtent measure(std::string_view utf8, bool bold, double width) const;

    // The points one line of text takes down, from one line to the next.
    double linePoints() const;

    // The height of a row of that many lines: the lines and a margin, so
    // that neither application clips the last one; at most maxRowPoints.
    double rowPoints(int lines) const;

    // The height a row of one line wants, uncapped.
    double oneLinePoints() const;

    // The most lines a row can be tall for.
    int mostLines() const;

private:
    cellMeasure(std::shared_ptr<fontFace> regular, std::shared_ptr<fontFace> bold, double points);
    double advance(char32_t code, bool bold) const;

    std::shared_ptr<fontFace> faces[2];
    double size = defaultFontPoints;
    std::array<double, 128> ascii[2]{}; // the points of ASCII, read once
    std::array<double, 256> inWord[2]{}; // the same for a byte inside a word, -1 for any other
};

// The width, in the units the workbook stores, of a column that leaves
// `points` points for its text, in whole pixels of the default font's
// seven to a unit (0 gives 0: no width to set), and the
// points such a column leaves: columnWidthFor undone.
double columnWidthFor(double points);
double textRoomOf(double width);

// The points a column made for `points` leaves, its width being a whole
// number of pixels: at least as many; and the most a column of whole
// pixels leaves within `points`.
double pixelRoom(double points);
double pixelRoomWithin(double points);

// The lines of a crowded cell shared between its lessons: the lessons,
// one a line in the text, joined by " // " so that they wrap together.
std::string sharedLines(std::string_view text);

// A cell of an entity's sheet held until the sheet is laid out: its text
// and what it is, a table's cell, one of its header row or column (bold),
// a teacher's figure's label or anything else; style, number and isNumber
// are the writer's, kept as given; rows is how many rows a table's cell
// spans down, merged with the empty cells below it.
enum class textRole : std::uint8_t { other, table, header, label };
struct heldText {
    std::string text;
    textRole role = textRole::other;
    std::uint8_t style = 0;
    bool isNumber = false;
    double number = 0;
    int rows = 1;
    bool asIs = false; // measured, and found to go into a workbook as it is (cellExtent)
};
using heldTexts = std::vector<std::vector<heldText>>;

// How an entity's sheet is laid out: the points of text each column
// holds (from column A; those past them hold the last), the lines of each
// row (0: a row without a cell), and the column the figures' numbers
// stand in, after the longest label, which runs on over the empty cells
// before it.
struct entitySizes {
    std::vector<double> room;
    std::vector<int> lines;
    std::size_t figureColumn = 1;
};

// Lays out an entity's sheet whose tables are `columns` wide. Columns
// first: the hours' column as wide as its widest line up to a quarter of
// the page at the floor, the days sharing what the page leaves evenly, as
// wide as the widest line up to that share, all in whole pixels. A cell
// that would take more lines than a row can be tall for widens its column
// as far as it needs, up to the widest a column can be; past that its
// lessons share lines (its text is changed in rows). Then every row takes
// the lines of its tallest cell at those widths, a merged cell's lines
// shared evenly among its rows (it may hold as many lines as they may).
// The figures' labels size no column. Each table's text measured is
// marked asIs when it can go into a workbook as it is.
entitySizes layOutEntitySheet(const cellMeasure& measure, heldTexts& rows, int columns);

// How an entity's sheet so laid out prints (planEntityPages), its tables
// given: each row as tall as its lines (a row without a cell as a row of
// its own height), each column as wide as its room up to the last column
// that holds a cell (a blank of a table too, not the empty cells a label
// runs on over), its merged cells kept on a page.
pagePlan planEntitySheet(const cellMeasure& measure, const heldTexts& rows, const entitySizes& sizes,
                         const std::vector<tableSpan>& tables);

// The summary's columns: the points of text its names column holds (as
// wide as the widest name, namesPoints, up to a quarter of the page at the
// floor) and each hour's column (as wide as lets a day of `hours` fit the
// page beside the names), in whole pixels.
struct summaryRooms {
    double names = 0;
    double hours = 0;
};
summaryRooms summaryColumnRooms(double namesPoints, int hours, double fontPoints);
