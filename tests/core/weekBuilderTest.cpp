#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/timeTable.h"
#include "testSupport.h"
#include "views/week.h"
#include "weekTexts.h"

namespace {

using nameMap = fetMapPtr<namedObjects<std::string>>;

// A grid that no builder makes, to see whether a failing builder touched it.
scheduleGrid sentinelGrid()
{
    scheduleGrid grid;
    grid.rows = 1;
    grid.cols = 2;
    grid.cells = {"untouched", "grid"};
    return grid;
}

// The builder an export makes for all weeks of a kind gives each week as
// the builder a page makes for that week alone, and the span it gives
// without building is the week's.
void expectSameWeeks(const timeTable& table, const nameMap& names, weekKind kind)
{
    const weekBuilder all(table, kind);
    week shown;
    for (int layouts = 0; layouts < 32; ++layouts) {
        const fieldSet fields = layouts / 2;
        const lessonLayout layout = layouts % 2 ? lessonLayout::lines : lessonLayout::joined;
        for (const auto& [name, entity] : names) {
            scheduleGrid expected = sentinelGrid();
            scheduleGrid fromAll = sentinelGrid();
            const bool expectedOk = weekGrid(table, kind, entity, expected, fields, layout);
            const bool built = all.build(entity, shown);
            EXPECT_EQ(built, expectedOk) << name;
            if (built)
                weekGrid(shown, fromAll, fields, layout);
            long long days = -1;
            long long hours = -1;
            EXPECT_EQ(all.span(entity, days, hours), expectedOk) << name;
            EXPECT_EQ(hours + 1, expectedOk ? expected.rows : 0) << name;
            EXPECT_EQ(days + 1, expectedOk ? expected.cols : 0) << name;
            EXPECT_EQ(fromAll.rows, expected.rows) << name << " fields " << fields;
            EXPECT_EQ(fromAll.cols, expected.cols) << name << " fields " << fields;
            EXPECT_EQ(fromAll.cells, expected.cells) << name << " fields " << fields;
        }
    }
}

class weekBuilderFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(weekBuilderFixtureTest, allWeeksAreTheWeeksOfOne)
{
    auto table = loadFixture(GetParam());
    ASSERT_TRUE(table);
    expectSameWeeks(*table, table->students(), weekKind::students);
    expectSameWeeks(*table, table->rooms(), weekKind::rooms);
}

INSTANTIATE_TEST_SUITE_P(fixtures, weekBuilderFixtureTest,
                         ::testing::Values("fet/small-school_teachers.xml", "examples/khartoum_teachers.xml",
                                           "fet/MSA_teachers.xml", "fet/GYR_teachers.xml",
                                           "fet/German-test-virtual-rooms-3_teachers.xml", "loader/lessons.xml",
                                           "loader/duplicate_teachers.xml", "loader/text_nodes.xml",
                                           "loader/students_without_name.xml",
                                           // With the school's data file beside them: its structure
                                           // and, since it belongs, its lessons without a teacher,
                                           // breaks and not-available hours.
                                           "structure/school/school_teachers.xml",
                                           "structure/whole-school/whole-school_teachers.xml",
                                           "structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml",
                                           "structure/ErnstJagerCSY2016T2a/ErnstJagerCSY2016T2a_teachers.xml",
                                           "structure/Khoi-chieu/Khoi-chieu_teachers.xml",
                                           "structure/Horario_ISJ/Horario_ISJ_teachers.xml",
                                           "structure/ET2012-2013-S1/ET2012-2013-S1_teachers.xml",
                                           "structure/KalengaPSY2017T1d/KalengaPSY2017T1d_teachers.xml"),
                         [](const auto& info) {
                             std::string name = info.param;
                             const bool withStructure = name.starts_with("structure/");
                             name = name.substr(name.rfind('/') + 1);
                             return (withStructure ? "structure_" : "") + name.substr(0, name.find_first_of("-_."));
                         });

// Shared sets, a header teacher shorter than a later one, a teacher split
// over two elements and a set only in a free-standing teacher: the cases
// where the order of the walk decides the grid.
const char* const sharedSetsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Teachers_Timetable>
  <Teacher name="Cleo">
    <Day name="Mon">
      <Hour name="1"><Subject name="Art"/><Students name="5a"/><Room name="R1"/></Hour>
      <Hour name="2"/>
    </Day>
  </Teacher>
  <Teacher name="Ann">
    <Day name="Mon">
      <Hour name="1"><Subject name="Maths"/><Students name="5a"/><Room name="R1"/></Hour>
    </Day>
  </Teacher>
  <Teacher name="Bob">
    <Day name="Mon"><Hour name="1"/><Hour name="2"/><Hour name="3"/></Day>
    <Day name="Tue"><Hour name="1"/><Hour name="2"><Students name="5a"/><Room name="R2"/></Hour></Day>
  </Teacher>
  <Teacher name="Ann">
    <Day name="Wed"><Hour name="9"><Subject name="Latin"/><Students name="5b"/><Room name="R1"/></Hour></Day>
  </Teacher>
</Teachers_Timetable>
)";

TEST(weekBuilderTest, keepsTheTeachersNameOrder)
{
    auto table = loadXmlText(sharedSetsXml);
    ASSERT_TRUE(table);
    expectSameWeeks(*table, table->students(), weekKind::students);
    expectSameWeeks(*table, table->rooms(), weekKind::rooms);

    // Ann heads 5a with the days of both its elements, Bob makes it three
    // hours high; Ann and Cleo both teach it at Mon 1, two lessons in name
    // order.
    scheduleGrid grid;
    ASSERT_TRUE(studentsGrid(*table, "5a", grid, fieldSubject | fieldTeacher));
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.cols, 3);
    EXPECT_EQ(grid.cells, (std::vector<std::string>{"hour\\day", "Mon", "Wed", //
                                                    "1", "Maths / Ann // Art / Cleo", "", //
                                                    "", "", "Bob",          //
                                                    "", "", ""}));
}

TEST(weekBuilderTest, failsWithoutTouchingTheWeek)
{
    auto table = loadXmlText(sharedSetsXml);
    ASSERT_TRUE(table);
    const weekBuilder students(*table, weekKind::students);
    const weekBuilder rooms(*table, weekKind::rooms);
    week built;
    ASSERT_TRUE(students.build(table->students().find("5b"), built));
    const namedObjects<std::string> stranger("5a");
    const std::vector<nameRef> notSets{nullptr, &stranger, table->rooms().find("R1")};
    for (nameRef wanted : notSets) {
        EXPECT_FALSE(students.build(wanted, built));
        EXPECT_FALSE(weekBuilder(*table, weekKind::students, wanted).build(wanted, built));
        long long days = -1;
        long long hours = -1;
        EXPECT_FALSE(students.span(wanted, days, hours));
        EXPECT_EQ(days + hours, -2);
    }
    EXPECT_FALSE(rooms.build(table->students().find("5a"), built));
    scheduleGrid grid;
    weekGrid(built, grid, fieldSubject, lessonLayout::lines);
    EXPECT_EQ(grid.cells, (std::vector<std::string>{"hour\\day", "Mon", "Wed", "1", "", "Latin"})) << "5b's week as it was";
}

} // namespace
