// Lessons of several students sets, several teachers and several rooms:
// what an hour reads, and how the cells, weeks, pages and exports show it.
// loader/lessons.xml holds one case of each rule; the real FET files are
// checked against the weeks that tests/fixtures/expected/make_weeks.py
// works out on its own.

#include <gtest/gtest.h>

#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "export/exportSheets.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/htmlPage.h"
#include "views/teacherStats.h"
#include "weekTexts.h"
#include "workbookReader.h"

namespace {

using nameList = std::vector<std::string>;

nameList namesOf(std::span<const nameRef> objects)
{
    nameList names;
    for (nameRef object : objects)
        names.push_back(object.name());
    return names;
}

// Picks the hour by place, not by name: day and position count from 0 in the teacher's own lists,
// so position 1 is the second hour listed for that day, whatever its label. The EXPECT only
// records a failure and does not stop the test, so callers must name a teacher who exists and
// places inside the lists. The reference points into the table, which has to outlive it.
const hour& hourAt(const timeTable& table, const std::string& teacherName, std::size_t day, std::size_t position)
{
    const teacher* owner = table.findTeacher(teacherName);
    EXPECT_NE(owner, nullptr) << teacherName;
    const teacherDay* found = *(owner->days().begin() + static_cast<std::ptrdiff_t>(day));
    return **(found->hours().begin() + static_cast<std::ptrdiff_t>(position));
}

// One hour of loader/lessons.xml and what it must read as. The order of sets and realRooms
// matters, since both are compared as lists. Of activityId only whether it is empty is compared.
struct hourCase {
    const char* teacherName;
    std::size_t day;
    std::size_t position;
    nameList sets;      // students first, then moreStudents
    nameList realRooms;
    const char* activityId;
};

class lessonHourTest : public ::testing::TestWithParam<hourCase> {};

TEST_P(lessonHourTest, readsEverySetTheIdAndTheRealRooms)
{
    auto table = loadFixture("loader/lessons.xml");
    ASSERT_TRUE(table);
    const hourCase& c = GetParam();
    const hour& slot = hourAt(*table, c.teacherName, c.day, c.position);
    nameList sets;
    slot.forEachStudentsSet([&sets](nameRef set) { sets.push_back(set.name()); });
    EXPECT_EQ(sets, c.sets);
    slot.forEachStudentsSet([&table](nameRef set) {
        EXPECT_EQ(table->students().find(set.name()), set) << "shared with the students map";
    });
    // The Room itself is not repeated among the real rooms, and a repeated Real_Room counts once:
    // Gym and two Fields beside the Room Gym leave just Field.
    EXPECT_EQ(namesOf(slot.realRooms()), c.realRooms);
    for (nameRef real : slot.realRooms())
        EXPECT_EQ(table->rooms().find(real.name()), real);
    EXPECT_EQ(slot.activity() == hour::noActivity, std::string(c.activityId).empty());
    // One set without real rooms is the plain case and needs no extras, even when its name is
    // empty as in Bo's hour; Ana's first hour has none of the real rooms but two sets, so it does.
    EXPECT_EQ(slot.hasExtras(), c.sets.size() > 1 || !c.realRooms.empty())
        << "only an hour with further sets or real rooms holds the extras";
}

// Bo's {""} and Cy's {} are different cases: the first hour has one students set whose name is
// empty, the second has no set.
INSTANTIATE_TEST_SUITE_P(
    lessons, lessonHourTest,
    ::testing::Values(hourCase{"Ana", 0, 0, {"5A", "5B"}, {}, "10"},
                      // 5B twice in one hour, Gym as Room and as Real_Room, Field twice.
                      hourCase{"Ana", 0, 1, {"5B", "5A"}, {"Field"}, "11"},
                      hourCase{"Bo", 0, 1, {""}, {}, ""},   // an Activity without id
                      hourCase{"Cy", 1, 0, {}, {}, ""}),    // a free hour names no activity
    [](const auto& info) {
        // Teacher, day and position make the test name, such as Ana01 for Ana's second hour on the
        // first day. GoogleTest needs these names to be unique within the suite, so two cases must
        // not share all three.
        return std::string(info.param.teacherName) + std::to_string(info.param.day) +
               std::to_string(info.param.position);
    });

// Hours are one lesson exactly when their ids are equal texts, whatever
// the text: plain numbers, which FET writes, and anything a hand-made file
// may hold. An empty id is none.
TEST(lessonsTest, activitiesAreEqualExactlyWhenTheirIdsAre)
{
    struct idPair {
        const char* first;
        const char* second;
        bool same;
    };
    // The unequal pairs are those that reading ids as numbers could merge: a leading zero ("7" and
    // "07"), a trailing blank, or values such as the two of 23 digits, which do not fit 64 bits
    // and would become equal if cut to the largest value.
    const idPair pairs[] = {
        {"7", "7", true},
        {"7", "70", false},
        {"7", "07", false},
        {"0", "0", true},
        {"0", "00", false},
        {"x7", "x7", true},
        {"x7", "7", false},
        {"-7", "7", false},
        {"7 ", "7", false},
        {"123456789012345678", "123456789012345678", true},
        {"1234567890123456789", "1234567890123456789", true},
        {"1234567890123456789", "123456789012345678", false},
        {"99999999999999999999999", "99999999999999999999998", false},
        {"", "", false},
    };
    // Teacher "<n>a" has the first id of pair n, "<n>b" the second.
    const auto teacherXml = [](std::string name, const char* id) {
        // Each teacher gets a single day with a single hour, so that hourAt with day 0 and
        // position 0 finds the id under test. The id goes into a single-quoted attribute
        // unescaped, so a new pair must not hold a quote or markup characters.
        return "<T name='" + name + "'><D name='Mon'><H name='1'><Activity id='" + id +
               "'/><Students name='5A'/></H></D></T>";
    };
    std::string xml = "<Teachers_Timetable>";
    for (std::size_t n = 0; n < std::size(pairs); ++n)
        xml += teacherXml(std::to_string(n) + "a", pairs[n].first) + teacherXml(std::to_string(n) + "b", pairs[n].second);
    auto table = loadXmlText(xml + "</Teachers_Timetable>");
    ASSERT_TRUE(table);
    for (std::size_t n = 0; n < std::size(pairs); ++n) {
        const idPair& p = pairs[n];
        const hour& first = hourAt(*table, std::to_string(n) + "a", 0, 0);
        const hour& second = hourAt(*table, std::to_string(n) + "b", 0, 0);
        // Comparing the two activities alone is not enough: two hours without an id both hold
        // noActivity and would compare equal, while the pair of empty ids is expected not to be
        // one lesson.
        EXPECT_EQ(first.activity() == second.activity() && first.activity() != hour::noActivity, p.same)
            << "'" << p.first << "' and '" << p.second << "'";
        // Only an empty id may give noActivity; in particular the id "0" has to remain an activity
        // of its own.
        EXPECT_EQ(first.activity() == hour::noActivity, *p.first == '\0') << p.first;
    }
}

// Many sets and real rooms in one hour, each named twice: every one is
// kept once, in the order of its first mention.
TEST(lessonsTest, longListsOfOneHourKeepTheFirstOfEachName)
{
    std::string xml = "<Teachers_Timetable><T name='Ann'><D name='Mon'><H name='1'><Room name='r0'/>";
    nameList sets, rooms;
    // The second pass names the same 40 sets and rooms again in the same order, so whatever it
    // adds to the hour would show as an extra entry. The expected lists are therefore filled in
    // the first pass only.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 40; ++i) {
            const std::string number = std::to_string(i);
            xml += "<Students name='s" + number + "'/><Real_Room name='r" + number + "'/>";
            if (pass == 0) {
                sets.push_back("s" + number);
                // r0 is already the hour's Room, so its Real_Room mention is dropped and 39 real
                // rooms remain, r1 to r39. The table still counts 40 rooms, because r0 is one of
                // them.
                if (i > 0)
                    rooms.push_back("r" + number);
            }
        }
    auto table = loadXmlText(xml + "</H></D></T></Teachers_Timetable>");
    ASSERT_TRUE(table);
    const hour& slot = hourAt(*table, "Ann", 0, 0);
    nameList found;
    slot.forEachStudentsSet([&found](nameRef set) { found.push_back(set.name()); });
    EXPECT_EQ(found, sets);
    EXPECT_EQ(namesOf(slot.realRooms()), rooms) << "r0 is the Room";
    EXPECT_EQ(table->students().count(), 40u);
    EXPECT_EQ(table->rooms().count(), 40u);
}

