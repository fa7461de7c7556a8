#include "export/pageLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "export/cellLayout.h"

namespace {

// LibreOffice prints a column of stored width w (libxlsxwriter stores the
// width given plus 5 pixels of padding in 7-pixel digits) at about 5.55
// points a unit, where Excel's Calibri digit takes 5.25.
constexpr double pointsPerWidthUnit = 5.55;
constexpr double widthPadding = 5.0 / 7.0;

// Landscape Letter's width and A4's height, the margins at the sides and
// the header's and footer's distance from the edge, and the room they
// take at 100 %, in points.
constexpr double paperWidth = 11.0 * 72;
constexpr double paperHeight = 8.27 * 72;
constexpr double sideMargins = 2 * 0.7 * 72;
constexpr double headerFooterMargins = 2 * 0.3 * 72;
constexpr double headerFooterRoom = 2 * 0.45 * 72;
constexpr double spare = 0.99;

double sum(const std::vector<double>& sizes, int from, int to)
{
    from = std::clamp(from, 0, static_cast<int>(sizes.size()));
    to = std::clamp(to, from, static_cast<int>(sizes.size()));
    return std::accumulate(sizes.begin() + from, sizes.begin() + to, 0.0);
}

// Page breaks before columns so that each page, with the header column
// printed again on it, holds as many whole blocks of `block` columns after
// column 0 as fit; a block wider than a page on its own is broken where
// the page is full. Tells whether a block was broken.
bool breakColumnsByBlocks(const std::vector<double>& columns, int block, double pageWidth,
                          std::vector<int>& breaks)
{
    const int count = static_cast<int>(columns.size());
    const double header = count > 0 ? columns[0] : 0;
    const double room = pageWidth - header;
    bool split = false;
    double used = 0;
    for (int start = 1; start < count; start += block) {
        const int end = std::min(start + block, count);
        const double width = sum(columns, start, end);
        if (used > 0 && used + width > room) {
            breaks.push_back(start);
            used = 0;
        }
        if (width <= room) {
            used += width;
            continue;
        }
        // Wider than a page: broken within, each column on the first page with room.
        split = true;
        for (int col = start; col < end; ++col) {
            if (used > 0 && used + columns[col] > room) {
                breaks.push_back(col);
                used = 0;
            }
            used += columns[col];
        }
    }
    return split;
}

// Page breaks before rows from `first` on where a page is full, with
// `repeated` points of rows printed again at the top of each page; gives
// how many pages the rows take.
int breakRows(const std::vector<double>& rows, int first, double repeated, double pageHeight,
              std::vector<int>& breaks)
{
    const double room = pageHeight - repeated;
    int pages = 1;
    double used = 0;
    for (int row = first; row < static_cast<int>(rows.size()); ++row) {
        if (used > 0 && used + rows[row] > room) {
            breaks.push_back(row);
            ++pages;
            used = 0;
        }
        used += rows[row];
    }
    return pages;
}

} // namespace

double pageWidthAt(double scale)
{
    return (paperWidth - sideMargins) / scale * spare;
}

double pageHeightAt(double scale)
{
    return ((paperHeight - headerFooterMargins) / scale - headerFooterRoom) * spare;
}

double fittingScale(double width, double height)
{
    const double across = width > 0 ? (paperWidth - sideMargins) * spare / width : 1.0;
    const double down =
        height > 0 ? (paperHeight - headerFooterMargins) / (height / spare + headerFooterRoom) : 1.0;
    return std::min({1.0, across, down});
}

int floorPercent(double fontPoints)
{
    if (fontPoints <= floorPoints)
        return 100;
    // LibreOffice prints text at 73 % a little smaller than 73 % of its
    // size (11 points as 7.99): a tenth of a point to spare.
    return std::min(100, static_cast<int>(std::ceil(100 * (floorPoints + 0.1) / fontPoints - 1e-9)));
}

double columnPoints(double width)
{
    return width > 0 ? (width + widthPadding) * pointsPerWidthUnit : 0;
}

double columnCapFor(int columns, double headerPoints, double fontPoints)
{
    if (columns < 1)
        return maxColumnCharacters;
    const double pageWidth = pageWidthAt(floorPercent(fontPoints) / 100.0);
    const double columnWidth = (pageWidth - headerPoints) / columns / pointsPerWidthUnit - widthPadding;
    const double characters = charactersForWidth(columnWidth, fontPoints);
    return std::clamp(std::floor(characters), minColumnCharacters, static_cast<double>(maxColumnCharacters));
}

