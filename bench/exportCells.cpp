/*
 * Lays out a timetable as sheets, one summary of all entities and then one sheet per entity, and
 * passes their cells, sizes and page plans to a dump writer. dumpExportCells picks the names and
 * fields of the kind and makes one grid builder, which dumpSummary and dumpEntitySheets call for
 * every entity. Their grids go to dumpedSheet, which writes summary rows as they come but holds an
 * entity's rows until the sheet ends. A sheet is closed by the start of the next one, so the last
 * needs its own finishSheet().
 */
#include "exportCells.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cellDumpWriter.h"
#include "export/cellLayout.h"
#include "export/exportSheets.h"
#include "export/pageLayout.h"
#include "export/writerSheet.h"
#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/teacherStats.h"
#include "views/textDirection.h"
#include "views/week.h"

namespace {


// Builds the grid of one entity with a field set; false when it has none.
using gridBuilder = std::function<bool(const std::string& name, fieldSet fields, scheduleGrid& grid)>;

// The sheets as the export lays them out in the default font, measured
// with the same fonts: an entity's sheet held whole and laid out by
// layOutEntitySheet; the summary written row by row, each cell's lines
// counted in its column's room (a crowded one sharing its lines), each
// row as tall as its tallest cell, and each column as wide as its widest
// text within its room; each sheet laid out on pages: an entity's sheet
// by its tables, the summary by days.
class dumpedSheet {
public:
    // The writer and the fonts are kept as references, so both must outlive this object.
    dumpedSheet(cellDumpWriter& target, bool rightToLeft, std::string institution, const cellMeasure& fonts)
        : out(target), flags(rightToLeft ? 2 : 0), institutionName(std::move(institution)), measure(fonts)
    {
    }

    // A summary prints by days of that many hours; its columns share a
    // day's page beside its names.
    void sheet(const std::string& title, int summaryHours = 0, double namesPoints = 0)
    {
        // Must run before dayHours changes: it closes the previous sheet and uses the old value to
        // tell a summary from an entity's sheet. On the first call nothing is held and it returns
        // without writing.
        finishSheet();
        dayHours = summaryHours;
        out.sheet(title, static_cast<std::uint8_t>(flags | (summaryHours > 0 ? 1 : 0)),
                  pageHeaderText(title, institutionName));
        if (summaryHours > 0)
            rooms = summaryColumnRooms(namesPoints, summaryHours, defaultFontPoints);
    }

    void grid(const scheduleGrid& grid, int headerRows)
    {
        // An entity's column widths depend on all its tables, so the rows are only collected here
        // and written by finishSheet().
        if (dayHours == 0) {
            if (grid.rows == 0)
                return;
            if (tables.empty())
                held.clear();
            // Spans count in rows of held, gaps included: a first table of 7 rows covers 0 to 6,
            // two empty rows are 7 and 8, and the next table starts at 9.
            const int first = static_cast<int>(held.size());
            for (int r = 0; r < grid.rows; ++r) {
                std::vector<heldText>& row = held.emplace_back();
                for (int c = 0; c < grid.cols; ++c) {
                    const bool header = r < headerRows || c == 0;
                    row.push_back({grid.at(r, c), header ? textRole::header : textRole::table,
                                   static_cast<std::uint8_t>(header ? cellStyle::header : cellStyle::table)});
                }
            }
            tables.push_back({first, first + grid.rows - 1, grid.cols});
            return;
        }
        std::vector<std::string> texts(static_cast<std::size_t>(grid.cols));
        for (int r = 0; r < grid.rows; ++r) {
            int lines = 0;
            for (int c = 0; c < grid.cols; ++c) {
                const bool bold = r < headerRows || c == 0;
                texts[c] = grid.at(r, c);
                // An empty cell still counts as one line, so a row with only empty cells keeps the
                // height of one line.
                if (texts[c].empty()) {
                    lines = std::max(lines, 1);
                    continue;
                }
                const double room = c == 0 ? rooms.names : rooms.hours;
                cellExtent extent = measure.measure(texts[c], bold, room);
                // A text with too many lines is rewritten by sharedLines and measured again, as
                // its width may have changed too. If it still has too many, the count is capped,
                // so the row doesn't grow past mostLines().
                if (extent.lines > measure.mostLines()) {
                    texts[c] = sharedLines(texts[c]);
                    extent = measure.measure(texts[c], bold, room);
                    extent.lines = std::min(extent.lines, measure.mostLines());
                }
                // Grows only for cells with text. A column left empty to the end may have no
                // entry, which finishSheet() reads as 0.
                if (static_cast<std::size_t>(c) >= textPoints.size())
                    textPoints.resize(static_cast<std::size_t>(c) + 1, 0.0);
                textPoints[c] = std::max(textPoints[c], extent.points);
                lines = std::max(lines, extent.lines);
            }
            const double height = measure.rowPoints(lines);
            // Kept beyond this call because planSummaryPages needs the heights of all rows.
            rowPoints.push_back(height);
            out.beginRow(static_cast<std::uint32_t>(texts.size()), height);
            for (int c = 0; c < grid.cols; ++c)
                out.cell(texts[c], static_cast<std::uint8_t>(r < headerRows || c == 0 ? cellStyle::header : cellStyle::table));
            columns = std::max(columns, grid.cols);
        }
    }

