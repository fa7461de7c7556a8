#include "exportCells.h"

#include <algorithm>
#include <cstdio>
#include <functional>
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

// The sheets as the export lays them out in the default font: each row
// with the height of its tallest cell, each sheet's columns as wide as
// their widest texts up to the cap that lets a table (or a summary's day)
// fit a printed page, and each sheet laid out on pages: an entity's sheet
// by its tables, the summary by days.
class dumpedSheet {
public:
    dumpedSheet(cellDumpWriter& target, bool rightToLeft, std::string institution)
        : out(target), flags(rightToLeft ? 2 : 0), institutionName(std::move(institution))
    {
    }

    // A summary prints by days of that many hours; its columns are capped
    // for them beside its names.
    void sheet(const std::string& title, int summaryHours = 0, double namesCharacters = 0)
    {
        finishSheet();
        dayHours = summaryHours;
        out.sheet(title, static_cast<std::uint8_t>(flags | (summaryHours > 0 ? 1 : 0)),
                  pageHeaderText(title, institutionName));
        cap = maxColumnCharacters;
        if (summaryHours > 0)
            cap = columnCapFor(summaryHours, columnPoints(columnWidthFor(namesCharacters, defaultFontPoints)),
                               defaultFontPoints);
        headerReserve = 0;
    }

    // A teacher's sheet, whose tables leave room for the figures' labels.
    void leaveRoomForFigures() { headerReserve = measureCell("Min days between lessons", false).characters; }

    void row(const std::vector<std::string>& texts, const std::vector<cellStyle>& styles)
    {
        int lines = 0;
        for (std::size_t c = 0; c < texts.size(); ++c) {
            const bool inTable = styles[c] == cellStyle::table || styles[c] == cellStyle::header;
            if (texts[c].empty()) {
                lines = std::max(lines, inTable ? 1 : 0);
                continue;
            }
            const cellExtent extent = measureCellWithin(texts[c], styles[c] == cellStyle::header,
                                                        c == 0 ? maxColumnCharacters : cap,
                                                        mostLines(defaultFontPoints), defaultFontPoints);
            if (c >= characters.size())
                characters.resize(c + 1, 0.0);
            characters[c] = std::max(characters[c], extent.characters);
            lines = std::max(lines, extent.lines);
        }
        const double height = lines > 0 ? rowHeightFor(lines, defaultFontPoints) : 0;
        rowPoints.push_back(height > 0 ? height : defaultRowPoints);
        out.beginRow(static_cast<std::uint32_t>(texts.size()), height);
        for (std::size_t c = 0; c < texts.size(); ++c)
            out.cell(texts[c], static_cast<std::uint8_t>(styles[c]));
    }

    void grid(const scheduleGrid& grid, int headerRows)
    {
        if (dayHours == 0 && grid.rows > 0) {
            double header = headerReserve;
            for (int r = 0; r < grid.rows && grid.cols > 0; ++r)
                header = std::max(header, measureCell(grid.at(r, 0), true).characters);
            cap = columnCapFor(grid.cols - 1, columnPoints(columnWidthFor(header, defaultFontPoints)),
                               defaultFontPoints);
            const int first = static_cast<int>(rowPoints.size());
            tables.push_back({first, first + grid.rows - 1, grid.cols});
        }
        std::vector<std::string> texts(static_cast<std::size_t>(grid.cols));
        std::vector<cellStyle> styles(texts.size());
        for (int r = 0; r < grid.rows; ++r) {
            for (int c = 0; c < grid.cols; ++c) {
                texts[c] = grid.at(r, c);
                styles[c] = r < headerRows || c == 0 ? cellStyle::header : cellStyle::table;
            }
            row(texts, styles);
        }
    }

    void emptyRows(int count)
    {
        for (int i = 0; i < count; ++i)
            row({}, {});
    }

    void figures(const teacherStats& stats)
    {
        emptyRows(1);
        const auto figure = [this](const char* label, int value, const std::string& detail) {
            char digits[32];
            std::snprintf(digits, sizeof digits, "%d", value);
            row({label, digits, detail}, {cellStyle::plain, cellStyle::number, cellStyle::plain});
        };
        figure("Total hours", stats.totalHours, {});
        figure("Hole hours", stats.holeHours, stats.holeText);
        if (stats.minDaysBetween >= 0)
            figure("Min days between lessons", stats.minDaysBetween, stats.minDaysSet);
        if (stats.maxDaysBetween >= 0)
            figure("Max days between lessons", stats.maxDaysBetween, stats.maxDaysSet);
        // The figures print with the last table.
        if (!tables.empty()) {
            tables.back().lastRow = static_cast<int>(rowPoints.size()) - 1;
            tables.back().columns = std::max(tables.back().columns, 3);
        }
    }