using rowsOf = std::vector<std::vector<std::string>>;

// Copies the grid with its headings: row 0 holds the day names and column 0 the hour labels, so
// the expected rows can be written out whole and one comparison covers size, headings and cells.
rowsOf rowsOfGrid(const scheduleGrid& grid)
{
    rowsOf rows;
    for (int r = 0; r < grid.rows; ++r) {
        rows.emplace_back();
        for (int c = 0; c < grid.cols; ++c)
            rows.back().push_back(grid.at(r, c));
    }
    return rows;
}

// A comma joins the sets of one hour in the order the hour names them, hence "5A, 5B" and then
// "5B, 5A" for Ana. The same grid is filled twice, and Cy's week has a row more than Ana's, so a
// fill must replace the size and cells of the one before.
TEST(lessonsTest, teacherCellsListEverySetAndKeepEverySeparator)
{
    auto table = loadFixture("loader/lessons.xml");
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(teacherGrid(*table, "Ana", grid, fieldStudents));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Monday", "Tuesday"}, {"1", "5A, 5B", "5A"}, {"2", "5B, 5A", ""}}));
    ASSERT_TRUE(teacherGrid(*table, "Cy", grid, fieldSubject | fieldTeacher));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Monday", "Tuesday"},
                                        {"1", "Choir / Cy", ""},
                                        {"2", "Drama / Cy", ""},
                                        {"3", " / Cy", ""}}))
        << "an empty subject still stands before its separator; Lunch has no students set and stays free";
}