    // Two empty rows between two tables.
    void emptyRows()
    {
        // A gap is added only after a table and only once. With the second of three fields left
        // out, the calls before the second and third tables still give two empty rows, not four.
        if (!tables.empty() && !held.back().empty())
            held.resize(held.size() + 2);
    }

    void figures(const teacherStats& stats)
    {
        // Drops the gap left when the last fields have no table, but stops at the last table's own
        // rows. One empty row then parts the figures from it: after a table in rows 0 to 6, row 7
        // is empty and the figures start at 8.
        while (!held.empty() && held.back().empty() &&
               (tables.empty() || static_cast<int>(held.size()) - 1 > tables.back().lastRow))
            held.pop_back();
        held.emplace_back();
        const auto figure = [this](const char* label, int value, const std::string& detail) {
            char digits[32];
            std::snprintf(digits, sizeof digits, "%d", value);
            held.push_back({{label, textRole::label, static_cast<std::uint8_t>(cellStyle::plain)},
                            {digits, textRole::other, static_cast<std::uint8_t>(cellStyle::number)},
                            {detail, textRole::other, static_cast<std::uint8_t>(cellStyle::plain)}});
        };
        figure("Total hours", stats.totalHours, {});
        figure("Hole hours", stats.holeHours, stats.holeText);
        // A negative value means there is no such figure, and its row is left out.
        if (stats.minDaysBetween >= 0)
            figure("Min days between lessons", stats.minDaysBetween, stats.minDaysSet);
        if (stats.maxDaysBetween >= 0)
            figure("Max days between lessons", stats.maxDaysBetween, stats.maxDaysSet);
        // The figures print with the last table.
        if (!tables.empty()) {
            // figuresRow must be set before lastRow moves. For a table ending at row 6 with four
            // figures it becomes 7, the empty row, and lastRow becomes 11. The span is at least 3
            // columns wide, as a figure has a label, a number and a detail.
            tables.back().figuresRow = tables.back().lastRow + 1;
            tables.back().lastRow = static_cast<int>(held.size()) - 1;
            tables.back().columns = std::max(tables.back().columns, 3);
        } else {
            // Without a table the figures form a span of their own, from the empty row 0 to the
            // last figure.
            tables.push_back({0, static_cast<int>(held.size()) - 1, 3, 0});
        }
    }

