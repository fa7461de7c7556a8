#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/timeTable.h"
#include "testSupport.h"
#include "model/teachersXmlLoader.h"
#include "views/fetStatistics.h"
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
            // The closing bracket ends the hour that "[" opened and is no hour itself: "[ab]."
            // gives one hour with the sets a and b, then a free one.
            if (slot == ']') {
                together = false;
                xml += "</Hour>";
                continue;
            }
            if (!together)
                xml += "<Hour name='h'>";
            // The flag is set after the hour was opened and before the check that closes it, so
            // the hour stays open for the letters that follow.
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
    // Where no set comes on two days, both distances stay -1 and the names must not be written;
    // the marks show whether they were.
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

// In "aa..a.a" the busy hours 1, 2, 5 and 7 leave holes of 2 and 1. In nearestDayCounts set a has
// the days 1, 2 and 5 and b has 6 and 8, so the distances are 1, 3 and 2; the 4 from day 1 to day
// 5 does not count. Empty strings are days too and add to a distance.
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
    // a on days 1 and 4, b on days 1 and 3: b's 2 is the least, a's 3 the most.
    auto table = weekOf({"ab", "", "b", "a"});
    ASSERT_TRUE(table);
    teacherStats stats;
    computeTeacherStats(*table->findTeacher("T"), stats);
    EXPECT_EQ(stats.minDaysBetween, 2);
    EXPECT_EQ(stats.minDaysSet, "b");
    EXPECT_EQ(stats.maxDaysBetween, 3);
    EXPECT_EQ(stats.maxDaysSet, "a");
}

// Whether one of the day's hours names that set among its sets.
bool dayHas(const teacherDay& day, nameRef studentsSet)
{
    bool found = false;
    for (const hour* slot : day.hours())
        slot->forEachStudentsSet([&found, studentsSet](nameRef set) {
            found = found || set == studentsSet;
        });
    return found;
}

// The distance from day position d back to the nearest earlier day with an
// hour of that set, or -1; and on to the nearest later one.
int daysSincePrevious(const teacher& owner, nameRef studentsSet, int dayPosition)
{
    int position = 1;
    int nearest = -1;
    for (const teacherDay* day : owner.days()) {
        if (position >= dayPosition)
            break;
        if (dayHas(*day, studentsSet))
            nearest = position;
        ++position;
    }
    return nearest < 0 ? -1 : dayPosition - nearest;
}

int daysUntilNext(const teacher& owner, nameRef studentsSet, int dayPosition)
{
    int position = 1;
    for (const teacherDay* day : owner.days()) {
        if (position > dayPosition && dayHas(*day, studentsSet))
            return position - dayPosition;
        ++position;
    }
    return -1;
}

// The figures as the plain definition gives them: the walk over the week
// with both distances for every busy hour.
teacherStats plainStats(const teacher& owner)
{
    teacherStats stats;
    int dayPosition = 1;
    for (const teacherDay* day : owner.days()) {
        int lastBusy = 0;
        int hourPosition = 1;
        for (const hour* slot : day->hours()) {
            if (slot->students()) {
                slot->forEachStudentsSet([&](nameRef set) {
                    for (const int distance :
                         {daysSincePrevious(owner, set, dayPosition), daysUntilNext(owner, set, dayPosition)}) {
                        if (distance < 0)
                            continue;
                        if (stats.minDaysBetween < 0 || distance < stats.minDaysBetween) {
                            stats.minDaysBetween = distance;
                            stats.minDaysSet = set.name();
                        }
                        if (stats.maxDaysBetween < 0 || distance > stats.maxDaysBetween) {
                            stats.maxDaysBetween = distance;
                            stats.maxDaysSet = set.name();
                        }
                    }
                });
                if (lastBusy > 0 && hourPosition - lastBusy > 1) {
                    stats.holeText += (stats.holeText.empty() ? "" : " + ") + std::to_string(hourPosition - lastBusy - 1);
                    stats.holeHours += hourPosition - lastBusy - 1;
                }
                ++stats.totalHours;
                lastBusy = hourPosition;
            }
            ++hourPosition;
        }
        ++dayPosition;
    }
    return stats;
}

TEST(statsTest, randomWeeksGiveTheFiguresOfThePlainDefinition)
{
    // The fixed seed gives the same random numbers on each run, so that a failure can be repeated.
    std::mt19937 random(20240917);
    // The free hours stand at the end, so % 5 picks only letters for the brackets.
    const std::string slots = "abcde...";
    for (int week = 0; week < 500; ++week) {
        std::vector<std::string> days(random() % 12);
        for (std::string& day : days)
            for (unsigned hours = random() % 9; hours > 0; --hours) {
                if (random() % 6 == 0) // an hour of two or three sets
                    day += std::string("[") + slots[random() % 5] + slots[random() % 5] +
                           (random() % 2 ? std::string(1, slots[random() % 5]) : "") + "]";
                else
                    day += slots[random() % slots.size()];
            }
        auto table = weekOf(days);
        ASSERT_TRUE(table);
        const teacher& owner = *table->findTeacher("T");
        teacherStats stats;
        computeTeacherStats(owner, stats);
        const teacherStats expected = plainStats(owner);
        SCOPED_TRACE(::testing::PrintToString(days));
        EXPECT_EQ(stats.totalHours, expected.totalHours);
        EXPECT_EQ(stats.holeHours, expected.holeHours);
        EXPECT_EQ(stats.holeText, expected.holeText);
        EXPECT_EQ(stats.minDaysBetween, expected.minDaysBetween);
        EXPECT_EQ(stats.minDaysSet, expected.minDaysSet);
        EXPECT_EQ(stats.maxDaysBetween, expected.maxDaysBetween);
        EXPECT_EQ(stats.maxDaysSet, expected.maxDaysSet);
    }
}

