// The rest of FET's data file, beyond the school's structure: when it
// belongs to the timetable, what the weeks, pages, statistics and
// workbooks take from it; when it does not, the first difference and
// nothing else changed.
//
// structure/whole-school/ is FET's output of the hand-made whole-school.fet
// (see structure/README.md): breaks at hour 3 of both days; Ben not
// available on Monday 4 and Cleo on Tuesday 1 and 2; 5A2 not available on
// Monday 2, 5A1 and 5A2 on Monday 4, 5B on Tuesday 1 and 2 (and year 5 on
// Tuesday 4 by an inactive constraint); R1 not available on Tuesday 1, R2
// (at 50 %) on Tuesday 2; a two-hour Sport for 5A without a teacher in the
// virtual room Gym (Hall 1 and Hall 2), a Study for 5B without a teacher;
// an inactive Music of Cleo's and an inactive Choir without a teacher.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "export/exportCommandRules.h"
#include "export/exportSheets.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/fetStatistics.h"
#include "views/htmlPage.h"
#include "views/teacherStats.h"
#include "weekTexts.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;
using nameList = std::vector<std::string>;

const std::string wholeTeachers = "structure/whole-school/whole-school_teachers.xml";
const std::string wholeData = "structure/whole-school/whole-school_data_and_timetable.fet";

// Every cell of a week, as "day hour: text", empty cells left out; kind is
// 't' (teacher), 's' (students set) or 'r' (room).
nameList weekOf(const timeTable& table, char kind, const std::string& name, fieldSet fields)
{
    scheduleGrid grid;
    const bool built = kind == 't'   ? teacherGrid(table, name, grid, fields)
                       : kind == 's' ? studentsGrid(table, name, grid, fields)
                                     : roomGrid(table, name, grid, fields);
    nameList cells;
    if (!built)
        return {"(no week)"};
    for (int col = 1; col < grid.cols; ++col)
        for (int row = 1; row < grid.rows; ++row)
            if (!grid.at(row, col).empty())
                cells.push_back(grid.at(0, col) + " " + grid.at(row, 0) + ": " + grid.at(row, col));
    return cells;
}

// The hand-made school with its data file changed by edit, beside the
// teachers file in a fresh folder.
struct editedSchool {
    tempFolder folder;
    loadedTimeTable loaded;
};

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::unique_ptr<editedSchool> withDataFile(const std::string& data, const std::string& teachers = readFile(fixturePath(wholeTeachers)))
{
    auto school = std::make_unique<editedSchool>();
    writeFile(school->folder.file("w_teachers.xml"), teachers);
    writeFile(school->folder.file("w_data_and_timetable.fet"), data);
    school->loaded = loadTeachersFile(school->folder.file("w_teachers.xml"));
    return school;
}

std::string wholeDataText()
{
    return readFile(fixturePath(wholeData));
}

std::string startOf(const std::string& activity, const std::string& day, const std::string& hourName)
{
    return "<Activity_Id>" + activity + "</Activity_Id>\n\t<Preferred_Day>" + day + "</Preferred_Day>\n\t<Preferred_Hour>" +
           hourName + "</Preferred_Hour>";
}

