#include "export/pageLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// LibreOffice prints a column of stored width w (libxlsxwriter stores the
// width given plus 5 pixels of padding in 7-pixel digits) at about 5.55
// points a unit, where Excel's Calibri digit takes 5.25.
constexpr double pointsPerWidthUnit = 5.55;
constexpr double widthPadding = 5.0 / 7.0;

// Landscape Letter's width and A4's height, and the margins at the sides
// and the header's and footer's distance from the edge, in points.
constexpr double paperWidth = 11.0 * 72;
constexpr double paperHeight = 8.27 * 72;
constexpr double sideMargins = 2 * sideMargin * 72;
constexpr double headerFooterMargins = 2 * headerMargin * 72;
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

// The pages the rows take, each holding at most `most` points (the first
// firstRoom, the others room), filled in turn; the breaks when asked for.
int fillPages(const std::vector<double>& rows, int first, int end, double firstRoom, double room, double most,
              std::vector<int>* breaks, double& last)
{
    int pages = 1;
    double used = 0;
    double limit = std::min(firstRoom, most);
    for (int row = first; row < end; ++row) {
        if (used > 0 && used + rows[row] > limit) {
            if (breaks != nullptr)
                breaks->push_back(row);
            ++pages;
            used = 0;
            limit = std::min(room, most);
        }
        used += rows[row];
    }
    last = used;
    return pages;
}

} // namespace

double balancedBreaks(const std::vector<double>& rows, int first, int end, double firstRoom, double room,
                      std::vector<int>& breaks)
{
    double last = 0;
    const double most = std::max(firstRoom, room);
    const int pages = fillPages(rows, first, end, firstRoom, room, most, nullptr, last);
    // The smallest most a page may hold that still takes no more pages.
    double low = sum(rows, first, end) / pages;
    double high = most;
    for (int step = 0; step < 40 && high - low > 0.01; ++step) {
        const double middle = (low + high) / 2;
        if (fillPages(rows, first, end, firstRoom, room, middle, nullptr, last) <= pages)
            high = middle;
        else
            low = middle;
    }
    fillPages(rows, first, end, firstRoom, room, high, &breaks, last);
    return last;
}

double headerRoom(double headerPoints)
{
    return std::max(0.45 * 72, 1.4 * headerPoints + 0.1 * 72);
}

double verticalMargin(double headerPoints)
{
    return headerMargin + headerRoom(headerPoints) / 72;
}

double pageWidthAt(double scale)
{
    return (paperWidth - sideMargins) / scale * spare;
}

double pageHeightAt(double scale, double headerPoints)
{
    return ((paperHeight - headerFooterMargins) / scale - 2 * headerRoom(headerPoints)) * spare;
}

double fittingScale(double width, double height, double headerPoints)
{
    const double across = width > 0 ? (paperWidth - sideMargins) * spare / width : 1.0;
    const double down = height > 0 ? (paperHeight - headerFooterMargins) /
                                          (height / spare + 2 * headerRoom(headerPoints))
                                    : 1.0;
    return std::min({1.0, across, down});
}

int floorPercent(double fontPoints)
{
    if (fontPoints <= floorPoints)
        return 100;
    // LibreOffice prints text at 73 % a little smaller than 73 % of its
    // size (11 points as 7.99): a tenth of a point to spare.
    const int percent = static_cast<int>(std::ceil(100 * (floorPoints + 0.1) / fontPoints - 1e-9));
    return std::clamp(percent, smallestPercent, 100);
}

double columnPoints(double width)
{
    return width > 0 ? (width + widthPadding) * pointsPerWidthUnit : 0;
}

double widthForPoints(double points)
{
    return std::max(0.0, points / pointsPerWidthUnit - widthPadding);
}

double columnShareAt(int columns, double headerPoints, double fontPoints)
{
    const double pageWidth = pageWidthAt(floorPercent(fontPoints) / 100.0);
    return std::max(0.0, (pageWidth - headerPoints) / std::max(columns, 1));
}

double headerColumnLimit(double fontPoints)
{
    return pageWidthAt(floorPercent(fontPoints) / 100.0) / 4;
}

