#include "export/exportSheets.h"

#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/hourIndex.h"
#include "views/scheduleGrid.h"
#include "views/timetableGrids.h"

namespace {

using sheetBuilder = bool (*)(const timeTable&, xlsxWorkbook&, fieldSet);

// Writes the students set's grid with one field when that field is selected.
bool writeStudentsTable(const hourIndex& index, xlsxWorkbook& book, const namedObjects<std::string>* set,
                        scheduleGrid& grid, fieldSet fields, fieldFlag field)
{
    if (!(fields & field))
        return true;
    return index.fillGrid(set, grid, field) && book.writeGrid(grid);
}

bool writeTeacherTable(xlsxWorkbook& book, const teacher& owner, scheduleGrid& grid, fieldSet fields,
                       fieldFlag field)
{
    if (!(fields & field))
        return true;
    return fillTeacherGrid(owner, grid, field) && book.writeGrid(grid);
}

bool exportWorkbook(const timeTable& table, const std::string& path, fieldSet fields, sheetBuilder build,
                    const exportProgress& progress = {}, std::size_t sheets = 0)
{
    xlsxWorkbook book;
    if (progress) {
        book.beforeSheet = [&progress, sheets, sheet = std::size_t{0}]() mutable {
            return progress(++sheet, sheets);
        };
    }
    if (table.customFont) {
        const std::int32_t index = book.addFontStyle(table.fontName, table.fontSize);
        if (index >= 0)
            book.useStyle(static_cast<std::uint32_t>(index));
    }
    return build(table, book, fields) && book.save(path);
}

} // namespace

bool writeTeacherSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    if (!book.addSheet("All teachers") || !book.writeAllTeachers(table, fields))
        return false;
    scheduleGrid grid;
    for (const auto& [name, owner] : table.teachers) {
        if (!book.addSheet(name) || !writeTeacherTable(book, *owner, grid, fields, fieldStudents) ||
            !book.addEmptyRows() || !writeTeacherTable(book, *owner, grid, fields, fieldSubject) ||
            !book.addEmptyRows() || !writeTeacherTable(book, *owner, grid, fields, fieldRooms))
            return false;
    }
    return true;
}

bool writeStudentSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    // One walk over all teachers for every grid of the export (the grids are
    // those of fillStudentsGrid).
    const hourIndex index(table, hourIndex::key::students);
    if (!book.addSheet("All students") || !book.writeAllStudents(table, index, fields))
        return false;
    scheduleGrid grid;
    for (const auto& [name, set] : table.students) {
        if (!book.addSheet(name) || !writeStudentsTable(index, book, set, grid, fields, fieldSubject) ||
            !book.addEmptyRows() || !writeStudentsTable(index, book, set, grid, fields, fieldTeacher) ||
            !book.addEmptyRows() || !writeStudentsTable(index, book, set, grid, fields, fieldRooms))
            return false;
    }
    return true;
}

bool writeRoomSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    // The grids are those of fillRoomGrid.
    const hourIndex index(table, hourIndex::key::rooms);
    if (!book.addSheet("All rooms") || !book.writeAllRooms(table, index, fields))
        return false;
    scheduleGrid grid;
    for (const auto& [name, room] : table.rooms) {
        if (!book.addSheet(name) || !index.fillGrid(room, grid, fields) || !book.writeGrid(grid))
            return false;
    }
    return true;
}

bool timeTable::exportTeachers(const std::string& path, fieldSet fields) const
{
    return exportWorkbook(*this, path, fields, writeTeacherSheets);
}

bool timeTable::exportStudents(const std::string& path, fieldSet fields) const
{
    return exportWorkbook(*this, path, fields, writeStudentSheets);
}

bool timeTable::exportRooms(const std::string& path, fieldSet fields) const
{
    return exportWorkbook(*this, path, fields, writeRoomSheets);
}

bool exportKindTo(const timeTable& table, exportKind kind, const std::string& path, fieldSet fields,
                  const exportProgress& progress)
{
    switch (kind) {
    case exportKind::students:
        return exportWorkbook(table, path, fields, writeStudentSheets, progress, table.students.count() + 1);
    case exportKind::rooms:
        return exportWorkbook(table, path, fields, writeRoomSheets, progress, table.rooms.count() + 1);
    case exportKind::teachers:
        break;
    }
    return exportWorkbook(table, path, fields, writeTeacherSheets, progress, table.teachers.count() + 1);
}
