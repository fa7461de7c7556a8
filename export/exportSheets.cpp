#include "export/exportSheets.h"

#include <algorithm>

#include <sys/resource.h>

#include "export/workbookLimits.h"
#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/hourIndex.h"
#include "views/scheduleGrid.h"
#include "views/teacherStats.h"
#include "views/textDirection.h"
#include "views/timetableGrids.h"

namespace {

using sheetBuilder = coreError (*)(const timeTable&, xlsxWorkbook&, fieldSet);

// A sheet's tables follow the summary, which has already built every grid
// of the export once: a grid that cannot be built now is one too large.
coreError writeTable(xlsxWorkbook& book, bool built, const scheduleGrid& grid)
{
    return built ? book.writeGrid(grid) : coreError::weekTooLarge;
}

// Writes the students set's grid with one field when that field is selected.
coreError writeStudentsTable(const hourIndex& index, xlsxWorkbook& book, const namedObjects<std::string>* set,
                             scheduleGrid& grid, fieldSet fields, fieldFlag field)
{
    if (!(fields & field))
        return coreError::none;
    return writeTable(book, index.fillGrid(set, grid, field, lessonLayout::lines), grid);
}

coreError writeTeacherTable(const timeTable& table, xlsxWorkbook& book, const teacher& owner, scheduleGrid& grid,
                            fieldSet fields, fieldFlag field)
{
    if (!(fields & field))
        return coreError::none;
    return writeTable(book, fillTeacherGrid(table, owner, grid, field), grid);
}

coreError writeFigures(xlsxWorkbook& book, const timeTable& table, const teacher& owner)
{
    teacherStats stats;
    computeTeacherStats(owner, stats, table.school ? &*table.school : nullptr);
    return book.writeFigures(stats);
}

// The summary and a sheet per entity, when a workbook can hold them.
std::size_t sheetsOf(const timeTable& table, exportKind kind)
{
    switch (kind) {
    case exportKind::students:
        return table.students.count() + 1;
    case exportKind::rooms:
        return table.rooms.count() + 1;
    case exportKind::teachers:
        break;
    }
    return table.teachers.count() + 1;
}

coreResult tooManySheetsFor(std::size_t sheets)
{
    return {coreError::tooManySheets, std::to_string(sheets) + " sheets"};
}

// The writer keeps a temporary file open for each sheet until the save,
// beside the files a program has open anyway. For the length of an export
// the soft limit on open files (RLIMIT_NOFILE) is raised as far as that
// needs, which the hard limit must allow.
constexpr rlim_t filesBesideSheets = 256;

class openFileRoom {
public:
    explicit openFileRoom(std::size_t sheets) : needed(static_cast<rlim_t>(sheets) + filesBesideSheets)
    {
        if (::getrlimit(RLIMIT_NOFILE, &before) != 0 || before.rlim_cur == RLIM_INFINITY ||
            before.rlim_cur >= needed)
            return;
        rlimit raised = before;
        raised.rlim_cur = needed;
        if (before.rlim_max != RLIM_INFINITY && before.rlim_max < needed)
            enough = false;
        else
            raisedLimit = ::setrlimit(RLIMIT_NOFILE, &raised) == 0;
    }
    ~openFileRoom()
    {
        if (raisedLimit)
            ::setrlimit(RLIMIT_NOFILE, &before);
    }
    openFileRoom(const openFileRoom&) = delete;
    openFileRoom& operator=(const openFileRoom&) = delete;

