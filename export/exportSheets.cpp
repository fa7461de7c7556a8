#include "export/exportSheets.h"

#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/hourIndex.h"
#include "views/scheduleGrid.h"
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
    return writeTable(book, index.fillGrid(set, grid, field), grid);
}

coreError writeTeacherTable(xlsxWorkbook& book, const teacher& owner, scheduleGrid& grid, fieldSet fields,
                            fieldFlag field)
{
    if (!(fields & field))
        return coreError::none;
    return writeTable(book, fillTeacherGrid(owner, grid, field), grid);
}

coreResult exportWorkbook(const timeTable& table, const std::string& path, const exportOptions& options,
                          sheetBuilder build)
{
    xlsxWorkbook book(path, options.loadedFile);
    if (!book.ok())
        return book.save();
    if (options.font) {
        const std::int32_t index = book.addFontStyle(options.font->name, options.font->size);
        if (index >= 0)
            book.useStyle(static_cast<std::uint32_t>(index));
    }
    if (const coreError built = build(table, book, options.fields); built != coreError::none)
        return {built, {}};
    return book.save();
}

} // namespace

coreError writeTeacherSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    if (!book.addSheet("All teachers"))
        return coreError::writerFailed;
    if (const coreError failed = book.writeAllTeachers(table, fields); failed != coreError::none)
        return failed;
    scheduleGrid grid;
    for (const auto& [name, owner] : table.teachers) {
        if (!book.addSheet(name))
            return coreError::writerFailed;
        coreError failed = writeTeacherTable(book, *owner, grid, fields, fieldStudents);
        if (failed == coreError::none)
            failed = book.addEmptyRows() ? writeTeacherTable(book, *owner, grid, fields, fieldSubject)
                                         : coreError::writerFailed;
        if (failed == coreError::none)
            failed = book.addEmptyRows() ? writeTeacherTable(book, *owner, grid, fields, fieldRooms)
                                         : coreError::writerFailed;
        if (failed != coreError::none)
            return failed;
    }
    return coreError::none;
}

coreError writeStudentSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    // One walk over all teachers for every grid of the export (the grids are
    // those of fillStudentsGrid).
    const hourIndex index(table, hourIndex::key::students);
    if (!book.addSheet("All students"))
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
        if (failed != coreError::none)
            return failed;
    }
    return coreError::none;
}

coreError writeRoomSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    // The grids are those of fillRoomGrid.
    const hourIndex index(table, hourIndex::key::rooms);
    if (!book.addSheet("All rooms"))
        return coreError::writerFailed;
    if (const coreError failed = book.writeAllRooms(table, index, fields); failed != coreError::none)
        return failed;
    scheduleGrid grid;
    for (const auto& [name, room] : table.rooms) {
        if (!book.addSheet(name))
            return coreError::writerFailed;
        if (const coreError failed = writeTable(book, index.fillGrid(room, grid, fields), grid);
            failed != coreError::none)
            return failed;
    }
    return coreError::none;
}

coreResult exportTeachers(const timeTable& table, const std::string& path, const exportOptions& options)
{
    return exportWorkbook(table, path, options, writeTeacherSheets);
}

coreResult exportStudents(const timeTable& table, const std::string& path, const exportOptions& options)
{
    return exportWorkbook(table, path, options, writeStudentSheets);
}

coreResult exportRooms(const timeTable& table, const std::string& path, const exportOptions& options)
{
    return exportWorkbook(table, path, options, writeRoomSheets);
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