namespace {

// The rows from first to end (exclusive) in pieces that a page break
// does not cut: a row, or the rows of merged cells that overlap, unless
// they are taller than `room`. Gives each piece's points and first row.
void keptTogether(const std::vector<double>& rowPoints, int first, int end, const std::vector<int>& reach,
                  double room, std::vector<double>& points, std::vector<int>& starts)
{
    for (int row = first; row < end;) {
        int last = row;
        for (int inside = row; inside <= last && inside < end; ++inside)
            last = std::max(last, std::min(reach[static_cast<std::size_t>(inside)], end - 1));
        const double height = sum(rowPoints, row, last + 1);
        if (height <= room) {
            points.push_back(height);
            starts.push_back(row);
        } else {
            for (int at = row; at <= last; ++at) {
                points.push_back(rowPoints[static_cast<std::size_t>(at)]);
                starts.push_back(at);
            }
        }
        row = last + 1;
    }
}

// The columns of the tables, as wide as the widest, broken where a page
// is full; whether they were.
bool tableColumnBreaks(const std::vector<double>& columnPoints, const std::vector<tableSpan>& tables,
                       double pageWidth, std::vector<int>& breaks)
{
    int widest = 0;
    for (const tableSpan& table : tables)
        widest = std::max(widest, table.columns);
    const std::vector<double> used(columnPoints.begin(),
                                   columnPoints.begin() + std::min<std::size_t>(widest, columnPoints.size()));
    if (sum(used, 0, widest) <= pageWidth)
        return false;
    breakColumnsByBlocks(used, 1, pageWidth, breaks);
    return true;
}

// The tables packed onto pages at one scale (planEntityPages); reach gives
// for each row the last row merged with it.
pagePlan packTables(const std::vector<double>& rowPoints, const std::vector<double>& columnPoints,
                    const std::vector<tableSpan>& tables, double fontPoints, int percent,
                    const std::vector<int>& reach)
{
    pagePlan plan;
    plan.scale = percent;
    const double pageWidth = pageWidthAt(percent / 100.0);
    const double pageHeight = pageHeightAt(percent / 100.0, fontPoints);

    plan.repeatFirstColumn = tableColumnBreaks(columnPoints, tables, pageWidth, plan.columnBreaks);

    const int rowCount = static_cast<int>(rowPoints.size());
    plan.repeatFirstRow = tables.size() == 1 && tables.front().firstRow == 0 &&
                          sum(rowPoints, 0, tables.front().lastRow + 1) > pageHeight;
    long long rowPages = 1;
    double onPage = 0; // points on the current page
    int end = 0;       // the row after the last one placed
    for (const tableSpan& table : tables) {
        const int first = std::clamp(table.firstRow, end, rowCount);
        const int last = std::clamp(table.lastRow + 1, first, rowCount);
        const double gap = sum(rowPoints, end, first);
        const double height = sum(rowPoints, first, last);
        if (onPage > 0 && onPage + gap + height > pageHeight) {
            // The rows between the tables end the page before as far as
            // they fit there; the rest begin the next one.
            int at = end;
            while (at < first && onPage + rowPoints[at] <= pageHeight)
                onPage += rowPoints[at++];
            plan.rowBreaks.push_back(at);
            ++rowPages;
            onPage = sum(rowPoints, at, first);
        } else {
            onPage += gap;
        }
        if (onPage + height <= pageHeight) {
            onPage += height;
        } else {
            // Every page after the table's first begins with its day row:
            // the print titles of a sheet of one table, else a copy.
            const bool copies = !plan.repeatFirstRow && tables.size() > 1 && first == table.firstRow;
            const double repeated = plan.repeatFirstRow || copies ? rowPoints[static_cast<std::size_t>(first)] : 0;
            std::vector<double> pieces;
            std::vector<int> starts;
            keptTogether(rowPoints, first, last, reach, pageHeight - repeated, pieces, starts);
            std::vector<int> breaks;
            onPage = balancedBreaks(pieces, 0, static_cast<int>(pieces.size()), pageHeight - onPage,
                                    pageHeight - repeated, breaks);
            const int ownEnd = table.figuresRow >= 0 ? std::clamp(table.figuresRow, first, last) : last;
            int merges = first; // the last row merged with a row before the break
            int row = first;
            for (int piece : breaks) {
                const int at = starts[static_cast<std::size_t>(piece)];
                for (; row < at; ++row)
                    merges = std::max(merges, reach[static_cast<std::size_t>(row)]);
                plan.rowBreaks.push_back(at);
                if (copies && at < ownEnd && merges < at)
                    plan.dayRowCopies.push_back({at, first});
            }
            // The last page holds its day row too.
            if (!breaks.empty())
                onPage += repeated;
            rowPages += static_cast<long long>(breaks.size());
        }
        end = last;
    }
    plan.pages = rowPages * static_cast<long long>(plan.columnBreaks.size() + 1);
    return plan;
}

} // namespace

