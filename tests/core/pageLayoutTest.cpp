// How sheets are laid out on printed pages: the smallest text allowed, a
// sheet on one page when it fits there, else its tables packed whole onto
// the fewest pages and a table over as many pages as it needs, its rows
// spread evenly; the summary by whole days.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "export/pageLayout.h"

namespace {

std::vector<double> sizes(int count, double each)
{
    return std::vector<double>(static_cast<std::size_t>(count), each);
}

// The range is half-open: sum(rows, 0, 11) adds rows 0 to 10, so neighbouring stretches count no
// row twice.
double sum(const std::vector<double>& values, int from, int to)
{
    return std::accumulate(values.begin() + from, values.begin() + to, 0.0);
}

// The stretches between breaks (and the ends) of `count` rows or columns.
std::vector<std::pair<int, int>> stretches(const std::vector<int>& breaks, int first, int count)
{
    // A break is the index of the first row or column of a new page. Breaks 4 and 8 with first 2
    // and count 10 give (2, 4), (4, 8) and (8, 10); without breaks there is the one stretch (2,
    // 10).
    std::vector<std::pair<int, int>> out;
    int start = first;
    for (int at : breaks) {
        out.emplace_back(start, at);
        start = at;
    }
    out.emplace_back(start, count);
    return out;
}

// Every page of the plan holds its rows and columns, with the rows and
// columns printed again on each page.
void expectEveryPageHolds(const pagePlan& plan, const std::vector<double>& rows, const std::vector<double>& columns,
                          int firstRow, int firstColumn, double repeatedRows, double repeatedColumns)
{
    // The plan holds a percentage, while pageHeightAt and pageWidthAt take a fraction.
    const double scale = plan.scale / 100.0;
    bool first = true;
    for (const auto& [from, to] : stretches(plan.rowBreaks, firstRow, static_cast<int>(rows.size()))) {
        // A table's first stretch starts at row 0 and so holds the repeated row already; from the
        // second page on its height comes on top.
        EXPECT_LE(sum(rows, from, to) + (first ? 0 : repeatedRows), pageHeightAt(scale)) << "rows " << from << "-" << to;
        first = false;
    }
    // Callers start at column 1, which leaves column 0 out of the stretches, so a repeated column
    // is added on the first page too.
    for (const auto& [from, to] : stretches(plan.columnBreaks, firstColumn, static_cast<int>(columns.size())))
        EXPECT_LE(sum(columns, from, to) + repeatedColumns, pageWidthAt(scale)) << "columns " << from << "-" << to;
}

TEST(pageLayoutTest, theFloorIsEightPointsOrTheFontItself)
{
    EXPECT_EQ(floorPercent(200), smallestPercent) << "no application prints smaller than 10 %";
    for (double font : {5.0, 6.0, 8.0, 9.0, 10.0, 11.0, 12.0, 14.0, 20.0, 36.0}) {
        const int percent = floorPercent(font);
        const double floor = std::min(floorPoints, font);
        EXPECT_LE(percent, 100);
        EXPECT_GE(font * percent / 100, floor) << font << " points print at " << percent << " %";
        if (font <= floorPoints)
            EXPECT_EQ(percent, 100) << "a font at or under the floor is never shrunk: " << font;
        else
            EXPECT_LT(font * (percent - 1) / 100, floor + 0.1) << "the smallest such scale: " << font;
    }
}

TEST(pageLayoutTest, aSheetThatFitsAtTheFloorPrintsOnOnePage)
{
    // A week of six days and ten hours, a little too large for a page at
    // 100 % but not at the floor.
    const std::vector<double> rows = sizes(11, 50);
    const std::vector<double> columns = sizes(7, 130);
    // Rows of 550 points must be too high at full size, or the test would say nothing about
    // shrinking.
    ASSERT_GT(sum(rows, 0, 11), pageHeightAt(1.0));
    // A table is its first row, its last row and its number of columns. The last row is included,
    // so 0 to 10 are the 11 rows. The final argument is the font size that sets the floor.
    const pagePlan plan = planEntityPages(rows, columns, {{0, 10, 7}}, 11);
    EXPECT_TRUE(plan.onePage);
    EXPECT_TRUE(plan.rowBreaks.empty());
    EXPECT_TRUE(plan.columnBreaks.empty());
}

// The pages of a plan's rows: from each break (or the start) to the next.
int rowsOnPage(const pagePlan& plan, std::size_t page, int rowCount)
{
    const auto pages = stretches(plan.rowBreaks, 0, rowCount);
    return pages.at(page).second - pages.at(page).first;
}

// Two and three tables of nine rows, two empty rows between them, with
// rows of that height: the tables go onto pages whole, as many on a page
// as fit, on the fewest pages at the largest scale that gives them.
TEST(pageLayoutTest, tablesArePackedWholeOntoTheFewestPages)
{
    struct packCase {
        const char* what;
        int tables;
        double rowPoints;
        long long pages;
        std::vector<int> firstOnPage; // the tables that begin a page after the first
    };
    for (const packCase& c : {packCase{"two that do not fit one page", 2, 50, 2, {1}},
                              packCase{"three, two of them on a page", 3, 28, 2, {2}},
                              packCase{"three, each on a page", 3, 60, 3, {1, 2}}}) {
        std::vector<double> rows;
        std::vector<tableSpan> tables;
        for (int table = 0; table < c.tables; ++table) {
            if (table > 0)
                rows.insert(rows.end(), 2, defaultRowPoints);
            const int first = static_cast<int>(rows.size());
            rows.insert(rows.end(), 9, c.rowPoints);
            tables.push_back({first, first + 8, 6});
        }
        const std::vector<double> columns = sizes(6, 100);
        const pagePlan plan = planEntityPages(rows, columns, tables, 11);
        EXPECT_FALSE(plan.onePage) << c.what;
        // A break stands before the table, or between the empty rows above
        // it where they do not fit the page before.
        ASSERT_EQ(plan.rowBreaks.size(), c.firstOnPage.size()) << c.what;
        for (std::size_t at = 0; at < c.firstOnPage.size(); ++at) {
            const int first = tables[static_cast<std::size_t>(c.firstOnPage[at])].firstRow;
            EXPECT_TRUE(plan.rowBreaks[at] <= first && plan.rowBreaks[at] >= first - 2)
                << c.what << ": breaks only between tables, not at " << plan.rowBreaks[at];
        }
        EXPECT_EQ(plan.pages, c.pages) << c.what;
        EXPECT_TRUE(plan.columnBreaks.empty()) << c.what;
        EXPECT_FALSE(plan.repeatFirstRow) << c.what << ": each page begins with a table's own day names";
        EXPECT_GE(plan.scale, floorPercent(11)) << c.what;
        EXPECT_LE(plan.scale, 100) << c.what;
        expectEveryPageHolds(plan, rows, columns, 0, 1, 0, 0);
        if (plan.scale < 100) {
            // One percent larger, the same tables would take more pages:
            // a table goes to the next page with the empty rows above it
            // that the page before has no room for.
            const double page = pageHeightAt((plan.scale + 1) / 100.0);
            int pages = 1;
            double used = 0;
            for (const tableSpan& table : tables) {
                const double height = sum(rows, table.firstRow, table.lastRow + 1);
                double gap = table.firstRow > 0 ? 2 * defaultRowPoints : 0;
                if (used > 0 && used + gap + height > page) {
                    ++pages;
                    while (gap > 0 && used + defaultRowPoints <= page) {
                        used += defaultRowPoints;
                        gap -= defaultRowPoints;
                    }
                    used = 0;
                }
                used += gap + height;
                if (used > page)
                    ++pages; // a table taller than a page takes two at least
            }
            EXPECT_GT(pages, c.pages) << c.what << ": the scale is the largest that gives the fewest pages";
        }
    }
}

TEST(pageLayoutTest, aTableLargerThanAPageGoesOverPagesAtTheFloor)
{
    struct largeCase {
        const char* what;
        int rows;
        double rowPoints;
        int columns;
        double columnPoints;
    };
    for (const largeCase& large : {largeCase{"taller", 40, 60, 6, 120}, largeCase{"wider", 8, 30, 20, 110},
                                   largeCase{"both", 40, 60, 20, 110}}) {
        const std::vector<double> rows = sizes(large.rows, large.rowPoints);
        const std::vector<double> columns = sizes(large.columns, large.columnPoints);
        const pagePlan plan = planEntityPages(rows, columns, {{0, large.rows - 1, large.columns}}, 11);
        EXPECT_FALSE(plan.onePage) << large.what;
        EXPECT_GE(plan.scale, floorPercent(11)) << large.what;
        const bool taller = sum(rows, 0, large.rows) > pageHeightAt(plan.scale / 100.0);
        const bool wider = sum(columns, 0, large.columns) > pageWidthAt(plan.scale / 100.0);
        EXPECT_EQ(!plan.rowBreaks.empty(), taller) << large.what;
        EXPECT_EQ(!plan.columnBreaks.empty(), wider) << large.what;
        EXPECT_EQ(plan.repeatFirstRow, taller) << large.what << ": the day names on every page";
        EXPECT_EQ(plan.repeatFirstColumn, wider) << large.what << ": the hour names on every page";
        EXPECT_EQ(plan.pages, static_cast<long long>((plan.rowBreaks.size() + 1) * (plan.columnBreaks.size() + 1)));
        expectEveryPageHolds(plan, rows, columns, 0, 1, plan.repeatFirstRow ? rows[0] : 0,
                             plan.repeatFirstColumn ? columns[0] : 0);
    }
}

// A table a row taller than a page: filled page by page its last page
// would hold that row alone; its rows go evenly over the two pages.
TEST(pageLayoutTest, aTallTablesRowsSpreadEvenlyWithoutALoneRow)
{
    for (int extra : {1, 2}) {
        const double rowHeight = 20;
        const int perPage = static_cast<int>(pageHeightAt(floorPercent(11) / 100.0) / rowHeight);
        const int count = perPage + extra;
        const std::vector<double> rows = sizes(count, rowHeight);
        const std::vector<double> columns = sizes(6, 120);
        const pagePlan plan = planEntityPages(rows, columns, {{0, count - 1, 6}}, 11);
        ASSERT_EQ(plan.rowBreaks.size(), 1u) << extra;
        EXPECT_LE(std::abs(rowsOnPage(plan, 0, count) - rowsOnPage(plan, 1, count)), 1) << extra;
        expectEveryPageHolds(plan, rows, columns, 0, 1, rows[0], 0);

        std::vector<int> breaks;
        const double last = balancedBreaks(rows, 0, count, perPage * rowHeight, perPage * rowHeight, breaks);
        ASSERT_EQ(breaks.size(), 1u);
        EXPECT_GE(count - breaks[0], count / 2) << "the last page holds half the rows";
        EXPECT_DOUBLE_EQ(last, (count - breaks[0]) * rowHeight);
    }
    // A table that starts below another one begins a page of its own and
    // goes on over the fewest pages.
    std::vector<double> rows = sizes(9, 30);
    rows.insert(rows.end(), 2, defaultRowPoints);
    rows.insert(rows.end(), 60, 30);
    const pagePlan plan = planEntityPages(rows, sizes(6, 120), {{0, 8, 6}, {11, 70, 6}}, 11);
    ASSERT_FALSE(plan.rowBreaks.empty());
    EXPECT_FALSE(plan.repeatFirstRow) << "the first table's day names would stand above the second's";
    for (std::size_t page = 1; page < plan.rowBreaks.size() + 1; ++page)
        EXPECT_GE(rowsOnPage(plan, page, static_cast<int>(rows.size())), 2) << "no lone row on page " << page + 1;
}

// A sheet of several tables, one of them taller than a page: each page
// that goes on with a table begins with a copy of the table's day row,
// written into the sheet as a row of its own above the row the page goes
// on with; a page that begins a table, the figures after it or the inside
// of a merged cell gets none. Every page of the sheet as written, copies
// included, holds its rows, and the tall table takes the fewest pages
// that its rows and copies need.
TEST(pageLayoutTest, aPageGoingOnWithATableOfSeveralBeginsWithItsDayRow)
{
    struct sheetCase {
        const char* what;
        std::vector<int> tableRows; // each table's rows, its day row first
        double dayPoints;
        double rowPoints;
        double font;
        int figures;     // rows of figures under the last table, after an empty row
        int mergedSpan;  // rows of one merged cell in the tall table, from its second row; 0: none
    };
    const sheetCase cases[] = {
        {"two tables, the second tall", {9, 80}, 18, 30, 11, 0, 0},
        {"two tables, the first tall, in 14 points", {70, 9}, 40, 36, 14, 0, 0},
        {"three tables, the middle one tall", {7, 60, 7}, 25, 32, 11, 0, 0},
        {"three tables, the last tall, with figures", {7, 7, 90}, 20, 24, 11, 4, 0},
        {"three tables in 6 points, at 100 %", {7, 120, 7}, 12, 14, 6, 0, 0},
        {"two tables, a merged cell taller than a page", {9, 80}, 18, 30, 11, 0, 40},
    };
    for (const sheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> rows;
        std::vector<tableSpan> tables;
        std::vector<rowRange> merged;
        int tall = 0;
        for (std::size_t at = 0; at < c.tableRows.size(); ++at) {
            if (at > 0)
                rows.insert(rows.end(), 2, defaultRowPoints);
            const int first = static_cast<int>(rows.size());
            rows.push_back(c.dayPoints);
            rows.insert(rows.end(), static_cast<std::size_t>(c.tableRows[at] - 1), c.rowPoints);
            tables.push_back({first, static_cast<int>(rows.size()) - 1, 6});
            if (c.tableRows[at] > c.tableRows[static_cast<std::size_t>(tall)])
                tall = static_cast<int>(at);
        }
        if (c.figures > 0) {
            tables.back().figuresRow = tables.back().lastRow + 1;
            rows.push_back(defaultRowPoints);
            rows.insert(rows.end(), static_cast<std::size_t>(c.figures), defaultRowPoints);
            tables.back().lastRow = static_cast<int>(rows.size()) - 1;
        }
        const tableSpan& big = tables[static_cast<std::size_t>(tall)];
        if (c.mergedSpan > 0)
            merged.emplace_back(big.firstRow + 1, big.firstRow + c.mergedSpan);
        const std::vector<double> columns = sizes(6, 100);
        const pagePlan plan = planEntityPages(rows, columns, tables, c.font, merged);
        ASSERT_FALSE(plan.onePage);
        EXPECT_FALSE(plan.repeatFirstRow) << "print titles would stand above every table";
        EXPECT_GE(plan.scale, floorPercent(c.font));
        EXPECT_TRUE(plan.columnBreaks.empty());
        ASSERT_FALSE(plan.dayRowCopies.empty()) << "the tall table goes on over pages";

        // The table that holds a row, and whether the row is one of its own
        // after its day row (not an empty row between tables, nor a figure).
        const auto tableOf = [&](int row) -> const tableSpan* {
            for (const tableSpan& table : tables)
                if (table.firstRow <= row && row <= table.lastRow)
                    return &table;
            return nullptr;
        };
        const auto goesOn = [&](int row) {
            const tableSpan* table = tableOf(row);
            return table != nullptr && row > table->firstRow && (table->figuresRow < 0 || row < table->figuresRow);
        };
        const auto cutsMerge = [&](int row) {
            return std::any_of(merged.begin(), merged.end(), [row](const rowRange& m) { return m.first < row && row <= m.second; });
        };

        // The sheet as written: each copy just above the row it is for.
        std::vector<double> written;
        std::vector<int> source;   // the row each written row shows
        std::vector<bool> isCopy;
        std::size_t next = 0;
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (; next < plan.dayRowCopies.size() && plan.dayRowCopies[next].before == row; ++next) {
                const dayRowCopy& copy = plan.dayRowCopies[next];
                written.push_back(rows[static_cast<std::size_t>(copy.dayRow)]);
                source.push_back(copy.dayRow);
                isCopy.push_back(true);
            }
            written.push_back(rows[static_cast<std::size_t>(row)]);
            source.push_back(row);
            isCopy.push_back(false);
        }
        ASSERT_EQ(next, plan.dayRowCopies.size()) << "every copy stands before a row of the sheet, in order";
        ASSERT_EQ(written.size(), rows.size() + plan.dayRowCopies.size());

        const pagePlan laidOut = withCopiesWritten(plan);
        EXPECT_TRUE(laidOut.dayRowCopies.empty());
        ASSERT_EQ(laidOut.rowBreaks.size(), plan.rowBreaks.size());
        EXPECT_EQ(laidOut.pages, static_cast<long long>(laidOut.rowBreaks.size()) + 1);
        EXPECT_EQ(laidOut.pages, plan.pages);
        const double page = pageHeightAt(plan.scale / 100.0, c.font);
        int bigPages = 0;
        int copiesSeen = 0;
        bool firstPage = true;
        for (const auto& [from, to] : stretches(laidOut.rowBreaks, 0, static_cast<int>(written.size()))) {
            ASSERT_LT(from, to) << "no empty page";
            EXPECT_LE(sum(written, from, to), page) << "the page from written row " << from;
            const int shown = source[static_cast<std::size_t>(from)];
            bigPages += shown >= big.firstRow && shown <= big.lastRow;
            for (int row = from + 1; row < to; ++row)
                EXPECT_FALSE(isCopy[static_cast<std::size_t>(row)]) << "a copy only at the top of a page";
            if (isCopy[static_cast<std::size_t>(from)]) {
                ++copiesSeen;
                ASSERT_LT(from + 1, to) << "a copy is followed by the row it is for";
                const int after = source[static_cast<std::size_t>(from + 1)];
                EXPECT_TRUE(goesOn(after)) << "a copy only where the page goes on with its table, not at " << after;
                EXPECT_EQ(tableOf(after)->firstRow, shown) << "the copy is of that table's day row";
                EXPECT_FALSE(cutsMerge(after));
            } else if (!firstPage) {
                EXPECT_TRUE(!goesOn(shown) || cutsMerge(shown))
                    << "the page from row " << shown << " goes on with its table without its day row";
            }
            firstPage = false;
        }
        EXPECT_EQ(copiesSeen, static_cast<int>(plan.dayRowCopies.size()));
        // One page fewer could not hold the tall table with a copy on each
        // of its pages after the first (it starts a page of its own).
        const double bigHeight = sum(rows, big.firstRow, big.lastRow + 1);
        if (c.mergedSpan == 0 && c.figures == 0) {
            EXPECT_EQ(bigPages, static_cast<int>(plan.dayRowCopies.size()) + 1);
            EXPECT_GT(bigHeight + (bigPages - 2) * c.dayPoints, (bigPages - 1) * page) << bigPages << " pages";
        }
    }
}

