#pragma once

#include <string_view>

// The room a table cell gets in a printed sheet: its column as wide as its
// longest text up to maxColumnCharacters characters of the sheet's font,
// longer texts wrapped onto as many lines as they need, and its row tall
// enough for them. Sizes are in the units the workbook stores: column
// widths in widths of the default font's digit (Calibri 11), row heights
// in points.

inline constexpr int maxColumnCharacters = 40;

// The size the workbook's default font has, in points.
inline constexpr double defaultFontPoints = 11;

// How many characters of the sheet's font a text takes across, and on how
// many lines, in a column of at most `cap` characters (maxColumnCharacters
// unless a sheet asks for narrower columns so that its tables fit the
// printed page). Bold text counts wider.
struct cellExtent {
    double characters = 0;
    int lines = 1;
};

cellExtent measureCell(std::string_view utf8, bool bold, double cap = maxColumnCharacters);

// The width of a column whose widest text takes that many characters of a
// font of fontPoints; 0 characters give 0, no width to set.
double columnWidthFor(double characters, double fontPoints);

// The characters a column of that width holds: columnWidthFor undone.
double charactersForWidth(double width, double fontPoints);

// The most lines a row can be tall for (a row is at most 409 points).
int mostLines(double fontPoints);

// measureCell, in a column wider than the cap where the text would take
// more lines than a row can be tall for: widened until it fits, or as
// wide as a column can be.
cellExtent measureCellWithin(std::string_view utf8, bool bold, double cap, int lines, double fontPoints);

// The height of a row of that many lines in a font of fontPoints.
double rowHeightFor(int lines, double fontPoints);