    void finishSheet()
    {
        if (characters.empty() && rowPoints.empty())
            return;
        std::vector<double> widths;
        for (double count : characters)
            widths.push_back(columnWidthFor(count, defaultFontPoints));
        out.widths(widths);
        const std::vector<double> columns = printedWidths(widths);
        out.pages(dayHours > 0 ? planSummaryPages(rowPoints, columns, dayHours, defaultFontPoints).plan
                               : planEntityPages(rowPoints, columns, tables, defaultFontPoints));
        characters.clear();
        rowPoints.clear();
        tables.clear();
    }

private:
    cellDumpWriter& out;
    int flags;
    std::string institutionName;
    int dayHours = 0;
    double cap = maxColumnCharacters;
    double headerReserve = 0;
    std::vector<double> characters;
    std::vector<double> rowPoints;
    std::vector<tableSpan> tables;
};

// One row per entity: its name, then for every day block the hours of that
// day; the first entity's grid gives the day and hour names.
bool dumpSummary(const std::string& title, const std::vector<std::string>& names, const gridBuilder& build,
                 fieldSet fields, dumpedSheet& out)
{
    if (names.empty())
        return false;
    int maxDays = 0;
    int maxHours = 0;
    scheduleGrid grid;
    for (const std::string& name : names) {
        if (!build(name, fields, grid))
            return false;
        maxDays = std::max(maxDays, grid.cols - 1);
        maxHours = std::max(maxHours, grid.rows - 1);
    }
    if (maxDays == 0 || maxHours == 0)
        return false;
    double namesCharacters = 0;
    for (const std::string& name : names)
        namesCharacters = std::max(namesCharacters, measureCell(name, true).characters);
    out.sheet(title, maxHours, namesCharacters);
    scheduleGrid summary;
    summary.rows = static_cast<int>(names.size()) + 2;
    summary.cols = maxHours * maxDays + 1;
    summary.cells.assign(static_cast<std::size_t>(summary.rows) * summary.cols, std::string());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!build(names[i], fields, grid))
            return false;
        const int row = 2 + static_cast<int>(i);
        for (int d = 1; d < grid.cols; ++d) {
            const int block = 1 + (d - 1) * maxHours;
            if (i == 0) {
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
        if (teachers != nullptr)
            out.leaveRoomForFigures();
        if (tableFields.empty()) {
            if (!build(name, fields, grid))
                return false;
            out.grid(grid, 1);
            continue;
        }
        for (std::size_t t = 0; t < tableFields.size(); ++t) {
            if (t > 0)
                out.emptyRows(2);
            if (!(fields & tableFields[t]))
                continue;
            if (!build(name, tableFields[t], grid))
                return false;
            out.grid(grid, 1);
        }
        if (teachers != nullptr) {
            teacherStats stats;
            computeTeacherStats(*teachers->findTeacher(name), stats);
            out.figures(stats);
        }
    }
    out.finishSheet();
    return true;
}

} // namespace

bool dumpExportCells(const timeTable& table, exportKind kind, fieldSet fields, cellDumpWriter& dump)
{
    dumpedSheet out(dump, hasRightToLeftDays(table), table.school() ? table.school()->institution : std::string());
    // The cells' texts as the export makes them: the weeks of its builder,
    // written by its own weekCells.
    const weekKind weeksOf = kind == exportKind::teachers   ? weekKind::teachers
                             : kind == exportKind::students ? weekKind::students
                                                            : weekKind::rooms;
    const weekBuilder weeks(table, weeksOf);
    week shown;
    const gridBuilder build = [&](const std::string& name, fieldSet f, scheduleGrid& grid) {
        if (!weeks.build(weekBuilder::find(table, weeksOf, name), shown))
            return false;
        weekCells(shown, f, grid);
        return true;
    };
    if (kind == exportKind::teachers) {
        const std::vector<std::string> names = keysOf(table.teachers());
        return dumpSummary("All teachers", names, build, fields, out) &&
               dumpEntitySheets(names, build, {fieldStudents, fieldSubject, fieldRooms}, fields, out, &table);
    }
    const bool students = kind == exportKind::students;
    const auto& map = students ? table.students() : table.rooms();
    const std::vector<std::string> names = keysOf(map);
    if (!dumpSummary(students ? "All students" : "All rooms", names, build, fields, out))
        return false;
    if (students)
        return dumpEntitySheets(names, build, {fieldSubject, fieldTeacher, fieldRooms}, fields, out);
    return dumpEntitySheets(names, build, {}, fields, out);
}