TEST(wholeSchoolTest, theWeeksShowTheLessonsWithoutATeacherBreaksAndUnavailableHours)
{
    const loadedTimeTable loaded = loadTeachersFile(fixturePath(wholeTeachers));
    ASSERT_TRUE(loaded.table);
    ASSERT_TRUE(loaded.wholeSchool) << loaded.schoolDataUsed.cause();
    EXPECT_TRUE(loaded.schoolDataUsed);
    const timeTable& table = *loaded.table;
    const fieldSet fields = fieldSubject | fieldTeacher;
    const std::string monBreak = "Monday 3: Break";
    const std::string tueBreak = "Tuesday 3: Break";
    const struct {
        char kind;
        const char* name;
        nameList cells;
    } weeks[] = {
        // A subgroup: its group's lessons, the Sport without a teacher part;
        // its own unavailable hour, and one shared with 5A2.
        {'s', "5A1", {"Monday 1: Maths / Ana", "Monday 2: English / Ben", monBreak, "Monday 4: Not available",
                      "Tuesday 1: Sport", "Tuesday 2: Sport", tueBreak, "Tuesday 4: Art / Cleo", "Tuesday 5: Art / Cleo"}},
        {'s', "5A2", {"Monday 1: Maths / Ana", "Monday 2: Not available", monBreak, "Monday 4: Not available",
                      "Monday 5: English / Ben", "Tuesday 1: Sport", "Tuesday 2: Sport", tueBreak,
                      "Tuesday 4: Art / Cleo", "Tuesday 5: Art / Cleo"}},
        // A group: not available where every subgroup is (Monday 4), a
        // subgroup's lesson, which names it, where one of them has one
        // (Monday 2).
        {'s', "5A", {"Monday 1: Maths / Ana", "Monday 2: 5A1 / English / Ben", monBreak, "Monday 4: Not available",
                     "Monday 5: 5A2 / English / Ben", "Tuesday 1: Sport", "Tuesday 2: Sport", tueBreak,
                     "Tuesday 4: Art / Cleo", "Tuesday 5: Art / Cleo"}},
        // A group without subgroups; its inactive Music and the year's
        // inactive unavailable hour are not there.
        {'s', "5B", {"Monday 1: Study", monBreak, "Monday 4: Maths / Ana", "Tuesday 1: Not available",
                     "Tuesday 2: Not available", tueBreak, "Tuesday 5: History / Ben"}},
        // The year: two lessons at once, in teacher order, the one without
        // a teacher last; each of its groups' and subgroups' names them.
        {'s', "5", {"Monday 1: 5A / Maths / Ana // 5B / Study", "Monday 2: 5A1 / English / Ben", monBreak,
                    "Monday 4: 5B / Maths / Ana", "Monday 5: 5A2 / English / Ben", "Tuesday 1: 5A / Sport",
                    "Tuesday 2: 5A / Sport", tueBreak, "Tuesday 4: 5A / Art / Cleo",
                    "Tuesday 5: 5B / History / Ben // 5A / Art / Cleo"}},
        // A lesson without a teacher in a virtual room is in its week and
        // in those of its real rooms; R2's unavailable hour weighs 50 %.
        {'r', "Gym", {monBreak, "Tuesday 1: Sport", "Tuesday 2: Sport", tueBreak}},
        {'r', "Hall 2", {monBreak, "Tuesday 1: Sport", "Tuesday 2: Sport", tueBreak}},
        {'r', "Library", {"Monday 1: Study", monBreak, tueBreak}},
        {'r', "R1", {"Monday 1: Maths / Ana", monBreak, "Monday 4: Maths / Ana", "Tuesday 1: Not available", tueBreak,
                     "Tuesday 4: Art / Cleo", "Tuesday 5: Art / Cleo"}},
        {'r', "R2", {"Monday 2: English / Ben", monBreak, "Monday 5: English / Ben", "Tuesday 2: Not available",
                     tueBreak, "Tuesday 5: History / Ben"}},
        // Teachers: their own unavailable hours.
        {'t', "Ben", {"Monday 2: English", monBreak, "Monday 4: Not available", "Monday 5: English", tueBreak,
                      "Tuesday 5: History"}},
        {'t', "Cleo", {monBreak, "Tuesday 1: Not available", "Tuesday 2: Not available", tueBreak, "Tuesday 4: Art",
                       "Tuesday 5: Art"}},
    };
    for (const auto& week : weeks)
        EXPECT_EQ(weekOf(table, week.kind, week.name, week.kind == 't' ? fieldSubject : fields), week.cells)
            << week.name;

    EXPECT_EQ(studentsNames(table), (nameList{"5", "5A", "5A1", "5A2", "5B"}));
    EXPECT_EQ(roomNames(table), (nameList{"Gym", "Hall 1", "Hall 2", "Library", "R1", "R2"}))
        << "the rooms of the lessons without a teacher are listed";

    // A lesson comes first even where its cell has no text: the Sport with
    // the teacher field alone.
    scheduleGrid grid;
    ASSERT_TRUE(studentsGrid(table, "5A", grid, fieldTeacher));
    EXPECT_EQ(grid.at(1, 2), "") << "Tuesday 1";
    EXPECT_EQ(grid.at(3, 2), breakText);
    ASSERT_TRUE(studentsGrid(table, "5A", grid, fieldStudents | fieldRooms));
    EXPECT_EQ(grid.at(1, 2), "5A / Gym");

    // Ben's free Monday 3 and 4 between his lessons are the school's break
    // and an hour he is not available: no hole hours with the data file,
    // two without it.
    teacherStats ben;
    ASSERT_TRUE(teacherStatistics(table, "Ben", ben));
    EXPECT_EQ(ben.totalHours, 3);
    EXPECT_EQ(ben.holeHours, 0);
    EXPECT_EQ(ben.holeText, "");
    const loadedTimeTable alone = loadTeachersFile(fixturePath(wholeTeachers), {structureSource::none, {}});
    ASSERT_TRUE(alone.table);
    teacherStats benAlone;
    ASSERT_TRUE(teacherStatistics(*alone.table, "Ben", benAlone));
    EXPECT_EQ(benAlone.holeHours, 2);
    EXPECT_EQ(benAlone.holeText, "2");
}

