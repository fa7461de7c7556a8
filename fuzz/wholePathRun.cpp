/*
 * Runs one timetable through page building, statistics and workbook exports, and compares the
 * results with figures recounted here from the table's own days and hours. runWholePath loads the
 * table and hands it as const to one check after another. The checks share a single
 * wholePathReport: each mismatch is appended to its faults and the run goes on, so one input can
 * show several breaches at once. The workbooks are written into the caller's folder and looked at
 * there.
 */
#include "wholePathRun.h"

#include "fullPackageCheck.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "export/exportCommandRules.h"
#include "export/exportSheets.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/fetStatistics.h"
#include "views/htmlPage.h"
#include "views/scheduleGrid.h"
#include "views/teacherStats.h"

namespace {

// Gives the word that fault texts use for one entity of a view. Teachers leave the switch by
// break, so the return after it serves them as well as a value outside the enum.
const char* viewName(pageView view)
{
    switch (view) {
    case pageView::students: return "students set";
    case pageView::rooms: return "room";
    case pageView::teachers: break;
    }
    return "teacher";
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The sizes are compared first because the unsigned difference would wrap round for a text
    // shorter than the tail, and compare throws for a start beyond the end.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether one of the teacher's hours stands in the week of a students set
// (one of its sets shares a member with it) or of a room (its room or one
// of its real rooms).
bool teaches(const timeTable& table, const teacher& owner, pageView view, nameRef entity)
{
    // Both views end up with a list of names to look for, so that one match serves them; a room's
    // list holds just the room itself.
    const std::vector<nameRef> sharing =
        view == pageView::students ? table.namedSetsSharingWith(entity) : std::vector<nameRef>{entity};
    bool found = false;
    // match can only turn found on. Once it is true no further name is searched for, though the
    // loops still run to their end.
    const auto match = [&](nameRef named) {
        found = found || std::find(sharing.begin(), sharing.end(), named) != sharing.end();
    };
    for (const teacherDay* day : owner.days()) {
        for (const hour* slot : day->hours()) {
            if (view == pageView::students)
                slot->forEachStudentsSet(match);
            else
                slot->forEachRoom(match);
        }
    }
    return found;
}

// Whether the grid of a listed name stays within maxGridCells: for a teacher
// its own week; for a students set or room the most days and the longest
// day among the teachers with an hour of it.
bool gridFits(const timeTable& table, pageView view, const std::string& name)
{
    if (view == pageView::teachers) {
        // The name has to be one of the table's own teachers, since the pointer is followed
        // without a test.
        const teacher* owner = table.findTeacher(name);
        // The header row and column count too: 5 days of 8 hours are tested as 9 rows by 6
        // columns. Adding 1LL makes the sum a long long, so that a huge count cannot overflow an
        // int.
        return gridShapeFits(owner->maxHoursPerDay() + 1LL, owner->dayCount() + 1LL);
    }
    // With the school's week every students set's and room's week spans it.
    if (table.school())
        return gridShapeFits(table.school()->hours.size() + 1LL, table.school()->days.size() + 1LL);
    nameRef entity = view == pageView::students ? table.students().find(name) : table.rooms().find(name);
    long long days = 0;
    long long hours = 0;
    // The two maxima are independent and may come from different teachers: one with 5 days of 6
    // hours and one with 3 days of 9 hours give 9 hours by 5 days, tested as 10 rows by 6 columns.
    for (const auto& [teacherName, owner] : table.teachers()) {
        if (teaches(table, *owner, view, entity)) {
            days = std::max<long long>(days, owner->dayCount());
            hours = std::max<long long>(hours, owner->maxHoursPerDay());
        }
    }
    return gridShapeFits(hours + 1, days + 1);
}

// Counts matches that do not overlap, as each search resumes behind the last match. The part must
// not be empty, or the position would never advance.
std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Every name a view lists comes from an hour, so every one of them has a
// page, unless its grid would be too large to build.
template <class T>
void checkPages(const timeTable& table, const fetMapPtr<T>& names, pageView view, wholePathReport& report)
{
    for (const auto& entry : names) {
        std::optional<std::string> page = schedulePageText(table, view, entry.first);
        const bool fits = gridFits(table, view, entry.first);
        // The fault goes both ways: a page missing although its grid fits, or a page built
        // although it does not. In either case the name's remaining checks are skipped.
        if (page.has_value() != fits) {
            report.faults.push_back(std::string(fits ? "no page for a listed " : "a page beyond the grid limit for a ") +
                                    viewName(view));
            continue;
        }
        // A page missing here is the expected outcome of an oversized grid, so it is neither a
        // fault nor counted in report.pages.
        if (!page)
            continue;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test of the prefix.
        if (page->rfind(pageHeadText, 0) != 0 || !endsWith(*page, "</body></html>"))
            report.faults.push_back(std::string("incomplete page for a ") + viewName(view));
        // The window's page marks every name; it opens as many bdi elements
        // as it closes.
        const std::optional<std::string> isolated = schedulePageText(table, view, entry.first, nameMarkup::isolated);
        // Only the numbers of opening and closing tags are compared, not their order.
        if (!isolated || countOf(*isolated, "<bdi>") != countOf(*isolated, "</bdi>"))
            report.faults.push_back(std::string("unbalanced names on the window's page of a ") + viewName(view));
        ++report.pages;
    }
}

int busyHours(const teacher& owner)
{
    int busy = 0;
    for (const teacherDay* day : owner.days())
        for (const hour* slot : day->hours())
            busy += slot->students() != nullptr;
    // The comparison adds 1 for an hour with students and 0 for one without.
    return busy;
}

// The hole text lists the gaps whose sizes add up to the hole hours.
long long holeTextSum(const std::string& holeText)
{
    // Any character that is not a digit ends a number, so the separators do not matter. "1, 12"
    // adds 1 at the comma, 0 at the space, and returns 1 + 12 = 13.
    long long sum = 0;
    long long number = 0;
    for (char ch : holeText) {
        if (ch >= '0' && ch <= '9') {
            number = number * 10 + (ch - '0');
        } else {
            sum += number;
            number = 0;
        }
    }
    // A number at the very end has no separator behind it and is still waiting to be added.
    return sum + number;
}

void checkStatistics(const timeTable& table, wholePathReport& report)
{
    for (const auto& [name, owner] : table.teachers()) {
        teacherStats stats;
        if (!teacherStatistics(table, name, stats)) {
            report.faults.push_back("no statistics for a listed teacher");
            continue;
        }
        const int busy = busyHours(*owner);
        if (stats.totalHours != busy)
            report.faults.push_back("total hours differ from the busy hours");
        // Holes cannot outnumber the places of the week: 5 days of at most 8 hours allow 0 to 40.
        // The product is taken in long long so that it cannot overflow an int.
        if (stats.holeHours < 0 ||
            stats.holeHours > static_cast<long long>(owner->maxHoursPerDay()) * owner->dayCount())
            report.faults.push_back("hole hours out of range");
        if (holeTextSum(stats.holeText) != stats.holeHours)
            report.faults.push_back("hole text does not add up to the hole hours");
        // A negative distance stands for none, and the two must agree on that. Otherwise 1 <= min
        // <= max < days has to hold: in a week of 5 days the first and the last are 4 apart.
        const bool noMin = stats.minDaysBetween < 0;
        const bool noMax = stats.maxDaysBetween < 0;
        if (noMin != noMax || (!noMin && (stats.minDaysBetween < 1 || stats.minDaysBetween > stats.maxDaysBetween ||
                                          stats.maxDaysBetween >= static_cast<long long>(owner->dayCount()))))
            report.faults.push_back("day distances out of range");
    }
}

// FET's statistics: a row per teacher (of the data file's list, with the
// school's week) or per FET subgroup, each within its week, and the block
// adding them up.
void checkFetStatistics(const timeTable& table, wholePathReport& report)
{
    const fetStatisticsTable teachers = fetTeacherStatistics(table);
    const std::size_t teacherRows = table.school() ? table.school()->teachers.size() : table.teachersInFileOrder().size();
    if (teachers.rows.size() != teacherRows)
        report.faults.push_back("FET's teachers statistics have another number of rows");
    const std::optional<fetStatisticsTable> students = fetStudentStatistics(table);
    // structure() is followed only when there are students statistics and, as || stops early, a
    // school as well.
    if (students.has_value() != table.school().has_value() ||
        (students && students->rows.size() != table.structure()->subgroupRows.size()))
        report.faults.push_back("FET's students statistics have another number of rows");
    for (const fetStatisticsTable* statistics : {&teachers, students ? &*students : nullptr}) {
        if (statistics == nullptr)
            continue;
        long long hours = 0;
        for (const fetStatisticsRow& row : statistics->rows) {
            hours += row.hoursPerWeek;
            const bool idle = row.hoursPerWeek == 0;
            // Each smallest value may not exceed its largest, nor the largest day the week's total
            // or the day's length. A row is idle exactly when its longest day has 0 hours, and an
            // idle row may have no gaps.
            if (row.freeDays < 0 || row.gaps < 0 || row.minGapsPerDay > row.maxGapsPerDay ||
                row.maxGapsPerDay > row.gaps || row.minHoursPerDay > row.maxHoursPerDay ||
                row.maxHoursPerDay > row.hoursPerWeek || row.maxHoursPerDay > statistics->hoursPerDay ||
                idle != (row.maxHoursPerDay == 0) || (idle && row.gaps != 0))
                report.faults.push_back("a row of FET's statistics out of range: " + row.name);
        }
        // The block holds texts, so the sum is compared in its decimal form: rows of 20, 18 and 0
        // hours need "38" in this cell.
        if (fetSummaryBlock(*statistics)[0][1] != std::to_string(hours))
            report.faults.push_back("FET's statistics block does not add up the rows");
    }
}

// The exports share one signature, so a single loop can run them through the write pointer.
struct exportRun {
    exportKind kind;
    const char* fileName;
    coreResult (*write)(const timeTable&, const std::string&, const exportOptions&);
};

// The order must stay that of wholePathReport::exports, and the count within its three places,
// because checkExports uses one index for both.
constexpr exportRun exportRuns[] = {
    {exportKind::teachers, "Teachers.xlsx", exportTeachers},
    {exportKind::students, "Students.xlsx", exportStudents},
    {exportKind::rooms, "Rooms.xlsx", exportRooms},
};

std::size_t entityCount(const timeTable& table, exportKind kind)
{
    switch (kind) {
    case exportKind::students: return table.students().count();
    case exportKind::rooms: return table.rooms().count();
    case exportKind::teachers: break;
    }
    return table.teachers().count();
}

void checkExports(const timeTable& table, const std::string& folder, wholePathReport& report)
{
    namespace fs = std::filesystem;
    std::size_t expectedFiles = 0;
    for (std::size_t i = 0; i < std::size(exportRuns); ++i) {
        const exportRun& run = exportRuns[i];
        // The rooms go out in an export font, so that both the default
        // and a chosen cell style are written.
        exportOptions options{offeredFields(run.kind), std::nullopt};
        if (run.kind == exportKind::rooms)
            options.font = exportFont{"DejaVu Sans", 9};
        const std::string path = (fs::path(folder) / run.fileName).string();
        exportOutcome& outcome = report.exports[i];
        // Only the error code is kept for the report; the result's detail is dropped.
        outcome.cause = run.write(table, path, options).error;
        outcome.saved = outcome.cause == coreError::none;
        std::error_code error;
        // With an error_code, exists does not throw; a query that fails counts as no file.
        const bool exists = fs::exists(path, error);
        if (outcome.saved) {
            outcome.path = path;
            ++expectedFiles;
            // The 1 is the summary sheet: 12 teachers need 13 sheets.
            if (const coreResult checked = checkPackageFully(path, 1 + entityCount(table, run.kind)); !checked)
                report.faults.push_back(std::string(run.fileName) + " saved but not a complete workbook: " +
                                        checked.cause());
        } else if (exists) {
            report.faults.push_back(std::string(run.fileName) + " failed but left a file");
        }
    }
    std::error_code error;
    std::size_t files = 0;
    // Every entry directly in the folder counts, so a leftover temporary file shows up as well.
    // This is why the folder has to be empty at the start. An error while listing ends the loop.
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        ++files;
    if (files != expectedFiles)
        report.faults.push_back("the exports left files other than the saved workbooks");
}

} // namespace

wholePathReport runWholePath(const std::string& xmlPath, const std::string& workbookFolder)
{
    wholePathReport report;
    std::unique_ptr<timeTable> table = loadTeachersFile(xmlPath).table;
    // A file that does not load is a valid outcome, not a fault: the report goes back with loaded
    // false and no faults.
    if (!table)
        return report;
    report.loaded = true;
    checkPages(*table, table->teachers(), pageView::teachers, report);
    checkPages(*table, table->students(), pageView::students, report);
    checkPages(*table, table->rooms(), pageView::rooms, report);
    checkStatistics(*table, report);
    checkFetStatistics(*table, report);
    checkExports(*table, workbookFolder, report);
    return report;
}