// 400 days of 400 hours: set a on the days 1, 2, 4, ..., 256, set b on all
// the others. The figures looked at every earlier and later day for each
// hour, seconds of work for one page; now they take a walk over the week.
TEST(statsTest, aLongWeekOfLongDays)
{
    std::vector<std::string> days;
    // day & (day - 1) clears the lowest set bit, which leaves 0 only for powers of two: 256 & 255
    // is 0, 6 & 5 is 4.
    for (int day = 1; day <= 400; ++day)
        days.push_back(std::string(400, (day & (day - 1)) == 0 ? 'a' : 'b'));
    auto table = weekOf(days);
    ASSERT_TRUE(table);
    teacherStats stats;
    ASSERT_TRUE(teacherStatistics(*table, "T", stats));
    EXPECT_EQ(stats.totalHours, 160000);
    EXPECT_EQ(stats.holeHours, 0);
    EXPECT_EQ(stats.minDaysBetween, 1);
    EXPECT_EQ(stats.minDaysSet, "a");
    // The gap of a from day 128 to day 256; the next power, 512, is past the end. Set b misses one
    // day at a time, so its distances are at most 2.
    EXPECT_EQ(stats.maxDaysBetween, 128);
    EXPECT_EQ(stats.maxDaysSet, "a");
}

// With the school's week of a data file that belongs, a break ('-') or an
// hour the teacher is not available ('~') between two lessons is no hole
// hour and ends the hole before it; without the school the same free
// hours are holes as before. Every day has six hours.
TEST(statsTest, breaksAndUnavailableHoursAreNoHoles)
{
    const struct {
        const char* title;
        std::vector<std::string> week;
        int holeHours;
        const char* holeText;
        int holeHoursWithout;
        const char* holeTextWithout;
    } cases[] = {
        {"a break between two lessons", {"a-a..."}, 0, "", 1, "1"},
        {"free, break, free", {"a.-.a."}, 2, "1 + 1", 3, "3"},
        {"not available, then free", {"a~.a.."}, 1, "1", 2, "2"},
        {"a break before the first lesson and after the last", {"-a.a-."}, 1, "1", 1, "1"},
        {"a break on the second day", {"a..a..", "a-.-.a"}, 4, "2 + 1 + 1", 6, "2 + 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> plain = c.week;
        for (std::string& day : plain)
            for (char& slot : day)
                if (slot == '-' || slot == '~')
                    slot = '.';
        auto table = weekOf(plain);
        ASSERT_TRUE(table);
        teacherStats without;
        ASSERT_TRUE(teacherStatistics(*table, "T", without));
        EXPECT_EQ(without.holeHours, c.holeHoursWithout);
        EXPECT_EQ(without.holeText, c.holeTextWithout);

        schoolWeek school;
        school.days.assign(c.week.size(), "d");
        school.hours.assign(6, "h");
        const teacher* owner = table->findTeacher("T");
        for (std::size_t day = 0; day < c.week.size(); ++day)
            for (std::size_t at = 0; at < 6; ++at) {
                if (c.week[day][at] == '-')
                    school.breaks.push_back(school.slot(day, at));
                if (c.week[day][at] == '~')
                    school.teacherUnavailable[owner].push_back(school.slot(day, at));
            }
        timeTableWriter(*table).school() = school;
        teacherStats with;
        ASSERT_TRUE(teacherStatistics(*table, "T", with));
        EXPECT_EQ(with.holeHours, c.holeHours);
        EXPECT_EQ(with.holeText, c.holeText);
        EXPECT_EQ(with.totalHours, without.totalHours);
    }
}

// FET's own examples with their data files: where a teacher's hours with
// an Activity are exactly those with a students set, the hole hours are
// FET's gaps, breaks and not-available hours left out alike.
TEST(statsTest, holeHoursWithTheSchoolAreFetsGaps)
{
    int compared = 0;
    for (const char* name : {"ET2012-2013-S1", "ErnstJagerCSY2016T2a", "Horario_ISJ", "KalengaPSY2017T1d",
                             "Khartoum-2010-02-13", "Khoi-chieu"}) {
        const loadedTimeTable loaded =
            loadTeachersFile(fixturePath(std::string("structure/") + name + "/" + name + "_teachers.xml"));
        ASSERT_TRUE(loaded.table) << name;
        ASSERT_TRUE(loaded.table->school()) << name;
        for (const fetStatisticsRow& row : fetTeacherStatistics(*loaded.table).rows) {
            teacherStats stats;
            if (!teacherStatistics(*loaded.table, row.name, stats) || stats.totalHours != row.hoursPerWeek)
                continue;
            EXPECT_EQ(stats.holeHours, row.gaps) << name << ": " << row.name;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

TEST(statsTest, unknownTeacherGivesNoFigures)
{
    auto table = weekOf({"a"});
    ASSERT_TRUE(table);
    teacherStats stats;
    // Names are matched with their case, so "t" does not find "T", and the failed call must leave
    // the caller's figures as they were.
    stats.totalHours = 42;
    EXPECT_FALSE(teacherStatistics(*table, "t", stats));
    EXPECT_EQ(stats.totalHours, 42);
}

} // namespace