pagePlan planEntityPages(const std::vector<double>& rowPoints, const std::vector<double>& columnPoints,
                         const std::vector<tableSpan>& tables, double fontPoints)
{
    pagePlan plan;
    const double width = sum(columnPoints, 0, static_cast<int>(columnPoints.size()));
    const double height = sum(rowPoints, 0, static_cast<int>(rowPoints.size()));
    const int lowest = floorPercent(fontPoints);
    const double fits = fittingScale(width, height);
    if (fits * 100 >= lowest || tables.empty()) {
        plan.onePage = true;
        return plan;
    }
    // One scale for the sheet: the largest that fits each table on a page.
    double scale = 1.0;
    for (const tableSpan& table : tables) {
        scale = std::min(scale, fittingScale(sum(columnPoints, 0, table.columns),
                                             sum(rowPoints, table.firstRow, table.lastRow + 1)));
    }
    plan.scale = std::clamp(static_cast<int>(std::floor(scale * 100 + 1e-9)), lowest, 100);
    const double pageWidth = pageWidthAt(plan.scale / 100.0);
    const double pageHeight = pageHeightAt(plan.scale / 100.0);

    // Columns: whole tables are as wide as the widest; broken where a page is full.
    int widest = 0;
    for (const tableSpan& table : tables)
        widest = std::max(widest, table.columns);
    const std::vector<double> used(columnPoints.begin(), columnPoints.begin() + std::min<std::size_t>(widest, columnPoints.size()));
    if (sum(used, 0, widest) > pageWidth) {
        breakColumnsByBlocks(used, 1, pageWidth, plan.columnBreaks);
        plan.repeatFirstColumn = true;
    }

    // Rows: each table on a new page, and where a page is full. The rows
    // between tables end the page before, or when they do not fit there
    // begin the next one, never making a page of their own.
    // Where a table goes over several pages, the first table's header row
    // (the day names, which every table of the sheet shares) is printed
    // again at the top of every page.
    const tableSpan& first = tables.front();
    const bool sameDays = std::all_of(tables.begin(), tables.end(),
                                      [&first](const tableSpan& table) { return table.columns == first.columns; });
    const bool tall = std::any_of(tables.begin(), tables.end(), [&](const tableSpan& table) {
        return sum(rowPoints, table.firstRow, table.lastRow + 1) > pageHeight;
    });
    plan.repeatFirstRow = first.firstRow == 0 && sameDays && tall;
    const double repeated = plan.repeatFirstRow ? rowPoints[0] : 0;
    const auto tableAt = [&tables](int row) -> const tableSpan* {
        for (const tableSpan& table : tables)
            if (row >= table.firstRow && row <= table.lastRow)
                return &table;
        return nullptr;
    };
    double usedHeight = 0;
    int rowsOnPage = 0;
    bool content = false; // a table's row on the page so far
    for (int row = 0; row < static_cast<int>(rowPoints.size()); ++row) {
        const tableSpan* table = tableAt(row);
        const bool starts = table != nullptr && table->firstRow == row && table != &first;
        if ((starts && content) || (rowsOnPage > 0 && usedHeight + rowPoints[row] > pageHeight)) {
            plan.rowBreaks.push_back(row);
            usedHeight = repeated;
            rowsOnPage = 0;
            content = false;
        }
        usedHeight += rowPoints[row];
        ++rowsOnPage;
        content = content || table != nullptr;
    }
    return plan;
}

summaryPages planSummaryPages(const std::vector<double>& rowPoints, const std::vector<double>& columnPoints, int hours,
                              double fontPoints)
{
    const double repeated = sum(rowPoints, 0, 2);
    const auto at = [&](int percent) {
        summaryPages found;
        found.plan.scale = percent;
        const double pageWidth = pageWidthAt(percent / 100.0);
        const double pageHeight = pageHeightAt(percent / 100.0);
        found.splitsDays = breakColumnsByBlocks(columnPoints, std::max(hours, 1), pageWidth, found.plan.columnBreaks);
        found.pages = static_cast<long long>(found.plan.columnBreaks.size() + 1) *
                      breakRows(rowPoints, 2, repeated, pageHeight, found.plan.rowBreaks);
        return found;
    };
    const int lowest = floorPercent(fontPoints);
    summaryPages atFloor = at(lowest);
    for (int percent = 100; percent > lowest; --percent) {
        summaryPages larger = at(percent);
        if (larger.pages <= atFloor.pages && (!larger.splitsDays || atFloor.splitsDays))
            return larger;
    }
    return atFloor;
}

std::vector<double> printedWidths(const std::vector<double>& widths)
{
    std::vector<double> points(widths.size());
    for (std::size_t at = 0; at < widths.size(); ++at)
        points[at] = columnPoints(widths[at] > 0 ? widths[at] : defaultColumnWidth);
    return points;
}
