#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "export/exportCommandRules.h"
#include "views/fieldFlags.h"

class timeTable;
class xlsxWorkbook;

// All sheets of one kind: the summary sheet ("All teachers", "All
// students", "All rooms"), then one sheet per entity in name order. The
// first failure stops the builder and gives false.
//
// A teacher's sheet holds its Students, Subject and Rooms tables (each
// only when selected) with two empty rows between them; a students set's
// sheet its Subject, Teacher and Rooms tables alike; a room's sheet one
// table with all selected fields.
bool writeTeacherSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields);
bool writeStudentSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields);
bool writeRoomSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields);

// Told before each sheet is written: sheet (from 1) of sheets, the summary
// sheet included. Returning false stops the export, which then writes
// nothing and leaves an existing file as it was.
using exportProgress = std::function<bool(std::size_t sheet, std::size_t sheets)>;

// The export of that kind: timeTable::exportTeachers, exportStudents or
// exportRooms, telling progress of every sheet when it is given.
bool exportKindTo(const timeTable& table, exportKind kind, const std::string& path, fieldSet fields,
                  const exportProgress& progress = {});