// The week layout's double and triple lessons are merged cells: a page
// never breaks inside one that fits a page, while the table's rows still
// go over the fewest pages and each page's rows stay within it; a merged
// cell taller than a page is broken between its rows.
TEST(pageLayoutTest, aMergedCellsRowsStayOnOnePage)
{
    const double rowHeight = 20;
    const double page = pageHeightAt(floorPercent(11) / 100.0);
    const int perPage = static_cast<int>(page / rowHeight);
    const std::vector<double> columns = sizes(6, 120);
    for (int span : {2, 3})
        for (int extra = 1; extra <= 6; ++extra) {
        SCOPED_TRACE(testing::Message() << span << " rows a cell, " << extra << " rows over two pages");
        const int count = 2 * perPage + extra;
        std::vector<double> rows = sizes(count, rowHeight);
        rows[0] = defaultRowPoints; // the day names
        for (int at = 1; at < count; at += 5)
            rows[static_cast<std::size_t>(at)] = rowHeight * 1.5;
        std::vector<rowRange> merged;
        for (int first = 1; first + span - 1 < count; first += span)
            merged.emplace_back(first, first + span - 1);
        const pagePlan plan = planEntityPages(rows, columns, {{0, count - 1, 6}}, 11, merged);
        const pagePlan unmerged = planEntityPages(rows, columns, {{0, count - 1, 6}}, 11);
        ASSERT_FALSE(plan.rowBreaks.empty());
        EXPECT_EQ(plan.pages, static_cast<long long>(plan.rowBreaks.size()) + 1);
        EXPECT_LE(plan.pages, unmerged.pages + 1) << "at most a page more than without merged cells";
        for (int at : plan.rowBreaks)
            for (const auto& [first, last] : merged)
                EXPECT_FALSE(first < at && at <= last) << "a break before row " << at << " cuts " << first << "-" << last;
        expectEveryPageHolds(plan, rows, columns, 0, 1, rows[0], 0);
    }
    // Taller than a page: broken where a page is full, every page holding its rows.
    const int count = 3 * perPage;
    const std::vector<double> rows = sizes(count, rowHeight);
    const pagePlan plan = planEntityPages(rows, columns, {{0, count - 1, 6}}, 11, {{1, count - 1}});
    EXPECT_GE(plan.rowBreaks.size(), 2u);
    expectEveryPageHolds(plan, rows, columns, 0, 1, rows[0], 0);
}