TEST(wholeSchoolTest, pagesShowTheLabelsAndWorkbooksNameTheInstitution)
{
    const loadedTimeTable loaded = loadTeachersFile(fixturePath(wholeTeachers));
    ASSERT_TRUE(loaded.table);
    const std::optional<std::string> page = schedulePageText(*loaded.table, pageView::students, "5B");
    ASSERT_TRUE(page);
    for (const char* cell : {"<td>Study</td>", "<td>Break</td>", "<td>Not available</td>"})
        EXPECT_NE(page->find(cell), std::string::npos) << cell;
    const std::optional<std::string> teacherPage = schedulePageText(*loaded.table, pageView::teachers, "Ben");
    ASSERT_TRUE(teacherPage);
    EXPECT_NE(teacherPage->find("<li>Num hole hours 0 (  )</li>"), std::string::npos) << *teacherPage;

    tempFolder folder;
    const std::string path = folder.file("students.xlsx");
    ASSERT_TRUE(exportStudents(*loaded.table, path, {offeredFields(exportKind::students), std::nullopt}));
    const auto book = readWorkbook(path);
    ASSERT_TRUE(book);
    for (const sheetDump& sheet : book->sheets)
        EXPECT_EQ(sheet.page.headerLeft, "Hand-made whole school") << sheet.title;
    EXPECT_EQ(book->sheet("5A1")->page.header, "5A1");
    const sheetDump* summary = book->sheet("All students");
    ASSERT_NE(summary, nullptr);
    // 5's row: Monday 1 to 5, then Tuesday 1 to 5, with all three fields.
    const auto rows = summary->rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2][0], "5");
    EXPECT_EQ(rows[2][3], "Break");
    EXPECT_EQ(rows[2][6], "5A / Sport / Gym");
    const sheetDump* subgroup = book->sheet("5A2");
    ASSERT_NE(subgroup, nullptr);
    // The subject table: "Not available" on Monday 2.
    ASSERT_NE(subgroup->cellAt(3, 2), nullptr);
    EXPECT_EQ(subgroup->cellAt(3, 2)->value, "Not available");
}

struct differenceCase {
    const char* label;
    std::string from; // empty: the data file is to
    std::string to;
    const char* difference;
    bool inTeachersFile = false; // the edit is the teachers file's
    bool sameStructure = true;   // the structure is the hand-made school's
};

