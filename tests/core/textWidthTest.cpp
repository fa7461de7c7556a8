// How many columns a cell text takes, and on how many lines it wraps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "export/cellLayout.h"
#include "export/textWidth.h"

namespace {

TEST(textWidthTest, charactersTakeTheColumnsTheyShowIn)
{
    struct widthCase {
        const char* label;
        std::string text;
        int columns;
    };
    const widthCase cases[] = {
        {"ASCII", "Room 12", 7},
        {"empty", "", 0},
        {"accented, precomposed", "Jos\xC3\xA9", 4},
        {"accent as a combining mark", "Jose\xCC\x81", 4},
        {"Greek", "\xCE\x94\xCE\xB5\xCF\x85", 3},
        {"Arabic", "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAD\xD8\xAF", 5},
        {"CJK ideographs", "\xE6\x95\xB0\xE5\xAD\xA6", 4},
        {"Hangul syllables", "\xEC\x88\x98\xED\x95\x99", 4},
        {"fullwidth Latin", "\xEF\xBC\xA1\xEF\xBC\xA2", 4},
        {"halfwidth katakana", "\xEF\xBD\xB1", 1},
        {"emoji outside the basic plane", "\xF0\x9F\x98\x80", 2},
        {"zero width joiner and soft hyphen", "a\xE2\x80\x8D" "b\xC2\xAD", 2},
        {"the widest line counts", "abc\nabcdef\nab", 6},
        {"bytes that are not UTF-8 count one each", "\xFF\xC3", 2},
    };
    for (const widthCase& entry : cases)
        EXPECT_EQ(textColumns(entry.text), entry.columns) << entry.label;
    // Latin letters, soft hyphen, combining marks and their edges, CJK, and
    // the end of Unicode.
    const std::pair<char32_t, int> codes[] = {{0x00, 1},   {0xAC, 1},  {0xAD, 0},     {0xAE, 1},    {0xE9, 1},
                                              {0x2FF, 1}, {0x300, 0}, {0x36F, 0},    {0x370, 1},   {0x4E00, 2},
                                              {0x10FFFF, 1}, {0x110000, 1}};
    for (const auto& [code, columns] : codes)
        EXPECT_EQ(charColumns(code), columns) << std::hex << static_cast<unsigned>(code);
    EXPECT_STRNE(charWidthVersion, "unknown");
}

// Runs of printable ASCII are counted a word of eight bytes at a time; a
// character of another width is counted wherever it falls in such a word.
TEST(textWidthTest, aCharacterOfAnotherWidthCountsWhereverItStands)
{
    struct placedCase {
        const char* label;
        std::string character;
        int columns;
    };
    const placedCase cases[] = {
        {"wide", "\xE6\x95\xB0", 2},
        {"combining", "\xCC\x81", 0},
        {"control", "\x01", 0},
        {"DEL", "\x7F", 1},
        {"accented", "\xC3\xA9", 1},
    };
    for (const placedCase& c : cases)
        for (int at = 0; at <= 17; ++at) {
            const std::string text = std::string(at, 'a') + c.character + std::string(24 - at, ' ');
            EXPECT_EQ(textColumns(text), 24 + c.columns) << c.label << " at " << at;
            EXPECT_EQ(textColumns(text + "\n" + std::string(30, 'x')), 30) << c.label << " at " << at;
        }
}

TEST(textWidthTest, textsWrapAtBlanksAndInsideWordsLongerThanALine)
{
    struct wrapCase {
        std::string text;
        int columns;
        int lines;
    };
    const wrapCase cases[] = {
        {"", 10, 1},
        {"short", 10, 1},
        {"exactly 10", 10, 1},
        {"two words", 5, 2},
        {"Math / Ann / R1", 6, 3},           // "Math /", "Ann /", "R1"
        {"Math / Ann / R1", 10, 2},          // "Math / Ann", "/ R1"
        {"abcdefghijklmnopqrstuvwxy", 10, 3}, // one word over three lines
        {"ab abcdefghijklmnopqrst", 10, 3},   // "ab", then the word over two lines
        {"a\nb\nc", 10, 3},
        {"\xE6\x95\xB0\xE5\xAD\xA6\xE6\x95\xB0\xE5\xAD\xA6", 4, 2}, // wide characters take two columns
    };
    for (const wrapCase& entry : cases)
        EXPECT_EQ(wrappedLines(entry.text, entry.columns), entry.lines) << entry.text << " in " << entry.columns;
}

// The wrapping rule worked out word by word, as a spreadsheet wraps: a
// word that does not fit after the words before it starts a new line, a
// blank after a word takes a column unless the line is full, blanks
// before a line's first word take none, and a word longer than a line
// fills whole lines of its own.
int wrappedByWords(const std::string& text, int columns)
{
    int lines = 1;
    int used = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        int word = textColumns(text.substr(at, end - at));
        if (word > 0) {
            if (used > 0 && used + word > columns) {
                ++lines;
                used = 0;
            }
            if (word > columns) {
                lines += (word - 1) / columns;
                word = (word - 1) % columns + 1;
            }
            used += word;
        }
        if (end == text.size())
            break;
        if (used > 0 && used < columns)
            ++used;
        at = end + 1;
    }
    return lines;
}