// Within a cell a comma joins the teachers who share a lesson, " / " separates its fields and " //
// " separates lessons. In Hall's first Monday hour Ana and Bo give one lesson, "Music / Ana, Bo",
// and Cy's Choir is another after " // ".
TEST(lessonsTest, weeksJoinTheTeachersOfOneLessonAndSeparateDifferentLessons)
{
    auto table = loadFixture("loader/lessons.xml");
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(studentsGrid(*table, "5B", grid, fieldSubject | fieldTeacher));
    // Ana heads the week; Cy's third hour gets an empty label.
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Monday", "Tuesday"},
                                        {"1", "Music / Ana, Bo", ""},
                                        {"2", "Sport / Ana // Drama / Cy", ""},
                                        {"", " / Cy", ""}}));
    // The empty name is looked up like any other set and has a week of its own, here with Bo's Art
    // in the second hour.
    ASSERT_TRUE(studentsGrid(*table, "", grid, fieldSubject));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Monday"}, {"1", ""}, {"2", "Art"}}));
    // Lunch appears in the week of its room although it has no students set; in Cy's own week the
    // same hour stays blank.
    ASSERT_TRUE(roomGrid(*table, "Hall", grid, fieldSubject | fieldTeacher));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Monday", "Tuesday"},
                                        {"1", "Music / Ana, Bo // Choir / Cy", "Music / Ana // Lunch / Cy"},
                                        {"2", "Art / Bo // Drama / Cy", ""},
                                        {"", "", ""}}))
        << "two hours without an id are two lessons";
    for (const char* room : {"Gym", "Field"}) {
        ASSERT_TRUE(roomGrid(*table, room, grid, fieldSubject | fieldTeacher | fieldRooms)) << room;
        EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Monday", "Tuesday"}, {"1", "", ""}, {"2", "Sport / Ana / Gym", ""}}))
            << room << ": the lesson shows in the week of its real rooms, and its cell names its Room";
    }
}