// A data file of another run, or edited since: only its structure is used,
// the first difference is told, and everything is as with a data file that
// holds the structure alone.
TEST(wholeSchoolTest, aDataFileThatDoesNotBelongGivesOnlyItsStructure)
{
    const std::string data = wholeDataText();
    const differenceCase cases[] = {
        {"a lesson moved", startOf("5", "Tuesday", "5"), startOf("5", "Tuesday", "4"),
         "activity 5 of teacher Ben at Tuesday 5 is only in the teachers file"},
        {"a duration changed", "<Duration>2</Duration>\n\t<Total_Duration>2</Total_Duration>\n\t<Id>6</Id>",
         "<Duration>1</Duration>\n\t<Total_Duration>1</Total_Duration>\n\t<Id>6</Id>",
         "activity 6 of teacher Cleo at Tuesday 5 is only in the teachers file"},
        {"a duration past the day", "<Duration>2</Duration>\n\t<Total_Duration>2</Total_Duration>\n\t<Id>6</Id>",
         "<Duration>3</Duration>\n\t<Total_Duration>3</Total_Duration>\n\t<Id>6</Id>",
         "activity 6 at Tuesday 4 runs past the end of the day"},
        {"an inactive activity made active", "<Id>9</Id>\n\t<Activity_Group_Id>0</Activity_Group_Id>\n\t<Active>false",
         "<Id>9</Id>\n\t<Activity_Group_Id>0</Activity_Group_Id>\n\t<Active>true",
         "activity 9 of teacher Cleo at Monday 2 is only in the data file"},
        {"another teacher", "<Teacher>Ben</Teacher>\n\t<Subject>History</Subject>",
         "<Teacher>Cleo</Teacher>\n\t<Subject>History</Subject>",
         "activity 5 of teacher Ben at Tuesday 5 is only in the teachers file"},
        {"a day renamed", "<Name>Tuesday</Name>", "<Name>Tue</Name>",
         "day Tuesday of teacher Ana is not in the data file's Days_List"},
        {"days swapped", "<Name>Monday</Name>\n</Day>\n<Day>\n\t<Name>Tuesday</Name>",
         "<Name>Tuesday</Name>\n</Day>\n<Day>\n\t<Name>Monday</Name>",
         "day 1 of teacher Ana is Monday where the data file's is Tuesday"},
        {"an hour fewer", "<Hour>\n\t<Name>5</Name>\n</Hour>\n", "",
         "hour 5 of teacher Ana on Monday is not in the data file's Hours_List"},
        {"another school's", "", readFile(fixturePath("structure/school/school_data_and_timetable.fet")),
         "hour 4 of teacher Ana on Monday is not in the data file's Hours_List", false, false},
        {"a lesson without its id", "<Activity id=\"5\"></Activity>", "",
         "a lesson of teacher Ben at Tuesday 5 without an Activity id is only in the teachers file", true},
    };
    const std::unique_ptr<editedSchool> structureOnly = withDataFile(
        "<fet>" + data.substr(data.find("<Students_List>"), data.find("</Students_List>") - data.find("<Students_List>")) +
        "</Students_List></fet>");
    ASSERT_TRUE(structureOnly->loaded.table);
    ASSERT_TRUE(structureOnly->loaded.withStructure);
    const timeTable& reference = *structureOnly->loaded.table;
    for (const differenceCase& c : cases) {
        const std::unique_ptr<editedSchool> school =
            c.inTeachersFile ? withDataFile(data, replaced(readFile(fixturePath(wholeTeachers)), c.from, c.to))
                             : withDataFile(c.from.empty() ? c.to : replaced(data, c.from, c.to));
        ASSERT_TRUE(school->loaded.table) << c.label;
        EXPECT_TRUE(school->loaded.withStructure) << c.label;
        EXPECT_FALSE(school->loaded.wholeSchool) << c.label;
        EXPECT_EQ(school->loaded.schoolDataUsed.error, coreError::dataFileDiffers) << c.label;
        EXPECT_EQ(school->loaded.schoolDataUsed.detail, c.difference) << c.label;
        const timeTable& table = *school->loaded.table;
        EXPECT_FALSE(table.school()) << c.label;
        EXPECT_TRUE(table.lessonsWithoutTeacher().empty()) << c.label;
        if (!c.sameStructure)
            continue;
        EXPECT_EQ(studentsNames(table), studentsNames(reference)) << c.label;
        EXPECT_EQ(roomNames(table), roomNames(reference)) << c.label;
        for (const auto& [view, names] : {std::pair{pageView::teachers, teacherNames(table)},
                                          std::pair{pageView::students, studentsNames(table)},
                                          std::pair{pageView::rooms, roomNames(table)}})
            for (const std::string& name : names)
                EXPECT_EQ(schedulePageText(table, view, name), schedulePageText(reference, view, name))
                    << c.label << ": " << name;
    }
}

