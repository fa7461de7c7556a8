#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/timeTable.h"
#include "testSupport.h"
#include "views/teacherStats.h"

namespace {

// A week written compactly: one string per day, one character per hour;
// '.' is a free hour, a letter the students set taught then, and letters in
// brackets one hour taught to several sets.
std::unique_ptr<timeTable> weekOf(const std::vector<std::string>& days)
{
    std::string xml = "<Teachers_Timetable><Teacher name='T'>";
    for (const std::string& day : days) {
        xml += "<Day name='d'>";
        bool together = false;
        for (char slot : day) {
            if (slot == ']') {
                together = false;
                xml += "</Hour>";
                continue;
            }
            if (!together)
                xml += "<Hour name='h'>";
            if (slot == '[')
                together = true;
            else if (slot != '.')
                xml += std::string("<Students name='") + slot + "'/>";
            else
                xml += "<Subject name='free'/><Room name='R'/>";
            if (!together)
                xml += "</Hour>";
        }
        xml += "</Day>";
    }
    return loadXmlText(xml + "</Teacher></Teachers_Timetable>");
}

struct statsCase {
    const char* title;
    std::vector<std::string> week;
    int totalHours;
    int holeHours;
    const char* holeText;
    int minDays;
    const char* minSet;
    int maxDays;
    const char* maxSet;
};

class statsTest : public ::testing::TestWithParam<statsCase> {};

TEST_P(statsTest, figuresOfTheWeek)
{
    const statsCase& c = GetParam();
    auto table = weekOf(c.week);
    ASSERT_TRUE(table);
    teacherStats stats;
    stats.minDaysSet = "untouched";
    stats.maxDaysSet = "untouched";
    ASSERT_TRUE(teacherStatistics(*table, "T", stats));
    EXPECT_EQ(stats.totalHours, c.totalHours);
    EXPECT_EQ(stats.holeHours, c.holeHours);
    EXPECT_EQ(stats.holeText, c.holeText);
    EXPECT_EQ(stats.minDaysBetween, c.minDays);
    EXPECT_EQ(stats.minDaysSet, c.minSet);
    EXPECT_EQ(stats.maxDaysBetween, c.maxDays);
    EXPECT_EQ(stats.maxDaysSet, c.maxSet);
}

INSTANTIATE_TEST_SUITE_P(
    stats, statsTest,
    ::testing::Values(
        statsCase{"holesBetweenBusyHours", {"aa..a.a"}, 4, 3, "2 + 1", -1, "untouched", -1, "untouched"},
        statsCase{"freeEdgesAreNoHoles", {"..aa..", "a"}, 3, 0, "", 1, "a", 1, "a"},
        statsCase{"holesInWeekOrderAcrossDays", {"a.a", "b..b"}, 4, 3, "1 + 2", -1, "untouched", -1, "untouched"},
        statsCase{"mondayAndWednesday", {"a", "", "a"}, 2, 0, "", 2, "a", 2, "a"},
        statsCase{"twiceOnOneDayOnly", {"aa"}, 2, 0, "", -1, "untouched", -1, "untouched"},
        statsCase{"equalMinimaKeepTheFirstSet", {"ab", "ab"}, 4, 0, "", 1, "a", 1, "a"},
        statsCase{"nearestDayCounts", {"a", "a", "", "", "a", "b", "", "b"}, 5, 0, "", 1, "a", 3, "a"},
        // A lesson counts once for each of its sets, in their order.
        statsCase{"everySetOfALesson", {"[ab]", "", "b", "a"}, 3, 0, "", 2, "b", 3, "a"},
        statsCase{"laterSetOfALessonOnly", {"[ab].[ab]", "b"}, 3, 1, "1", 1, "b", 1, "b"},
        statsCase{"equalDistancesOfOneLessonKeepItsFirstSet", {"[ba]", "[ab]"}, 2, 0, "", 1, "b", 1, "b"},
        statsCase{"noBusyHour", {"...", ""}, 0, 0, "", -1, "untouched", -1, "untouched"},
        statsCase{"noDays", {}, 0, 0, "", -1, "untouched", -1, "untouched"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(statsTest, distancesLookOnlyAtOtherDaysWithTheSameSet)
{
    auto table = weekOf({"ab", "", "b", "a"});
    ASSERT_TRUE(table);
    const teacher& t = *table->findTeacher("T");
    const auto* a = table->students.find("a");
    const auto* b = table->students.find("b");
    EXPECT_EQ(daysSincePrevious(t, a, 1), -1);
    EXPECT_EQ(daysUntilNext(t, a, 1), 3);
    EXPECT_EQ(daysSincePrevious(t, a, 4), 3);
    EXPECT_EQ(daysUntilNext(t, a, 4), -1);
    EXPECT_EQ(daysSincePrevious(t, b, 3), 2);
    EXPECT_EQ(daysUntilNext(t, b, 2), 1);
}

TEST(statsTest, unknownTeacherGivesNoFigures)
{
    auto table = weekOf({"a"});
    ASSERT_TRUE(table);
    teacherStats stats;
    stats.totalHours = 42;
    EXPECT_FALSE(teacherStatistics(*table, "t", stats));
    EXPECT_EQ(stats.totalHours, 42);
}

} // namespace
