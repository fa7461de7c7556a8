/*
 * Checks how free text becomes a valid worksheet title and how the titles of one workbook are kept
 * apart. One table feeds raw names to cleanSheetTitle, the other passes clean titles through a
 * sheetTitleSet, where freeTitle gives a title that does not clash and record takes it, so that
 * later titles see the earlier ones. Two more tests run long series of clashing titles.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "export/sheetTitle.h"
#include "export/sheetTitleSet.h"

namespace {

using titles = std::vector<std::string>;

std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 code units

struct cleanCase {
    // GoogleTest names the test after the label, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* label;
    std::string title;
    std::string expected;
};

class cleanSheetTitleTest : public ::testing::TestWithParam<cleanCase> {};

TEST_P(cleanSheetTitleTest, makesAValidTitle)
{
    EXPECT_EQ(cleanSheetTitle(GetParam().title), GetParam().expected);
}

// Lengths count UTF-16 code units, 31 at the most: 30 letters and a pair would make 32, so the
// whole pair goes. A literal escape counts 13 instead of 7: the cut row keeps 7 + 7 + 5 = 19
// characters, stored as 13 + 13 + 5 = 31. After 20 letters an escape would bring the stored form
// to 33; without its last underscore it is no escape any more, and the 26 characters fit.
INSTANTIATE_TEST_SUITE_P(
    titles, cleanSheetTitleTest,
    ::testing::Values(
        cleanCase{"plain", "Ann Smith", "Ann Smith"},
        cleanCase{"slash", "Lab 1/2", "Lab 1_2"},
        cleanCase{"everyForbiddenCharacter", "a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
        cleanCase{"controlCharacters", "tab\there\x7F" "c1\xC2\x85", "tab_here_c1_"},
        cleanCase{"cutTo31", repeated("abcdefghij", 4), "abcdefghijabcdefghijabcdefghija"},
        cleanCase{"exactly31", repeated("x", 31), repeated("x", 31)},
        cleanCase{"pairThatWouldPassTheLimitIsLeftOut", repeated("a", 30) + emoji, repeated("a", 30)},
        cleanCase{"pairThatFitsIsKept", repeated("a", 29) + emoji + "b", repeated("a", 29) + emoji},
        cleanCase{"apostrophesAroundRemoved", "'quoted'", "quoted"},
        cleanCase{"innerApostropheKept", "O'Neil", "O'Neil"},
        cleanCase{"apostropheLeftAtTheCutIsRemoved", repeated("a", 30) + "'bc", repeated("a", 30)},
        cleanCase{"forbiddenBeforeApostrophes", "'[x]'", "_x_"},
        cleanCase{"onlyApostrophes", "'''", "Sheet"},
        cleanCase{"empty", "", "Sheet"},
        cleanCase{"invalidUtf8", "Jos\xE9", "Jos\xEF\xBF\xBD"},
        cleanCase{"hugeNameOfPairs", repeated(emoji, 40) + repeated("x", 1 << 20), repeated(emoji, 15)},
        // A literal "_xHHHH_" is stored escaped, six characters longer.
        cleanCase{"literalEscapeThatFits", "_x0041_ and more", "_x0041_ and more"},
        cleanCase{"literalEscapesCutSoThatTheirStoredFormFits", "_x0041__x0042__x0043__x0044_abc",
                  "_x0041__x0042__x004"},
        cleanCase{"cutThatEndsAnEscape", repeated("a", 20) + "_x0041_", repeated("a", 20) + "_x0041"},
        cleanCase{"hugeNameOfCutSequences", repeated("\xF0\x9F\x98", 40) + repeated("x", 1 << 20),
                  repeated("\xEF\xBF\xBD", 31)}),
    [](const auto& info) { return std::string(info.param.label); });

struct uniqueCase {
    const char* label;
    titles given; // clean titles, in the order added
    titles expected;
};

class sheetTitleSetTest : public ::testing::TestWithParam<uniqueCase> {};

TEST_P(sheetTitleSetTest, numbersTitlesThatClashIgnoringCase)
{
    sheetTitleSet used;
    titles stored;
    for (const std::string& title : GetParam().given) {
        // Each result is recorded before the next title is asked for, so a numbered title can
        // clash too: "a", "a", "a (2)" become "a", "a (2)", "a (2) (2)".
        stored.push_back(used.freeTitle(title));
        used.record(stored.back());
    }
    EXPECT_EQ(stored, GetParam().expected);
}

// " (2)" takes four of the 31 units and leaves 27 of a long title; where the 27th is the first
// half of a pair, only 26 stay. After literal escapes the stored length decides: the 15 characters
// "_x0041__x0042__" take 27 units, and the number makes 31. "History" is numbered even in an empty
// set, so the first one is already "History (2)".
INSTANTIATE_TEST_SUITE_P(
    workbooks, sheetTitleSetTest,
    ::testing::Values(
        uniqueCase{"distinct", {"All rooms", "R1", "R2"}, {"All rooms", "R1", "R2"}},
        uniqueCase{"asciiCase", {"2B1", "2b1"}, {"2B1", "2b1 (2)"}},
        uniqueCase{"summaryTitleCounts", {"All students", "all students"}, {"All students", "all students (2)"}},
        uniqueCase{"accentedCase", {"Caf\xC3\xA9", "CAF\xC3\x89"}, {"Caf\xC3\xA9", "CAF\xC3\x89 (2)"}},
        uniqueCase{"fullFoldingIsNotUsed", {"Stra\xC3\x9F" "e", "STRASSE"}, {"Stra\xC3\x9F" "e", "STRASSE"}},
        uniqueCase{"capitalSharpS", {"\xE1\xBA\x9E", "\xC3\x9F"}, {"\xE1\xBA\x9E", "\xC3\x9F (2)"}},
        uniqueCase{"sigmas", {"\xCE\xA3", "\xCF\x83", "\xCF\x82"}, {"\xCE\xA3", "\xCF\x83 (2)", "\xCF\x82 (3)"}},
        uniqueCase{"kelvinSign", {"k", "\xE2\x84\xAA"}, {"k", "\xE2\x84\xAA (2)"}},
        uniqueCase{"dottedCapitalI", {"\xC4\xB0", "i"}, {"\xC4\xB0", "i"}},
        uniqueCase{"outsideTheBasicPlane", {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
                   {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8 (2)"}},
        uniqueCase{"firstFreeNumber", {"a (2)", "a", "A", "a"}, {"a (2)", "a", "A (3)", "a (4)"}},
        uniqueCase{"numberedTitleTaken", {"a", "a", "a (2)"}, {"a", "a (2)", "a (2) (2)"}},
        uniqueCase{"twoDigitNumbers",
                   {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x"},
                   {"x", "x (2)", "x (3)", "x (4)", "x (5)", "x (6)", "x (7)", "x (8)", "x (9)", "x (10)"}},
        uniqueCase{"longTitleGivesWayToTheNumber",
                   {repeated("n", 31), repeated("N", 31)},
                   {repeated("n", 31), repeated("N", 27) + " (2)"}},
        uniqueCase{"numberNeverSplitsAPair",
                   {repeated("a", 26) + emoji + "bbb", repeated("a", 26) + emoji + "bbb"},
                   {repeated("a", 26) + emoji + "bbb", repeated("a", 26) + " (2)"}},
        uniqueCase{"numberAfterLiteralEscapes",
                   {"_x0041__x0042__x004", "_x0041__x0042__x004"},
                   {"_x0041__x0042__x004", "_x0041__x0042__ (2)"}},
        uniqueCase{"historyIsReserved", {"History", "history"}, {"History (2)", "history (3)"}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

namespace {

// Thousands of names that agree in their first 31 characters: each title
// is numbered on from the number its base got last, instead of trying
// every number from 2 again.
TEST(sheetTitleSetTest, manyClashingTitlesAreNumberedInTurn)
{
    sheetTitleSet used;
    // The base fills all 31 units, so cleanSheetTitle cuts off the digits added below and
    // freeTitle gets the same title 20000 times.
    const std::string base = repeated("Teacher of the upper school ", 2).substr(0, 31);
    std::set<std::string> stored;
    std::string last;
    for (int name = 0; name < 20000; ++name) {
        last = used.freeTitle(cleanSheetTitle(base + std::to_string(name)));
        used.record(last);
        stored.insert(last);
    }
    EXPECT_EQ(stored.size(), 20000u);
    // The first title stays as it is and the second gets 2, so the 20000th gets 20000. " (20000)"
    // has eight characters and leaves 23 of the base.
    EXPECT_EQ(last, base.substr(0, 31 - 8) + " (20000)");
    EXPECT_EQ(used.freeTitle(base), base.substr(0, 31 - 8) + " (20001)");
    EXPECT_EQ(used.freeTitle("Other"), "Other");
}

// Different titles that agree in their first 27 characters and each clash
// once share the titles they are numbered with: the numbers go on from one
// title to the next, past one that a name took itself, and from 10 on
// follow the first 26 characters.
TEST(sheetTitleSetTest, titlesThatShareTheirPrefixAreNumberedInTurn)
{
    sheetTitleSet used;
    const std::string prefix = repeated("p", 27);
    const std::string upperPrefix = repeated("P", 27);
    // Takes number 4 in advance; the upper-case titles below clash with it because case is
    // ignored.
    used.record(prefix + " (4)");
    for (int k = 1; k <= 12; ++k) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04d", k);
        const std::string title = prefix + digits;
        // The lower-case title is new in each round and stays as it is, which gives the upper-case
        // one something to clash with.
        used.record(used.freeTitle(title));
        const std::string numbered = used.freeTitle(upperPrefix + digits);
        used.record(numbered);
        // The numbers run 2, 3, 5, 6 and on, as 4 is taken: k = 2 gives 3, k = 3 gives 5. From k =
        // 8 on the number has two digits and leaves 26 characters of the prefix.
        const int number = k < 3 ? k + 1 : k + 2;
        EXPECT_EQ(numbered, upperPrefix.substr(0, number < 10 ? 27 : 26) + " (" + std::to_string(number) + ")")
            << title;
    }
}

} // namespace
