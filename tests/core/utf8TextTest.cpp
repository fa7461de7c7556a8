#include <gtest/gtest.h>

#include <string>

#include "export/utf8Text.h"

namespace {

struct textCase {
    const char* label;
    std::string bytes;
    std::string expected;
};

const std::string fffd = "\xEF\xBF\xBD";

class workbookTextTest : public ::testing::TestWithParam<textCase> {};

TEST_P(workbookTextTest, replacesEachMaximalBadSubpartByOneReplacementCharacter)
{
    EXPECT_EQ(workbookText(GetParam().bytes), GetParam().expected);
}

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
    EXPECT_EQ(prefixWithinUnits(U"ab\U0001F600c", 3), U"ab") << "the pair is kept whole or not at all";
    EXPECT_EQ(prefixWithinUnits(U"ab\U0001F600c", 4), U"ab\U0001F600");
}

} // namespace