// Plain ASCII is wrapped a line at a time rather than word by word, other
// text word by word; both give the rule's lines, blanks in runs, words
// longer than a line and lines of one column included.
TEST(textWidthTest, wrappingFollowsTheRuleForAnyMixOfWordsAndBlanks)
{
    std::mt19937 random(24);
    // Plain ASCII first, then two-byte Latin letters (a word of twelve
    // among them), a soft hyphen, which takes no column, and a wide
    // character, which takes two.
    const std::vector<std::string> pieces{"a", "bc", "def", "ghijklmnop", "abcdefghijklmnopqrstuvwx", " ", "  ",
                                          "\xC3\xA9t\xC3\xA9", "\xC5\x82\xC3\xB3" "d\xC5\xBA",
                                          "\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F",
                                          "a\xC2\xAD" "b", "\xE6\x95\xB0"};
    const std::size_t plainPieces = 7;
    for (int round = 0; round < 6000; ++round) {
        const bool plain = round % 3 == 0;
        std::string text;
        const int count = static_cast<int>(random() % 12);
        for (int piece = 0; piece < count; ++piece) {
            const std::size_t pick = random() % (plain ? plainPieces : pieces.size());
            text += pieces[pick];
            if (random() % 2 == 0)
                text += ' ';
        }
        const int columns = 1 + static_cast<int>(random() % 30);
        EXPECT_EQ(wrappedLines(text, columns), wrappedByWords(text, columns)) << "\"" << text << "\" in " << columns;
    }
}

TEST(textWidthTest, longTextsAreCappedAndWrapped)
{
    const cellExtent shortText = measureCell("Physics", false);
    EXPECT_EQ(shortText.characters, 7);
    EXPECT_EQ(shortText.lines, 1);
    EXPECT_GT(measureCell("Physics", true).characters, 7) << "bold text is wider";
    std::string longText;
    for (int i = 0; i < 10; ++i)
        longText += "Physics / ";
    const cellExtent capped = measureCell(longText, false);
    EXPECT_EQ(capped.characters, maxColumnCharacters);
    EXPECT_EQ(capped.lines, wrappedLines(longText, maxColumnCharacters));
    EXPECT_GE(capped.lines, 3);
    static_assert(maxColumnCharacters >= 30 && maxColumnCharacters <= 60);

    EXPECT_EQ(columnWidthFor(0, 11), 0);
    EXPECT_GT(columnWidthFor(10, 11), 10);
    EXPECT_NEAR(columnWidthFor(10, 22) - 2, 2 * (columnWidthFor(10, 11) - 2), 0.01) << "widths grow with the font";
    EXPECT_NEAR(rowHeightFor(1, 11), 15, 1e-9);
    EXPECT_GE(rowHeightFor(3, 11), 45);
    EXPECT_EQ(rowHeightFor(1000, 11), 409) << "the tallest row a sheet holds";
}

} // namespace