    void finishSheet()
    {
        std::vector<double> widths;
        if (dayHours > 0) {
            for (int c = 0; c < columns; ++c) {
                const double text = static_cast<std::size_t>(c) < textPoints.size() ? textPoints[c] : 0;
                // Each column is as wide as its widest text, but no wider than the room its lines
                // were counted in.
                widths.push_back(columnWidthFor(std::min(pixelRoom(text), pixelRoomWithin(c == 0 ? rooms.names : rooms.hours))));
            }
            out.widths(widths);
            out.pages(planSummaryPages(rowPoints, printedWidths(widths), dayHours, defaultFontPoints).plan);
        } else {
            // Empty rows at the end come from fields without a table. No span covers them, so
            // dropping them leaves the spans in tables valid.
            while (!held.empty() && held.back().empty())
                held.pop_back();
            // Nothing was collected, so there is nothing to lay out, and the state is already
            // empty.
            if (held.empty() && tables.empty())
                return;
            int tableColumns = 0;
            for (const tableSpan& table : tables)
                tableColumns = std::max(tableColumns, table.columns);
            const entitySizes sizes = layOutEntitySheet(measure, held, tableColumns);
            // The export's plan, with its copies of day rows written as rows.
            const pagePlan plan = planEntitySheet(measure, held, sizes, tables);
            std::size_t used = 0;
            const auto writeRow = [&](std::size_t r) {
                const double height = sizes.lines[r] > 0 ? measure.rowPoints(sizes.lines[r]) : 0;
                std::vector<std::pair<std::string, std::uint8_t>> cells;
                for (const heldText& cell : held[r]) {
                    cells.emplace_back(cell.text, cell.style);
                    // Fills the columns between a label and its number with empty cells. With
                    // figureColumn 3 the label is in column 0, the fillers in 1 and 2, and the
                    // number in 3.
                    for (std::size_t skip = 1; cell.role == textRole::label && skip < sizes.figureColumn; ++skip)
                        cells.emplace_back(std::string(), static_cast<std::uint8_t>(cellStyle::plain));
                }
                // Counts the fillers too, so the columns they add also get a width.
                used = std::max(used, cells.size());
                out.beginRow(static_cast<std::uint32_t>(cells.size()), height);
                for (const auto& [text, style] : cells)
                    out.cell(text, style);
            };
            // Writes each copied day row just before the row it belongs to. The single pass relies
            // on the copies being sorted by before: one out of order would hold up all that
            // follow.
            auto copy = plan.dayRowCopies.begin();
            for (std::size_t r = 0; r < held.size(); ++r) {
                for (; copy != plan.dayRowCopies.end() && copy->before == static_cast<int>(r); ++copy)
                    writeRow(static_cast<std::size_t>(copy->dayRow));
                writeRow(r);
            }
            // Columns beyond the measured rooms take the width of the last one, so sizes.room must
            // not be empty when a row has cells.
            for (std::size_t c = 0; c < used; ++c)
                widths.push_back(columnWidthFor(c < sizes.room.size() ? sizes.room[c] : sizes.room.back()));
            out.widths(widths);
            // The copies are now real rows and push later rows down, so the plan is passed on in
            // the form that counts them as written.
            out.pages(withCopiesWritten(plan));
        }
        // Clears what was gathered for this sheet. dayHours and rooms stay, as sheet() sets them
        // for the next summary.
        held.clear();
        textPoints.clear();
        rowPoints.clear();
        tables.clear();
        columns = 0;
    }

private:
    cellDumpWriter& out;
    int flags;
    std::string institutionName;
    const cellMeasure& measure;
    // Hours per day of a summary, or 0 for an entity's sheet; grid() and finishSheet() choose
    // their path by it.
    int dayHours = 0;
    summaryRooms rooms;
    heldTexts held;
    std::vector<double> textPoints;
    std::vector<double> rowPoints;
    // Row numbers in here are indexes into held, so the two must be changed together.
    std::vector<tableSpan> tables;
    int columns = 0;
};

// One row per entity: its name, then for every day block the hours of that
// day; the first entity's grid gives the day and hour names.
bool dumpSummary(const std::string& title, const std::vector<std::string>& names, const gridBuilder& build,
                 fieldSet fields, dumpedSheet& out, const cellMeasure& measure)
{
    // No entities gives false, which makes the whole dump fail.
    if (names.empty())
        return false;
    int maxDays = 0;
    int maxHours = 0;
    scheduleGrid grid;
    // A first pass finds the largest grid, since all day blocks get the same number of hours.
    // Column 0 and row 0 of a grid hold names and aren't counted.
    for (const std::string& name : names) {
        if (!build(name, fields, grid))
            return false;
        maxDays = std::max(maxDays, grid.cols - 1);
        maxHours = std::max(maxHours, grid.rows - 1);
    }
    if (maxDays == 0 || maxHours == 0)
        return false;
    double namesPoints = 0;
    // Measured as bold because grid() sets the first column in bold.
    for (const std::string& name : names)
        namesPoints = std::max(namesPoints, measure.textPoints(name, true));
    out.sheet(title, maxHours, namesPoints);
    scheduleGrid summary;
    summary.rows = static_cast<int>(names.size()) + 2;
    // With 5 days of 6 hours there are 31 columns: the names, then blocks starting at columns 1,
    // 7, 13, 19 and 25. The two extra rows hold the day and hour names.
    summary.cols = maxHours * maxDays + 1;
    summary.cells.assign(static_cast<std::size_t>(summary.rows) * summary.cols, std::string());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The first pass kept no grids, so each one is built again.
        if (!build(names[i], fields, grid))
            return false;
        const int row = 2 + static_cast<int>(i);
        for (int d = 1; d < grid.cols; ++d) {
            const int block = 1 + (d - 1) * maxHours;
            if (i == 0) {
                // The day's name is repeated over every hour of its block. An entity with fewer
                // hours than maxHours leaves the rest of its block empty.
                for (int h = 1; h <= maxHours; ++h)
                    summary.at(0, block + h - 1) = grid.at(0, d);
                for (int h = 1; h < grid.rows; ++h)
                    summary.at(1, block + h - 1) = grid.at(h, 0);
            }
            for (int h = 1; h < grid.rows; ++h)
                summary.at(row, block + h - 1) = grid.at(h, d);
        }
        summary.at(row, 0) = names[i];
    }
    out.grid(summary, 2);
    return true;
}

