#pragma once

#include <string>

#include "export/exportCommandRules.h"
#include "export/exportOptions.h"
#include "model/coreResult.h"
#include "model/fieldFlags.h"

struct scheduleGrid;
class timeTable;
class week;
struct weekLesson;
class xlsxWorkbook;

// Appends a lesson's text as a workbook cell has it: its parts that the
// fields select (forEachName) joined by " / ", the names within a part by
// ", ".
void appendLessonText(std::string& text, const weekLesson& lesson, fieldSet fields);

// The cells of a week as a workbook writes them: the corner "hour\day",
// the day names across, the hour names down, and at each time its lessons
// a line each, every lesson its parts that the fields select joined by
// " / " (sets and teachers joined by ", "), a lesson with nothing for them
// left out; a free time is empty, or "Break" or "Not available".
void weekCells(const week& shown, fieldSet fields, scheduleGrid& grid);

// All sheets of one kind: the summary sheet ("All teachers", "All
// students", "All rooms"), then one sheet per entity in name order. The
// first failure stops the builder and gives false.
//
// In the tables layout a teacher's sheet holds its Students, Subject and
// Rooms tables (each only when selected) with two empty rows between them,
// and under them the teacher's figures; a students set's sheet its
// Subject, Teacher and Rooms tables alike; a room's sheet one table with
// all selected fields. In the week layout every sheet holds one table (weekLayoutCells), a lesson over
// consecutive hours in one merged cell, a teacher's figures under it.
// Every sheet reads right to left when the timetable's day names do.
coreError writeTeacherSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields,
                             sheetLayout layout = sheetLayout::tables);
coreError writeStudentSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields,
                             sheetLayout layout = sheetLayout::tables);
coreError writeRoomSheets(const timeTable& table, xlsxWorkbook& book, fieldSet fields,
                          sheetLayout layout = sheetLayout::tables);

// Whether the export of that kind has anything to write, known before a
// file is chosen: nothingToExport where its summary would be refused (no
// entity, no day or hour, an entity no hour uses), tooManySheets where a
// workbook cannot hold a sheet per entity and the summary, else none. Causes that
// show only while writing (a cell too long, a week too large, the disk)
// still come from the export itself.
coreError exportableKind(const timeTable& table, exportKind kind);

// Workbook exports of all entities of one kind: success when the file was
// saved, else the cause, with path as it was and no new file left. More
// sheets than maxSheets are refused (tooManySheets) before anything is
// written, and so are more than the soft limit on open files lets the
// export open (openFilesLimited): the writer keeps one open for each sheet
// until the save (the programs raise the soft limit to the hard one,
// setUpProcess).
coreResult exportTeachers(const timeTable& table, const std::string& path, const exportOptions& options);
coreResult exportStudents(const timeTable& table, const std::string& path, const exportOptions& options);
coreResult exportRooms(const timeTable& table, const std::string& path, const exportOptions& options);

// The export of that kind: exportTeachers, exportStudents or exportRooms.
coreResult exportKindTo(const timeTable& table, exportKind kind, const std::string& path,
                        const exportOptions& options);
