/*
 * Checks how a timetable turns into grids of text, from the text of a single lesson up to whole
 * teacher, students and room grids. The grid tests take a table, loaded from XML text or written
 * by hand, let a builder fill a scheduleGrid and compare the result as rows of strings, so a
 * misplaced cell shows as well as a wrong one. Row 0 holds the day names and column 0 the hour
 * names, which puts the first lesson of the first day at row 1, column 1. Builders return false
 * when they have nothing to show, and several tests reuse one grid to see what a success replaces
 * and a failure keeps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/exportSheets.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "weekTexts.h"

namespace {

using rowsOf = std::vector<std::vector<std::string>>;

rowsOf rowsOfGrid(const scheduleGrid& grid)
{
    rowsOf rows;
    // The cast comes first so that the product is computed as size_t, not int. A mismatch is
    // recorded but does not stop the loops below.
    EXPECT_EQ(grid.cells.size(), static_cast<size_t>(grid.rows) * grid.cols);
    for (int r = 0; r < grid.rows; ++r) {
        rows.emplace_back();
        for (int c = 0; c < grid.cols; ++c)
            rows.back().push_back(grid.at(r, c));
    }
    return rows;
}

// Two teachers over five and six days; Bob and Cat share 5a in the same slot.
const char* sharedXml = R"(<Teachers_Timetable>
  <Teacher name="Cat">
    <Day name="Mon"><Hour name="1"><Students name="5a"/><Subject name="Art"/></Hour><Hour name="2"/></Day>
    <Day name="Tue"/><Day name="Wed"/><Day name="Thu"/><Day name="Fri"/>
    <Day name="Sat"><Hour name="1"/><Hour name="2"/><Hour name="3"><Students name="5a"/><Subject name="Art"/><Room name="R1"/></Hour></Day>
  </Teacher>
  <Teacher name="Bob">
    <Day name="M"><Hour name="a"><Students name="5a"/><Subject name="Math"/><Room name="R1"/></Hour></Day>
    <Day name="T"><Hour name="a"/><Hour name="b"><Students name="6b"/><Room name="R1"/></Hour></Day>
    <Day name="W"/><Day name="R"/><Day name="F"/>
  </Teacher>
  <Teacher name="Dan">
    <Day name="Mon"><Hour name="1"><Subject name="Duty"/><Room name="R2"/></Hour></Day>
  </Teacher>
</Teachers_Timetable>)";

// The hour as a lesson of that teacher, its text appended to text.
std::string cellText(const hour& slot, const teacher& owner, fieldSet fields, std::string text = {})
{
    // The sets, like the owners array below, are locals that must outlive the appendLessonText
    // call, because the lesson is only assembled from them here.
    std::vector<nameRef> sets;
    slot.forEachStudentsSet([&sets](nameRef set) { sets.push_back(set); });
    const teacher* const owners[] = {&owner};
    weekLesson lesson;
    lesson.sets = sets;
    lesson.subject = slot.subject();
    lesson.teachers = owners;
    lesson.room = slot.room();
    appendLessonText(text, lesson, fields);
    return text;
}

// A part is expected in the text only when its bit is in fields and the hour has the item;
// withStudents and withRoom decide the second half of that. The expected text leaves out the
// prefix that the test puts in front.
struct cellCase {
    fieldSet fields;
    bool withStudents;
    bool withRoom;
    const char* expected;
};

class cellTextTest : public ::testing::TestWithParam<cellCase> {};

// Subject and teacher are present in each case, so only the students set and the room vary. The
// text starts out as "kept", which shows that appending neither clears it nor joins it with a
// separator: the first case must give "keptMath / Ann".
TEST_P(cellTextTest, joinsPresentPartsInFixedOrder)
{
    const cellCase& c = GetParam();
    timeTable table;
    teacher* owner = timeTableWriter(table).teachers().findOrAdd("Ann");
    hour* slot = owner->addDay("Mon")->addHour("1");
    slot->setSubject(timeTableWriter(table).subjects().findOrAdd("Math"));
    if (c.withStudents)
        slot->setStudents(timeTableWriter(table).students().findOrAdd("5a"));
    if (c.withRoom)
        slot->setRoom(timeTableWriter(table).rooms().findOrAdd("R1"));
    EXPECT_EQ(cellText(*slot, *owner, c.fields, "kept"), std::string("kept") + c.expected) << "appended as is, with no separator before it";
}

// The order comes from the text builder and not from the mask: teacher and subject together give
// "Math / Ann". The mask 15 selects all four parts, and the bits of 0xF0 select nothing, so only
// the room is left in the last case.
INSTANTIATE_TEST_SUITE_P(grids, cellTextTest,
                         ::testing::Values(cellCase{fieldSubject | fieldTeacher | fieldRooms, false, false, "Math / Ann"},
                                           cellCase{fieldRooms, false, false, ""},
                                           cellCase{fieldTeacher | fieldSubject, true, true, "Math / Ann"},
                                           cellCase{15, true, true, "5a / Math / Ann / R1"},
                                           cellCase{fieldStudents | fieldRooms, true, true, "5a / R1"},
                                           cellCase{0, true, true, ""},
                                           cellCase{0xF0 | fieldRooms, true, true, "R1"}));

// A part whose item is present stands with its separators even when its
// name is empty.
TEST(gridTest, cellTextKeepsTheSeparatorsOfEmptyNames)
{
    timeTable table;
    teacher* owner = timeTableWriter(table).teachers().findOrAdd("Gialli");
    hour* slot = owner->addDay("Mon")->addHour("1");
    slot->setSubject(timeTableWriter(table).subjects().findOrAdd(""));
    EXPECT_EQ(cellText(*slot, *owner, fieldSubject | fieldTeacher), " / Gialli");
    slot->setStudents(timeTableWriter(table).students().findOrAdd(""));
    std::vector<nameRef> furtherStudents{timeTableWriter(table).students().findOrAdd("5b")};
    std::vector<nameRef> noRooms;
    // The further set joins the one set above, and the empty list adds no rooms. The sets are
    // joined by a comma and a space, so an empty name followed by "5b" reads ", 5b", and the empty
    // subject then leaves two separators in a row.
    slot->keepExtras(furtherStudents, noRooms);
    slot->setRoom(timeTableWriter(table).rooms().findOrAdd(""));
    EXPECT_EQ(cellText(*slot, *owner, fieldStudents | fieldSubject | fieldTeacher | fieldRooms), ", 5b /  / Gialli / ");
    EXPECT_EQ(cellText(*slot, *owner, fieldSubject | fieldRooms), " / ");
}

// Cat's longest day has three hours and she has six days, so the grid is 4 by 7 with its headers.
// Saturday's third hour lands at row 3, column 6, and the shorter days are filled up with empty
// cells.
TEST(gridTest, teacherGridPlacesByPositionAndLeavesFreeHoursEmpty)
{
    auto table = loadXmlText(sharedXml);
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(teacherGrid(*table, "Cat", grid, 15));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
                                        {"1", "5a / Art / Cat", "", "", "", "", ""},
                                        {"2", "", "", "", "", "", ""},
                                        {"3", "", "", "", "", "", "5a / Art / Cat / R1"}}));
    ASSERT_TRUE(teacherGrid(*table, "Dan", grid, 15));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Mon"}, {"1", ""}})) << "no students set: a free hour";
}

// The days still give columns when no day has an hour, so the grid is one row and not a failure.
// Eve is a teacher and no students set, so asking for her as one must fail.
TEST(gridTest, teacherWithoutHoursHasOnlyTheHeaderRow)
{
    auto table = loadXmlText("<Teachers_Timetable><T name='Eve'><D name='Mon'/><D name='Tue'/></T></Teachers_Timetable>");
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(teacherGrid(*table, "Eve", grid, 15));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Mon", "Tue"}}));
    EXPECT_FALSE(studentsGrid(*table, "Eve", grid, 15));
}

// Slots are matched by position and not by name: Cat's hour "1" on "Mon" and Bob's hour "a" on "M"
// both fall on row 1, column 1. Two slashes part the two lessons there, while one slash parts the
// fields within a lesson.
TEST(gridTest, studentsGridTakesHeadersFromTheFirstTeacherAndASharedSlotHoldsBothLessons)
{
    auto table = loadXmlText(sharedXml);
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(studentsGrid(*table, "5a", grid, fieldTeacher | fieldSubject));
    // Bob comes first by name: his five days and two-hour longest day make
    // the headers; Cat's sixth day and third hour get empty labels. Their
    // lessons at the first hour have no activity id: two lessons, in name order.
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "M", "T", "W", "R", "F", ""},
                                        {"a", "Math / Bob // Art / Cat", "", "", "", "", ""},
                                        {"b", "", "", "", "", "", ""},
                                        {"", "", "", "", "", "", "Art / Cat"}}));
}

// Cat's Monday lesson has no room, so the first slot holds Bob's alone, unlike in the grid of 5a.
// R2 is used by Dan only, so its headers come from him.
TEST(gridTest, roomGridMatchesTheSharedRoomObject)
{
    auto table = loadXmlText(sharedXml);
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(roomGrid(*table, "R1", grid, fieldTeacher | fieldStudents));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "M", "T", "W", "R", "F", ""},
                                        {"a", "5a / Bob", "", "", "", "", ""},
                                        {"b", "", "6b / Bob", "", "", "", ""},
                                        {"", "", "", "", "", "", "5a / Cat"}}));
    ASSERT_TRUE(roomGrid(*table, "R2", grid, fieldSubject));
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Mon"}, {"1", "Duty"}})) << "rooms count free hours too";
}

// Names are matched exactly: another case or a trailing space finds nothing. The fill functions
// take the item itself instead of a name, and a null one must fail in the same way, without
// touching the grid.
TEST(gridTest, failedBuildsLeaveTheGridAsItWas)
{
    auto table = loadXmlText(sharedXml);
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(studentsGrid(*table, "5a", grid, 15));
    const scheduleGrid before = grid;
    EXPECT_FALSE(teacherGrid(*table, "cat", grid, 15));
    EXPECT_FALSE(studentsGrid(*table, "5A", grid, 15));
    EXPECT_FALSE(roomGrid(*table, "R1 ", grid, 15));
    EXPECT_FALSE(fillStudentsGrid(*table, nullptr, grid, 15));
    EXPECT_FALSE(fillRoomGrid(*table, nullptr, grid, 15));
    EXPECT_EQ(rowsOfGrid(grid), rowsOfGrid(before));
    EXPECT_EQ(grid.rows, before.rows);
}

// The name is found here, so this failure comes from the lack of hours and not from the lookup.
// The grid is new and must keep its zero rows.
TEST(gridTest, aSetNoHourUsesGivesNoGrid)
{
    timeTable table;
    // A students set that no teacher's hour points to.
    timeTableWriter(table).students().findOrAdd("orphan");
    scheduleGrid grid;
    EXPECT_FALSE(studentsGrid(table, "orphan", grid, 15));
    EXPECT_EQ(grid.rows, 0);
}

// The grid of 5a has 4 by 7 cells, 28 in all, and Dan's has 2 by 2. The cell count must shrink to
// 4, or old texts would remain behind the new ones.
TEST(gridTest, reusingAGridLeavesNoTraceOfTheOldCells)
{
    auto table = loadXmlText(sharedXml);
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(studentsGrid(*table, "5a", grid, 15));
    ASSERT_TRUE(teacherGrid(*table, "Dan", grid, 15));
    EXPECT_EQ(grid.cells.size(), 4u);
    EXPECT_EQ(rowsOfGrid(grid), (rowsOf{{"hour\\day", "Mon"}, {"1", ""}}));
}

// Only the third day has six hours and the others have four, so the longest day sets the height: 6
// + 1 rows by 5 + 1 columns. Row 6 therefore holds a lesson in column 3 and an empty cell in
// column 1.
TEST(gridTest, fiveDaysOfSixHoursGiveSevenRowsAndSixColumns)
{
    std::string xml = "<Teachers_Timetable><Teacher name='T'>";
    for (int d = 1; d <= 5; ++d) {
        xml += "<Day name='d" + std::to_string(d) + "'>";
        for (int h = 1; h <= (d == 3 ? 6 : 4); ++h)
            xml += "<Hour name='h" + std::to_string(h) + "'><Students name='s'/></Hour>";
        xml += "</Day>";
    }
    xml += "</Teacher></Teachers_Timetable>";
    auto table = loadXmlText(xml);
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(teacherGrid(*table, "T", grid, fieldStudents));
    EXPECT_EQ(grid.rows, 7);
    EXPECT_EQ(grid.cols, 6);
    EXPECT_EQ(grid.at(6, 0), "h6");
    EXPECT_EQ(grid.at(6, 3), "s");
    EXPECT_EQ(grid.at(6, 1), "");
    EXPECT_EQ(grid.at(0, 5), "d5");
}

} // namespace