// Finds a cell by searching the markup. The search starts after the first closed row, the
// headings; dataRow counts the later rows from 1, and column counts from 0 with the hour label as
// column 0, so (1, 1) is the first day's first hour. The page must hold the cell asked for: the
// search for a cell does not stop at the end of its row.
std::string cellOfPage(const std::string& page, int dataRow, int column)
{
    std::size_t at = page.find("</tr>");
    for (int r = 0; r < dataRow; ++r)
        at = page.find("<tr class", at + 1);
    for (int c = 0; c <= column; ++c)
        at = page.find("<td>", at) + 4;
    return page.substr(at, page.find("</td>", at) - at);
}

// Each view has its own fields: a teacher's page shows the sets, a students page the subjects, a
// room's page the subject with its teachers below. A single break separates the fields of one
// lesson and a double break separates lessons.
TEST(lessonsTest, pagesOfTheWorkedExample)
{
    auto table = loadFixture("loader/lessons.xml");
    ASSERT_TRUE(table);
    const auto page = [&table](pageView view, const std::string& name) {
        return schedulePageText(*table, view, name).value_or("");
    };
    EXPECT_EQ(cellOfPage(page(pageView::teachers, "Ana"), 1, 1), "5A, 5B");
    EXPECT_EQ(cellOfPage(page(pageView::students, "5B"), 1, 1), "Music");
    EXPECT_EQ(cellOfPage(page(pageView::students, "5A"), 1, 1), "Music <br><br> Choir");
    EXPECT_EQ(cellOfPage(page(pageView::rooms, "Hall"), 1, 1), "Music <br> Ana, Bo <br><br> Choir <br> Cy");
}

// Workbook rows and columns count from 1, with the day names in row 1 and the hour labels in
// column 1, so (2, 2) is Monday's first hour. Field has a sheet although it is only a real room of
// Ana's Sport lesson.
TEST(lessonsTest, roomsExportCellsWithAllTheirFields)
{
    auto table = loadFixture("loader/lessons.xml");
    ASSERT_TRUE(table);
    tempFolder folder;
    ASSERT_TRUE(exportRooms(*table, folder.file("r.xlsx"), {fieldTeacher | fieldStudents | fieldSubject, std::nullopt}));
    auto book = readWorkbook(folder.file("r.xlsx"));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->titles(), (nameList{"All rooms", "Field", "Gym", "Hall"}));
    const sheetDump* hall = book->sheet("Hall");
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(hall->cellAt(2, 2), nullptr);
    EXPECT_EQ(hall->cellAt(2, 2)->value, "5A, 5B / Music / Ana, Bo\n5A / Choir / Cy");
    ASSERT_NE(hall->cellAt(3, 2), nullptr);
    EXPECT_EQ(hall->cellAt(3, 2)->value, " / Art / Bo\n5B / Drama / Cy") << "the empty set name keeps its separator";
}

