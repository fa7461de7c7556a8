// Every input that once broke the whole path (most found by scripts/fuzz.sh)
// is kept in tests/fixtures/regressions/ and run through it again here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/wholePathRun.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

// The error code covers opening the folder: if that fails, the loop has nothing to visit and the
// list comes back empty instead of an exception.
std::vector<std::string> regressionInputs()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fixturePath("regressions"), error))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the order of the tests the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

class regressionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(regressionTest, runsThroughTheWholePathWithoutAFault)
{
    tempFolder workbooks;
    wholePathReport report = runWholePath(fixturePath("regressions/" + GetParam()), workbooks.path());
    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
    for (const exportOutcome& outcome : report.exports) {
        // An export that was not saved is no failure by itself; a saved one must also read back as
        // a workbook.
        if (outcome.saved) {
            EXPECT_TRUE(readWorkbook(outcome.path));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(kept, regressionTest, ::testing::ValuesIn(regressionInputs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "a-b.xml" becomes "a_b_xml". Names must stay unique after that. The
                             // cast keeps negative chars out of isalnum, where they are undefined.
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
