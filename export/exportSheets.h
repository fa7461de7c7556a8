#pragma once

#include <string>

#include "export/exportCommandRules.h"
#include "export/exportOptions.h"
#include "model/fieldFlags.h"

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

// Workbook exports of all entities of one kind; true when the file was saved.
bool exportTeachers(const timeTable& table, const std::string& path, const exportOptions& options);
bool exportStudents(const timeTable& table, const std::string& path, const exportOptions& options);
bool exportRooms(const timeTable& table, const std::string& path, const exportOptions& options);

// The export of that kind: exportTeachers, exportStudents or exportRooms.
bool exportKindTo(const timeTable& table, exportKind kind, const std::string& path, const exportOptions& options);