// The export of a data file that does not belong is the export with the
// structure alone, cell for cell and page for page: no labels, no
// lessons without a teacher, no institution.
TEST(wholeSchoolTest, workbooksOfADataFileThatDoesNotBelongAreAsWithTheStructureAlone)
{
    const std::string data = wholeDataText();
    const std::unique_ptr<editedSchool> moved =
        withDataFile(replaced(data, startOf("5", "Tuesday", "5"), startOf("5", "Tuesday", "4")));
    const std::unique_ptr<editedSchool> structureOnly = withDataFile(
        "<fet>" + data.substr(data.find("<Students_List>"), data.find("</Students_List>") - data.find("<Students_List>")) +
        "</Students_List></fet>");
    ASSERT_TRUE(moved->loaded.table);
    ASSERT_TRUE(structureOnly->loaded.table);
    for (const exportKind kind : {exportKind::teachers, exportKind::students, exportKind::rooms}) {
        const exportOptions options{offeredFields(kind), std::nullopt};
        const std::string a = moved->folder.file("a.xlsx");
        const std::string b = structureOnly->folder.file("b.xlsx");
        ASSERT_TRUE(exportKindTo(*moved->loaded.table, kind, a, options));
        ASSERT_TRUE(exportKindTo(*structureOnly->loaded.table, kind, b, options));
        const auto bookA = readWorkbook(a);
        const auto bookB = readWorkbook(b);
        ASSERT_TRUE(bookA && bookB);
        ASSERT_EQ(bookA->titles(), bookB->titles());
        for (std::size_t at = 0; at < bookA->sheets.size(); ++at) {
            const sheetDump& sheetA = bookA->sheets[at];
            const sheetDump& sheetB = bookB->sheets[at];
            EXPECT_EQ(sheetA.rows(), sheetB.rows()) << sheetA.title;
            EXPECT_EQ(sheetA.page.header, sheetB.page.header) << sheetA.title;
            EXPECT_EQ(sheetA.page.headerLeft, "") << sheetA.title;
            EXPECT_EQ(sheetA.widths, sheetB.widths) << sheetA.title;
            EXPECT_EQ(sheetA.heights, sheetB.heights) << sheetA.title;
        }
    }
}

