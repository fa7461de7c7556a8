// The direction of a text by its first strong character, and of a
// timetable by its first teacher's first day name.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "model/timeTable.h"
#include "testSupport.h"
#include "views/textDirection.h"

namespace {

// A false rightToLeft stands for two outcomes: the first strong character runs left to right, or
// the text has no strong character at all.
struct directionCase {
    const char* name;
    std::string text;
    bool rightToLeft;
};

// In "digits first" the 1 is passed over as weak and U+062B decides, so the result is true; in
// "Latin before Arabic" the A decides and the later letter no longer counts. The byte cases show
// that broken UTF-8 neither decides nor stops the search: after \xff\xc0\x80 the letter U+05D0 is
// still found, while a lone \xd7, a lead byte without its second byte, leaves nothing strong.
const directionCase directionCases[] = {
    {"Latin", "Monday", false},
    {"Arabic", "\u0627\u0644\u0623\u062d\u062f", true},                 // AL
    {"Hebrew", "\u05e9\u05e0\u05d9", true},                             // R
    {"Persian", "\u06cc\u06a9\u0634\u0646\u0628\u0647", true},           // AL
    {"digits first", "1\u062b01", true},                                // digits are weak
    {"Arabic digits only", "\u0661\u0662", false},                       // AN is weak
    {"digits only", "123", false},
    {"empty", "", false},
    {"blanks and brackets first", "  (\u0627\u0644\u0633\u0628\u062a)", true},
    {"Latin before Arabic", "A \u0627", false},
    {"accented capital", "\u00c9cole", false},
    {"Greek", "\u0394\u03b5\u03c5\u03c4\u03ad\u03c1\u03b1", false},
    {"unassigned in a Hebrew block", "\u05ff", true},                    // reserved for R
    {"Arabic outside the basic plane", "\U0001EE00", true},              // Arabic mathematical letters
    {"bytes that are not UTF-8 skipped", std::string("\xff\xc0\x80") + "\u05d0", true},
    {"a cut sequence is no letter", std::string("\xd7"), false},
    {"surrogates are no letter", std::string("\xed\xa0\x80") + "a", false},
};

class textDirection : public testing::TestWithParam<directionCase> {};

TEST_P(textDirection, followsTheFirstStrongCharacter)
{
    EXPECT_EQ(isRightToLeftText(GetParam().text), GetParam().rightToLeft);
}

INSTANTIATE_TEST_SUITE_P(cases, textDirection, testing::ValuesIn(directionCases),
                         [](const testing::TestParamInfo<directionCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "digits first" becomes digits_first. The cast matters because
                             // isalnum is undefined for negative values, which a plain char can
                             // have.
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Asks for single code points, without decoding UTF-8. 0 and 0x10FFFF are the two ends of Unicode,
// and 0x110000 lies one past the end, where the lookup must still answer weakOrNeutral.
TEST(textDirectionTable, coversAllOfUnicode)
{
    EXPECT_EQ(strongDirectionOf(0), strongDirection::weakOrNeutral);
    EXPECT_EQ(strongDirectionOf(U'a'), strongDirection::strongLeft);
    EXPECT_EQ(strongDirectionOf(U'\u05d0'), strongDirection::strongRight);
    EXPECT_EQ(strongDirectionOf(U'\u0627'), strongDirection::strongRight);
    EXPECT_EQ(strongDirectionOf(U'\u0660'), strongDirection::weakOrNeutral); // AN
    EXPECT_EQ(strongDirectionOf(U'\u20ac'), strongDirection::weakOrNeutral); // ET
    EXPECT_EQ(strongDirectionOf(0x10FFFF), strongDirection::weakOrNeutral);  // a noncharacter: BN
    EXPECT_EQ(strongDirectionOf(0x110000), strongDirection::weakOrNeutral);
    // EXPECT_STRNE compares the characters of the two C strings, not their addresses.
    EXPECT_STRNE(bidiClassVersion, "unknown");
}

struct timetableCase {
    const char* file;
    bool rightToLeft;
};

class timetableDirection : public testing::TestWithParam<timetableCase> {};

// Runs the direction rule on whole timetables loaded from files, where the day names come from the
// loader and not from literals.
TEST_P(timetableDirection, followsTheFirstTeachersFirstDay)
{
    const auto table = loadFixture(GetParam().file);
    // loadFixture returns null for a file that does not load, so the test must stop here before
    // the table is dereferenced.
    ASSERT_TRUE(table);
    EXPECT_EQ(hasRightToLeftDays(*table), GetParam().rightToLeft);
}

// Paths under "examples/" lead to the bundled samples and the others to the fixtures folder, as
// fixturePath resolves them.
INSTANTIATE_TEST_SUITE_P(fetFiles, timetableDirection,
                         testing::Values(timetableCase{"fet/High-school_teachers.xml", true},
                                         timetableCase{"examples/khartoum_teachers.xml", false},
                                         timetableCase{"fet/MSA_teachers.xml", false}));

// Covers both ways in which there is no first day name: a table without teachers, and a teacher
// without days.
TEST(timetableDirection, isLeftToRightWithoutTeachersOrDays)
{
    timeTable empty;
    EXPECT_FALSE(hasRightToLeftDays(empty));
    timeTable noDays;
    // The teacher's name is in Arabic letters on purpose: a direction taken from the name instead
    // of the days would come out as right to left and fail the check below.
    timeTableWriter(noDays).teachers().findOrAdd("\u0623\u062d\u0645\u062f");
    EXPECT_FALSE(hasRightToLeftDays(noDays));
}

} // namespace
