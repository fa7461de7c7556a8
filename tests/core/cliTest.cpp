#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testSupport.h"

namespace {

std::string cli(const std::string& arguments)
{
    return shellQuote(ORVALIS_CLI) + " " + arguments;
}

struct listCase {
    const char* fixture;  // below tests/fixtures
    const char* expected; // below tests/fixtures/expected, without the kind
};

class cliListTest : public ::testing::TestWithParam<listCase> {};

TEST_P(cliListTest, printsEachKindInNameOrder)
{
    for (const char* kind : {"teachers", "students", "rooms"}) {
        commandResult r = runCommand(cli(std::string("list ") + kind + " " + shellQuote(fixturePath(GetParam().fixture))));
        EXPECT_EQ(r.status, 0) << kind;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, readFile(fixturePath(std::string("expected/") + GetParam().expected + "." + kind + ".txt")))
            << GetParam().fixture << " " << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(
    fixtures, cliListTest,
    ::testing::Values(listCase{"fet/small-school_teachers.xml", "small-school_teachers"},
                      listCase{"fet/Khartoum-2010-02-13_teachers.xml", "Khartoum-2010-02-13_teachers"},
                      listCase{"fet/MSA_teachers.xml", "MSA_teachers"},
                      listCase{"loader/duplicate_teachers.xml", "duplicate_teachers"},
                      listCase{"loader/case_and_blank.xml", "case_and_blank"},
                      listCase{"loader/students_without_name.xml", "students_without_name"},
                      listCase{"loader/latin1.xml", "latin1"},
                      listCase{"loader/utf16_bom.xml", "utf16_bom"},
                      listCase{"loader/fet_format.xml", "fet_format"}),
    [](const auto& info) {
        std::string name = info.param.expected;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(cliTest, listOfTextNodesAndOtherRoot)
{
    commandResult text = runCommand(cli("list teachers " + shellQuote(fixturePath("loader/text_nodes.xml"))));
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "\nAnn\n") << "the text nodes make a teacher with the empty name";
    commandResult other = runCommand(cli("list teachers " + shellQuote(fixturePath("loader/other_root.xml"))));
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.out, "");
}

TEST(cliTest, fileThatDoesNotParse)
{
    for (const std::string& file : {fixturePath("loader/empty.xml"), fixturePath("loader/malformed.xml"),
                                    fixturePath("loader"), fixturePath("no/such_teachers.xml")}) {
        commandResult r = runCommand(cli("list rooms " + shellQuote(file)));
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Error reading XML file!\n");
    }
}

TEST(cliTest, badArgumentsPrintTheUsage)
{
    const std::string sample = shellQuote(fixturePath("loader/fet_format.xml"));
    const std::vector<std::string> badArguments{"", "frobnicate", "list", "list teachers", "list teacher " + sample,
                                                "list rooms " + sample + " extra"};
    for (const std::string& arguments : badArguments) {
        commandResult r = runCommand(cli(arguments));
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: orvalis-cli"), std::string::npos) << arguments;
    }
}

TEST(cliTest, helpAndVersion)
{
    commandResult help = runCommand(cli("--help"));
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("orvalis-cli list {teachers|students|rooms} FILE"), std::string::npos);
    commandResult version = runCommand(cli("--version"));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("orvalis-cli ") + ORVALIS_VERSION + "\n");
}

} // namespace