// Only active constraints count, teachers' and students sets' of 100 %;
// rooms' of any weight (R2's is 50 %); and an activity placed by a
// starting time of less than 100 % is not placed.
TEST(wholeSchoolTest, whichConstraintsCount)
{
    const std::string data = wholeDataText();
    const std::string benUnavailable = "<Weight_Percentage>100</Weight_Percentage>\n\t<Teacher>Ben</Teacher>";
    const std::string fiveBUnavailable = "<Weight_Percentage>100</Weight_Percentage>\n\t<Students>5B</Students>";
    const std::string breaks = "<Break_Time>\n\t\t<Day>Tuesday</Day>\n\t\t<Hour>3</Hour>\n\t</Break_Time>\n\t<Active>true";
    const std::string study = "<Weight_Percentage>100</Weight_Percentage>\n\t" + startOf("8", "Monday", "1");
    const struct {
        const char* label;
        std::string from;
        std::string to;
        char kind;
        const char* name;
        const char* cell; // Monday 4, Tuesday 1, Tuesday 3 or Monday 1, as named
        int row;
        int col;
        const char* expected;
    } cases[] = {
        {"teacher's at 100 %", "", "", 't', "Ben", "Monday 4", 4, 1, notAvailableText},
        {"teacher's at 95 %", benUnavailable, replaced(benUnavailable, "100", "95"), 't', "Ben", "Monday 4", 4, 1, ""},
        {"teacher's inactive", benUnavailable + "\n\t<Number_of_Not_Available_Times>1</Number_of_Not_Available_Times>\n\t"
                                                "<Not_Available_Time>\n\t\t<Day>Monday</Day>\n\t\t<Hour>4</Hour>\n\t"
                                                "</Not_Available_Time>\n\t<Active>true",
         benUnavailable + "\n\t<Number_of_Not_Available_Times>1</Number_of_Not_Available_Times>\n\t"
                          "<Not_Available_Time>\n\t\t<Day>Monday</Day>\n\t\t<Hour>4</Hour>\n\t"
                          "</Not_Available_Time>\n\t<Active>false",
         't', "Ben", "Monday 4", 4, 1, ""},
        {"students set's at 99.5 %", fiveBUnavailable, replaced(fiveBUnavailable, "100", "99.5"), 's', "5B", "Tuesday 1",
         1, 2, ""},
        {"break inactive", breaks, replaced(breaks, "<Active>true", "<Active>false"), 's', "5B", "Tuesday 3", 3, 2, ""},
        {"room's at 50 %", "", "", 'r', "R2", "Tuesday 2", 2, 2, notAvailableText},
        {"start at 100 %", "", "", 's', "5B", "Monday 1", 1, 1, "Study"},
        {"start at 90 %", study, replaced(study, "100", "90"), 's', "5B", "Monday 1", 1, 1, ""},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<editedSchool> school = withDataFile(c.from.empty() ? data : replaced(data, c.from, c.to));
        ASSERT_TRUE(school->loaded.table) << c.label;
        ASSERT_TRUE(school->loaded.wholeSchool) << c.label << ": " << school->loaded.schoolDataUsed.cause();
        scheduleGrid grid;
        const timeTable& table = *school->loaded.table;
        ASSERT_TRUE(c.kind == 't'   ? teacherGrid(table, c.name, grid, fieldSubject)
                    : c.kind == 's' ? studentsGrid(table, c.name, grid, fieldSubject)
                                    : roomGrid(table, c.name, grid, fieldSubject))
            << c.label;
        EXPECT_EQ(grid.at(0, c.col) + " " + grid.at(c.row, 0), c.cell) << c.label;
        EXPECT_EQ(grid.at(c.row, c.col), c.expected) << c.label;
    }
}

// An element's text is its first piece of character data, whatever the
// element holds beside it: a CDATA section, a child element before it, a
// comment that cuts it in two.
TEST(wholeSchoolTest, anElementsTextIsItsFirstText)
{
    const std::string data = wholeDataText();
    const std::string breakDay = "<Break_Time>\n\t\t<Day>Tuesday</Day>";
    const std::string study = "<Subject>Study</Subject>";
    const struct {
        const char* label;
        std::string from;
        std::string to;
        int row;
        int col;
        const char* expected; // 5B's cell
    } cases[] = {
        {"as it is", study, study, 1, 1, "Study"},
        {"CDATA", study, "<Subject><![CDATA[Study]]></Subject>", 1, 1, "Study"},
        {"after a child element", study, "<Subject><Note/>Study</Subject>", 1, 1, "Study"},
        {"cut by a comment", study, "<Subject>Stu<!-- a note -->dy</Subject>", 1, 1, "Stu"},
        {"a break's day in CDATA", breakDay, "<Break_Time>\n\t\t<Day><![CDATA[Tuesday]]></Day>", 3, 2, breakText},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<editedSchool> school = withDataFile(replaced(data, c.from, c.to));
        ASSERT_TRUE(school->loaded.wholeSchool) << c.label << ": " << school->loaded.schoolDataUsed.cause();
        scheduleGrid grid;
        ASSERT_TRUE(studentsGrid(*school->loaded.table, "5B", grid, fieldSubject)) << c.label;
        EXPECT_EQ(grid.at(c.row, c.col), c.expected) << c.label;
    }
}

