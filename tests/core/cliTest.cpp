/*
 * Runs the command-line tool through a shell and checks the commands that print: list, page and
 * stats, with help and version. Most expected output is either written out here or kept in files
 * under the fixtures' "expected" folder and compared byte for byte. Throughout, 0 means printed, 1
 * that the input could not be read, the name was not found or the output not written, and 2 that
 * the arguments were wrong and the usage is shown. Later tests follow names with control
 * characters from list to page and back, and let the output fail on a full device.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "testSupport.h"

namespace {

namespace fs = std::filesystem;

// The arguments go to the shell as they are, so callers quote paths and names themselves.
// cliExportTest.cpp has a function of the same name; the unnamed namespaces keep the two apart
// when both are linked into one program.
std::string cli(const std::string& arguments)
{
    return shellQuote(ORVALIS_CLI) + " " + arguments;
}

// A timetable and the stem of its expected lists: "lessons" stands for
// expected/lessons.teachers.txt, lessons.students.txt and lessons.rooms.txt.
struct listCase {
    const char* fixture;  // below tests/fixtures
    const char* expected; // below tests/fixtures/expected, without the kind
};

class cliListTest : public ::testing::TestWithParam<listCase> {};

TEST_P(cliListTest, printsEachKindInNameOrder)
{
    // The checks are EXPECTs, so a kind that differs does not hide the result of the ones after
    // it.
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
                      listCase{"examples/khartoum_teachers.xml", "khartoum_teachers"},
                      listCase{"fet/MSA_teachers.xml", "MSA_teachers"},
                      listCase{"fet/German-test-virtual-rooms-3_teachers.xml", "German-test-virtual-rooms-3_teachers"},
                      listCase{"loader/lessons.xml", "lessons"},
                      listCase{"loader/duplicate_teachers.xml", "duplicate_teachers"},
                      listCase{"loader/case_and_blank.xml", "case_and_blank"},
                      listCase{"loader/students_without_name.xml", "students_without_name"},
                      listCase{"loader/latin1.xml", "latin1"},
                      listCase{"loader/utf16_bom.xml", "utf16_bom"},
                      listCase{"loader/fet_format.xml", "fet_format"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "small-school_teachers" becomes "small_school_teachers". The names must still differ
        // from each other after that. The cast is needed because isalnum is undefined for negative
        // char values.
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
    // The empty name sorts before "Ann" and is printed as an empty line, hence the leading line
    // break.
    EXPECT_EQ(text.out, "\nAnn\n") << "the text nodes make a teacher with the empty name";
    // Well-formed XML with another root element is not an error: it just holds no teachers, so
    // nothing is printed and the status is 0.
    commandResult other = runCommand(cli("list teachers " + shellQuote(fixturePath("loader/other_root.xml"))));
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.out, "");
}

TEST(cliTest, fileThatDoesNotParsePrintsTheMessageThenTheCause)
{
    // Two files that fail in the parser and two paths that fail before it, a folder and a missing
    // file. The byte offsets depend on the fixtures' content and change when those files are
    // edited.
    const std::pair<std::string, std::string> cases[] = {
        {fixturePath("loader/empty.xml"), "Not well-formed XML: No document element found at byte 0"},
        {fixturePath("loader/malformed.xml"), "Not well-formed XML: Start-end tags mismatch at byte 108"},
        {fixturePath("loader"), "Not a regular file"},
        {fixturePath("no/such_teachers.xml"), "No such file"},
    };
    for (const auto& [file, cause] : cases) {
        commandResult r = runCommand(cli("list rooms " + shellQuote(file)));
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Error reading XML file!\n" + cause + "\n");
    }
}

TEST(cliTest, badArgumentsPrintTheUsage)
{
    const std::string sample = shellQuote(fixturePath("loader/fet_format.xml"));
    // Covers no command, an unknown one, missing arguments and one too many. "list teacher" is
    // wrong because list takes the plural, whereas page takes "teacher" and "room".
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
    // Help that was asked for goes to standard output with status 0; the usage after a mistake
    // goes to standard error with status 2.
    commandResult help = runCommand(cli("--help"));
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("orvalis-cli list {teachers|students|rooms} FILE"), std::string::npos);
    commandResult version = runCommand(cli("--version"));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("orvalis-cli ") + ORVALIS_VERSION + "\n");
}

} // namespace

namespace {

TEST(cliPageTest, writesThePageExactlyAndNothingForAnUnknownName)
{
    const std::string file = shellQuote(fixturePath("fet/small-school_teachers.xml"));
    commandResult r = runCommand(cli("page students Agathe " + file));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // 15 is the length of "<!DOCTYPE html>", so nothing may come before it, not even a blank line.
    EXPECT_EQ(r.out.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_NE(r.out.find("<td>15.50 - 16.50</td><td>Vokal een</td>"), std::string::npos);
    // The closing tags are 22 characters long. Comparing the very end shows that no line break is
    // added, as it is after each line of list. If the output were shorter than that, the position
    // would wrap round and substr would throw, which also fails the test.
    EXPECT_EQ(r.out.substr(r.out.size() - 22), "</table></body></html>") << "nothing added";

    // The name has to exist in the kind asked for: Agathe is found as students above but not as a
    // room. An unknown name gives status 1 with both streams empty, which tells it from a file
    // that cannot be read, where the cause is printed.
    for (const std::string& arguments : {"page teacher Nobody " + file, "page room Agathe " + file,
                                         "page students glenda " + file}) {
        commandResult none = runCommand(cli(arguments));
        EXPECT_EQ(none.status, 1) << arguments;
        EXPECT_EQ(none.out, "");
        EXPECT_EQ(none.err, "");
    }
    commandResult broken = runCommand(cli("page teacher Glenda " + shellQuote(fixturePath("loader/malformed.xml"))));
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "Error reading XML file!\nNot well-formed XML: Start-end tags mismatch at byte 108\n");
    commandResult usage = runCommand(cli("page teachers Glenda " + file));
    EXPECT_EQ(usage.status, 2);
}

// A listed name whose week is too large for a page says so, as the export
// of that week does.
TEST(cliPageTest, aWeekTooLargeSaysSo)
{
    // The blank at the end of each arguments text separates the name from the quoted path that is
    // appended to it.
    const struct {
        const char* arguments;
        const char* fixture;
    } cases[] = {
        {"page students 5a ", "regressions/huge_shared_week.xml"},
        {"page teacher A ", "regressions/huge_teacher_week.xml"},
    };
    for (const auto& c : cases) {
        commandResult r = runCommand(cli(c.arguments + shellQuote(fixturePath(c.fixture))));
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_EQ(r.out, "");
        // The whole of standard error is compared, and standard output must be empty, so no part
        // of a page may be printed before the size is found to be too large.
        EXPECT_EQ(r.err, "A week is too large for a sheet\n");
    }
}

// The pages as the command-line tool has always printed them, byte for
// byte (tests/fixtures/expected/pages): the window marks names and adds its
// style sheet on its own side, which changes none of this.
// --layout week prints the page of the week layout, in the fields given or
// those an export checks at first; the tables layout is the page as ever.
TEST(cliPageTest, theWeekLayoutsPageWithItsFields)
{
    const std::string file = shellQuote(fixturePath("loader/fet_format.xml"));
    // The name holds a blank and must reach the tool as one argument.
    const std::string name = shellQuote("Science block");
    const commandResult week =
        runCommand(cli("page room " + name + " " + file + " --layout week --fields subject,tag,students"));
    EXPECT_EQ(week.status, 0) << week.err;
    // The tag "Lab" joins the subject on one line, and the students follow after the break. The
    // teacher is not among the fields given and is left out.
    EXPECT_NE(week.out.find("<td>Physics Lab <br> 10A, 10B</td>"), std::string::npos) << week.out;
    const commandResult byDefault = runCommand(cli("page room " + name + " " + file + " --layout week"));
    // Without --fields the same lesson shows its subject and teacher, so the tag and the students
    // are not among the fields checked at first.
    EXPECT_NE(byDefault.out.find("<td>Physics <br> Ann</td>"), std::string::npos) << byDefault.out;
    const commandResult tables = runCommand(cli("page room " + name + " " + file + " --layout tables"));
    // Naming the tables layout must change nothing, so the two outputs are compared whole.
    EXPECT_EQ(tables.out, runCommand(cli("page room " + name + " " + file)).out);
    // Besides an unknown layout, an unknown field and a missing value, --fields without --layout
    // week is a usage error: the page of the tables layout takes no choice of fields.
    for (const std::string& arguments :
         {"page room " + name + " " + file + " --layout grid", "page room " + name + " " + file + " --fields subject",
          "page room " + name + " " + file + " --layout week --fields rooms,colour",
          "page room " + name + " " + file + " --layout"}) {
        const commandResult usage = runCommand(cli(arguments));
        EXPECT_EQ(usage.status, 2) << arguments;
        EXPECT_EQ(usage.out, "") << arguments;
    }
}

TEST(cliPageTest, pagesStayByteForByte)
{
    // The expected column is the stem of the file to compare with, so "lessons.room" means
    // expected/pages/lessons.room.html. Several names are Arabic and must pass through the shell
    // and the tool unchanged.
    const struct {
        const char* file;
        const char* kind;
        const char* name;
        const char* expected;
    } pages[] = {
        {"fet/Diff1TverouillageTPass3-excerpt_teachers.xml", "teacher", "1ث01_رياضيات", "tunisia.teacher"},
        {"fet/Diff1TverouillageTPass3-excerpt_teachers.xml", "students", "1ث01", "tunisia.students"},
        {"fet/High-school_teachers.xml", "teacher", "اماني", "high-school.teacher"},
        {"loader/lessons.xml", "room", "Hall", "lessons.room"},
        {"structure/school/school_teachers.xml", "students", "10", "school.students"},
    };
    for (const auto& p : pages) {
        commandResult r = runCommand(cli(std::string("page ") + p.kind + " " + shellQuote(p.name) + " " +
                                         shellQuote(fixturePath(p.file))));
        EXPECT_EQ(r.status, 0) << p.expected;
        EXPECT_EQ(r.out, readFile(fixturePath(std::string("expected/pages/") + p.expected + ".html"))) << p.expected;
    }
}

TEST(cliPageTest, namesWithBlanksAndNonAsciiPassThroughTheArguments)
{
    const std::string file = shellQuote(fixturePath("examples/khartoum_teachers.xml"));
    // The quotes keep the blank at the end; without them the shell would drop it and split the
    // name into three arguments, and the lookup would fail.
    commandResult r = runCommand(cli("page students " + shellQuote("Junior English PM ") + " " + file));
    EXPECT_EQ(r.status, 0) << "the trailing blank is part of FET's name";
    commandResult greek = runCommand(cli("page teacher " + shellQuote("Αλεξόπουλος") + " " +
                                         shellQuote(fixturePath("fet/MSA_teachers.xml"))));
    EXPECT_EQ(greek.status, 0);
    EXPECT_NE(greek.out.find("<li>Total hours "), std::string::npos);
}

// The page is a document: to a file or a pipe it goes as it is, but on a
// terminal it is text like any other and, holding a name with a NEL, is
// written in the $'...' quoting (script gives the tool a terminal).
TEST(cliPageTest, aPageOnATerminalIsQuotedWhereItHoldsALineBreak)
{
    tempFolder folder;
    const std::string file = folder.file("nel_teachers.xml");
    // &#x85; is NEL, a line break of the Unicode kind, written in UTF-8 as the bytes C2 85.
    writeFile(file, "<Teachers_Timetable><Teacher name=\"T\"><Day name=\"Mon\"><Hour name=\"1\"><Students "
                    "name=\"S&#x85;1\"/></Hour></Day></Teacher></Teachers_Timetable>");
    const std::string command = cli("page teacher T " + shellQuote(file));
    const commandResult piped = runCommand(command);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out.substr(0, 15), "<!DOCTYPE html>");
    // The literal is split because a hex escape in C++ takes all the hex digits that follow it:
    // "\x851" would be read as one escape, not as the byte 85 and the digit 1.
    EXPECT_NE(piped.out.find("S\xC2\x85" "1"), std::string::npos);
    // -c runs the command on a terminal of its own, -e hands back its exit status and -q leaves
    // out script's own messages. The record of the session goes to /dev/null.
    const commandResult onTerminal = runCommand("script -qec " + shellQuote(command) + " /dev/null");
    EXPECT_EQ(onTerminal.status, 0);
    // 17 is the two characters $' and the 15 of the doctype: the page is quoted as a whole, not
    // just the name in it.
    EXPECT_EQ(onTerminal.out.substr(0, 17), "$'<!DOCTYPE html>");
    // The text ends in x85 followed by the 1 of the name. In this quoting \x takes at most two
    // digits, so a shell reads it back as intended.
    EXPECT_NE(onTerminal.out.find("S\\xc2\\x851"), std::string::npos);
    EXPECT_EQ(onTerminal.out.find("\xC2\x85"), std::string::npos);
}

// A name with a control character would break list's lines; it is listed
// in the shell's $'...' quoting, which page takes as that name, and so does
// a name that would read as that quoting. Every other name stays as it is.
TEST(cliPageTest, listedNamesWithControlCharactersPassBackToPage)
{
    const std::string file = shellQuote(fixturePath("loader/control_names.xml"));
    const commandResult teachers = runCommand(cli("list teachers " + file));
    EXPECT_EQ(teachers.status, 0);
    // The lines are in the order of the names themselves, not of their quoted form: "a, line
    // break, b" comes after Ann although its line starts with a dollar sign. The first teacher is
    // really called $'x' and is quoted so that it cannot be mistaken for the teacher x at the end.
    EXPECT_EQ(teachers.out, "$'$\\'x\\''\n"
                            "Ann\n"
                            "$'a\\nb'\n"
                            "$'back\\\\slash\\r'\n"
                            "$'e\\x1bscape'\n"
                            "$'tab\\tand \\'apostrophe\\''\n"
                            "x\n");
    const commandResult students = runCommand(cli("list students " + file));
    EXPECT_EQ(students.out, "$'5\\nA'\n5B\n");
    // A line as list prints it, the name it stands for, and a mark to recognise that teacher's
    // page by.
    struct listedName {
        std::string line;
        std::string name;
        const char* hour; // the one hour of the teacher's week, which tells the pages apart
    };
    // The teacher x is left out here; the check after the loop finds that page by its hour 6.
    const listedName listed[] = {
        {"$'$\\'x\\''", "$'x'", "5"},
        {"Ann", "Ann", "7"},
        {"$'a\\nb'", "a\nb", "1"},
        {"$'back\\\\slash\\r'", "back\\slash\r", "2"},
        {"$'e\\x1bscape'", "e\x1bscape", "4"},
        {"$'tab\\tand \\'apostrophe\\''", "tab\tand 'apostrophe'", "3"},
    };
    for (const listedName& entry : listed) {
        // The printed line is passed as a literal argument: shellQuote keeps the shell from
        // undoing the $'...' quoting, so page has to undo it.
        const commandResult page = runCommand(cli("page teacher " + shellQuote(entry.line) + " " + file));
        EXPECT_EQ(page.status, 0) << entry.line;
        // The hour's cell is followed by the start of the students' cell, whose names begin with
        // 5, so a figure elsewhere on the page cannot match by chance.
        EXPECT_NE(page.out.find(std::string("<td>") + entry.hour + "</td><td>5"), std::string::npos) << entry.line;
        // The shell reads the line, unquoted, as the name itself, which
        // page takes too.
        EXPECT_EQ(runCommand("bash -c " + shellQuote("printf %s " + entry.line)).out, entry.name) << entry.line;
        // A name that begins with $' is skipped, since given as it is it would be read as quoting:
        // $'x' would bring up the teacher x.
        if (entry.name.rfind("$'", 0) != 0) {
            EXPECT_EQ(runCommand(cli("page teacher " + shellQuote(entry.name) + " " + file)).out, page.out)
                << entry.line;
        }
    }
    EXPECT_EQ(runCommand(cli("page students " + shellQuote("$'5\\nA'") + " " + file)).status, 0);
    // A text in that quoting stands for the name it quotes, not for itself.
    EXPECT_NE(runCommand(cli("page teacher " + shellQuote("$'x'") + " " + file)).out.find("<td>6</td>"),
              std::string::npos);
    // None of these is complete quoting: an unclosed quote, one that closes too early, an unknown
    // escape, a single hex digit, and a zero byte. The status is 1, as for an unknown name, and
    // not the usage error 2.
    for (const char* notQuoting : {"$'x", "$'a'b'", "$'\\q'", "$'\\x4'", "$'\\x00'"})
        EXPECT_EQ(runCommand(cli("page teacher " + shellQuote(notQuoting) + " " + file)).status, 1) << notQuoting;
}

TEST(cliStatsTest, oneTabSeparatedLinePerTeacher)
{
    auto path = fixturePath("loader/duplicate_teachers.xml");
    // Every line has eight columns, and an empty one keeps its tab, so a column can be found by
    // counting. Where Ann has 1 and 5a, Bob, who teaches nothing, has -1 and an empty text.
    commandResult r = runCommand(cli("stats " + shellQuote(path)));
    EXPECT_EQ(r.status, 0);
    // Ann: 5a on Mon and Tue, 5b on Tue; Bob teaches nothing.
    EXPECT_EQ(r.out, "Ann\t3\t0\t\t1\t5a\t1\t5a\n"
                     "Bob\t0\t0\t\t-1\t\t-1\t\n");

    commandResult danish = runCommand(cli("stats " + shellQuote(fixturePath("fet/small-school_teachers.xml"))));
    EXPECT_EQ(danish.status, 0);
    // Keeps the first two lines: the inner find gives the first line end, the outer one searches
    // behind it, and the last + 1 takes in the line end itself. With fewer than two lines the
    // length becomes 0 and the comparison fails.
    EXPECT_EQ(danish.out.substr(0, danish.out.find('\n', danish.out.find('\n') + 1) + 1),
              "Glenda\t4\t0\t\t-1\t\t-1\t\n"
              "Hans\t2\t1\t1\t-1\t\t-1\t\n");

    commandResult broken = runCommand(cli("stats " + shellQuote(fixturePath("loader/empty.xml"))));
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "Error reading XML file!\nNot well-formed XML: No document element found at byte 0\n");
    // Without a file, stats is a usage error and does not wait for input.
    EXPECT_EQ(runCommand(cli("stats")).status, 2);
}

} // namespace

namespace {

// Every command that prints fails, and says so on standard error, when its
// output cannot be written (here to a full device).
TEST(cliOutputTest, anOutputThatCannotBeWrittenIsAFailure)
{
    // A device of Linux on which a write fails as if the disk were full. Where it does not exist
    // the test is skipped, not failed.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    tempFolder folder;
    const std::string file = shellQuote(fixturePath("fet/small-school_teachers.xml"));
    // The plain texts are wrapped in std::string because the elements of such a list must have one
    // type. The export is among them for the message it prints, since its workbook goes to an
    // ordinary folder.
    for (const std::string& arguments :
         {"list teachers " + file, "list students " + shellQuote(fixturePath("fet/MSA_teachers.xml")), "stats " + file,
          "page teacher Glenda " + file, std::string("--help"), std::string("--version"),
          "export teachers " + file + " -o " + shellQuote(folder.file("book.xlsx"))}) {
        const std::string err = folder.file("err");
        // The command needs redirections of its own, standard output to the device and standard
        // error to a file that is read back. A text as short as the version may fit into an output
        // buffer, so the tool sees the failure only if it checks the final flush too.
        const int raw = std::system((cli(arguments) + " >/dev/full 2>" + shellQuote(err)).c_str());
        // WEXITSTATUS means something only for a process that exited normally, so this has to be
        // checked first.
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1) << arguments;
        EXPECT_EQ(readFile(err), "Error writing output\nNo space left on device\n") << arguments;
    }
}

} // namespace
