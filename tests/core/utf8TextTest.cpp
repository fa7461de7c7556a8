/*
 * Runs byte strings, valid and broken, through the functions that make UTF-8 fit for a workbook.
 * One table of cases drives two parameterized tests: the first compares the repaired text, the
 * second the yes-or-no check and its length against the same expectation. Plain tests then cover
 * lengths in UTF-16 units, cutting to a limit, and a sweep that moves one character through a run
 * of ASCII.
 */
#include <gtest/gtest.h>

#include <string>

#include "export/utf8Text.h"

namespace {

struct textCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* label;
    // A case whose bytes equal its expected text is one to be kept as is; no separate flag says
    // so.
    std::string bytes;
    std::string expected;
};

const std::string fffd = "\xEF\xBF\xBD";

class workbookTextTest : public ::testing::TestWithParam<textCase> {};

TEST_P(workbookTextTest, replacesEachMaximalBadSubpartByOneReplacementCharacter)
{
    EXPECT_EQ(workbookText(GetParam().bytes), GetParam().expected);
}

TEST_P(workbookTextTest, isWorkbookTextExactlyWhenNothingIsReplaced)
{
    const textCase& c = GetParam();
    // A start value that no case's length comes near, so a write to it on rejected text shows.
    std::size_t units = 12345;
    const bool asIs = isWorkbookText(c.bytes, units);
    EXPECT_EQ(asIs, c.expected == c.bytes);
    EXPECT_EQ(units, asIs ? utf16Length(c.bytes) : 12345u) << "units are written only for text kept as is";
}

// A cut sequence that began validly gives one replacement: F0 9F 98 gives one. E0 80 80 gives
// three, because 80 may not follow E0 and each byte then fails alone. Literals are split before a
// letter such as A, which the hex escape would otherwise swallow, and the NUL case passes its
// length because a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    sequences, workbookTextTest,
    ::testing::Values(
        textCase{"ascii", "Room 12 / Lab", "Room 12 / Lab"},
        textCase{"validMultiByte", "Caf\xC3\xA9 \xCE\xA3\xCF\x87 \xE2\x82\xAC \xF0\x9F\x98\x80",
                 "Caf\xC3\xA9 \xCE\xA3\xCF\x87 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        textCase{"latin1Byte", "Jos\xE9", "Jos" + fffd},
        textCase{"latin1BeforeAscii", "Espa\xF1ol", "Espa" + fffd + "ol"},
        textCase{"loneContinuation", "a\x80z", "a" + fffd + "z"},
        textCase{"cutThreeByteAtEnd", "x\xE2\x82", "x" + fffd},
        textCase{"cutFourByteBeforeAscii", "\xF0\x9F\x98" "A", fffd + "A"},
        textCase{"overlongTwoByte", "\xC0\xAF", fffd + fffd},
        textCase{"overlongThreeByte", "\xE0\x80\x80", fffd + fffd + fffd},
        textCase{"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        textCase{"pastLastCodePoint", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        textCase{"neverALead", "\xF5\xFF", fffd + fffd},
        // The example of the Unicode standard for the practice of maximal subparts.
        textCase{"unicodeExample", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                 "a" + fffd + fffd + fffd + "b" + fffd + "c" + fffd + fffd + "d"},
        textCase{"noncharactersXmlForbids", "a\xEF\xBF\xBF" "b\xEF\xBF\xBE", "a" + fffd + "b" + fffd},
        textCase{"nul", std::string("a\0b", 3), "a" + fffd + "b"},
        textCase{"otherNoncharacterKept", "\xEF\xB7\x90", "\xEF\xB7\x90"},
        textCase{"replacementCharacterKept", fffd, fffd}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(utf8TextTest, utf16LengthCountsSurrogatePairsAsTwo)
{
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("a\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(decodeUtf8("a\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'a', 0x20AC, 0x1F600}));
    // The letters a and b use two units and the pair needs two more, so a limit of 3 stops before
    // it and 4 just fits it.
    EXPECT_EQ(prefixWithinUnits(U"ab\U0001F600c", 3), U"ab") << "the pair is kept whole or not at all";
    EXPECT_EQ(prefixWithinUnits(U"ab\U0001F600c", 4), U"ab\U0001F600");
}

// A character that needs a closer look is found wherever it falls among
// plain ASCII, and whatever follows it is read on.
TEST(utf8TextTest, isWorkbookTextFindsACharacterAtEveryPlaceOfAWord)
{
    struct placedCase {
        const char* label;
        std::string character;
        bool kept;
        // Length of the character alone in UTF-16 units, read only when it is kept.
        std::size_t units;
    };
    const placedCase cases[] = {
        {"two bytes", "\xC3\xA9", true, 1},
        {"four bytes", "\xF0\x9F\x98\x80", true, 2},
        {"NUL", std::string(1, '\0'), false, 0},
        {"latin1 byte", "\xE9", false, 0},
        {"noncharacter", "\xEF\xBF\xBF", false, 0},
        {"tab and DEL", "\t\x7F", true, 2},
    };
    for (const placedCase& c : cases) {
        for (std::size_t at = 0; at <= 17; ++at) {
            // The letters around the character always number 24, so the four-byte one must give 26
            // units at every place.
            const std::string text = std::string(at, 'a') + c.character + std::string(24 - at, 'b');
            std::size_t units = 0;
            EXPECT_EQ(isWorkbookText(text, units), c.kept) << c.label << " at " << at;
            if (c.kept) {
                EXPECT_EQ(units, 24 + c.units) << c.label << " at " << at;
            }
        }
    }
}

} // namespace