// FET's statistics leave breaks and unavailable hours out of the gaps;
// without the data file every free hour inside a day's span is one.
TEST(wholeSchoolTest, fetStatisticsWithAndWithoutTheDataFile)
{
    const loadedTimeTable with = loadTeachersFile(fixturePath(wholeTeachers));
    const loadedTimeTable without = loadTeachersFile(fixturePath(wholeTeachers), {structureSource::none, {}});
    ASSERT_TRUE(with.table && without.table);
    const auto texts = [](const fetStatisticsTable& statistics) {
        nameList rows;
        for (const fetStatisticsRow& row : statistics.rows)
            rows.push_back(row.name + " " + std::to_string(row.hoursPerWeek) + " " + std::to_string(row.freeDays) + " " +
                           std::to_string(row.gaps) + " " + std::to_string(row.minGapsPerDay) + " " +
                           std::to_string(row.maxGapsPerDay) + " " + std::to_string(row.minHoursPerDay) + " " +
                           std::to_string(row.maxHoursPerDay));
        return rows;
    };
    // Ana's Monday 2 is a gap, Monday 3 a break; Ben's Monday 3 a break and
    // Monday 4 his unavailable hour.
    EXPECT_EQ(texts(fetTeacherStatistics(*with.table)), (nameList{"Ana 2 1 1 0 1 2 2", "Ben 3 0 0 0 0 1 2",
                                                                  "Cleo 2 1 0 0 0 2 2"}));
    EXPECT_EQ(texts(fetTeacherStatistics(*without.table)), (nameList{"Ana 2 1 2 0 2 2 2", "Ben 3 0 2 0 2 1 2",
                                                                     "Cleo 2 1 0 0 0 2 2"}));
    EXPECT_FALSE(fetStudentStatistics(*without.table));
    const std::optional<fetStatisticsTable> students = fetStudentStatistics(*with.table);
    ASSERT_TRUE(students);
    // 5A2's Monday 2 and 4 are its unavailable hours, Monday 3 a break: no gap.
    EXPECT_EQ(texts(*students), (nameList{"5A1 6 0 0 0 0 2 4", "5A2 6 0 0 0 0 2 4", "5B Automatic Subgroup 3 0 1 0 1 1 2"}));

    // An hour both a break and unavailable (Ben's Monday 4) is excused once;
    // a lesson at a break (Ana's Monday 1) is a busy hour: the figures stay.
    schoolWeek& school = *timeTableWriter(*with.table).school();
    school.breaks.push_back(school.slot(0, 0));
    school.breaks.push_back(school.slot(0, 3));
    sortAndUnique(school.breaks);
    EXPECT_EQ(texts(fetTeacherStatistics(*with.table)), (nameList{"Ana 2 1 1 0 1 2 2", "Ben 3 0 0 0 0 1 2",
                                                                  "Cleo 2 1 0 0 0 2 2"}));
}