pagePlan withCopiesWritten(pagePlan plan)
{
    // A break moves down by the copies above it; a copy's own break stands
    // before the copy, which takes the row of the one it goes on with.
    std::size_t copies = 0;
    for (int& at : plan.rowBreaks) {
        while (copies < plan.dayRowCopies.size() && plan.dayRowCopies[copies].before < at)
            ++copies;
        at += static_cast<int>(copies);
    }
    plan.dayRowCopies.clear();
    return plan;
}

pagePlan planEntityPages(const std::vector<double>& rowPoints, const std::vector<double>& columnPoints,
                         const std::vector<tableSpan>& tables, double fontPoints, const std::vector<rowRange>& merged)
{
    pagePlan plan;
    const double width = sum(columnPoints, 0, static_cast<int>(columnPoints.size()));
    const double height = sum(rowPoints, 0, static_cast<int>(rowPoints.size()));
    const int lowest = floorPercent(fontPoints);
    const double fits = fittingScale(width, height, fontPoints);
    if (fits * 100 >= lowest || tables.empty()) {
        plan.onePage = true;
        plan.scale = std::clamp(static_cast<int>(std::floor(fits * 100 + 1e-9)), lowest, 100);
        return plan;
    }
    // The last row of the rows merged with each row.
    std::vector<int> reach(rowPoints.size());
    std::iota(reach.begin(), reach.end(), 0);
    for (const auto& [firstRow, lastRow] : merged)
        for (int row = std::max(firstRow, 0); row <= lastRow && row < static_cast<int>(reach.size()); ++row)
            reach[static_cast<std::size_t>(row)] = std::max(reach[static_cast<std::size_t>(row)], lastRow);
    // From the floor up: a larger scale is taken while it takes no more
    // pages. A page holds no more rows than its height and no more
    // columns than its width, so once the pages that the tables' rows
    // need at least, times those their columns take, are more than the
    // fewest found, no larger scale takes as few.
    const double rows = sum(rowPoints, 0, std::min(tables.back().lastRow + 1, static_cast<int>(rowPoints.size())));
    plan = packTables(rowPoints, columnPoints, tables, fontPoints, lowest, reach);
    std::vector<int> columnBreaks;
    for (int percent = lowest + 1; percent <= 100; ++percent) {
        const double fewestRows = std::ceil(rows / pageHeightAt(percent / 100.0, fontPoints) - 1e-9);
        columnBreaks.clear();
        tableColumnBreaks(columnPoints, tables, pageWidthAt(percent / 100.0), columnBreaks);
        if (fewestRows * static_cast<double>(columnBreaks.size() + 1) > static_cast<double>(plan.pages))
            break;
        pagePlan larger = packTables(rowPoints, columnPoints, tables, fontPoints, percent, reach);
        if (larger.pages <= plan.pages)
            plan = std::move(larger);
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
        const double pageHeight = pageHeightAt(percent / 100.0, fontPoints);
        found.splitsDays = breakColumnsByBlocks(columnPoints, std::max(hours, 1), pageWidth, found.plan.columnBreaks);
        const int rows = static_cast<int>(rowPoints.size());
        const std::size_t before = found.plan.rowBreaks.size();
        if (rows > 2)
            balancedBreaks(rowPoints, 2, rows, pageHeight - repeated, pageHeight - repeated, found.plan.rowBreaks);
        const long long rowPages = static_cast<long long>(found.plan.rowBreaks.size() - before) + 1;
        found.pages = static_cast<long long>(found.plan.columnBreaks.size() + 1) * rowPages;
        found.plan.pages = found.pages;
        return found;
    };
    const int lowest = floorPercent(fontPoints);
    summaryPages best = at(lowest);
    for (int percent = lowest + 1; percent <= 100; ++percent) {
        summaryPages larger = at(percent);
        if (larger.pages <= best.pages && (!larger.splitsDays || best.splitsDays))
            best = std::move(larger);
    }
    return best;
}

std::vector<double> printedWidths(const std::vector<double>& widths)
{
    std::vector<double> points(widths.size());
    for (std::size_t at = 0; at < widths.size(); ++at)
        points[at] = columnPoints(widths[at] > 0 ? widths[at] : defaultColumnWidth);
    return points;
}