template <class Map>
std::vector<std::string> keysOf(const Map& map)
{
    // Keys keep the map's order, which gives the summary rows and the entity sheets the same
    // order.
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

// The entity sheet: one table per field in the given order with two empty
// rows between tables (teachers and students sets), or one table with all
// fields (rooms); a teacher's figures under the tables.
bool dumpEntitySheets(const std::vector<std::string>& names, const gridBuilder& build,
                      const std::vector<fieldFlag>& tableFields, fieldSet fields, dumpedSheet& out,
                      const timeTable* teachers = nullptr)
{
    scheduleGrid grid;
    for (const std::string& name : names) {
        out.sheet(name);
        if (tableFields.empty()) {
            if (!build(name, fields, grid))
                return false;
            out.grid(grid, 1);
            continue;
        }
        for (std::size_t t = 0; t < tableFields.size(); ++t) {
            // Asked for even when this field is left out; emptyRows() itself avoids a leading or
            // doubled gap.
            if (t > 0)
                out.emptyRows();
            if (!(fields & tableFields[t]))
                continue;
            if (!build(name, tableFields[t], grid))
                return false;
            out.grid(grid, 1);
        }
        if (teachers != nullptr) {
            teacherStats stats;
            // The result of findTeacher is used without a check, so names must come from this same
            // timetable.
            computeTeacherStats(*teachers->findTeacher(name), stats,
                                teachers->school() ? &*teachers->school() : nullptr);
            out.figures(stats);
        }
    }
    // No further sheet() call follows to close the last sheet.
    out.finishSheet();
    return true;
}

} // namespace

bool dumpExportCells(const timeTable& table, exportKind kind, fieldSet fields, cellDumpWriter& dump)
{
    // Declared before out, which refers to it, and so destroyed after it.
    std::optional<cellMeasure> measure;
    if (!cellMeasure::open("Calibri", defaultFontPoints, measure))
        return false;
    // No table for a field no lesson has.
    if (table.rooms().empty())
        fields &= ~static_cast<fieldSet>(fieldRooms);
    if (table.subjects().empty())
        fields &= ~static_cast<fieldSet>(fieldSubject);
    dumpedSheet out(dump, hasRightToLeftDays(table), table.school() ? table.school()->institution : std::string(), *measure);
    // The cells' texts as the export makes them: the weeks of its builder,
    // written by its own weekCells.
    const weekKind weeksOf = kind == exportKind::teachers   ? weekKind::teachers
                             : kind == exportKind::students ? weekKind::students
                                                            : weekKind::rooms;
    const weekBuilder weeks(table, weeksOf);
    // One week is reused by every call of build, so its content lasts only until the next call.
    week shown;
    const gridBuilder build = [&](const std::string& name, fieldSet f, scheduleGrid& grid) {
        if (!weeks.build(weekBuilder::find(table, weeksOf, name), shown))
            return false;
        weekCells(shown, f, grid);
        return true;
    };
    if (kind == exportKind::teachers) {
        const std::vector<std::string> names = keysOf(table.teachers());
        // The summary comes first, and if it fails no entity sheet is written.
        return dumpSummary("All teachers", names, build, fields, out, *measure) &&
               dumpEntitySheets(names, build, {fieldStudents, fieldSubject, fieldRooms}, fields, out, &table);
    }
    const bool students = kind == exportKind::students;
    const auto& map = students ? table.students() : table.rooms();
    const std::vector<std::string> names = keysOf(map);
    if (!dumpSummary(students ? "All students" : "All rooms", names, build, fields, out, *measure))
        return false;
    if (students)
        return dumpEntitySheets(names, build, {fieldSubject, fieldTeacher, fieldRooms}, fields, out);
    // The empty list asks for one table with all fields instead of one per field.
    return dumpEntitySheets(names, build, {}, fields, out);
}
