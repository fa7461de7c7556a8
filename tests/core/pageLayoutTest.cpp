// How sheets are laid out on printed pages: the smallest text allowed, a
// sheet on one page when it fits there, else a page per table and a table
// over as many pages as it needs; the summary by whole days.
#include <gtest/gtest.h>

#include <algorithm>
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
    for (double font : {5.0, 6.0, 8.0, 9.0, 10.0, 11.0, 12.0, 14.0, 20.0, 36.0}) {
        // With a floor of 8, a font of 11 points needs 73 %: 11 * 0.73 = 8.03, while 11 * 0.72 =
        // 7.92 is too small.
        const int percent = floorPercent(font);
        const double floor = std::min(floorPoints, font);
        EXPECT_LE(percent, 100);
        EXPECT_GE(font * percent / 100, floor) << font << " points print at " << percent << " %";
        // One percent less must print under the floor or within 0.1 point of it. That is the slack
        // for whole percents: at 10 points, one percent is 0.1 point.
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

TEST(pageLayoutTest, aLargerSheetStartsEachTableOnANewPage)
{
    // Three tables of nine rows, two empty rows between them: each fits a
    // page, all three do not.
    std::vector<double> rows;
    std::vector<tableSpan> tables;
    for (int table = 0; table < 3; ++table) {
        if (table > 0)
            rows.insert(rows.end(), 2, defaultRowPoints);
        // Taken after the gap is added, so the tables start at rows 0, 11 and 22 and end at 8, 19
        // and 30.
        const int first = static_cast<int>(rows.size());
        rows.insert(rows.end(), 9, 45);
        tables.push_back({first, first + 8, 6});
    }
    const std::vector<double> columns = sizes(6, 120);
    const pagePlan plan = planEntityPages(rows, columns, tables, 11);
    EXPECT_FALSE(plan.onePage);
    // The breaks are 11 and 22: the empty rows stay at the foot of the page before, and a new page
    // starts with its table.
    EXPECT_EQ(plan.rowBreaks, (std::vector<int>{tables[1].firstRow, tables[2].firstRow}));
    EXPECT_TRUE(plan.columnBreaks.empty());
    EXPECT_GE(plan.scale, floorPercent(11));
    EXPECT_LE(plan.scale, 100);
    for (const tableSpan& table : tables)
        EXPECT_LE(sum(rows, table.firstRow, table.lastRow + 1), pageHeightAt(plan.scale / 100.0));
    // A table is 9 * 45 = 405 points high. Two of them and the gap take more than 810, which the
    // scale must not make room for.
    EXPECT_GT(sum(rows, tables[0].firstRow, tables[1].lastRow + 1), pageHeightAt(plan.scale / 100.0))
        << "the scale is as large as lets each table fit, no larger";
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
    // In points, height by width: 2400 by 720, 240 by 2200 and 2400 by 2200.
    for (const largeCase& large : {largeCase{"taller", 40, 60, 6, 120}, largeCase{"wider", 8, 30, 20, 110},
                                   largeCase{"both", 40, 60, 20, 110}}) {
        const std::vector<double> rows = sizes(large.rows, large.rowPoints);
        const std::vector<double> columns = sizes(large.columns, large.columnPoints);
        const pagePlan plan = planEntityPages(rows, columns, {{0, large.rows - 1, large.columns}}, 11);
        EXPECT_FALSE(plan.onePage) << large.what;
        EXPECT_EQ(plan.scale, floorPercent(11)) << large.what;
        // Worked out from the page size instead of stored with the case, so the expected breaks
        // and repeats follow the same limits as the plan.
        const bool taller = sum(rows, 0, large.rows) > pageHeightAt(plan.scale / 100.0);
        const bool wider = sum(columns, 0, large.columns) > pageWidthAt(plan.scale / 100.0);
        EXPECT_EQ(!plan.rowBreaks.empty(), taller) << large.what;
        EXPECT_EQ(!plan.columnBreaks.empty(), wider) << large.what;
        EXPECT_EQ(plan.repeatFirstRow, taller) << large.what << ": the day names on every page";
        EXPECT_EQ(plan.repeatFirstColumn, wider) << large.what << ": the hour names on every page";
        expectEveryPageHolds(plan, rows, columns, 0, 1, plan.repeatFirstRow ? rows[0] : 0,
                             plan.repeatFirstColumn ? columns[0] : 0);
    }
}

TEST(pageLayoutTest, theFontDecidesHowFarASheetShrinks)
{
    // The same large table in 14 and in 6 points: at 14 it shrinks to
    // what keeps 8 points, at 6 not at all.
    const std::vector<double> rows = sizes(40, 60);
    const std::vector<double> columns = sizes(6, 120);
    // 14 * 0.58 = 8.12 but 14 * 0.57 = 7.98, so 14 points may go down to 58 %, further than 11
    // points with 73 %.
    const pagePlan at14 = planEntityPages(rows, columns, {{0, 39, 6}}, 14);
    EXPECT_EQ(at14.scale, floorPercent(14));
    EXPECT_GE(14.0 * at14.scale / 100, floorPoints);
    EXPECT_LT(at14.scale, floorPercent(11));
    // 6 points already lie under the floor, so the scale stays at 100 and the 2400 points of rows
    // have to go over several pages.
    const pagePlan at6 = planEntityPages(rows, columns, {{0, 39, 6}}, 6);
    EXPECT_EQ(at6.scale, 100);
    EXPECT_FALSE(at6.rowBreaks.empty());
    expectEveryPageHolds(at6, rows, columns, 0, 1, rows[0], 0);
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
