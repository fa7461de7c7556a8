#include "export/exportSheets.h"

#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/timetableGrids.h"

namespace {

using sheetBuilder = bool (*)(const timeTable&, xlsxWorkbook&, fieldSet);

// Writes the students set's grid with one field when that field is selected.
bool writeStudentsTable(const timeTable& table, xlsxWorkbook& book, const namedObjects<std::string>* set,
                        scheduleGrid& grid, fieldSet fields, fieldFlag field)
{
    if (!(fields & field))
        return true;
    return fillStudentsGrid(table, set, grid, field) && book.writeGrid(grid);
}

bool writeTeacherTable(xlsxWorkbook& book, const teacher& owner, scheduleGrid& grid, fieldSet fields,
                       fieldFlag field)
{
    if (!(fields & field))
        return true;
    return fillTeacherGrid(owner, grid, field) && book.writeGrid(grid);
}

bool exportWorkbook(const timeTable& table, const std::string& path, fieldSet fields, sheetBuilder build)
{
    xlsxWorkbook book;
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
    if (!book.addSheet("All students") || !book.writeAllStudents(table, fields))
        return false;
    scheduleGrid grid;
    for (const auto& [name, set] : table.students) {
        if (!book.addSheet(name) || !writeStudentsTable(table, book, set, grid, fields, fieldSubject) ||
            !book.addEmptyRows() || !writeStudentsTable(table, book, set, grid, fields, fieldTeacher) ||
            !book.addEmptyRows() || !writeStudentsTable(table, book, set, grid, fields, fieldRooms))
            return false;
    }
    return true;
}

bool writeRoomSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields)
{
    if (!book.addSheet("All rooms") || !book.writeAllRooms(table, fields))
        return false;
    scheduleGrid grid;
    for (const auto& [name, room] : table.rooms) {
        if (!book.addSheet(name) || !fillRoomGrid(table, room, grid, fields) || !book.writeGrid(grid))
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
