#include "export/exportSheets.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>

#include <sys/resource.h>

#include "export/weekLayoutCells.h"
#include "export/workbookLimits.h"
#include "export/xlsxWorkbook.h"
#include "model/ownWords.h"
#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/teacherStats.h"
#include "views/textDirection.h"
#include "views/week.h"

namespace {

using sheetBuilder = coreError (*)(const timeTable&, xlsxWorkbook&, fieldSet, sheetLayout);

// The text of one time of a week.
void appendCellText(std::string& cell, const week& shown, int day, int hourOfDay, fieldSet fields)
{
    const std::span<const weekLesson> lessons = shown.lessonsAt(day, hourOfDay);
    if (lessons.empty()) {
        if (shown.freeAt(day, hourOfDay) == freeKind::breakTime)
            cell = _(breakText);
        else if (shown.freeAt(day, hourOfDay) == freeKind::notAvailable)
            cell = _(notAvailableText);
        return;
    }
    bool first = true;
    for (const weekLesson& lesson : lessons) {
        if (!hasText(lesson, fields))
            continue;
        if (!first)
            cell += '\n';
        first = false;
        appendLessonText(cell, lesson, fields);
    }
}

// Writes the week's table with one field when that field is selected.
coreError writeTable(xlsxWorkbook& book, const week& shown, scheduleGrid& grid, fieldSet fields, fieldFlag field)
{
    if (!(fields & field))
        return coreError::none;
    weekCells(shown, field, grid);
    return book.writeGrid(grid);
}

// Writes the week as the one table of the week layout.
coreError writeWeekTable(xlsxWorkbook& book, const week& shown, scheduleGrid& grid, fieldSet fields, weekKind kind,
                         nameRef entity)
{
    weekLayoutGrid spans;
    weekLayoutCells(shown, fields, kind, entity, grid, spans);
    return book.writeGrid(grid, 1, &spans.rowSpans);
}

coreError writeFigures(xlsxWorkbook& book, const timeTable& table, const teacher& owner)
{
    teacherStats stats;
    computeTeacherStats(owner, stats, table.school() ? &*table.school() : nullptr);
    return book.writeFigures(stats);
}

// The summary and a sheet per entity, when a workbook can hold them.
std::size_t sheetsOf(const timeTable& table, exportKind kind)
{
    switch (kind) {
    case exportKind::students:
        return table.students().count() + 1;
    case exportKind::rooms:
        return table.rooms().count() + 1;
    case exportKind::teachers:
        break;
    }
    return table.teachers().count() + 1;
}

coreResult tooManySheetsFor(std::size_t sheets)
{
    return {coreError::tooManySheets, filledText(ngettext_("%s sheet", "%s sheets", sheets), {std::to_string(sheets)})};
}

// The writer keeps a temporary file open for each sheet until the save,
// beside the files a program has open anyway: the soft limit on open files
// (RLIMIT_NOFILE, which the programs raise to the hard limit at their
// start, setUpProcess) must allow that many.
constexpr rlim_t filesBesideSheets = 256;

coreResult openFilesFor(std::size_t sheets)
{
    const rlim_t needed = static_cast<rlim_t>(sheets) + filesBesideSheets;
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= needed)
        return {};
    return {coreError::openFilesLimited,
            filledText(_("%1$s sheets need %2$s open files, the system allows %3$s"),
                       {std::to_string(sheets), std::to_string(needed), std::to_string(files.rlim_cur)})};
}

coreResult exportWorkbook(const timeTable& table, const std::string& path, const exportOptions& options,
                          sheetBuilder build, std::size_t sheets)
{
    if (sheets > maxSheets)
        return tooManySheetsFor(sheets);
    if (coreResult files = openFilesFor(sheets); !files)
        return files;
    xlsxWorkbook book(path, options.loadedFiles, options.font, hasRightToLeftDays(table) || ownWordsRightToLeft(),
                      table.school() ? table.school()->institution : std::string());
    if (!book.ok())
        return book.save();
    book.tellCells(options.cells);
    bool stopped = false;
    if (const exportProgress& progress = options.progress) {
        book.beforeSheet = [&progress, &stopped, sheets, sheet = std::size_t{0}]() mutable {
            stopped = !progress(++sheet, sheets);
            return !stopped;
        };
    }
    if (const coreError built = build(table, book, options.fields, options.layout); built != coreError::none) {
        const coreResult cause = book.failure();
        return stopped ? coreResult{coreError::cancelled, {}} : cause.ok() ? coreResult{built, {}} : cause;
    }
    return book.save();
}

} // namespace

