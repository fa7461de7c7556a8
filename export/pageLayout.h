#pragma once

#include <utility>
#include <vector>

// How the sheets of a workbook print. The paper is the printer's: the
// rules hold on both A4 and Letter in landscape, so the part of a page the
// cells print on is the narrower (Letter's) and the lower (A4's) of the
// two, less the margins the sheets keep: 0.7 in on either side, and above
// and below the 0.3 in of the page header and footer and the header's or
// footer's own room (headerRoom), which scales with the sheet. Sizes are
// in points of the sheet, at 100 %; a page at a smaller scale holds more
// of them. A hundredth is kept to spare for the applications' rounding.
// headerPoints is the size of the header's and footer's text.
double pageWidthAt(double scale); // scale: 1 for 100 %
double pageHeightAt(double scale, double headerPoints = 11);

// The room the page header (and the footer) takes between its margin and
// the cells, in points of the sheet: 0.45 in up to 11 points, more for a
// larger text; LibreOffice scales it with the sheet. The top and bottom
// margins that give it that room, in inches.
double headerRoom(double headerPoints);
double verticalMargin(double headerPoints);
inline constexpr double headerMargin = 0.3;
inline constexpr double sideMargin = 0.7;

// The largest scale, up to 1, at which a block of that width and height
// fits one page.
double fittingScale(double width, double height, double headerPoints = 11);

// The smallest text a printed page may have: 8 points, or the sheet's own
// font size when that is smaller.
inline constexpr double floorPoints = 8;

// The smallest scale, in whole percent, at which text of fontPoints prints
// at or above the floor (100 for a font of the floor's size or smaller),
// and never under the 10 % that the applications print at least.
inline constexpr int smallestPercent = 10;
int floorPercent(double fontPoints);

// The points a column of that width (in the units the workbook stores)
// takes on a page at 100 %, as wide as LibreOffice prints it, which prints
// columns a little wider than Excel does; and the width of a column that
// prints in that many points.
double columnPoints(double width);
double widthForPoints(double points);

// The height of a row, and the width of a column, that have none of their own.
inline constexpr double defaultRowPoints = 15;
inline constexpr double defaultColumnWidth = 8.43;

// The points of columns of those widths (0: a column without a width of its own).
std::vector<double> printedWidths(const std::vector<double>& widths);

// The widest a column may print so that `columns` such columns beside a
// header column of headerPoints fit the width of a page at the floor, in
// points at 100 %; and the widest a names or hours column may print: a
// quarter of that page.
double columnShareAt(int columns, double headerPoints, double fontPoints);
double headerColumnLimit(double fontPoints);

// The rows of one table of a sheet (from 0, inclusive), its first row its
// day row, and how many columns it has from column A; figuresRow is the
// first of its last rows that are not the table's own but print with it (a
// teacher's figures), -1 when it has none.
struct tableSpan {
    int firstRow = 0;
    int lastRow = 0;
    int columns = 0;
    int figuresRow = -1;
};

// A table's day row printed again at the top of a page that goes on with
// the table, as a copy of the row written into the sheet just above the
// row the page goes on with (before, a row break); dayRow is the table's
// first row.
struct dayRowCopy {
    int before = 0;
    int dayRow = 0;

    bool operator==(const dayRowCopy&) const = default;
};

// How a sheet prints: fitted to one page, or at a scale with page breaks
// before the given rows and columns (from 0), its first row or column
// printed again on every page, or copies of day rows at some breaks; and
// how many pages that takes.
struct pagePlan {
    bool onePage = false;
    int scale = 100;
    std::vector<int> rowBreaks;
    std::vector<int> columnBreaks;
    bool repeatFirstRow = false;
    bool repeatFirstColumn = false;
    std::vector<dayRowCopy> dayRowCopies; // in the order of their rows
    long long pages = 1;

    bool operator==(const pagePlan&) const = default;
};

// The plan of a sheet that prints on one page at 100 %.
inline pagePlan onePagePlan()
{
    pagePlan plan;
    plan.onePage = true;
    return plan;
}

// The plan of the sheet as written with its day rows' copies in it: each
// copy a row of its own just above the row its page goes on with, the page
// breaking before the copy, and every row after a copy one row further
// down; no copies are left to write.
pagePlan withCopiesWritten(pagePlan plan);

// An entity's sheet of rows and columns of those sizes, holding those
// tables (a teacher's figures counted with the last). It prints on one page
// when it fits one at the floor. Otherwise its tables are packed onto
// pages whole, as many on a page as fit, at the scale from 100 % down to
// the floor that takes the fewest pages (the largest of those); the pages
// break only between tables. A table taller than a page starts a page and
// goes over as many as it needs, its rows spread evenly over them, so that
// no page holds a lone row while the one before is full; a table wider
// than a page is broken between columns, its header column printed on
// every page. A page that goes on with a table begins with the table's
// day row again: in a sheet of one table, which every page after the
// first goes on with, its first row printed on every page; in a sheet of
// more tables a copy of the day row (dayRowCopies), which the page makes
// room for. A page that begins a table begins with its own day row and
// gets no copy, nor does one that begins with the figures after a table's
// own rows, or inside a merged cell, which a row written into it would
// cut. The rows of each merged cell (first and last, from 0) go on one
// page together, unless they are taller than a page.
using rowRange = std::pair<int, int>;
pagePlan planEntityPages(const std::vector<double>& rowPoints, const std::vector<double>& columnPoints,
                         const std::vector<tableSpan>& tables, double fontPoints,
                         const std::vector<rowRange>& merged = {});

// The summary: a column of names, then blocks of `hours` columns, one per
// day; its first two rows and its names column print on every page. The
// pages break between days, so that each page holds whole days, unless a
// day alone is wider than a page; the rows break where a page is full,
// evenly over the pages they take. Both kinds of break are set in the
// sheet, so that every application prints the same pages. It prints at
// the scale, from the floor up, that takes the fewest pages and splits no
// day the floor keeps whole, the largest of those.
struct summaryPages {
    pagePlan plan;
    long long pages = 0;
    bool splitsDays = false;
};
summaryPages planSummaryPages(const std::vector<double>& rowPoints, const std::vector<double>& columnPoints, int hours,
                              double fontPoints);

// Breaks before rows so that the rows from first to end (exclusive) go
// over `pages` pages as evenly as rows allow, none holding more than
// room (the first page firstRoom): the smallest most that a page holds.
// Gives the breaks in order and the points the last page holds.
double balancedBreaks(const std::vector<double>& rows, int first, int end, double firstRoom, double room,
                      std::vector<int>& breaks);
