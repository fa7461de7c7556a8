// The quoting of every text the programs write to a terminal.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "export/terminalText.h"
#include "testSupport.h"

namespace {

// The test compares quoted with text to learn whether a case needs quoting at all. Where the two
// are equal, the text must pass through unchanged and bash is not asked.
struct quotingCase {
    const char* label;
    std::string text;
    std::string quoted;
};

// Some literals are split, as in "a\xC2\xA0" "b", because a hex escape takes in every hex digit
// after it: unsplit, the b would become part of the escape.
const quotingCase quotingCases[] = {
    {"plain ASCII", "Ann Smith", "Ann Smith"},
    {"letters beyond ASCII", "Zo\xC3\xAB \xCE\x94\xCE\xB5\xCF\x85", "Zo\xC3\xAB \xCE\x94\xCE\xB5\xCF\x85"},
    {"an apostrophe and a backslash alone", "O'Neil \\ 5a", "O'Neil \\ 5a"},
    {"no-break space U+00A0, past the C1 controls", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
    {"U+2027, beside the separators", "a\xE2\x80\xA7" "b", "a\xE2\x80\xA7" "b"},
    {"empty", "", ""},
    {"a line feed", "a\nb", "$'a\\nb'"},
    {"a carriage return and a tab", "a\rb\tc", "$'a\\rb\\tc'"},
    {"ESC of a terminal command, with its apostrophe", "x\x1B]0;it's\x07", "$'x\\x1b]0;it\\'s\\x07'"},
    {"DEL", "a\x7F", "$'a\\x7f'"},
    {"NEL U+0085", "a\xC2\x85" "b", "$'a\\xc2\\x85b'"},
    {"the first and last C1 controls", "\xC2\x80\xC2\x9F", "$'\\xc2\\x80\\xc2\\x9f'"},
    {"the line separator U+2028", "a\xE2\x80\xA8" "b", "$'a\\xe2\\x80\\xa8b'"},
    {"the paragraph separator U+2029", "a\xE2\x80\xA9", "$'a\\xe2\\x80\\xa9'"},
    {"a backslash in a quoted text", "a\\\n", "$'a\\\\\\n'"},
    {"a text that begins as the quoting does", "$'x'", "$'$\\'x\\''"},
    {"a lead byte at the end", "a\xC2", "a\xC2"},
};

class terminalTextTest : public ::testing::TestWithParam<quotingCase> {};

// Each text is quoted as the table says, comes back whole from its quoted
// form, and bash reads the quoted form as the text.
TEST_P(terminalTextTest, quotesWhatATerminalWouldActOn)
{
    const quotingCase& c = GetParam();
    const std::string quoted = shellQuoted(c.text);
    EXPECT_EQ(quoted, c.quoted);
    EXPECT_EQ(shellUnquoted(quoted), c.text);
    // A text left as it is may still hold shell syntax, such as the lone apostrophe of O'Neil, so
    // only the quoted forms go to bash.
    if (quoted != c.text) {
        // Two layers of quoting: shellQuote keeps the whole printf command one word for the shell
        // that runCommand starts, so that bash alone reads the $'...' form.
        const commandResult read = runCommand("bash -c " + shellQuote("printf %s " + quoted));
        EXPECT_EQ(read.out, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, terminalTextTest, ::testing::ValuesIn(quotingCases),
                         [](const ::testing::TestParamInfo<quotingCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "a
                             // line feed" becomes a_line_feed. Labels must still differ after this
                             // change.
                             std::string name;
                             for (const char ch : std::string(info.param.label))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// An argument that is no quoted form of shellQuoted's is taken as it is.
TEST(terminalTextTest, argumentsThatAreNoQuotedFormStandForThemselves)
{
    // Among these are a form without its closing apostrophe, one with a bare apostrophe inside, an
    // unknown escape, a hex escape of one digit, and one whose last apostrophe is escaped and so
    // closes nothing.
    for (const std::string argument : {"$'a", "$'a'b'", "$'\\q'", "$'\\x0'", "$'\\x00'", "$'\\'", "plain"})
        EXPECT_EQ(shellUnquoted(argument), argument) << argument;
}

} // namespace
