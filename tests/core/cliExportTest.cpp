/*
 * Runs the built command-line tool as a separate process and judges an export by what a user would
 * see: the exit status, both output streams and the files left behind. Each test gets a fresh
 * temporary folder holding one copied timetable, starts the tool through a shell or by fork, and
 * reads a finished workbook back cell by cell. Status 0 goes with a saved workbook, 1 with an
 * export that failed and 2 with arguments that were refused. After a failure the folder's listing
 * shows that nothing was left in it or replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/exportCommandRules.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;
using titles = std::vector<std::string>;

// Only the tool's path is quoted here. The arguments are shell text already, so a caller quotes
// each path itself and may also pass things the shell has to expand, such as an empty '' or a
// $(printf ...).
std::string cli(const std::string& arguments)
{
    return shellQuote(ORVALIS_CLI) + " " + arguments;
}

// GoogleTest builds a new object of this class for each test, so no test sees files that another
// one wrote.
class cliExportTest : public ::testing::Test {
protected:
    // The copy's name matters: school_teachers.xml is what the default names such as
    // school_Teachers.xlsx are derived from. copy_file throws when the fixture is missing, which
    // fails the test before its body runs.
    void SetUp() override { fs::copy_file(fixturePath("loader/fet_format.xml"), input); }

    commandResult run(const std::string& arguments) { return runCommand(cli("export " + arguments)); }

    // A directory iterator gives its entries in no fixed order, so the names are sorted to be
    // compared with a literal list. Hidden files, links and subfolders are listed too, so a
    // leftover temporary folder would show up.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    tempFolder folder;
    // Must stay declared after folder: members are initialised in the order of declaration, and
    // this initialiser calls folder.file().
    const std::string input = folder.file("school_teachers.xml");
};

// One kind of export with nothing but the input file given, and what its workbook must then hold.
// The sheet has to be one of sheetTitles, or the lookup in the test finds nothing.
struct defaultCase {
    const char* kind;
    const char* workbook;
    std::vector<std::string> sheetTitles;
    std::string sheet;
    std::string firstCell; // of the sheet's first table, row 2, column B
};

// WithParamInterface adds GetParam() to the fixture without a second ::testing::Test base, which
// TestWithParam would bring in beside the one from cliExportTest.
class cliExportDefaultsTest : public cliExportTest, public ::testing::WithParamInterface<defaultCase> {};

TEST_P(cliExportDefaultsTest, defaultNameAndFields)
{
    commandResult r = run(std::string(GetParam().kind) + " " + shellQuote(input));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "File saved\n");
    EXPECT_EQ(r.err, "");
    auto dump = readWorkbook(folder.file(GetParam().workbook));
    // An ASSERT, not an EXPECT, because the lines below dereference the dump; the null checks on
    // the sheet and the cell are there for the same reason.
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->titles(), GetParam().sheetTitles);
    const sheetDump* sheet = dump->sheet(GetParam().sheet);
    ASSERT_NE(sheet, nullptr);
    // cellAt counts rows and columns from 1, so this is cell B2, the first lesson below the day
    // names. The rows() tables used in other tests count from 0, where the same cell is [1][1].
    const cellDump* cell = sheet->cellAt(2, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, GetParam().firstCell);
    EXPECT_EQ(cell->fontName, "Calibri");
    EXPECT_EQ(cell->fontSize, 11);
}

// The first sheet lists the whole kind and the others follow one per name, so the teachers'
// workbook has "All teachers" and then "Ann", whose B2 reads "10A, 10B". The last argument names
// each instance after its kind; those words hold only letters, as GoogleTest's names require.
INSTANTIATE_TEST_SUITE_P(
    kinds, cliExportDefaultsTest,
    ::testing::Values(defaultCase{"teachers", "school_Teachers.xlsx", {"All teachers", "Ann"}, "Ann", "10A, 10B"},
                      defaultCase{"students", "school_Students.xlsx", {"All students", "10A", "10B"}, "10A", "Physics"},
                      defaultCase{"rooms", "school_Rooms.xlsx", {"All rooms", "Lab 1", "Lab 2", "R<1>", "Science block"},
                                  "Science block", "Physics / Ann"}),
    [](const auto& info) { return std::string(info.param.kind); });

// With -o and --fields both given, the cell holds just the chosen fields: the default "Physics /
// Ann" of this room becomes "10A, 10B / Physics".
TEST_F(cliExportTest, chosenFieldsAndOutput)
{
    const std::string out = folder.file("out.xlsx");
    commandResult r = run("rooms " + shellQuote(input) + " -o " + shellQuote(out) + " --fields students,subject");
    EXPECT_EQ(r.status, 0) << r.err;
    auto dump = readWorkbook(out);
    ASSERT_TRUE(dump);
    const sheetDump* room = dump->sheet("Science block");
    ASSERT_NE(room, nullptr);
    // The bars separate the cells of a row. 09:00 and 10:00 have no lesson in this room, so their
    // expected rows consist of the hour alone.
    EXPECT_EQ(room->rows(), tableRows({"hour\\day|Monday|Tuesday", "08:00|10A, 10B / Physics|10A / Physics", "09:00", "10:00"}));
    // A given output replaces the default name; the workbook must not be written under both.
    EXPECT_FALSE(fs::exists(folder.file("school_Rooms.xlsx")));
}

// The week layout offers every field, the tag too, whether --layout comes
// before or after --fields; the tables layout is the default.
TEST_F(cliExportTest, theWeekLayoutAndItsFields)
{
    const std::string out = folder.file("out.xlsx");
    // The tag is refused in the tables layout, so with --layout last the fields can be judged only
    // once all arguments have been read. Checking them as they come would reject this command.
    commandResult r = run("rooms " + shellQuote(input) + " -o " + shellQuote(out) +
                          " --fields subject,tag,students,teacher,rooms --layout week");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto week = readWorkbook(out);
    ASSERT_TRUE(week);
    // This pointer leads into the week dump held in memory, so it can still be compared at the end
    // of the test, after the two runs below have written over the file.
    const sheetDump* room = week->sheet("Science block");
    ASSERT_NE(room, nullptr);
    ASSERT_GE(room->rows().size(), 2u);
    EXPECT_EQ(room->rows()[1][1], "Physics Lab\n10A, 10B\nAnn") << "the tag beside the subject, the room left out";
    // The opposite order of the two options, with the tag as the only field. The run writes over
    // the workbook of the previous one, which an export is allowed to do.
    ASSERT_EQ(run("rooms " + shellQuote(input) + " -o " + shellQuote(out) + " --layout week --fields tag").status, 0);
    ASSERT_EQ(run("rooms " + shellQuote(input) + " -o " + shellQuote(out) + " --layout tables").status, 0);
    const auto tables = readWorkbook(out);
    ASSERT_TRUE(tables);
    // The default goes to a file of its own, so that an explicit "tables" and no --layout at all
    // can be compared as two separately written workbooks.
    const std::string byDefault = folder.file("default.xlsx");
    ASSERT_EQ(run("rooms " + shellQuote(input) + " -o " + shellQuote(byDefault)).status, 0);
    const auto plain = readWorkbook(byDefault);
    ASSERT_TRUE(plain);
    EXPECT_EQ(tables->sheet("Science block")->rows(), plain->sheet("Science block")->rows());
    // Guards the comparison above: if --layout were ignored, tables and default would still agree,
    // but they would then equal the week sheet as well.
    EXPECT_NE(tables->sheet("Science block")->rows(), room->rows());
    const commandResult bad = run("teachers " + shellQuote(input) + " --layout grid");
    EXPECT_NE(bad.err.find("unknown layout \"grid\"; the layouts are tables and week"), std::string::npos) << bad.err;
}

TEST_F(cliExportTest, fontThroughTheFontRules)
{
    const std::string out = folder.file("out.xlsx");
    ASSERT_EQ(run("teachers " + shellQuote(input) + " -o " + shellQuote(out) + " --font Arial --size 12").status, 0);
    auto arial = readWorkbook(out);
    ASSERT_TRUE(arial);
    // Sheet 0 is "All teachers", so index 1 is Ann's own sheet. The cell's text is printed on
    // failure to tell which one has the wrong font.
    for (const cellDump& cell : arial->sheets[1].cells)
        EXPECT_TRUE(cell.fontName == "Arial" && cell.fontSize == 12) << cell.value;
    // The two options come in the other order here and name the default font itself, which must
    // give the same cells as giving no font.
    ASSERT_EQ(run("teachers " + shellQuote(input) + " -o " + shellQuote(out) + " --size 11 --font Calibri").status, 0);
    auto calibri = readWorkbook(out);
    ASSERT_TRUE(calibri);
    for (const cellDump& cell : calibri->sheets[1].cells) {
        // A text cell (type "s", a shared string) without a border lies outside the tables. With
        // the default font it needs no style of its own, so it must carry none.
        EXPECT_TRUE(cell.fontName == "Calibri" && cell.fontSize == 11) << "Calibri 11 keeps the default font: " << cell.value;
        // The figures under the tables are in the default format itself.
        if (cell.borders.front().empty() && cell.type == "s") {
            EXPECT_FALSE(cell.styled) << cell.value;
        }
    }
}

// Without a font to measure the texts with (fontconfig knows none), the
// export fails naming the cause, and writes nothing.
TEST_F(cliExportTest, noFontToMeasureWithIsACause)
{
    // FONTCONFIG_FILE makes fontconfig read this file in place of the system's configuration. It
    // names no font folder, so no font is found, whatever is installed on the machine.
    const std::string config = folder.file("fonts.conf");
    {
        // The inner block closes the stream, which flushes the file to disk before the tool is
        // started.
        std::ofstream file(config);
        file << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    const std::string out = folder.file("out.xlsx");
    // run() cannot be used here, since the shell takes a variable assignment for one command only
    // in front of that command.
    const commandResult r = runCommand("FONTCONFIG_FILE=" + shellQuote(config) + " " +
                                       cli("export teachers " + shellQuote(input) + " -o " + shellQuote(out)));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error exporting data\nThe cells' font cannot be read to measure the texts: fontconfig finds no "
                     "font for \"Calibri\"\n");
    EXPECT_FALSE(fs::exists(out));
}

// The quotes pass an empty argument, which is a valid list without fields. That is a failed export
// with status 1 and a message of its own, unlike a wrong or missing field name, which is a usage
// error with status 2.
TEST_F(cliExportTest, noFieldSelected)
{
    commandResult r = run("teachers " + shellQuote(input) + " --fields ''");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Please select wath print!\n");
    EXPECT_FALSE(fs::exists(folder.file("school_Teachers.xlsx")));
}

TEST_F(cliExportTest, usageErrors)
{
    const std::string file = shellQuote(input);
    // Each entry breaks one rule. A kind refuses its own field in the tables layout (rooms with
    // "rooms"), an empty name inside a list is refused, and names are case-sensitive ("Subject",
    // "Week"). --font and --size must come together; sizes 0, 410 and "12pt" are refused, as are
    // font names that are empty, 128 characters long or hold a control character. The shell's
    // printf makes those characters: \001 becomes the byte 1 and \n a line break.
    const std::vector<std::string> badArguments{
        "",
        "teacher " + file,
        "teachers",
        "teachers " + file + " " + file,
        "teachers " + file + " -o",
        "teachers " + file + " -o ''",
        "teachers " + file + " --fields teacher",
        "students " + file + " --fields students",
        "rooms " + file + " --fields rooms",
        "teachers " + file + " --fields subject,,rooms",
        "teachers " + file + " --fields Subject",
        "teachers " + file + " --font Arial",
        "teachers " + file + " --size 12",
        "teachers " + file + " --font Arial --size 0",
        "teachers " + file + " --font Arial --size 12pt",
        "teachers " + file + " --font Arial --size 410",
        "teachers " + file + " --font '' --size 12",
        "teachers " + file + " --font \"$(printf 'Ari\\001al')\" --size 12",
        "teachers " + file + " --font \"$(printf 'Ari\\nal')\" --size 12",
        "teachers " + file + " --font " + std::string(128, 'F') + " --size 12",
        "teachers " + file + " --colour red",
        "teachers " + file + " --layout",
        "teachers " + file + " --layout Week",
        "teachers " + file + " --layout grid",
        "teachers " + file + " --fields subject,tag",
        "rooms " + file + " --fields rooms --layout tables",
    };
    for (const std::string& arguments : badArguments) {
        commandResult r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: orvalis-cli"), std::string::npos) << arguments;
    }
    // Checked once after the loop, which is enough: a file written by any of the runs would still
    // be there.
    EXPECT_EQ(entries(), (std::vector<std::string>{"school_teachers.xml"}));
}

// week.xml lacks the "_teachers" ending that school_teachers.xml has, so there is no default name
// to derive. The tool asks for -o with the usage status 2 and does not invent a name.
TEST_F(cliExportTest, noDefaultNameAsksForOutput)
{
    const std::string week = folder.file("week.xml");
    fs::copy_file(input, week);
    commandResult r = run("teachers " + shellQuote(week));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("give one with -o OUT.xlsx"), std::string::npos) << r.err;
    EXPECT_EQ(entries(), (std::vector<std::string>{"school_teachers.xml", "week.xml"}));
}

TEST_F(cliExportTest, unreadableFile)
{
    // The input lies in the fixtures folder and the output in the temporary one, so the last check
    // looks where a workbook would have been written.
    commandResult r = run("teachers " + shellQuote(fixturePath("loader/malformed.xml")) + " -o " +
                          shellQuote(folder.file("out.xlsx")));
    EXPECT_EQ(r.status, 1);
    // The byte offset comes from the content of malformed.xml, so editing that fixture changes
    // this text.
    EXPECT_EQ(r.err, "Error reading XML file!\nNot well-formed XML: Start-end tags mismatch at byte 108\n");
    EXPECT_FALSE(fs::exists(folder.file("out.xlsx")));
}

TEST_F(cliExportTest, exportFailures)
{
    // A complete timetable whose only lesson has students but no room. The rooms export thus fails
    // for want of anything to export, not because the file cannot be read.
    const std::string noRooms = folder.file("plain_teachers.xml");
    writeFile(noRooms, "<Teachers_Timetable><Teacher name=\"Ann\"><Day name=\"Mon\"><Hour name=\"1\">"
                       "<Students name=\"5A\"/></Hour></Day></Teacher></Teachers_Timetable>");
    // One pair for each cause: nothing to export, a missing parent folder, a folder as
    // destination, the input itself as destination, and a link to a device.
    const std::pair<std::string, std::string> failing[] = {
        {"rooms " + shellQuote(noRooms), "Nothing of that kind to export"},
        {"teachers " + shellQuote(input) + " -o " + shellQuote(folder.file("no/out.xlsx")),
         "The folder cannot be written: No such file or directory"},
        {"teachers " + shellQuote(input) + " -o " + shellQuote(folder.path()),
         "The folder cannot be written: the destination is a folder"},
        {"teachers " + shellQuote(input) + " -o " + shellQuote(input),
         "The destination is the timetable file that was loaded"},
        {"teachers " + shellQuote(input) + " -o " + shellQuote(folder.file("null.xlsx")),
         "The destination is not a regular file: a symbolic link to a device"}};
    // The link may be made after the table above, which holds only its path, but it has to exist
    // before the first run of the loop.
    fs::create_symlink("/dev/null", folder.file("null.xlsx"));
    for (const auto& [arguments, cause] : failing) {
        commandResult r = run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Error exporting data\n" + cause + "\n");
    }
    // The failures must also have had no side effects: no missing parent folder created, and the
    // link still a link, not replaced by a regular file.
    EXPECT_FALSE(fs::exists(folder.file("plain_Rooms.xlsx")));
    EXPECT_FALSE(fs::exists(folder.file("no")));
    EXPECT_EQ(entries(), (std::vector<std::string>{"null.xlsx", "plain_teachers.xml", "school_teachers.xml"}));
    EXPECT_TRUE(fs::is_symlink(folder.file("null.xlsx")));
}

// A school of many students sets, each taught every hour of the week by a
// teacher of its own: an export of it runs long enough to be stopped.
std::string manySetsXml(int sets)
{
    // Each set brings 5 days of 10 hours, which is 50 lessons, so 3000 sets make 150,000. Set 0 is
    // teacher T0 with students S0 in room R0; no two sets share a name.
    std::string xml = "<Teachers_Timetable>";
    for (int set = 0; set < sets; ++set) {
        xml += "<Teacher name=\"T" + std::to_string(set) + "\">";
        for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri"}) {
            xml += std::string("<Day name=\"") + day + "\">";
            for (int hour = 1; hour <= 10; ++hour)
                xml += "<Hour name=\"" + std::to_string(hour) + "\"><Subject name=\"Subject " +
                       std::to_string(hour) + "\"/><Students name=\"S" + std::to_string(set) +
                       "\"/><Room name=\"R" + std::to_string(set) + "\"/></Hour>";
            xml += "</Day>";
        }
        xml += "</Teacher>";
    }
    return xml + "</Teachers_Timetable>";
}

// The save's private folder in folder, or "".
std::string unfinishedSaveIn(const std::string& folder)
{
    // rfind with position 0 can match only at the very start, so this is a "begins with" test that
    // does not search the rest of the name.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".orvalis-unfinished-save-", 0) == 0)
            return entry.path().string();
    return {};
}

// SIGINT or SIGTERM stops an export of the command-line tool at once, and
// its private folder goes with it: stopped while the sheets are written,
// and while the package is.
TEST_F(cliExportTest, aStoppedExportLeavesNoFolder)
{
    // Replaces the small timetable that SetUp copied; the name stays the same, so the listing at
    // the end is the usual one.
    writeFile(input, manySetsXml(3000));
    const struct {
        int signalNumber;
        bool whileThePackageIsWritten;
    } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGTERM, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signalNumber)) + (c.whileThePackageIsWritten ? ", package" : ", sheets"));
        const std::string output = folder.file("school_Students.xlsx");
        // fork gives the process id of the tool itself. Through a shell, the signal could reach
        // the shell and not the export.
        const pid_t child = ::fork();
        // If execl fails, _exit ends the child at once, without running the exit handlers or
        // flushing the buffers it inherited from the test process.
        if (child == 0) {
            // As a shell starts a job in the foreground, whatever ran the test.
            std::signal(SIGINT, SIG_DFL);
            // A signal that is ignored stays ignored across exec, so without these resets a test
            // run started with SIGINT ignored would hand that on to the tool.
            std::signal(SIGTERM, SIG_DFL);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(ORVALIS_CLI, ORVALIS_CLI, "export", "students", input.c_str(), "-o", output.c_str(), nullptr);
            ::_exit(127);
        }
        std::string staging;
        // Looks every 100 microseconds, up to 60,000 times, so a tool that never begins to save
        // holds the test up for some seconds and not for good.
        for (int tries = 0; tries < 60000; ++tries) {
            staging = unfinishedSaveIn(folder.path());
            std::error_code ignored;
            if (!staging.empty() &&
                (!c.whileThePackageIsWritten || fs::file_size(staging + "/workbook.xlsx", ignored) > 4096))
                break;
            // Keeps staging empty unless the loop ended through the break, which is how the
            // assertion below tells a save that began from a timeout.
            staging.clear();
            ::usleep(100);
        }
        ::kill(child, c.signalNumber);
        // The child is reaped before the assertions, which may return early; otherwise a failed
        // one would leave the process behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_FALSE(staging.empty()) << "the save began";
        // The tool must really die from the signal, as a shell expects of a stopped job. An
        // ordinary exit, even with an error status, fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the export ended before the signal";
        EXPECT_EQ(WTERMSIG(status), c.signalNumber);
        // Neither the private folder nor a partial school_Students.xlsx may remain. This also
        // leaves the folder as the next case needs it, since a leftover would be taken for that
        // case's own save.
        EXPECT_EQ(entries(), (std::vector<std::string>{"school_teachers.xml"}));
    }
}

// On a full disk the tool's message comes first, and libxlsxwriter's own
// lines stand only in the cause, quoted after it.
TEST_F(cliExportTest, aFullDiskSaysSoBeforeAnythingTheWriterPrints)
{
    // ulimit -f 4 limits files to 4 blocks of 1024 bytes in bash. Going over the limit would
    // normally kill the process with SIGXFSZ; with the signal ignored, the write fails with "File
    // too large" and the tool can report it. Both settings survive exec. The command is quoted
    // twice, once for bash and once for the shell that starts bash.
    const commandResult r = runCommand("bash -c " + shellQuote("trap '' XFSZ; ulimit -f 4; exec " +
                                                               shellQuote(ORVALIS_CLI) + " export teachers " +
                                                               shellQuote(input) + " -o " +
                                                               shellQuote(folder.file("book.xlsx"))));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string first = std::string(exportErrorText) + "\nThe disk is full: File too large";
    EXPECT_EQ(r.err.substr(0, first.size()), first) << r.err;
    // Two line ends mean the message and one line of cause. Anything the library printed on its
    // own would add another.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_NE(r.err.find("; libxlsxwriter said: [ERROR]"), std::string::npos) << r.err;
    EXPECT_EQ(entries(), (std::vector<std::string>{"school_teachers.xml"}));
}

// Names, paths and causes on either stream are written in the shell's
// $'...' quoting where they hold what a terminal would act on: here a
// teacher whose name sets the terminal's title and holds a NEL, in the
// "does not belong" message on standard error and in stats on standard
// output.
TEST_F(cliExportTest, controlCharactersInMessagesAreQuoted)
{
    std::string content = readFile(input);
    const std::string named = "<Teacher name=\"Ann\">";
    // replace() throws when its position is npos, so a fixture without this teacher should fail
    // here, with a clear message.
    ASSERT_NE(content.find(named), std::string::npos);
    // The references stand for ESC, BEL and NEL (U+0085), the last of which is the two bytes C2 85
    // in UTF-8.
    content.replace(content.find(named), named.size(), "<Teacher name=\"A&#27;]0;x&#7;n&#x85;n\">");
    writeFile(input, content);
    const std::string structure = shellQuote(fixturePath("structure/school/school_data_and_timetable.fet"));
    const std::string name = "A\x1B]0;x\x07n\xC2\x85n";
    const std::string quotedName = "A\\x1b]0;x\\x07n\\xc2\\x85n";

    const commandResult exported =
        run("teachers --structure " + structure + " " + shellQuote(input) + " -o " + shellQuote(folder.file("t.xlsx")));
    EXPECT_EQ(exported.status, 0);
    // The message is quoted as a whole, not just the name in it, so the apostrophe in "file's" has
    // to be escaped as well.
    EXPECT_EQ(exported.err, "$'Only the school structure used: The data file does not belong to this timetable: hour "
                            "08:00 of teacher " + quotedName + " on Monday is not in the data file\\'s Hours_List'\n");

    const commandResult stats = runCommand(cli("stats --structure " + structure + " " + shellQuote(input)));
    EXPECT_EQ(stats.status, 0);
    // In stats only the name is quoted: the closing quote comes right before the tab that ends the
    // column.
    EXPECT_NE(stats.out.find("$'" + quotedName + "'\t"), std::string::npos) << stats.out;
    for (const std::string& text : {exported.err, stats.out}) {
        EXPECT_EQ(text.find(name), std::string::npos);
        EXPECT_EQ(text.find('\x1B'), std::string::npos);
        EXPECT_EQ(text.find("\xC2\x85"), std::string::npos);
    }
}

// The data file the structure was read from, beside the teachers file or
// given with --structure, is refused like the teachers file, by any name.
TEST_F(cliExportTest, theSchoolStructureFileIsNeverReplaced)
{
    // Found without any option because it lies beside school_teachers.xml; the copy called
    // school.fet is used only when --structure names it.
    const std::string beside = folder.file("school_data_and_timetable.fet");
    const std::string given = folder.file("school.fet");
    fs::copy_file(fixturePath("structure/school/school_data_and_timetable.fet"), beside);
    fs::copy_file(fixturePath("structure/school/school_data_and_timetable.fet"), given);
    // The target is relative, so it is resolved in the link's own folder and leads to the copy
    // given with --structure.
    fs::create_symlink("school.fet", folder.file("link.xlsx"));
    // Both copies come from the same fixture, so one text serves to check either of them.
    const std::string content = readFile(beside);
    // The hand-made school's data file is another timetable's: only its structure is used.
    const std::string refused =
        "Only the school structure used: The data file does not belong to this timetable: hour 08:00 of teacher "
        "Ann on Monday is not in the data file's Hours_List\n"
        "Error exporting data\nThe destination is the school structure file that was read\n";
    // The destination is the structure file under its own name, through "/./", as the --structure
    // file, and through a link. Comparing the paths as text would miss the second and the fourth.
    const std::pair<std::string, std::string> cases[] = {
        {"teachers " + shellQuote(input) + " -o " + shellQuote(beside), refused},
        {"rooms " + shellQuote(input) + " -o " + shellQuote(folder.path() + "/./school_data_and_timetable.fet"), refused},
        {"students --structure " + shellQuote(given) + " " + shellQuote(input) + " -o " + shellQuote(given), refused},
        {"teachers " + shellQuote(input) + " --structure " + shellQuote(given) + " -o " +
             shellQuote(folder.file("link.xlsx")),
         refused},
    };
    for (const auto& [arguments, err] : cases) {
        commandResult r = run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        EXPECT_EQ(r.err, err) << arguments;
        // Both copies are read again after every run, so a run that damaged one is named by its
        // own arguments.
        EXPECT_EQ(readFile(beside), content);
        EXPECT_EQ(readFile(given), content);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"link.xlsx", "school.fet", "school_data_and_timetable.fet",
                                                   "school_teachers.xml"}));
}

} // namespace