namespace {

// The fields that some lesson of the timetable has: a sheet has no table
// for a field none has (no rooms table in a school without rooms).
fieldSet fieldsWithLessons(const timeTable& table, fieldSet fields)
{
    const struct {
        fieldFlag field;
        bool any;
    } named[] = {{fieldTeacher, !table.teachers().empty()},
                 {fieldStudents, !table.students().empty()},
                 {fieldSubject, !table.subjects().empty()},
                 {fieldRooms, !table.rooms().empty()}};
    for (const auto& entry : named)
        if (!entry.any)
            fields &= ~static_cast<fieldSet>(entry.field);
    return fields;
}

// The summary, then each entity's sheet, each entity's week built once
// for its summary row and its sheet: in the week layout its one table, in
// the tables layout a table for each of tables that the fields select (a
// room's one table, with no tables given, holds every field, as its
// summary row does), then a teacher's figures. The summary's shape is
// checked first from the weeks' spans: a week that cannot be built later
// is one too large.
template <class Entities>
coreError writeSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields, sheetLayout layout, weekKind kind,
                      const char* summaryTitle, const Entities& entities, std::initializer_list<fieldFlag> tables)
{
    const weekBuilder weeks(table, kind);
    if (!book.addSheet(_(summaryTitle), sheetKind::summary))
        return coreError::writerFailed;
    if (const coreError failed = book.beginSummary(table, weeks, kind); failed != coreError::none)
        return failed;
    week shown;
    scheduleGrid grid;
    for (const auto& [name, entity] : entities) {
        if (!weeks.build(entity, shown))
            return coreError::weekTooLarge;
        weekCells(shown, fields, grid);
        if (const coreError failed = book.summaryRow(name, grid); failed != coreError::none)
            return failed;
        if (!book.addSheet(name))
            return coreError::writerFailed;
        coreError failed = coreError::none;
        if (layout == sheetLayout::week) {
            failed = writeWeekTable(book, shown, grid, fields, kind, entity);
        } else if (tables.size() == 0) {
            failed = book.writeGrid(grid);
        } else {
            bool firstTable = true;
            for (const fieldFlag field : tables) {
                if (failed == coreError::none && !firstTable && !book.addEmptyRows())
                    failed = coreError::writerFailed;
                if (failed == coreError::none)
                    failed = writeTable(book, shown, grid, fields, field);
                firstTable = false;
            }
        }
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*entity)>, teacher>)
            if (failed == coreError::none)
                failed = writeFigures(book, table, *entity);
        if (failed == coreError::none)
            failed = book.endSheet();
        if (failed != coreError::none)
            return failed;
    }
    return coreError::none;
}

} // namespace

coreError writeTeacherSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields, sheetLayout layout)
{
    return writeSheets(table, book, fieldsWithLessons(table, fields), layout, weekKind::teachers, N_("All teachers"),
                       table.teachers(), {fieldStudents, fieldSubject, fieldRooms});
}

coreError writeStudentSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields, sheetLayout layout)
{
    return writeSheets(table, book, fieldsWithLessons(table, fields), layout, weekKind::students, N_("All students"),
                       table.students(), {fieldSubject, fieldTeacher, fieldRooms});
}

coreError writeRoomSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields, sheetLayout layout)
{
    return writeSheets(table, book, fields, layout, weekKind::rooms, N_("All rooms"), table.rooms(), {});
}

void appendLessonText(std::string& text, const weekLesson& lesson, fieldSet fields)
{
    forEachName(lesson, fields, [&text](namePlace place, const std::string& name) {
        if (place == namePlace::firstOfPart)
            text += " / ";
        else if (place == namePlace::inPart)
            text += ", ";
        text += name;
    });
}

void weekCells(const week& shown, fieldSet fields, scheduleGrid& grid)
{
    grid.rows = shown.hours() + 1;
    grid.cols = shown.days() + 1;
    grid.cells.assign(static_cast<std::size_t>(grid.rows) * grid.cols, std::string());
    grid.at(0, 0) = _(gridCornerText);
    for (int day = 0; day < shown.days(); ++day)
        grid.at(0, day + 1) = shown.dayName(day);
    for (int hourOfDay = 0; hourOfDay < shown.hours(); ++hourOfDay) {
        grid.at(hourOfDay + 1, 0) = shown.hourName(hourOfDay);
        for (int day = 0; day < shown.days(); ++day)
            appendCellText(grid.at(hourOfDay + 1, day + 1), shown, day, hourOfDay, fields);
    }
}

coreError exportableKind(const timeTable& table, exportKind kind)
{
    if (sheetsOf(table, kind) > maxSheets)
        return coreError::tooManySheets;
    const weekKind weeksOf = kind == exportKind::teachers   ? weekKind::teachers
                             : kind == exportKind::students ? weekKind::students
                                                            : weekKind::rooms;
    const coreError shape = summaryShape(table, weekBuilder(table, weeksOf), weeksOf);
    // Only "nothing to export" and too many sheets are told before a file
    // is chosen; a week too large is told by the export itself.
    return shape == coreError::nothingToExport ? coreError::nothingToExport : coreError::none;
}

coreResult exportTeachers(const timeTable& table, const std::string& path, const exportOptions& options)
{
    return exportWorkbook(table, path, options, writeTeacherSheets, sheetsOf(table, exportKind::teachers));
}

coreResult exportStudents(const timeTable& table, const std::string& path, const exportOptions& options)
{
    return exportWorkbook(table, path, options, writeStudentSheets, sheetsOf(table, exportKind::students));
}

coreResult exportRooms(const timeTable& table, const std::string& path, const exportOptions& options)
{
    return exportWorkbook(table, path, options, writeRoomSheets, sheetsOf(table, exportKind::rooms));
}

coreResult exportKindTo(const timeTable& table, exportKind kind, const std::string& path,
                        const exportOptions& options)
{
    // teachers leaves the switch for the last return, so a value outside the enumerators ends
    // there too and every path returns a result.
    switch (kind) {
    case exportKind::students:
        return exportStudents(table, path, options);
    case exportKind::rooms:
        return exportRooms(table, path, options);
    case exportKind::teachers:
        break;
    }
    return exportTeachers(table, path, options);
}