// print/crowded_hour.xml: 9a has four lessons at once, two without a room;
// then two without a room and one whose subject's name is empty.
TEST(lessonsTest, workbookCellsHoldALessonALineAndLeaveOutLessonsWithNothingForTheField)
{
    auto table = loadFixture("print/crowded_hour.xml");
    ASSERT_TRUE(table);
    struct fieldCase {
        fieldSet fields;
        const char* first;  // Monday's first hour
        const char* second; // and its second
    };
    // A lesson with nothing for the chosen fields takes no line: by rooms, four lessons give
    // "R1\nR2", and the second hour gives an empty cell. A lesson without a room also loses the
    // separator before it, as in "French", whereas an empty subject name keeps the separator after
    // it, as in " / Cy".
    const fieldCase cases[] = {
        {fieldRooms, "R1\nR2", ""},
        {fieldSubject, "English\nFrench\nArt\nDrama", "Chess\nChoir"},
        {fieldSubject | fieldRooms, "English / R1\nFrench\nArt / R2\nDrama", "Chess\nChoir"},
        {fieldTeacher | fieldRooms, "Ann / R1\nBob\nCy / R2\nDee", "Bob\nCy\nDee"},
        // The separator within a lesson stays next to an empty part.
        {fieldSubject | fieldTeacher, "English / Ann\nFrench / Bob\nArt / Cy\nDrama / Dee",
         "Chess / Bob\n / Cy\nChoir / Dee"},
    };
    scheduleGrid grid;
    for (const fieldCase& c : cases) {
        // The lines layout has to be asked for; the call without it further down gets the joined
        // form that pages use.
        ASSERT_TRUE(studentsGrid(*table, "9a", grid, c.fields, lessonLayout::lines)) << c.fields;
        EXPECT_EQ(grid.at(1, 1), c.first) << c.fields;
        EXPECT_EQ(grid.at(2, 1), c.second) << c.fields;
    }
    // Pages join every lesson as they always have.
    ASSERT_TRUE(studentsGrid(*table, "9a", grid, fieldRooms));
    // Here each lesson keeps its place even without a room: the four lessons R1, none, R2 and none
    // are joined by three separators, and the three roomless ones of the second hour by two.
    EXPECT_EQ(grid.at(1, 1), "R1 //  // R2 // ");
    EXPECT_EQ(grid.at(2, 1), " //  // ");

    // The workbook: the Subject, Teacher and Rooms tables of 9a's sheet, and
    // its summary row with all three fields.
    tempFolder folder;
    ASSERT_TRUE(exportStudents(*table, folder.file("s.xlsx"), {fieldTeacher | fieldSubject | fieldRooms, std::nullopt}));
    auto book = readWorkbook(folder.file("s.xlsx"));
    ASSERT_TRUE(book);
    const sheetDump* sheet = book->sheet("9a");
    ASSERT_NE(sheet, nullptr);
    // Tells a cell that is missing from the sheet apart from one that is there but blank, which
    // the check of the Rooms table's second hour depends on.
    const auto cellText = [](const sheetDump* in, int row, int col) {
        const cellDump* cell = in->cellAt(row, col);
        return cell != nullptr ? cell->value : std::string("(no cell)");
    };
    // The tables start five rows apart, so Monday's first hour is in row 2 for Subject, row 7 for
    // Teacher and row 12 for Rooms; row 13 is the second hour of the Rooms table.
    EXPECT_EQ(cellText(sheet, 2, 2), "English\nFrench\nArt\nDrama");
    EXPECT_EQ(cellText(sheet, 7, 2), "Ann\nBob\nCy\nDee");
    EXPECT_EQ(cellText(sheet, 12, 2), "R1\nR2");
    EXPECT_EQ(cellText(sheet, 13, 2), "") << "a blank table cell";
    const sheetDump* summary = book->sheet("All students");
    ASSERT_NE(summary, nullptr);
    // The summary has two heading rows and the set's name in column 1, so 9a's row is row 3, with
    // Monday's first and second hours in columns 2 and 3.
    EXPECT_EQ(cellText(summary, 3, 2), "English / Ann / R1\nFrench / Bob\nArt / Cy / R2\nDrama / Dee");
    EXPECT_EQ(cellText(summary, 3, 3), "Chess / Bob\n / Cy\nChoir / Dee");
}

// The pages of a few files as the program printed them before workbook
// cells took a lesson a line (expected/pages-before-lines.txt, each page
// after "# file view name" without the fixed head): the same bytes.
TEST(lessonsTest, pagesStayAsTheyWere)
{
    const std::string expected = readFile(fixturePath("expected/pages-before-lines.txt"));
    std::size_t pages = 0;
    for (std::size_t at = 0; at < expected.size();) {
        const std::size_t lineEnd = expected.find('\n', at);
        // Stops as soon as the reading is out of step with the file, for instance if a page's text
        // were to take more than one line.
        ASSERT_EQ(expected.compare(at, 2, "# "), 0) << at;
        const std::string label = expected.substr(at + 2, lineEnd - at - 2);
        // A page's text is a single line, and its newline is required for the last page too, since
        // the next label is looked for one character past it.
        const std::size_t pageEnd = expected.find('\n', lineEnd + 1);
        const std::string body = expected.substr(lineEnd + 1, pageEnd - lineEnd - 1);
        at = pageEnd + 1;
        const std::size_t afterFile = label.find(' ');
        const std::size_t afterView = label.find(' ', afterFile + 1);
        const std::string file = label.substr(0, afterFile);
        const std::string view = label.substr(afterFile + 1, afterView - afterFile - 1);
        // The name comes last in the label and takes all that is left, so it may contain blanks;
        // the file and the view may not.
        const std::string name = label.substr(afterView + 1);
        auto table = loadFixture(file);
        ASSERT_TRUE(table);
        const pageView shown = view == "teacher" ? pageView::teachers
                               : view == "room"  ? pageView::rooms
                                                 : pageView::students;
        // A page that cannot be made reads "(none)", which differs from any expected text as that
        // begins with the page head.
        EXPECT_EQ(schedulePageText(*table, shown, name).value_or("(none)"), std::string(pageHeadText) + body)
            << label;
        ++pages;
    }
    // Without this count an empty or shortened file of expected pages would pass, as the loop
    // would simply end early. It has to change when pages are added to that file.
    EXPECT_EQ(pages, 28u);
}