TEST(pageLayoutTest, theFontDecidesHowFarASheetShrinks)
{
    // The same large table in 14 and in 6 points: at 14 it shrinks at
    // most to what keeps 8 points, at 6 not at all.
    const std::vector<double> rows = sizes(40, 60);
    const std::vector<double> columns = sizes(6, 120);
    const pagePlan at14 = planEntityPages(rows, columns, {{0, 39, 6}}, 14);
    EXPECT_GE(at14.scale, floorPercent(14));
    EXPECT_GE(14.0 * at14.scale / 100, floorPoints);
    EXPECT_LT(at14.scale, floorPercent(11));
    const pagePlan at6 = planEntityPages(rows, columns, {{0, 39, 6}}, 6);
    EXPECT_EQ(at6.scale, 100);
    EXPECT_FALSE(at6.rowBreaks.empty());
    expectEveryPageHolds(at6, rows, columns, 0, 1, rows[0], 0);
}

// The margins above and below grow with the header's and footer's text,
// so that a large one never touches the table.
TEST(pageLayoutTest, theHeadersRoomGrowsWithItsText)
{
    EXPECT_DOUBLE_EQ(headerRoom(8), headerRoom(11));
    EXPECT_GT(headerRoom(36), 36 * 1.2);
    EXPECT_GT(headerRoom(72), headerRoom(36));
    EXPECT_DOUBLE_EQ(verticalMargin(11), 0.75) << "the applications' own margin for the default font";
    for (double points : {11.0, 36.0, 72.0}) {
        EXPECT_GE((verticalMargin(points) - headerMargin) * 72, points * 1.2)
            << "the header's text fits between its margin and the table at " << points;
        for (double scale : {1.0, 0.5})
            EXPECT_LE(pageHeightAt(scale, points), pageHeightAt(scale, 11));
    }
}

