// Grids beyond maxGridCells are not built: a small file with thousands of
// days and a day of thousands of hours would otherwise ask for more memory
// than there is. The page of such a week is not shown and its export fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/exportSheets.h"
#include "model/fieldFlags.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/week.h"
#include "weekTexts.h"
#include "views/htmlPage.h"
#include "views/scheduleGrid.h"

namespace {

std::string repeated(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

const std::string lesson = "<Hour name=\"1\"><Students name=\"5a\"/><Room name=\"R1\"/></Hour>";

// A teacher whose first day has that many hours (the first one a lesson of
// 5a in R1) and who has that many days in all.
std::string teacherXml(const std::string& name, int hoursInTheFirstDay, int days)
{
    return "<Teacher name=\"" + name + "\"><Day name=\"Mon\">" + lesson + repeated("<h/>", hoursInTheFirstDay - 1) +
           "</Day>" + repeated("<d/>", days - 1) + "</Teacher>";
}

std::string timetableXml(const std::string& teachers)
{
    return "<Teachers_Timetable>" + teachers + "</Teachers_Timetable>";
}

// The largest square week: 1023 hours by 1023 days and the header row and
// column make 1024 x 1024 cells, exactly the limit.
constexpr int side = 1023;
static_assert((side + 1LL) * (side + 1LL) == maxGridCells);

TEST(gridLimitTest, aWeekUpToTheLimitIsBuiltAndOneBeyondIsNot)
{
    auto table = loadXmlText(timetableXml(teacherXml("AtTheLimit", side, side) + teacherXml("Beyond", side, side + 1)));
    ASSERT_TRUE(table);
    scheduleGrid grid;
    ASSERT_TRUE(teacherGrid(*table, "AtTheLimit", grid, fieldStudents));
    EXPECT_EQ(grid.rows, side + 1);
    EXPECT_EQ(grid.cols, side + 1);
    EXPECT_EQ(grid.at(1, 1), "5a");

    EXPECT_FALSE(teacherGrid(*table, "Beyond", grid, fieldStudents));
    EXPECT_EQ(grid.rows, side + 1) << "a refused grid leaves the grid as it was";
    EXPECT_EQ(grid.cols, side + 1);
    EXPECT_FALSE(schedulePageText(*table, pageView::teachers, "Beyond"));
}

// Each teacher's own week is small; the week of the students set and room
// they share has the days of one and the hours of the other.
TEST(gridLimitTest, aSharedWeekBeyondTheLimitIsNotBuilt)
{
    auto table = loadXmlText(timetableXml(teacherXml("Days", 1, 2 * side) + teacherXml("Hours", 2 * side, 1)));
    ASSERT_TRUE(table);
    scheduleGrid grid;
    EXPECT_TRUE(teacherGrid(*table, "Days", grid, fieldStudents));
    EXPECT_TRUE(teacherGrid(*table, "Hours", grid, fieldStudents));
    EXPECT_FALSE(studentsGrid(*table, "5a", grid, fieldSubject));
    EXPECT_FALSE(roomGrid(*table, "R1", grid, fieldSubject));
    EXPECT_FALSE(schedulePageText(*table, pageView::students, "5a"));
    // The export's builders, made for all weeks, refuse the shape alike.
    week shown;
    EXPECT_FALSE(weekBuilder(*table, weekKind::students).build(table->students().find("5a"), shown));
    EXPECT_FALSE(weekBuilder(*table, weekKind::rooms).build(table->rooms().find("R1"), shown));
    EXPECT_EQ(shown.days(), 0) << "a refused week is left as it was";

    tempFolder folder;
    EXPECT_EQ(exportStudents(*table, folder.file("students.xlsx"), {fieldTeacher, std::nullopt}).error,
              coreError::weekTooLarge);
    EXPECT_EQ(exportRooms(*table, folder.file("rooms.xlsx"), {fieldTeacher, std::nullopt}).error,
              coreError::weekTooLarge);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The teachers summary puts every day's hours side by side: the days of
// one teacher times the hours of the other. It is bounded by the columns
// of a sheet, not by the memory guard on one week.
TEST(gridLimitTest, aTeachersSummaryBeyondTheLimitFailsTheExport)
{
    tempFolder folder;
    auto wide = loadXmlText(timetableXml(teacherXml("Days", 1, 129) + teacherXml("Hours", 128, 1)));
    ASSERT_TRUE(wide);
    EXPECT_EQ(exportTeachers(*wide, folder.file("wide.xlsx"), {fieldStudents, std::nullopt}).error,
              coreError::summaryTooLarge)
        << "129 x 128 + 1 columns, one more than a sheet has";
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    auto narrow = loadXmlText(timetableXml(teacherXml("Days", 1, 16383) + teacherXml("Hours", 1, 1)));
    ASSERT_TRUE(narrow);
    const coreResult saved = exportTeachers(*narrow, folder.file("narrow.xlsx"), {fieldStudents, std::nullopt});
    EXPECT_TRUE(saved) << "16,384 columns, as many as a sheet has: " << saved.cause();
}

} // namespace
