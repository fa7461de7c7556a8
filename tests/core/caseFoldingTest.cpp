#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "export/caseFolding.h"

namespace {

TEST(caseFoldingTest, knownFoldings)
{
    const std::map<char32_t, char32_t> cases{
        {U'A', U'a'},        {U'z', U'z'},         {U'1', U'1'},
        {0x00C9, 0x00E9},    // É
        {0x00DF, 0x00DF},    // ß has only a full folding ("ss")
        {0x1E9E, 0x00DF},    // capital sharp s folds simply to ß
        {0x0130, 0x0130},    // İ has no simple folding
        {0x03A3, 0x03C3},    {0x03C2, 0x03C3}, // Σ and final ς both fold to σ
        {0x212A, U'k'},      // Kelvin sign
        {0x0100, 0x0101},    {0x0101, 0x0101}, // alternating Latin Extended-A
        {0x13F8, 0x13F0},    // Cherokee small letter folds to capital
        {0x10400, 0x10428},  // Deseret, outside the basic plane
        {0x1F88, 0x1F80},    // Greek with prosgegrammeni: a simple (S) folding
        {0x10FFFF, 0x10FFFF}};
    for (const auto& [code, folded] : cases)
        EXPECT_EQ(simpleCaseFold(code), folded) << std::hex << static_cast<unsigned>(code);
}

// Every code point against the Unicode data the table was made from.
TEST(caseFoldingTest, matchesTheUnicodeDataForEveryCodePoint)
{
    std::ifstream data(ORVALIS_CASE_FOLDING_DATA);
    ASSERT_TRUE(data) << "CaseFolding.txt of package unicode-data not found (scripts/install-deps.sh installs it)";
    std::map<char32_t, char32_t> expected;
    std::string line;
    std::string version;
    while (std::getline(data, line)) {
        if (line.rfind("# CaseFolding-", 0) == 0)
            version = line.substr(14, line.find(".txt") - 14);
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string code, status, target;
        if (!std::getline(fields, code, ';') || !std::getline(fields, status, ';') || !std::getline(fields, target, ';'))
            continue;
        if (status.find('C') != std::string::npos || status.find('S') != std::string::npos)
            expected[static_cast<char32_t>(std::stoul(code, nullptr, 16))] =
                static_cast<char32_t>(std::stoul(target, nullptr, 16));
    }
    ASSERT_GT(expected.size(), 1000u);
    ASSERT_EQ(version, caseFoldingVersion) << "regenerate export/caseFoldingTable.cpp with scripts/gen-case-folding.py";
    int wrong = 0;
    for (char32_t code = 0; code <= 0x10FFFF && wrong < 10; ++code) {
        auto found = expected.find(code);
        const char32_t folded = found == expected.end() ? code : found->second;
        if (simpleCaseFold(code) != folded) {
            ++wrong;
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(code) << " folds to "
                          << static_cast<unsigned>(simpleCaseFold(code)) << ", not " << static_cast<unsigned>(folded);
        }
    }
}

} // namespace
