/*
 * Checks the pure rules behind an export: which lesson fields a week kind offers and starts with,
 * how a layout name is read, how a row of check marks becomes a field set, and which file name and
 * font result from what was loaded or chosen. No test needs a file or a shared fixture state. The
 * later three rules are table-driven: a struct holds the input and the expected result, and each
 * row of the table runs as its own test. An empty optional stands for "no answer" throughout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "export/exportCommandRules.h"

namespace {

// The numbers are sums of one-bit flags: teacher 1, students 2, subject 4, rooms 8. Each kind
// leaves out the field that names its own week, so teachers offer 2 + 4 + 8 = 14, students 1 + 4 +
// 8 = 13 and rooms 1 + 2 + 4 = 7.
TEST(exportCommandRulesTest, offeredAndDefaultFieldsPerKind)
{
    EXPECT_EQ(offeredFields(exportKind::teachers), 14u);
    EXPECT_EQ(offeredFields(exportKind::students), 13u);
    EXPECT_EQ(offeredFields(exportKind::rooms), 7u);
    // The week layout: every field for every kind, the tag too.
    for (const exportKind kind : {exportKind::teachers, exportKind::students, exportKind::rooms})
        EXPECT_EQ(offeredFields(kind, sheetLayout::week), 31u);
    // Defaults are a subset of what is offered: teachers start with 6 of their 14, leaving rooms
    // unchecked, students with all 13, and rooms with 5 of their 7, leaving students unchecked.
    EXPECT_EQ(defaultCheckedFields(exportKind::teachers), unsigned(fieldStudents | fieldSubject));
    EXPECT_EQ(defaultCheckedFields(exportKind::students), unsigned(fieldTeacher | fieldSubject | fieldRooms));
    EXPECT_EQ(defaultCheckedFields(exportKind::rooms), unsigned(fieldTeacher | fieldSubject));
}

// Names match exactly, case included; an unknown or empty name gives nullopt rather than falling
// back to a layout.
TEST(exportCommandRulesTest, layoutsByName)
{
    EXPECT_EQ(sheetLayoutNamed("tables"), sheetLayout::tables);
    EXPECT_EQ(sheetLayoutNamed("week"), sheetLayout::week);
    EXPECT_EQ(sheetLayoutNamed("Week"), std::nullopt);
    EXPECT_EQ(sheetLayoutNamed(""), std::nullopt);
}

struct checkedCase {
    // By position, not by flag: the length may differ from the number of flags in offered.
    std::vector<bool> checks;
    fieldSet offered;
    fieldSet expected;
};

class checkedFieldsTest : public ::testing::TestWithParam<checkedCase> {};

TEST_P(checkedFieldsTest, itemsBelongToTheOfferedFlagsInTableOrder)
{
    EXPECT_EQ(checkedFields(GetParam().checks, GetParam().offered), GetParam().expected);
}

// The k-th check belongs to the k-th set bit of offered, counted from the lowest. With 13 (1 + 4 +
// 8) the second check is therefore subject, while with 7 (1 + 2 + 4) it is students.
INSTANTIATE_TEST_SUITE_P(
    combos, checkedFieldsTest,
    ::testing::Values(checkedCase{{false, false, false}, 14, 0},
                      checkedCase{{true, false, false}, 14, fieldStudents},
                      checkedCase{{false, true, true}, 14, fieldSubject | fieldRooms},
                      checkedCase{{true, false, false}, 13, fieldTeacher},
                      checkedCase{{false, true, false}, 13, fieldSubject},
                      checkedCase{{false, false, true}, 13, fieldRooms},
                      checkedCase{{false, true, false}, 7, fieldStudents},
                      checkedCase{{true, true, true}, 7, fieldTeacher | fieldStudents | fieldSubject},
                      checkedCase{{true}, 14, fieldStudents},        // missing items are unchecked
                      checkedCase{{true, true, true, true}, 13, 13}, // an extra item belongs to no flag
                      checkedCase{{true, true}, 0, 0}));

struct nameCase {
    std::string loaded;
    exportKind kind;
    std::optional<std::string> expected;
};

class defaultExportFileNameTest : public ::testing::TestWithParam<nameCase> {};

TEST_P(defaultExportFileNameTest, cutBeforeTheFirstTeachersMark)
{
    EXPECT_EQ(defaultExportFileName(GetParam().loaded, GetParam().kind), GetParam().expected);
}

// The mark is "_teachers." in lower case with its dot, and the first one anywhere in the path
// counts, even in a folder's name. What stands before it is kept, possibly nothing, and the kind's
// name and .xlsx follow.
INSTANTIATE_TEST_SUITE_P(
    paths, defaultExportFileNameTest,
    ::testing::Values(nameCase{"C:\\data\\school_teachers.xml", exportKind::teachers, "C:\\data\\school_Teachers.xlsx"},
                      nameCase{"D:\\x\\a_teachers.xml", exportKind::rooms, "D:\\x\\a_Rooms.xlsx"},
                      nameCase{"/srv/fet/GYR_teachers.xml", exportKind::students, "/srv/fet/GYR_Students.xlsx"},
                      nameCase{"a_teachers.b_teachers.xml", exportKind::teachers, "a_Teachers.xlsx"},
                      nameCase{"_teachers.xml", exportKind::rooms, "_Rooms.xlsx"},
                      nameCase{"/x_teachers.dir/week.xml", exportKind::rooms, "/x_Rooms.xlsx"},
                      nameCase{"D:\\x\\week.xml", exportKind::teachers, std::nullopt},
                      nameCase{"school_Teachers.xml", exportKind::teachers, std::nullopt},
                      nameCase{"school_teachers", exportKind::teachers, std::nullopt},
                      nameCase{"", exportKind::students, std::nullopt}));

struct fontCase {
    // Face and size are optional each, so that a missing value is told apart from an empty one;
    // either being missing gives no font.
    std::optional<std::string> face;
    std::optional<std::string> size;
    std::optional<exportFont> expected;
};

class exportFontForTest : public ::testing::TestWithParam<fontCase> {};

TEST_P(exportFontForTest, followsTheFontChoiceRules)
{
    EXPECT_EQ(exportFontFor(GetParam().face, GetParam().size), GetParam().expected);
}

using font = exportFont;

// Calibri with exactly "11" gives no font of its own, but the comparison is on the text, so
// "calibri" or " 11" does. A size is read as a leading number with the rest ignored ("14pt" is
// 14), and must be above zero and not overflow.
INSTANTIATE_TEST_SUITE_P(
    choices, exportFontForTest,
    ::testing::Values(fontCase{"Arial", "12", font{"Arial", 12}},
                      fontCase{std::nullopt, "12", std::nullopt},
                      fontCase{"Arial", std::nullopt, std::nullopt},
                      fontCase{"Arial", "", std::nullopt},
                      fontCase{"Calibri", "11", std::nullopt},
                      fontCase{"Calibri", "12", font{"Calibri", 12}},
                      fontCase{"Arial", "11", font{"Arial", 11}},
                      fontCase{"calibri", "11", font{"calibri", 11}},
                      fontCase{"Calibri", " 11", font{"Calibri", 11}}, // not exactly "11", read like "%d"
                      fontCase{"Arial", "14pt", font{"Arial", 14}},
                      fontCase{"Arial", "+8", font{"Arial", 8}},
                      fontCase{"Arial", "0", std::nullopt},
                      fontCase{"Arial", "-3", std::nullopt},
                      fontCase{"Arial", "pt", std::nullopt},
                      fontCase{"Arial", "99999999999", std::nullopt},
                      // No control character reaches the styles part.
                      fontCase{"Ari\x01al", "12", std::nullopt},
                      fontCase{"Arial\t", "12", std::nullopt},
                      fontCase{"Arial\x7F", "12", std::nullopt},
                      fontCase{"Ari\xC2\x85" "al", "12", std::nullopt},
                      fontCase{"", "12", std::nullopt},
                      // Valid UTF-8 within the writer's 127 bytes.
                      fontCase{"Jos\xE9", "12", std::nullopt},
                      fontCase{std::string(127, 'F'), "12", font{std::string(127, 'F'), 12}},
                      fontCase{std::string(128, 'F'), "12", std::nullopt},
                      fontCase{"Noto Sans \xE6\x97\xA5\xE6\x9C\xAC", "12", font{"Noto Sans \xE6\x97\xA5\xE6\x9C\xAC", 12}}));

} // namespace