TEST(pageLayoutTest, theSummaryBreaksBetweenDays)
{
    struct summaryCase {
        const char* what;
        int days;
        int hours;
        double hourPoints;
        bool splits;
    };
    // Beside the name column of 100 points the hours take 6 * 4 * 60 = 1440, 5 * 8 * 95 = 3800 and
    // 2 * 30 * 60 = 3600 points. In the last case a single day takes 1800, so it has to be split.
    for (const summaryCase& week : {summaryCase{"six days of four hours", 6, 4, 60, false},
                                    summaryCase{"five days of eight hours", 5, 8, 95, false},
                                    summaryCase{"one day wider than a page", 2, 30, 60, true}}) {
        const std::vector<double> rows = [] {
            std::vector<double> heights = sizes(2, defaultRowPoints);
            heights.insert(heights.end(), 60, 30);
            return heights;
        }();
        std::vector<double> columns{100};
        columns.insert(columns.end(), static_cast<std::size_t>(week.days * week.hours), week.hourPoints);
        const summaryPages laidOut = planSummaryPages(rows, columns, week.hours, 11);
        const pagePlan& plan = laidOut.plan;
        EXPECT_FALSE(plan.onePage) << week.what;
        EXPECT_GE(plan.scale, floorPercent(11)) << week.what;
        EXPECT_EQ(laidOut.splitsDays, week.splits) << week.what;
        EXPECT_FALSE(plan.columnBreaks.empty()) << week.what;
        if (!week.splits) {
            // Column 0 holds the names, so days of four hours start at columns 1, 5, 9 and so on.
            // A break at 7 would leave (7 - 1) % 4 = 2 and cut a day in two.
            for (int at : plan.columnBreaks)
                EXPECT_EQ((at - 1) % week.hours, 0) << week.what << ": a break before column " << at;
        }
        EXPECT_FALSE(plan.rowBreaks.empty()) << week.what << ": sixty names do not fit a page";
        // The breaks cut the sheet into a grid: two row breaks and one column break make 3 * 2 = 6
        // pages.
        EXPECT_EQ(laidOut.pages,
                  static_cast<long long>((plan.rowBreaks.size() + 1) * (plan.columnBreaks.size() + 1)));
        expectEveryPageHolds(plan, rows, columns, 2, 1, 2 * defaultRowPoints, columns[0]);
    }
}

} // namespace