// Ana's three hours count once each, although two of them have two sets. The smallest distance of
// 1 comes from 5A, which she has on Monday and Tuesday; 5B is only on her Monday. Cy's three
// lessons follow one another on Monday, so no hole is left.
TEST(lessonsTest, statisticsCountALessonForEachOfItsSets)
{
    auto table = loadFixture("loader/lessons.xml");
    ASSERT_TRUE(table);
    teacherStats ana;
    ASSERT_TRUE(teacherStatistics(*table, "Ana", ana));
    EXPECT_EQ(ana.totalHours, 3);
    EXPECT_EQ(ana.minDaysBetween, 1);
    EXPECT_EQ(ana.minDaysSet, "5A");
    teacherStats cy;
    ASSERT_TRUE(teacherStatistics(*table, "Cy", cy));
    EXPECT_EQ(cy.totalHours, 3) << "Lunch names no students set and is free";
    EXPECT_EQ(cy.holeHours, 0);
}

// The weeks of every students set and room, with all four fields, in the
// layout make_weeks.py writes them.
std::string weeksText(const timeTable& table, bool students)
{
    std::string text;
    // The order of the map decides the order of the weeks, and the expected file must list them in
    // the same order, since the whole text is compared at once.
    for (const auto& [name, entity] : students ? table.students() : table.rooms()) {
        text += "# " + name + "\n";
        scheduleGrid grid;
        const fieldSet all = fieldTeacher | fieldStudents | fieldSubject | fieldRooms;
        // A set or room whose week cannot be filled keeps its heading and gets "(none)", so it
        // still shows in the comparison.
        if (!(students ? fillStudentsGrid(table, entity, grid, all) : fillRoomGrid(table, entity, grid, all))) {
            text += "(none)\n";
            continue;
        }
        for (int r = 0; r < grid.rows; ++r) {
            for (int c = 0; c < grid.cols; ++c)
                text += (c > 0 ? "\t" : "") + grid.at(r, c);
            text += "\n";
        }
    }
    return text;
}

class lessonWeeksTest : public ::testing::TestWithParam<const char*> {};

TEST_P(lessonWeeksTest, everyWeekAsTheIndependentReadingHasIt)
{
    const std::string file = GetParam();
    auto table = loadFixture(file);
    ASSERT_TRUE(table);
    // Takes the file name without folder and extension: "fet/MSA_teachers.xml" gives
    // "expected/MSA_teachers", to which the endings for the students and rooms weeks are added.
    const std::string base = "expected/" + file.substr(file.find('/') + 1, file.rfind('.') - file.find('/') - 1);
    EXPECT_EQ(weeksText(*table, true), readFile(fixturePath(base + ".students-weeks.txt")));
    EXPECT_EQ(weeksText(*table, false), readFile(fixturePath(base + ".rooms-weeks.txt")));
}

INSTANTIATE_TEST_SUITE_P(fixtures, lessonWeeksTest,
                         ::testing::Values("examples/khartoum_teachers.xml", "fet/MSA_teachers.xml",
                                           "fet/German-test-virtual-rooms-3_teachers.xml", "loader/lessons.xml"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the name is cut at the first "-", "_" or ".": the German file
                             // becomes "German" and loader/lessons.xml "lessons". Files added to
                             // the list must differ in that first part.
                             std::string name = info.param;
                             name = name.substr(name.find('/') + 1);
                             return name.substr(0, name.find_first_of("-_."));
                         });

} // namespace