// The averages as FET prints them: the double quotient, rounded half up
// on its exact value.
TEST(wholeSchoolTest, summaryBlocks)
{
    const auto blockOf = [](std::vector<int> hours, int hoursPerDay) {
        fetStatisticsTable table;
        table.hoursPerDay = hoursPerDay;
        for (std::size_t at = 0; at < hours.size(); ++at) {
            fetStatisticsRow row;
            row.name = std::to_string(at);
            row.name.insert(row.name.begin(), 'r');
            row.hoursPerWeek = hours[at];
            row.freeDays = static_cast<int>(at);
            row.gaps = hours[at] / 2;
            row.minGapsPerDay = hours[at] / 4;
            row.maxGapsPerDay = hours[at] / 3;
            row.minHoursPerDay = hours[at] > 0 ? 1 + static_cast<int>(at) : 0;
            row.maxHoursPerDay = hours[at] > 0 ? 3 + static_cast<int>(at) : 0;
            table.rows.push_back(row);
        }
        return fetSummaryBlock(table);
    };
    // 1 / 8 = 0.125 exactly: up to 0.13. 46 / 80 = 0.575 is a little less
    // as a double: 0.57.
    std::vector<int> eight(8, 0);
    eight[0] = 1;
    EXPECT_EQ(blockOf(eight, 6)[1][1], "0.13");
    std::vector<int> eighty(80, 0);
    eighty[0] = 46;
    EXPECT_EQ(blockOf(eighty, 6)[1][1], "0.57");
    const auto block = blockOf({10, 0, 7}, 9);
    EXPECT_EQ(block[0], (fetSummaryRow{"Sum", "17", "3", "8", "---", "---"}));
    EXPECT_EQ(block[1], (fetSummaryRow{"Average", "5.67", "1.00", "2.67", "---", "---"}));
    // The hours per day over the rows with a lesson only.
    EXPECT_EQ(block[2], (fetSummaryRow{"Min", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(block[3], (fetSummaryRow{"Max", "10", "2", "5", "3", "5"}));
    // Nobody with a lesson: from the day's hours down, from 0 up.
    const auto idle = blockOf({0, 0}, 9);
    EXPECT_EQ(idle[2][5], "9");
    EXPECT_EQ(idle[3][5], "0");
    const auto empty = blockOf({}, 9);
    EXPECT_EQ(empty[0], (fetSummaryRow{"Sum", "0", "0", "0", "---", "---"}));
    EXPECT_EQ(empty[1], (fetSummaryRow{"Average", "---", "---", "---", "---", "---"}));
}

std::string cli(const std::string& arguments)
{
    return shellQuote(ORVALIS_CLI) + " " + arguments;
}

TEST(wholeSchoolCliTest, statisticsPrintsFetsTables)
{
    const std::string teachers = shellQuote(fixturePath(wholeTeachers));
    const commandResult r = runCommand(cli("statistics teachers " + teachers));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Teacher\tHours per week\tFree days\tTotal gaps\tMin gaps per day\tMax gaps per day\t"
                     "Min hours per day\tMax hours per day\n"
                     "Ana\t2\t1\t1\t0\t1\t2\t2\n"
                     "Ben\t3\t0\t0\t0\t0\t1\t2\n"
                     "Cleo\t2\t1\t0\t0\t0\t2\t2\n"
                     "All teachers\tHours per week\tFree days\tGaps\tGaps per day\tHours per day\n"
                     "Sum\t7\t2\t1\t---\t---\n"
                     "Average\t2.33\t0.67\t0.33\t---\t---\n"
                     "Min\t2\t0\t0\t0\t1\n"
                     "Max\t3\t1\t1\t1\t2\n");
    const commandResult students = runCommand(cli("statistics students " + teachers));
    EXPECT_EQ(students.status, 0);
    EXPECT_NE(students.out.find("\n5B Automatic Subgroup\t3\t0\t1\t0\t1\t1\t2\nAll students\t"), std::string::npos)
        << students.out;

    const commandResult none = runCommand(cli("statistics students --no-structure " + teachers));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "Students statistics need the data file of this timetable (<name>_data_and_timetable.fet)\n");
    const commandResult plain = runCommand(cli("statistics teachers --no-structure " + teachers));
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("\nAna\t2\t1\t2\t0\t2\t2\t2\n"), std::string::npos) << plain.out;

    for (const std::string& arguments : {"statistics " + teachers, "statistics rooms " + teachers,
                                         "statistics teachers " + teachers + " " + teachers, std::string("statistics")}) {
        const commandResult wrong = runCommand(cli(arguments));
        EXPECT_EQ(wrong.status, 2) << arguments;
        EXPECT_NE(wrong.err.find("Usage:"), std::string::npos) << arguments;
    }
}

TEST(wholeSchoolCliTest, aDataFileThatDoesNotBelongIsNamedOnStandardError)
{
    tempFolder folder;
    fs::copy_file(fixturePath(wholeTeachers), folder.file("w_teachers.xml"));
    writeFile(folder.file("w_data_and_timetable.fet"),
              replaced(wholeDataText(), startOf("5", "Tuesday", "5"), startOf("5", "Tuesday", "4")));
    const std::string teachers = shellQuote(folder.file("w_teachers.xml"));
    const std::string told = "Only the school structure used: The data file does not belong to this timetable: "
                             "activity 5 of teacher Ben at Tuesday 5 is only in the teachers file\n";
    const commandResult list = runCommand(cli("list rooms " + teachers));
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.err, told);
    EXPECT_EQ(list.out, "R1\nR2\n") << "the rooms of the lessons without a teacher are not there";
    const commandResult students = runCommand(cli("statistics students " + teachers));
    EXPECT_EQ(students.status, 1);
    EXPECT_EQ(students.err, told + "Students statistics need the data file of this timetable "
                                   "(<name>_data_and_timetable.fet)\n");
}

} // namespace