    bool roomEnough() const { return enough; }
    coreResult refusal(std::size_t sheets) const
    {
        return {coreError::openFilesLimited, std::to_string(sheets) + " sheets need " + std::to_string(needed) +
                                                 " open files, the system allows " + std::to_string(before.rlim_max)};
    }

private:
    rlim_t needed;
    rlimit before{};
    bool enough = true;
    bool raisedLimit = false;
};

coreResult exportWorkbook(const timeTable& table, const std::string& path, const exportOptions& options,
                          sheetBuilder build, std::size_t sheets)
{
    if (sheets > maxSheets)
        return tooManySheetsFor(sheets);
    const openFileRoom files(sheets);
    if (!files.roomEnough())
        return files.refusal(sheets);
    xlsxWorkbook book(path, options.loadedFiles, options.font, hasRightToLeftDays(table),
                      table.school ? table.school->institution : std::string());
    if (!book.ok())
        return book.save();
    bool stopped = false;
    if (const exportProgress& progress = options.progress) {
        book.beforeSheet = [&progress, &stopped, sheets, sheet = std::size_t{0}]() mutable {
            stopped = !progress(++sheet, sheets);
            return !stopped;
        };
    }
    if (const coreError built = build(table, book, options.fields); built != coreError::none)
        return {stopped ? coreError::cancelled : built, {}};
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
    } named[] = {{fieldTeacher, !table.teachers.empty()},
                 {fieldStudents, !table.students.empty()},
                 {fieldSubject, !table.subjects.empty()},
                 {fieldRooms, !table.rooms.empty()}};
    for (const auto& entry : named)
        if (!entry.any)
            fields &= ~static_cast<fieldSet>(entry.field);
    return fields;
}

} // namespace

coreError writeTeacherSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    fields = fieldsWithLessons(table, fields);
    if (!book.addSheet("All teachers", sheetKind::summary))
        return coreError::writerFailed;
    if (const coreError failed = book.writeAllTeachers(table, fields); failed != coreError::none)
        return failed;
    scheduleGrid grid;
    for (const auto& [name, owner] : table.teachers) {
        if (!book.addSheet(name))
            return coreError::writerFailed;
        coreError failed = writeTeacherTable(table, book, *owner, grid, fields, fieldStudents);
        if (failed == coreError::none)
            failed = book.addEmptyRows() ? writeTeacherTable(table, book, *owner, grid, fields, fieldSubject)
                                         : coreError::writerFailed;
        if (failed == coreError::none)
            failed = book.addEmptyRows() ? writeTeacherTable(table, book, *owner, grid, fields, fieldRooms)
                                         : coreError::writerFailed;
        if (failed == coreError::none)
            failed = writeFigures(book, table, *owner);
        if (failed == coreError::none)
            failed = book.endSheet();
        if (failed != coreError::none)
            return failed;
    }
    return coreError::none;
}

coreError writeStudentSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    fields = fieldsWithLessons(table, fields);
    // One walk over all teachers for every grid of the export (the grids are
    // those of fillStudentsGrid).
    const hourIndex index(table, hourIndex::key::students);
    if (!book.addSheet("All students", sheetKind::summary))
        return coreError::writerFailed;
    if (const coreError failed = book.writeAllStudents(table, index, fields); failed != coreError::none)
        return failed;
    scheduleGrid grid;
    for (const auto& [name, set] : table.students) {
        if (!book.addSheet(name))
            return coreError::writerFailed;
        coreError failed = writeStudentsTable(index, book, set, grid, fields, fieldSubject);
        if (failed == coreError::none)
            failed = book.addEmptyRows() ? writeStudentsTable(index, book, set, grid, fields, fieldTeacher)
                                         : coreError::writerFailed;
        if (failed == coreError::none)
            failed = book.addEmptyRows() ? writeStudentsTable(index, book, set, grid, fields, fieldRooms)
                                         : coreError::writerFailed;
        if (failed == coreError::none)
            failed = book.endSheet();
        if (failed != coreError::none)
            return failed;
    }
    return coreError::none;
}

coreError writeRoomSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    // The grids are those of fillRoomGrid.
    const hourIndex index(table, hourIndex::key::rooms);
    if (!book.addSheet("All rooms", sheetKind::summary))
        return coreError::writerFailed;
    if (const coreError failed = book.writeAllRooms(table, index, fields); failed != coreError::none)
        return failed;
    scheduleGrid grid;
    for (const auto& [name, room] : table.rooms) {
        if (!book.addSheet(name))
            return coreError::writerFailed;
        coreError failed = writeTable(book, index.fillGrid(room, grid, fields, lessonLayout::lines), grid);
        if (failed == coreError::none)
            failed = book.endSheet();
        if (failed != coreError::none)
            return failed;
    }
    return coreError::none;
}

coreError exportableKind(const timeTable& table, exportKind kind)
{
    if (sheetsOf(table, kind) > maxSheets)
        return coreError::tooManySheets;
    const coreError shape = kind == exportKind::teachers ? summaryShape(table)
                            : kind == exportKind::students ? summaryShape(table, weekKind::students)
                                                           : summaryShape(table, weekKind::rooms);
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
