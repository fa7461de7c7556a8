#pragma once

#include <vector>

// How the sheets of a workbook print. The paper is the printer's: the
// rules hold on both A4 and Letter in landscape, so the part of a page the
// cells print on is the narrower (Letter's) and the lower (A4's) of the
// two, less the margins the sheets keep: 0.7 in on either side, and above
// and below the 0.3 in of the page header and footer and the header's or
// footer's own room, 0.45 in at 100 %, which LibreOffice scales with the
// sheet. Sizes are in points of the sheet, at 100 %; a page at a smaller
// scale holds more of them. A hundredth is kept to spare for the
// applications' rounding.
double pageWidthAt(double scale);  // scale: 1 for 100 %
double pageHeightAt(double scale);

// The largest scale, up to 1, at which a block of that width and height
// fits one page.
double fittingScale(double width, double height);

// The smallest text a printed page may have: 8 points, or the sheet's own
// font size when that is smaller.
inline constexpr double floorPoints = 8;

// The smallest scale, in whole percent, at which text of fontPoints prints
// at or above the floor (100 for a font of the floor's size or smaller).
int floorPercent(double fontPoints);

// The points a column of that width (in the units the workbook stores)
// takes on a page at 100 %, as wide as LibreOffice prints it, which prints
// columns a little wider than Excel does.
double columnPoints(double width);

// The height of a row, and the width of a column, that have none of their own.
inline constexpr double defaultRowPoints = 15;
inline constexpr double defaultColumnWidth = 8.43;

// The points of columns of those widths (0: a column without a width of its own).
std::vector<double> printedWidths(const std::vector<double>& widths);

// The most characters of the sheet's font a column of a table may be wide
// so that `columns` such columns beside a header column of headerPoints
// fit the width of a page at the floor: from minColumnCharacters to
// maxColumnCharacters (cellLayout.h).
inline constexpr double minColumnCharacters = 6;
double columnCapFor(int columns, double headerPoints, double fontPoints);

// The rows of one table of a sheet (from 0, inclusive) and how many
// columns it has from column A.
struct tableSpan {
    int firstRow = 0;
    int lastRow = 0;
    int columns = 0;
};

// How a sheet prints: fitted to one page, or at a scale with page breaks
// before the given rows and columns (from 0), its first row or column
// printed again on every page.
struct pagePlan {
    bool onePage = false;
    int scale = 100;
    std::vector<int> rowBreaks;
    std::vector<int> columnBreaks;
    bool repeatFirstRow = false;
    bool repeatFirstColumn = false;

    bool operator==(const pagePlan&) const = default;
};

// An entity's sheet of rows and columns of those sizes, holding those
// tables (a teacher's figures counted with the last). It prints on one page
// when it fits one at the floor. Otherwise each table starts a page, at the
// largest scale at which every table fits a page but never below the floor;
// a table that still does not fit goes over as many pages as it needs,
// broken between its rows and between its columns, a sheet whose tables
// all have the same days then printing the first table's header row (the
// day names) again on every page, and any sheet broken between columns its
// header column.
pagePlan planEntityPages(const std::vector<double>& rowPoints, const std::vector<double>& columnPoints,
                         const std::vector<tableSpan>& tables, double fontPoints);

// The summary: a column of names, then blocks of `hours` columns, one per
// day; its first two rows and its names column print on every page. The
// pages break between days, so that each page holds whole days, unless a
// day alone is wider than a page; the rows break where a page is full.
// Both kinds of break are set in the sheet, so that every application
// prints the same pages. It
// prints at the largest scale, from the floor up, that takes no more pages
// than the floor does and splits no day the floor keeps whole.
struct summaryPages {
    pagePlan plan;
    long long pages = 0;
    bool splitsDays = false;
};
summaryPages planSummaryPages(const std::vector<double>& rowPoints, const std::vector<double>& columnPoints, int hours,
                              double fontPoints);
