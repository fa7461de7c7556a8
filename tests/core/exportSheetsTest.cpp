/*
 * Exports timetables to xlsx files in a temporary folder, reads them back and compares titles,
 * cells, styles, page set-up and sizes with what the timetable should give. Most cases build a
 * small timetable from XML text, so that the expected rows can be written out by hand; others load
 * stored timetables and compute the expectation from the grids and statistics that the program
 * builds itself. Failures come from timetables with nothing to write, from faults armed in the
 * writer, or from a progress callback that stops the export, and each must leave the folder as it
 * was. An armed fault outlives the call that armed it, so it has to be disarmed before the next
 * export.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "export/exportSheets.h"
#include "export/sheetTitle.h"
#include "export/writerFaults.h"
#include "export/pageLayout.h"
#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/scheduleGrid.h"
#include "views/teacherStats.h"
#include "weekTexts.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;
using titles = std::vector<std::string>;
using exporter = coreResult (*)(const timeTable&, const std::string&, const exportOptions&);

// Two teachers over two days with different numbers of hours; students
// sets 5A and 5B, rooms R1 and R2; Ann's Art lesson has no room.
const char* twoTeachersXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Teachers_Timetable>
 <Teacher name="Ann">
  <Day name="Mon">
   <Hour name="1"><Subject name="Math"/><Students name="5A"/><Room name="R1"/></Hour>
   <Hour name="2"></Hour>
   <Hour name="3"><Subject name="Art"/><Students name="5B"/></Hour>
  </Day>
  <Day name="Tue">
   <Hour name="1"><Subject name="Math"/><Students name="5A"/><Room name="R2"/></Hour>
   <Hour name="2"></Hour>
   <Hour name="3"></Hour>
  </Day>
 </Teacher>
 <Teacher name="Bob">
  <Day name="Mon">
   <Hour name="1"></Hour>
   <Hour name="2"><Subject name="Bio"/><Students name="5A"/><Room name="R1"/></Hour>
  </Day>
  <Day name="Tue">
   <Hour name="1"><Subject name="Bio"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="2"></Hour>
  </Day>
 </Teacher>
</Teachers_Timetable>
)";

// The name and the days go in unescaped, so a caller must pass text that is already valid inside
// XML: a name with a quote or an ampersand would break the document.
std::string teacherXml(const std::string& name, const std::string& days)
{
    return "<Teacher name=\"" + name + "\">" + days + "</Teacher>";
}

// An empty argument gives a timetable without teachers, which the failure cases use. The header
// declares UTF-8 whatever bytes the names hold, so a lone Latin-1 byte in a name reaches the
// loader as invalid text.
std::string timetableXml(const std::string& teachers)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teachers_Timetable>" + teachers + "</Teachers_Timetable>\n";
}

// One lesson of the given students set in the given room.
std::string lessonDay(const std::string& day, const std::string& students, const std::string& room)
{
    // An empty room leaves the whole Room element out instead of giving it an empty name, so a
    // timetable made only of such days has no rooms at all.
    return "<Day name=\"" + day + "\"><Hour name=\"1\"><Subject name=\"S\"/><Students name=\"" + students +
           "\"/>" + (room.empty() ? "" : "<Room name=\"" + room + "\"/>") + "</Hour></Day>";
}

// Googletest builds a new fixture object for each test, so each one starts with a folder of its
// own; exports within one test share it.
class exportSheetsTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves the test body at once, before any disarm further down in it. TearDown
    // still runs then, so a fault that was armed cannot spoil the exports of the next test.
    void TearDown() override { writerFaults::disarm(); }

    // Exports and reads the workbook back. A failed export is reported by EXPECT, since ASSERT
    // cannot be used in a function that returns a value; callers therefore check the returned dump
    // before they look into it.
    std::optional<workbookDump> exported(const timeTable& table, exporter exportKind, fieldSet fields,
                                         std::optional<exportFont> font = std::nullopt)
    {
        // The name is the same at each call, so a later export replaces the earlier workbook.
        // Dumps already read stay usable, but the file itself is that of the last export, which
        // matters to a test that opens its parts.
        const std::string path = folder.file("book.xlsx");
        const coreResult saved = exportKind(table, path, {fields, font});
        EXPECT_TRUE(saved) << saved.cause();
        return readWorkbook(path);
    }

    // Checks that a failed export left the folder as it was: empty.
    void expectNoFile() { EXPECT_TRUE(fs::is_empty(folder.path())); }

    tempFolder folder;
};

// Ann has three hours a day and Bob two, so every day takes three columns in the summary, the
// number of the longest day. With the names column that makes 1 + 2 * 3 = 7 columns, and with two
// heading rows and two teachers 4 rows.
TEST_F(exportSheetsTest, teacherSummaryInDayBlocksAndSheetsWithTheirTables)
{
    auto table = loadXmlText(twoTeachersXml);
    ASSERT_TRUE(table);
    auto dump = exported(*table, exportTeachers, fieldStudents | fieldSubject | fieldRooms);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->titles(), (titles{"All teachers", "Ann", "Bob"}));
    EXPECT_EQ(dump->sheets[0].rows(), tableRows({"|Mon|Mon|Mon|Tue|Tue|Tue", "|1|2|3|1|2|3",
                                                 "Ann|5A / Math / R1||5B / Art|5A / Math / R2",
                                                 "Bob||5A / Bio / R1||5B / Bio / R1"}))
        << "Bob's two hours start each block, the third column stays empty";
    // Rows and columns count from 1 here: rows 1 and 2 hold the day and hour names, column 1 the
    // teachers.
    for (const cellDump& cell : dump->sheets[0].cells)
        EXPECT_EQ(cell.bold, cell.row <= 2 || cell.col == 1)
            << "day and hour names and the names column are bold: " << cell.row << "," << cell.col;
    // Empty cells count too: all 28 are stored, although the rows compared above end at their last
    // text.
    EXPECT_EQ(dump->sheets[0].cells.size(), 4u * 7u) << "every cell of the summary's table";

    // Ann's hole is the second hour of Monday, between Math and Art. 5A has lessons on Monday and
    // Tuesday, one day apart, so it gives both the smallest and the largest distance; 5B comes
    // only once and gives none.
    EXPECT_EQ(figuresTogether(dump->sheets[1].rows()),
              tableRows({"hour\\day|Mon|Tue", "1|5A|5A", "2", "3|5B", "", "",   // students
                         "hour\\day|Mon|Tue", "1|Math|Math", "2", "3|Art", "", "", // subject
                         "hour\\day|Mon|Tue", "1|R1|R2", "2", "3", "",             // rooms
                         "Total hours|3", "Hole hours|1|1", "Min days between lessons|1|5A",
                         "Max days between lessons|1|5A"}));
    // Bob's tables have two hour rows, his own number of hours, while his block in the summary is
    // three columns wide. He meets 5A and 5B once each, so both rows about days between lessons
    // are missing.
    EXPECT_EQ(figuresTogether(dump->sheets[2].rows()),
              tableRows({"hour\\day|Mon|Tue", "1||5B", "2|5A", "", "", "hour\\day|Mon|Tue", "1||Bio", "2|Bio", "", "",
                         "hour\\day|Mon|Tue", "1||R1", "2|R1", "", "Total hours|2", "Hole hours|0"}))
        << "no day distance without a students set on two days";
}

// Tables stand two empty rows apart, whichever fields are chosen; a sheet
// begins with its first table, and its figures follow its last one after
// one empty row.
TEST_F(exportSheetsTest, tablesStandTwoEmptyRowsApart)
{
    auto table = loadXmlText(twoTeachersXml);
    ASSERT_TRUE(table);
    // Without the students field the subject table moves up to the first row: a table left out
    // leaves no gap at the top.
    auto subjectAndRooms = exported(*table, exportTeachers, fieldSubject | fieldRooms);
    ASSERT_TRUE(subjectAndRooms);
    EXPECT_EQ(figuresTogether(subjectAndRooms->sheets[1].rows()),
              tableRows({"hour\\day|Mon|Tue", "1|Math|Math", "2", "3|Art", "", "", "hour\\day|Mon|Tue",
                         "1|R1|R2", "2", "3", "", "Total hours|3", "Hole hours|1|1", "Min days between lessons|1|5A",
                         "Max days between lessons|1|5A"}));
    auto studentsAndRooms = exported(*table, exportTeachers, fieldStudents | fieldRooms);
    ASSERT_TRUE(studentsAndRooms);
    EXPECT_EQ(figuresTogether(studentsAndRooms->sheets[1].rows()),
              tableRows({"hour\\day|Mon|Tue", "1|5A|5A", "2", "3|5B", "", "", "hour\\day|Mon|Tue", "1|R1|R2", "2",
                         "3", "", "Total hours|3", "Hole hours|1|1", "Min days between lessons|1|5A",
                         "Max days between lessons|1|5A"}));
    // The summary's cells join just the chosen fields. Index 2 is Ann's row, after the two heading
    // rows; Art has no room, so its cell holds 5B with no separator after it.
    EXPECT_EQ(studentsAndRooms->sheets[0].rows()[2], (std::vector<std::string>{"Ann", "5A / R1", "", "5B", "5A / R2"}));
}

// A school without rooms: no lesson has a room, so no sheet has a rooms
// table, nor the empty rows before one.
TEST_F(exportSheetsTest, aFieldNoLessonHasWritesNoTable)
{
    auto table = loadXmlText(timetableXml(teacherXml("Ann", lessonDay("Mon", "5A", ""))));
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->rooms().empty());
    auto teachers = exported(*table, exportTeachers, fieldStudents | fieldSubject | fieldRooms);
    ASSERT_TRUE(teachers);
    const auto rows = figuresTogether(teachers->sheets[1].rows());
    // Each table begins with one heading row, so counting these rows counts the tables.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::vector<std::string>{"hour\\day", "Mon"}), 2)
        << "the students and subject tables, no rooms table";
    // The two last rows are the total and the hole hours, as 5A has lessons on one day only and
    // gives no distance rows. The third row from the end is thus the gap, and the fourth must
    // still belong to the subject table.
    EXPECT_EQ(rows.at(rows.size() - 3), std::vector<std::string>{}) << "one empty row before the figures";
    EXPECT_NE(rows.at(rows.size() - 4), std::vector<std::string>{});
    auto students = exported(*table, exportStudents, fieldTeacher | fieldSubject | fieldRooms);
    ASSERT_TRUE(students);
    // Starts at 1 to pass over the summary, which has no heading of this kind.
    for (std::size_t sheet = 1; sheet < students->sheets.size(); ++sheet) {
        const auto setRows = students->sheets[sheet].rows();
        EXPECT_EQ(std::count(setRows.begin(), setRows.end(), std::vector<std::string>{"hour\\day", "Mon"}), 2);
        EXPECT_NE(setRows.back(), std::vector<std::string>{}) << "no empty rows at the end";
    }
}

// The smallest workbook that can be made: one teacher, one day and one hour. The lesson has a
// subject and a room as well, and neither may show when only the students are chosen.
TEST_F(exportSheetsTest, oneTeacherWithStudentsOnly)
{
    auto table = loadXmlText(timetableXml(teacherXml("Solo", lessonDay("Mon", "7C", "R9"))));
    ASSERT_TRUE(table);
    auto dump = exported(*table, exportTeachers, fieldStudents);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->titles(), (titles{"All teachers", "Solo"}));
    EXPECT_EQ(dump->sheets[0].rows(), tableRows({"|Mon", "|1", "Solo|7C"}));
    EXPECT_EQ(figuresTogether(dump->sheets[1].rows()),
              tableRows({"hour\\day|Mon", "1|7C", "", "Total hours|1", "Hole hours|0"}))
        << "one empty row after the table, then the figures";
}

// The tables come as subject, teacher, rooms, whatever the order in which the fields are joined
// into the set. 5A has no third hour on either day, but its tables still have that row, because
// Ann's days have three hours.
TEST_F(exportSheetsTest, studentsSheetsHoldSubjectTeacherAndRoomTables)
{
    auto table = loadXmlText(twoTeachersXml);
    ASSERT_TRUE(table);
    auto dump = exported(*table, exportStudents, fieldTeacher | fieldSubject | fieldRooms);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->titles(), (titles{"All students", "5A", "5B"}));
    EXPECT_EQ(dump->sheets[0].rows(), tableRows({"|Mon|Mon|Mon|Tue|Tue|Tue", "|1|2|3|1|2|3",
                                                 "5A|Math / Ann / R1|Bio / Bob / R1||Math / Ann / R2",
                                                 "5B|||Art / Ann|Bio / Bob / R1"}));
    EXPECT_EQ(figuresTogether(dump->sheets[1].rows()),
              tableRows({"hour\\day|Mon|Tue", "1|Math|Math", "2|Bio", "3", "", "",
                         "hour\\day|Mon|Tue", "1|Ann|Ann", "2|Bob", "3", "", "",
                         "hour\\day|Mon|Tue", "1|R1|R2", "2|R1", "3"}));
    auto teacherOnly = exported(*table, exportStudents, fieldTeacher);
    ASSERT_TRUE(teacherOnly);
    // Index 2 is 5B, after the summary and 5A. With one field chosen the sheet is a single table
    // and ends with its last hour, as sets have no figures.
    EXPECT_EQ(teacherOnly->sheets[2].rows(), tableRows({"hour\\day|Mon|Tue", "1||Bob", "2", "3|Ann"}));
}

// Ann's Art lesson has no room, so it appears on no sheet of this workbook: the third hour of
// Monday stays empty for both rooms.
TEST_F(exportSheetsTest, roomSheetsHoldOneTableWithAllFields)
{
    auto table = loadXmlText(twoTeachersXml);
    ASSERT_TRUE(table);
    auto dump = exported(*table, exportRooms, fieldTeacher | fieldSubject);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->titles(), (titles{"All rooms", "R1", "R2"}));
    EXPECT_EQ(dump->sheets[0].rows(), tableRows({"|Mon|Mon|Mon|Tue|Tue|Tue", "|1|2|3|1|2|3", "R1|Math / Ann|Bio / Bob||Bio / Bob",
                                                 "R2||||Math / Ann"}));
    EXPECT_EQ(figuresTogether(dump->sheets[1].rows()), tableRows({"hour\\day|Mon|Tue", "1|Math / Ann|Bio / Bob", "2|Bio / Bob", "3"}));
    EXPECT_EQ(figuresTogether(dump->sheets[2].rows()), tableRows({"hour\\day|Mon|Tue", "1||Math / Ann", "2", "3"}));
}

// A room's sheet holds the cells of the room's summary row: it comes out as
// its grid written alone would, the widths by day and the heights by hour,
// and a text that has to be escaped is escaped in both.
TEST_F(exportSheetsTest, roomSheetsAreSizedAsTheirGridsAlone)
{
    // Long enough to wrap in its cell, so that the height of its row has to differ from that of a
    // row with a short lesson.
    const std::string longSubject = "Physics and Chemistry of Everyday Materials Laboratory, with its "
                                    "experiments, its safety rules and the reports that every pupil writes";
    // R1 holds the long subject in Monday's first hour and short lessons elsewhere. R2 holds a
    // subject that looks like an escape sequence of the xlsx format, and a students text with a
    // comma. The long name of the second day makes the widths differ from day to day.
    auto table = loadXmlText(timetableXml(
        teacherXml("Ann", "<Day name=\"Mon\"><Hour name=\"1\"><Subject name=\"" + longSubject +
                              "\"/><Students name=\"5A\"/><Room name=\"R1\"/></Hour>"
                              "<Hour name=\"2\"><Subject name=\"Art\"/><Students name=\"5A\"/><Room name=\"R1\"/></Hour></Day>"
                              "<Day name=\"Tuesday and the rest of the week\"><Hour name=\"1\"><Subject name=\"Sub_x0041_ject\"/>"
                              "<Students name=\"5B\"/><Room name=\"R2\"/></Hour><Hour name=\"2\"></Hour></Day>") +
        teacherXml("Bob", "<Day name=\"Mon\"><Hour name=\"1\"></Hour><Hour name=\"2\"><Subject name=\"Bio\"/>"
                          "<Students name=\"5A, 5B and the choir\"/><Room name=\"R2\"/></Hour></Day>"
                          "<Day name=\"Tuesday and the rest of the week\"><Hour name=\"1\"><Subject name=\"Bio\"/>"
                          "<Students name=\"5B\"/><Room name=\"R1\"/></Hour><Hour name=\"2\"></Hour></Day>")));
    ASSERT_TRUE(table);
    const fieldSet fields = fieldTeacher | fieldSubject | fieldStudents;
    auto dump = exported(*table, exportRooms, fields);
    ASSERT_TRUE(dump);
    // Each room's grid is written by itself into a workbook with a single sheet, and the exported
    // sheet must match it in text, column widths and row heights.
    for (const char* name : {"R1", "R2"}) {
        scheduleGrid grid;
        ASSERT_TRUE(fillRoomGrid(*table, table->rooms().find(name), grid, fields, lessonLayout::lines));
        // The name differs from book.xlsx, so the exported workbook is still there when its parts
        // are opened at the end of the test.
        const std::string alonePath = folder.file(std::string(name) + "-alone.xlsx");
        xlsxWorkbook alone(alonePath);
        ASSERT_TRUE(alone.addSheet(name));
        ASSERT_EQ(alone.writeGrid(grid), coreError::none);
        ASSERT_TRUE(alone.save());
        auto aloneDump = readWorkbook(alonePath);
        ASSERT_TRUE(aloneDump);
        const sheetDump* exportedSheet = dump->sheet(name);
        ASSERT_NE(exportedSheet, nullptr);
        EXPECT_EQ(exportedSheet->rows(), aloneDump->sheets[0].rows()) << name;
        EXPECT_EQ(exportedSheet->widths, aloneDump->sheets[0].widths) << name;
        EXPECT_EQ(exportedSheet->heights, aloneDump->sheets[0].heights) << name;
    }
    // Row 1 holds the day names, so row 2 is the first hour, with the long lesson, and row 3 the
    // second, with Art. Without this check two sheets that both failed to grow a row would pass as
    // equal.
    EXPECT_GT(dump->sheet("R1")->heights.at(2), dump->sheet("R1")->heights.at(3)) << "the long lesson wraps";
    // The summary (sheet1) and R2's sheet (sheet3) hold the text escaped.
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet3.xml"}) {
        // The raw part is searched because a workbook reader undoes the escaping. In this format
        // _x0041_ stands for the letter A, so the underscore before it must itself be stored as
        // _x005F_; a part holding the bare form would be read back as SubAject.
        const std::optional<std::string> sheet = packageMember(folder.file("book.xlsx"), part);
        ASSERT_TRUE(sheet) << part;
        EXPECT_NE(sheet->find(">5B / Sub_x005F_x0041_ject / Ann<"), std::string::npos) << part;
        EXPECT_EQ(sheet->find(">5B / Sub_x0041_ject / Ann<"), std::string::npos) << part;
    }
}

// Column 31 is AE: 26 letters and five more. One names column and five days of six hours give 1 +
// 5 * 6 = 31.
TEST_F(exportSheetsTest, fiveDaysOfSixHoursGiveThirtyOneSummaryColumns)
{
    std::string days;
    for (const char* day : {"D1", "D2", "D3", "D4", "D5"}) {
        days += std::string("<Day name=\"") + day + "\">";
        // Each lesson's students set is named after its day and hour, as in D2h1, so a cell that
        // lands in a wrong column shows by its text.
        for (int h = 1; h <= 6; ++h)
            days += "<Hour name=\"h" + std::to_string(h) + "\"><Subject name=\"S\"/><Students name=\"" + day + "h" +
                    std::to_string(h) + "\"/></Hour>";
        days += "</Day>";
    }
    auto table = loadXmlText(timetableXml(teacherXml("Ann", days)));
    ASSERT_TRUE(table);
    auto dump = exported(*table, exportTeachers, fieldStudents);
    ASSERT_TRUE(dump);
    const auto rows = dump->sheets[0].rows();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> dayRow{""};
    // The names column comes first and is empty; after it each day is repeated over its six hours.
    for (const char* day : {"D1", "D2", "D3", "D4", "D5"})
        dayRow.insert(dayRow.end(), 6, day);
    EXPECT_EQ(rows[0], dayRow) << "each day's name above each of its hours, B1 to AE1";
    ASSERT_EQ(rows[1].size(), 31u) << "hour names up to AE2";
    ASSERT_EQ(rows[2].size(), 31u);
    EXPECT_EQ(dump->sheets[0].cellAt(1, 1)->value, "") << "A1 stays empty";
    EXPECT_EQ(dump->sheets[0].cellAt(2, 1)->value, "") << "A2 stays empty";
    // Column 0 holds the names, so column - 1 counts hours from 0: the remainder by 6 gives the
    // hour and the quotient the day. Column 7 gives 6 % 6 + 1 = 1 and 6 / 6 + 1 = 2, that is h1
    // and D2h1.
    for (int column = 1; column < 31; ++column) {
        const std::string hourName = std::string("h").append(std::to_string((column - 1) % 6 + 1));
        EXPECT_EQ(rows[1][column], hourName);
        EXPECT_EQ(rows[2][column], std::string("D").append(std::to_string((column - 1) / 6 + 1)) + hourName);
    }
}

// Sheet titles have at most 31 characters, may not hold characters such as a slash or square
// brackets, must differ in more than case, and may not be History, which Excel keeps for itself.
// Each name here breaks one of these rules or is not valid UTF-8.
TEST_F(exportSheetsTest, sheetTitlesOfAwkwardNames)
{
    const std::string longName(40, 'L');
    auto table = loadXmlText(timetableXml(
        teacherXml(longName, lessonDay("Mon", "2B1", "Lab 1/2")) + teacherXml("History", lessonDay("Tue", "2b1", "All rooms")) +
        teacherXml("Zed", lessonDay("Wed", "Jos\xE9", "[x]"))));
    ASSERT_TRUE(table);
    auto teachers = exported(*table, exportTeachers, fieldStudents);
    ASSERT_TRUE(teachers);
    // The sheets follow the order of the names, not of the document, so History comes before the
    // name of 40 letters, which is cut to 31.
    EXPECT_EQ(teachers->titles(), (titles{"All teachers", "History (2)", std::string(31, 'L'), "Zed"}));
    auto students = exported(*table, exportStudents, fieldTeacher);
    ASSERT_TRUE(students);
    // 2b1 differs from 2B1 only in case and gets a number. The lone byte E9 is not UTF-8 and
    // becomes the replacement character, stored as EF BF BD.
    EXPECT_EQ(students->titles(), (titles{"All students", "2B1", "2b1 (2)", "Jos\xEF\xBF\xBD"}));
    // Row index 4 is the third set, after the two heading rows, 2B1 and 2b1.
    EXPECT_EQ(students->sheets[0].rows()[4][0], "Jos\xEF\xBF\xBD") << "names in cells are made valid too";
    auto rooms = exported(*table, exportRooms, fieldTeacher);
    ASSERT_TRUE(rooms);
    // A room called like the summary gives way to it, since the summary's title is taken first.
    EXPECT_EQ(rooms->titles(), (titles{"All rooms", "All rooms (2)", "Lab 1_2", "_x_"}));
}

// Goes through each cell of the three kinds of workbook, once without a chosen font and once with
// Arial 14. A cell with borders belongs to a table and must be centred and wrapped; one without
// may only be a figure under a teacher's tables.
TEST_F(exportSheetsTest, everyCellInTheWorkbookFontTablesBorderedFiguresPlain)
{
    auto table = loadXmlText(twoTeachersXml);
    ASSERT_TRUE(table);
    const std::vector<std::string> thin(4, "thin");
    const std::vector<std::string> none(4, "");
    for (const auto& font : {std::optional<exportFont>{}, std::optional<exportFont>{exportFont{"Arial", 14}}}) {
        // Without a chosen font the cells show Calibri 11, the font expected of a workbook that
        // names none.
        const exportFont shown = font.value_or(exportFont{"Calibri", 11});
        for (exporter kind : {exportTeachers, exportStudents, exportRooms}) {
            auto dump = exported(*table, kind, fieldTeacher | fieldStudents | fieldSubject | fieldRooms, font);
            ASSERT_TRUE(dump);
            for (const sheetDump& sheet : dump->sheets) {
                ASSERT_FALSE(sheet.cells.empty()) << sheet.title;
                const bool teacherSheet = kind == exportTeachers && sheet.title != "All teachers";
                for (const cellDump& cell : sheet.cells) {
                    const std::string where = shown.name + " " + sheet.title + " " + cell.value;
                    EXPECT_TRUE(cell.fontName == shown.name && cell.fontSize == shown.size) << where;
                    // Bob's sheet is the shorter one: its students, subject and rooms tables have
                    // three rows each with gaps of two, 3 * 3 + 2 * 2 = 13 rows. A cell without
                    // borders at row 13 or above would thus be a table cell that lost its format.
                    if (cell.borders == none) {
                        EXPECT_TRUE(teacherSheet && cell.row > 13) << "a figure: " << where;
                        // In the default font a figure's text needs no style of its own, while a
                        // number has one; with a chosen font both carry a style, since the font is
                        // part of it.
                        EXPECT_EQ(cell.styled, font.has_value() || cell.type == "n") << where;
                        continue;
                    }
                    EXPECT_EQ(cell.borders, thin) << where;
                    EXPECT_TRUE(cell.horizontal == "center" && cell.vertical == "center" && cell.wrap) << where;
                }
            }
        }
    }
}

// A real school's students workbook in three font sizes: every sheet
// that does not fit one page at the floor of its font (8 points, or the
// font when it is smaller) prints at a scale that keeps that floor, its
// pages breaking only between tables, or inside a table taller than a
// page; every sheet's footer counts its own pages; the summary breaks only
// between days and names the day above each hour; headers and footers
// take the cells' size in a larger font.
TEST_F(exportSheetsTest, sheetsPrintByTablesAndDaysAtTheFloorOfTheirFont)
{
    auto table = loadFixture("structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml");
    ASSERT_TRUE(table);
    // The sizes stand on both sides of the floor of 8 points and of the default of 11: at 6 the
    // font is its own floor, at 11 a sheet may shrink but its headers keep their size, and at 14
    // the headers grow as well.
    for (int size : {6, 11, 14}) {
        auto dump = exported(*table, exportStudents, fieldTeacher | fieldSubject | fieldRooms,
                             exportFont{"Liberation Sans", size});
        ASSERT_TRUE(dump);
        const double floor = std::min(8, size);
        // 0 is expected where the header and footer set no size of their own, which is so up to 11
        // points.
        const int pageTextSize = size > 11 ? size : 0;
        std::size_t byTables = 0;
        for (const sheetDump& sheet : dump->sheets) {
            const std::string where = sheet.title + " at " + std::to_string(size);
            EXPECT_EQ(sheet.page.headerSize, pageTextSize) << where;
            EXPECT_EQ(sheet.page.footerSize, pageTextSize) << where;
            // A sheet fitted to one page has no breaks, and its footer names 1 as the number of
            // pages. The scale is not looked at here, so the rest of the loop is for sheets that
            // print at a fixed scale.
            if (sheet.page.fitToPage) {
                EXPECT_TRUE(sheet.page.rowBreaks.empty() && sheet.page.colBreaks.empty()) << where;
                EXPECT_NE(sheet.page.footer.find("&P / 1"), std::string::npos) << where;
                continue;
            }
            const int scale = sheet.page.scale == -1 ? 100 : sheet.page.scale; // left out: 100 %
            // At 14 points the smallest whole scale that passes is 58 %, as 14 * 0.57 = 7.98 is
            // below 8; at 11 points it is 73 %. At 6 points nothing below 100 % passes, and the
            // next check allows nothing above it.
            EXPECT_GE(size * scale / 100.0, floor) << where;
            EXPECT_LE(scale, 100) << where;
            // The summary is told apart by its address, not its title. It breaks by days and has
            // no tables of the kind looked for below; its own checks follow this loop.
            if (&sheet == &dump->sheets.front())
                continue;
            ++byTables;
            // Breaks cut the sheet both ways, so the pages form a grid: two row breaks and one
            // column break give 3 * 2 = 6 pages.
            const std::string count =
                std::to_string((sheet.page.rowBreaks.size() + 1) * (sheet.page.colBreaks.size() + 1));
            EXPECT_NE(sheet.page.footer.find("&P / " + count), std::string::npos) << where << ": " << sheet.page.footer;
            // The tables, from their day names' row to the last row before
            // an empty one (rows from 1).
            std::vector<std::pair<int, int>> tables;
            const auto rows = sheet.rows();
            // Index row is sheet row + 1. A heading opens a span, and a later row joins it only if
            // it follows directly, which is so when the span's end, counted from 1, equals the
            // index. A heading at index 7 opens 8 to 8 and index 8 extends it to 9. An empty row
            // is skipped, so the row after it no longer joins.
            for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
                if (!rows[row].empty() && rows[row][0] == "hour\\day")
                    tables.emplace_back(row + 1, row + 1);
                else if (!rows[row].empty() && !tables.empty() && tables.back().second == row)
                    tables.back().second = row + 1;
            }
            // A break at a value ends the page after that row, so the next page begins with row at
            // + 1.
            for (int at : sheet.page.rowBreaks) {
                // Before a table's day names, or before the empty rows above them.
                const bool starts = std::any_of(tables.begin(), tables.end(), [at](const auto& span) {
                    // The table may begin on the new page's first row or after one or both empty
                    // rows of the gap. For a table whose day names are in row 20, breaks at 17, 18
                    // and 19 pass.
                    return span.first >= at + 1 && span.first <= at + 3;
                });
                if (starts)
                    continue;
                // Inside a table: one taller than a page.
                const auto inside = std::find_if(tables.begin(), tables.end(), [at](const auto& span) {
                    // Both the last row of one page and the first of the next lie in the same
                    // table.
                    return span.first <= at && at < span.second;
                });
                // Has to come before the span is used: a break that is neither near a table's
                // start nor inside one gives the end iterator.
                ASSERT_NE(inside, tables.end()) << where << ": a break before row " << at + 1 << " outside the tables";
                // Adds up the table's rows, taking 15 points for a row without a stored height. A
                // table that would fit on one page must not be cut, so the sum has to exceed the
                // height of a page at this scale.
                double height = 0;
                for (int row = inside->first; row <= inside->second; ++row)
                    height += sheet.heights.count(row) ? sheet.heights.at(row) : 15;
                EXPECT_GT(height, pageHeightAt(scale / 100.0, std::max(size, 11)))
                    << where << ": a break inside the table at row " << inside->first;
            }
        }
        // At 6 points it is allowed that every sheet fits one page. At the larger sizes at least
        // one must not, or the checks of the breaks above would have passed without testing
        // anything.
        if (size > 8) {
            EXPECT_GT(byTables, 0u) << "a year's week is too large for a page at " << size;
        }

        const sheetDump& summary = dump->sheets.front();
        const auto rows = summary.rows();
        ASSERT_GE(rows.size(), 2u);
        // The first day's name stands above each of its hours, so counting it gives the number of
        // columns per day. This relies on no other day having the same name.
        const int hours = static_cast<int>(std::count(rows[0].begin(), rows[0].end(), rows[0][1]));
        // With one hour a day any column would be the start of a day, and the checks below would
        // prove nothing.
        ASSERT_GT(hours, 1);
        // The whole-number division leads back to the first column of the day. With 8 hours a day,
        // column 12 gives 1 + 11 / 8 * 8 = 9, where the second day begins.
        for (std::size_t column = 1; column < rows[0].size(); ++column)
            EXPECT_EQ(rows[0][column], rows[0][1 + (column - 1) / hours * hours]) << "the day above hour " << column;
        EXPECT_FALSE(summary.page.colBreaks.empty()) << size;
        // Taking off the names column leaves the hour columns before the break, which must make
        // whole days. With 8 hours a day 9 and 17 pass, while 12 would cut the second day.
        for (int at : summary.page.colBreaks)
            EXPECT_EQ((at - 1) % hours, 0) << "a break inside a day, before column " << at << " at " << size;
        // Both heading rows and the names column repeat on each printed page, so that a page
        // further right or down still tells the day, the hour and the name.
        EXPECT_EQ(summary.page.titleRows, "$1:$2");
        EXPECT_EQ(summary.page.titleCols, "$A:$A");
    }
}

// One day name decides for the whole workbook, whichever kind is exported. Bob's days hold the
// other direction as well, so a rule that looked at a later teacher or at any day would fail one
// of the cases.
TEST_F(exportSheetsTest, sheetsRunRightToLeftWhenTheFirstTeachersFirstDayDoes)
{
    struct directionCase {
        const char* label;
        std::string firstDay;
        std::string laterDay;
        bool rightToLeft;
    };
    const std::string ahad = "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAD\xD8\xAF"; // Arabic for Sunday
    // Digits have no strong direction, so in the second case the first Arabic letter after them
    // decides.
    const directionCase cases[] = {
        {"Arabic", ahad, "Mon", true},
        {"digits before Arabic", "1 " + ahad, "Mon", true},
        {"Latin", "Mon", ahad, false},
    };
    for (const directionCase& entry : cases) {
        // Ann comes first by name; Bob's days do not count.
        auto table = loadXmlText(timetableXml(teacherXml("Ann", lessonDay(entry.firstDay, "5A", "R1")) +
                                              teacherXml("Bob", lessonDay(entry.laterDay, "5B", "R2") +
                                                                    lessonDay(entry.firstDay, "5B", "R2"))));
        ASSERT_TRUE(table);
        for (exporter kind : {exportTeachers, exportStudents, exportRooms}) {
            auto dump = exported(*table, kind, fieldTeacher | fieldStudents | fieldSubject);
            ASSERT_TRUE(dump);
            for (const sheetDump& sheet : dump->sheets)
                EXPECT_EQ(sheet.page.rightToLeft, entry.rightToLeft) << entry.label << " " << sheet.title;
        }
    }
}

TEST_F(exportSheetsTest, timetableWithoutRoomsExportsTeachersButNotRooms)
{
    auto table = loadXmlText(timetableXml(teacherXml("Ann", lessonDay("Mon", "5A", ""))));
    ASSERT_TRUE(table);
    EXPECT_EQ(exportRooms(*table, folder.file("rooms.xlsx"), {fieldTeacher, std::nullopt}).error,
              coreError::nothingToExport);
    // Checked before the teachers are exported, since that export leaves a file in the same
    // folder.
    expectNoFile();
    EXPECT_TRUE(exportTeachers(*table, folder.file("teachers.xlsx"), {fieldStudents, std::nullopt}));
    EXPECT_TRUE(readWorkbook(folder.file("teachers.xlsx")));
}

// Each case exports to an empty folder, expects one cause and finds the folder still empty, which
// also leaves it ready for the next case.
TEST_F(exportSheetsTest, failuresNameTheirCauseAndWriteNoFile)
{
    struct failureCase {
        const char* label;
        std::string xml;
        // Runs after the timetable is loaded and before the export; it either changes the table or
        // arms a fault in the writer.
        std::function<void(timeTable&)> spoil;
        exporter exportKind;
        coreError cause;
    };
    const auto nothing = [](timeTable&) {};
    // The faults strike late on purpose of the check for leftovers: the third sheet is Bob's,
    // after the summary and Ann's, and cell 40 lies past the students summary of 4 rows by 7
    // columns. The two ghosts are entries that no lesson uses, so a list that is not empty is not
    // enough for an export. The name of 40000 letters is longer than the 32767 characters a cell
    // holds.
    const std::vector<failureCase> cases{
        {"noTeacher", timetableXml(""), nothing, exportTeachers, coreError::nothingToExport},
        {"noHour", timetableXml(teacherXml("Ann", "<Day name=\"Mon\"></Day>")), nothing, exportTeachers,
         coreError::nothingToExport},
        {"noStudentsSet", timetableXml(teacherXml("Ann", "<Day name=\"Mon\"><Hour name=\"1\"/></Day>")), nothing,
         exportStudents, coreError::nothingToExport},
        {"studentsSetNoHourUses", twoTeachersXml, [](timeTable& t) { timeTableWriter(t).students().findOrAdd("ghost"); },
         exportStudents, coreError::nothingToExport},
        {"roomNoHourUses", twoTeachersXml, [](timeTable& t) { timeTableWriter(t).rooms().findOrAdd("ghost"); }, exportRooms,
         coreError::nothingToExport},
        {"nameLongerThanACellHolds", timetableXml(teacherXml(std::string(40000, 'n'), lessonDay("Mon", "5A", "R1"))),
         nothing, exportTeachers, coreError::cellTooLong},
        {"sheetNotAdded", twoTeachersXml, [](timeTable&) { writerFaults::arm(writerOperation::addSheet, 3); },
         exportTeachers, coreError::writerFailed},
        {"cellNotWritten", twoTeachersXml, [](timeTable&) { writerFaults::arm(writerOperation::addCell, 40); },
         exportStudents, coreError::writerFailed},
        {"savedPackageIncomplete", twoTeachersXml, [](timeTable&) { writerFaults::arm(writerOperation::package, 1); },
         exportRooms, coreError::checkFailed},
    };
    for (const failureCase& entry : cases) {
        auto table = loadXmlText(entry.xml);
        ASSERT_TRUE(table) << entry.label;
        entry.spoil(*table);
        const coreResult saved =
            entry.exportKind(*table, folder.file("book.xlsx"), {fieldTeacher | fieldStudents | fieldSubject, std::nullopt});
        EXPECT_EQ(saved.error, entry.cause) << entry.label << ": " << saved.cause();
        // Must come before the next case, whose export would otherwise meet a fault that was armed
        // here and not used up.
        writerFaults::disarm();
        expectNoFile();
        // Told before any file is chosen exactly when there is nothing to write.
        const exportKind kind = entry.exportKind == exportTeachers ? exportKind::teachers
            : entry.exportKind == exportStudents                   ? exportKind::students
                                                                   : exportKind::rooms;
        // Compares two answers of yes or no, so it fails in both directions: the early check may
        // not miss an empty export, nor refuse a timetable whose export fails for another reason,
        // such as a cell that is too long.
        EXPECT_EQ(exportableKind(*table, kind) == coreError::nothingToExport, entry.cause == coreError::nothingToExport)
            << entry.label;
    }
}

// A newline at the end adds no empty line, so texts with and without one compare as equal. An
// empty text gives no lines at all.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The workbooks of a small school with its structure, as openpyxl reads
// them: every cell with its value and format, and every sheet's page
// set-up, widths and heights, line for line as stored (made with
// tests/tools/xlsxDump.py --lines). Any change to what an export writes
// shows here; the rooms go out in a font of their own.
TEST_F(exportSheetsTest, aSchoolsWorkbooksAreCellForCellAndFormatForFormatAsStored)
{
    auto table = loadFixture("structure/school/school_teachers.xml");
    ASSERT_TRUE(table);
    // Each kind is exported with all the fields it offers, so that every table it can write is in
    // the comparison.
    for (const exportKind kind : {exportKind::teachers, exportKind::students, exportKind::rooms}) {
        const char* name = kind == exportKind::teachers ? "teachers" : kind == exportKind::students ? "students" : "rooms";
        SCOPED_TRACE(name);
        std::optional<exportFont> font;
        if (kind == exportKind::rooms)
            font = exportFont{"DejaVu Sans", 9};
        const std::string path = folder.file(std::string(name) + ".xlsx");
        const coreResult saved = exportKindTo(*table, kind, path, {offeredFields(kind), font});
        ASSERT_TRUE(saved) << saved.cause();
        const commandResult dump = runCommand("/usr/bin/python3 " + shellQuote(ORVALIS_TEST_TOOLS "/xlsxDump.py") +
                                              " --lines " + shellQuote(path));
        // Stops here with the script's error output; otherwise a script that failed would show as
        // lines missing from the workbook.
        ASSERT_EQ(dump.status, 0) << dump.err;
        const std::vector<std::string> lines = linesOf(dump.out);
        const std::vector<std::string> stored =
            linesOf(readFile(fixturePath(std::string("expected/school_teachers.") + name + ".workbook.txt")));
        // An empty expectation would otherwise report the whole dump as surplus instead of
        // pointing at the stored text.
        ASSERT_FALSE(stored.empty());
        // Runs to the end of the longer list, so lines missing or added at the end are found too.
        // The two bounds checks come first because both lists are then indexed, and ASSERT stops
        // at the first difference, after which shifted lines would all differ.
        for (std::size_t at = 0; at < std::max(lines.size(), stored.size()); ++at) {
            ASSERT_LT(at, lines.size()) << "missing from line " << at + 1 << ": " << stored[at];
            ASSERT_LT(at, stored.size()) << "more from line " << at + 1 << ": " << lines[at];
            ASSERT_EQ(lines[at], stored[at]) << "line " << at + 1;
        }
    }
}

// On real timetables the early check and the export agree for every kind.
TEST_F(exportSheetsTest, theEarlyCheckAgreesWithTheExport)
{
    for (const char* file : {"fet/small-school_teachers.xml", "examples/khartoum_teachers.xml",
                             "structure/ErnstJagerCSY2016T2a/ErnstJagerCSY2016T2a_teachers.xml",
                             "structure/whole-school/whole-school_teachers.xml",
                             "structure/teacherless-only/teacherless-only_teachers.xml"}) {
        auto table = loadFixture(file);
        ASSERT_TRUE(table);
        for (exportKind kind : {exportKind::teachers, exportKind::students, exportKind::rooms}) {
            const coreResult saved =
                exportKindTo(*table, kind, folder.file("book.xlsx"), {defaultCheckedFields(kind), std::nullopt});
            // Any other failure of the export counts as none here: the early check tells only
            // whether there is something to write, not whether writing will succeed.
            EXPECT_EQ(exportableKind(*table, kind), saved.error == coreError::nothingToExport
                                                        ? coreError::nothingToExport
                                                        : coreError::none)
                << file << " " << static_cast<int>(kind) << ": " << saved.cause();
            // Each kind starts without a workbook left by the one before. Removing a file that was
            // not written is no error.
            std::filesystem::remove(folder.file("book.xlsx"));
        }
    }
}

// The sheet of an entity as the grids of its tables with two empty rows
// between them; a table left out leaves no rows.
textRows tablesWithGaps(const std::vector<std::optional<scheduleGrid>>& tables)
{
    // The gap is added before a table, and only once another has been written. Without a first
    // table, the second begins at the top; without a last one, no empty rows trail.
    textRows rows;
    bool any = false;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i]) {
            if (any)
                rows += textRows(2);
            any = true;
            // Keep every grid row, even an empty one, so that the rows line up.
            textRows table;
            // The cells lie row after row in one list, so row r runs from r * cols up to (r + 1) *
            // cols: with 3 columns, row 2 takes the cells 6 to 8.
            for (int r = 0; r < tables[i]->rows; ++r) {
                std::vector<std::string> row(tables[i]->cells.begin() + r * tables[i]->cols,
                                             tables[i]->cells.begin() + (r + 1) * tables[i]->cols);
                table.push_back(row);
            }
            rows += table;
        }
    }
    // The grid's rows have their full width, while rows read from a sheet end at their last text;
    // trimming gives both the same form.
    return trimmed(rows);
}

// The figures under a teacher's tables, after one empty row.
textRows figureRows(const teacherStats& stats)
{
    // The first, empty row is the gap between the last table and the figures, so a caller appends
    // the result directly to the tables.
    textRows rows{{}, {"Total hours", std::to_string(stats.totalHours)},
                  {"Hole hours", std::to_string(stats.holeHours), stats.holeText}};
    // A negative number means that no students set has lessons on two days; the sheet then has no
    // such row, and the same holds for the largest distance.
    if (stats.minDaysBetween >= 0)
        rows.push_back({"Min days between lessons", std::to_string(stats.minDaysBetween), stats.minDaysSet});
    if (stats.maxDaysBetween >= 0)
        rows.push_back({"Max days between lessons", std::to_string(stats.maxDaysBetween), stats.maxDaysSet});
    return trimmed(rows);
}

// The parameter is the path of a stored timetable, relative to the fixtures.
class fixtureExportTest : public ::testing::TestWithParam<const char*> {};

// Builds every sheet's expected rows from the grids and statistics of the same timetable, so it
// holds for timetables too large to write out by hand. It checks that the export places these
// grids on the right sheets in the right order, not that the grids themselves are right.
TEST_P(fixtureExportTest, entitySheetsHoldTheGridsOfTheTimetable)
{
    auto table = loadFixture(GetParam());
    ASSERT_TRUE(table);
    tempFolder folder;
    using grid = std::optional<scheduleGrid>;
    // Turns a grid that could not be built into an absent table, for which no rows and no gap are
    // expected.
    const auto built = [](bool found, const scheduleGrid& g) { return found ? grid(g) : grid(); };

    ASSERT_TRUE(exportTeachers(*table, folder.file("t.xlsx"), {fieldStudents | fieldRooms, std::nullopt}));
    auto teachers = readWorkbook(folder.file("t.xlsx"));
    ASSERT_TRUE(teachers);
    titles expectedTitles{"All teachers"};
    // The name is only cleaned, with no number added, so this holds for timetables whose teachers'
    // titles do not clash with one another or with the summary's.
    for (const std::string& name : teacherNames(*table))
        expectedTitles.push_back(cleanSheetTitle(name));
    EXPECT_EQ(teachers->titles(), expectedTitles);
    // The two more are the rows of day and hour names.
    EXPECT_EQ(teachers->sheets[0].rows().size(), table->teachers().count() + 2);
    // Index 0 is the summary. The sheets are then matched by position, so this also checks that
    // they come in the order of the names.
    std::size_t index = 1;
    for (const std::string& name : teacherNames(*table)) {
        scheduleGrid students, rooms;
        teacherGrid(*table, name, students, fieldStudents);
        teacherGrid(*table, name, rooms, fieldRooms);
        teacherStats stats;
        // The name comes from the table's own list, so the teacher is found and the result can be
        // used without a check.
        computeTeacherStats(*table->findTeacher(name), stats);
        // No rooms table where no lesson has a room.
        textRows expected = tablesWithGaps({students, table->rooms().empty() ? grid() : grid(rooms)});
        expected += figureRows(stats);
        EXPECT_EQ(figuresTogether(teachers->sheets[index++].rows()), expected) << name;
    }

    ASSERT_TRUE(exportStudents(*table, folder.file("s.xlsx"), {fieldTeacher | fieldSubject | fieldRooms, std::nullopt}));
    auto students = readWorkbook(folder.file("s.xlsx"));
    ASSERT_TRUE(students);
    ASSERT_EQ(students->sheets.size(), table->students().count() + 1);
    index = 1;
    for (const std::string& name : studentsNames(*table)) {
        scheduleGrid subject, teacher, room;
        const auto week = [&](scheduleGrid& grid, fieldSet fields) {
            return studentsGrid(*table, name, grid, fields, lessonLayout::lines);
        };
        // When one grid cannot be built, those after it are not tried and stay empty. That does no
        // harm, as found is then false and none of the three tables is expected.
        const bool found = week(subject, fieldSubject) && week(teacher, fieldTeacher) && week(room, fieldRooms);
        EXPECT_EQ(students->sheets[index++].rows(),
                  tablesWithGaps({built(found, subject), built(found && !table->teachers().empty(), teacher),
                                  built(found && !table->rooms().empty(), room)}))
            << name;
    }

    // A timetable without rooms must be refused for this kind. The folder already holds the other
    // two workbooks, so only the absence of this one is checked, and the test ends here.
    if (table->rooms().empty()) {
        EXPECT_FALSE(exportRooms(*table, folder.file("r.xlsx"), {fieldTeacher | fieldStudents | fieldSubject, std::nullopt}));
        EXPECT_FALSE(fs::exists(folder.file("r.xlsx")));
        return;
    }
    ASSERT_TRUE(exportRooms(*table, folder.file("r.xlsx"), {fieldTeacher | fieldStudents | fieldSubject, std::nullopt}));
    auto rooms = readWorkbook(folder.file("r.xlsx"));
    ASSERT_TRUE(rooms);
    ASSERT_EQ(rooms->sheets.size(), table->rooms().count() + 1);
    index = 1;
    // A room's sheet is one table with all the fields in each cell, so there is one grid to
    // compare and no gap.
    for (const std::string& name : roomNames(*table)) {
        scheduleGrid room;
        const bool found =
            roomGrid(*table, name, room, fieldTeacher | fieldStudents | fieldSubject, lessonLayout::lines);
        EXPECT_EQ(rooms->sheets[index++].rows(), tablesWithGaps({built(found, room)})) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(fet, fixtureExportTest,
                         ::testing::Values("fet/small-school_teachers.xml", "examples/khartoum_teachers.xml",
                                           "fet/MSA_teachers.xml", "fet/German-test-virtual-rooms-3_teachers.xml"),
                         [](const auto& info) {
                             // A test's name may hold only letters, digits and underscores. The
                             // folder and everything from the first underscore on are cut off, and
                             // other characters replaced, so
                             // fet/German-test-virtual-rooms-3_teachers.xml gives
                             // German_test_virtual_rooms_3. The results must differ from one
                             // another, as names within a suite have to be unique.
                             std::string name = info.param;
                             name = name.substr(name.find('/') + 1);
                             name = name.substr(0, name.find('_'));
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace

namespace {

// The expected counts depend on the stored timetable: 25, 22 and 10 sheets mean 24 teachers, 21
// students sets and 9 rooms. They have to change with it.
struct progressCase {
    exportKind kind;
    std::size_t sheets; // the summary and one per entity of the Khartoum timetable
};

class exportProgressTest : public testing::TestWithParam<progressCase> {};

TEST_P(exportProgressTest, toldForEverySheetInTurnAndTheSameWorkbook)
{
    const auto table = loadFixture("examples/khartoum_teachers.xml");
    ASSERT_TRUE(table);
    const progressCase& c = GetParam();
    tempFolder folder;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const exportOptions options{defaultCheckedFields(c.kind), {}, {}};
    // Returning true lets the export go on; the calls are kept in their order to be compared
    // afterwards.
    const exportProgress progress = [&](std::size_t sheet, std::size_t sheets) {
        told.emplace_back(sheet, sheets);
        return true;
    };
    ASSERT_TRUE(exportKindTo(*table, c.kind, folder.file("told.xlsx"), {options.fields, {}, progress}));
    // The number of calls is settled first, so that one sheet told twice or left out shows as
    // such. The sheets count from 1, and the total is the same in each call, the first included.
    ASSERT_EQ(told.size(), c.sheets);
    for (std::size_t i = 0; i < told.size(); ++i)
        EXPECT_EQ(told[i], std::make_pair(i + 1, c.sheets));
    // Telling changes nothing in the workbook.
    ASSERT_TRUE(exportKindTo(*table, c.kind, folder.file("plain.xlsx"), options));
    const auto withProgress = readWorkbook(folder.file("told.xlsx"));
    const auto without = readWorkbook(folder.file("plain.xlsx"));
    ASSERT_TRUE(withProgress && without);
    // Equal titles also mean equally many sheets, so the loop below can index both workbooks by
    // the same number.
    ASSERT_EQ(withProgress->titles(), without->titles());
    for (std::size_t i = 0; i < without->sheets.size(); ++i)
        EXPECT_EQ(withProgress->sheets[i].rows(), without->sheets[i].rows());
}

TEST_P(exportProgressTest, stoppingWritesNothingAndKeepsTheOldFile)
{
    const auto table = loadFixture("examples/khartoum_teachers.xml");
    ASSERT_TRUE(table);
    const progressCase& c = GetParam();
    tempFolder folder;
    const std::string path = folder.file("old.xlsx");
    writeFile(path, "the old file");
    // Stops at the first sheet, at the second and at the last. In the last case every sheet has
    // been announced, 25 for the teachers, and the old file must still not be replaced.
    for (std::size_t stopAt : {std::size_t{1}, std::size_t{2}, c.sheets}) {
        std::size_t asked = 0;
        const exportProgress progress = [&](std::size_t sheet, std::size_t) {
            asked = sheet;
            // False at sheet stopAt asks the export to stop. Had it gone on, asked would hold a
            // later sheet.
            return sheet < stopAt;
        };
        const coreResult stopped = exportKindTo(*table, c.kind, path, {defaultCheckedFields(c.kind), {}, progress});
        EXPECT_EQ(stopped.error, coreError::cancelled);
        EXPECT_EQ(asked, stopAt); // nothing asked after the stop
        EXPECT_EQ(readFile(path), "the old file");
        // The single entry is the old file: a stopped export leaves no temporary file beside it,
        // and the next round starts from the same state.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(kinds, exportProgressTest,
                         testing::Values(progressCase{exportKind::teachers, 25}, progressCase{exportKind::students, 22},
                                         progressCase{exportKind::rooms, 10}),
                         [](const testing::TestParamInfo<progressCase>& info) {
                             return std::string(info.param.kind == exportKind::teachers   ? "teachers"
                                                : info.param.kind == exportKind::students ? "students"
                                                                                          : "rooms");
                         });

} // namespace
