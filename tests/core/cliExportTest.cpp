#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;
using titles = std::vector<std::string>;

std::string cli(const std::string& arguments)
{
    return shellQuote(ORVALIS_CLI) + " " + arguments;
}

class cliExportTest : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(fixturePath("loader/fet_format.xml"), input); }

    commandResult run(const std::string& arguments) { return runCommand(cli("export " + arguments)); }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    tempFolder folder;
    const std::string input = folder.file("school_teachers.xml");
};

struct defaultCase {
    const char* kind;
    const char* workbook;
    std::vector<std::string> sheetTitles;
    std::string sheet;
    std::string firstCell; // of the sheet's first table, row 2, column B
};

class cliExportDefaultsTest : public cliExportTest, public ::testing::WithParamInterface<defaultCase> {};

TEST_P(cliExportDefaultsTest, defaultNameAndFields)
{
    commandResult r = run(std::string(GetParam().kind) + " " + shellQuote(input));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "File saved\n");
    EXPECT_EQ(r.err, "");
    auto dump = readWorkbook(folder.file(GetParam().workbook));
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->titles(), GetParam().sheetTitles);
    const sheetDump* sheet = dump->sheet(GetParam().sheet);
    ASSERT_NE(sheet, nullptr);
    const cellDump* cell = sheet->cellAt(2, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, GetParam().firstCell);
    EXPECT_EQ(cell->fontName, "Calibri");
    EXPECT_EQ(cell->fontSize, 11);
}

INSTANTIATE_TEST_SUITE_P(
    kinds, cliExportDefaultsTest,
    ::testing::Values(defaultCase{"teachers", "school_Teachers.xlsx", {"All teachers", "Ann"}, "Ann", "10A, 10B"},
                      defaultCase{"students", "school_Students.xlsx", {"All students", "10A", "10B"}, "10A", "Physics"},
                      defaultCase{"rooms", "school_Rooms.xlsx", {"All rooms", "Lab 1", "Lab 2", "R<1>", "Science block"},
                                  "Science block", "Physics / Ann"}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST_F(cliExportTest, chosenFieldsAndOutput)
{
    const std::string out = folder.file("out.xlsx");
    commandResult r = run("rooms " + shellQuote(input) + " -o " + shellQuote(out) + " --fields students,subject");
    EXPECT_EQ(r.status, 0) << r.err;
    auto dump = readWorkbook(out);
    ASSERT_TRUE(dump);
    const sheetDump* room = dump->sheet("Science block");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->rows(), tableRows({"hour\\day|Monday|Tuesday", "08:00|10A, 10B / Physics|10A / Physics", "09:00", "10:00"}));
    EXPECT_FALSE(fs::exists(folder.file("school_Rooms.xlsx")));
}

TEST_F(cliExportTest, fontThroughTheFontRules)
{
    const std::string out = folder.file("out.xlsx");
    ASSERT_EQ(run("teachers " + shellQuote(input) + " -o " + shellQuote(out) + " --font Arial --size 12").status, 0);
    auto arial = readWorkbook(out);
    ASSERT_TRUE(arial);
    for (const cellDump& cell : arial->sheets[1].cells)
        EXPECT_TRUE(cell.fontName == "Arial" && cell.fontSize == 12) << cell.value;
    ASSERT_EQ(run("teachers " + shellQuote(input) + " -o " + shellQuote(out) + " --size 11 --font Calibri").status, 0);
    auto calibri = readWorkbook(out);
    ASSERT_TRUE(calibri);
    for (const cellDump& cell : calibri->sheets[1].cells) {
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
    const std::string config = folder.file("fonts.conf");
    {
        std::ofstream file(config);
        file << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    const std::string out = folder.file("out.xlsx");
    const commandResult r = runCommand("FONTCONFIG_FILE=" + shellQuote(config) + " " +
                                       cli("export teachers " + shellQuote(input) + " -o " + shellQuote(out)));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error exporting data\nThe cells' font cannot be read to measure the texts: fontconfig finds no "
                     "font for \"Calibri\"\n");
    EXPECT_FALSE(fs::exists(out));
}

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
    };
    for (const std::string& arguments : badArguments) {
        commandResult r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: orvalis-cli"), std::string::npos) << arguments;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"school_teachers.xml"}));
}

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
    commandResult r = run("teachers " + shellQuote(fixturePath("loader/malformed.xml")) + " -o " +
                          shellQuote(folder.file("out.xlsx")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error reading XML file!\nNot well-formed XML: Start-end tags mismatch at byte 108\n");
    EXPECT_FALSE(fs::exists(folder.file("out.xlsx")));
}

TEST_F(cliExportTest, exportFailures)
{
    const std::string noRooms = folder.file("plain_teachers.xml");
    writeFile(noRooms, "<Teachers_Timetable><Teacher name=\"Ann\"><Day name=\"Mon\"><Hour name=\"1\">"
                       "<Students name=\"5A\"/></Hour></Day></Teacher></Teachers_Timetable>");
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
    fs::create_symlink("/dev/null", folder.file("null.xlsx"));
    for (const auto& [arguments, cause] : failing) {
        commandResult r = run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Error exporting data\n" + cause + "\n");
    }
    EXPECT_FALSE(fs::exists(folder.file("plain_Rooms.xlsx")));
    EXPECT_FALSE(fs::exists(folder.file("no")));
    EXPECT_EQ(entries(), (std::vector<std::string>{"null.xlsx", "plain_teachers.xml", "school_teachers.xml"}));
    EXPECT_TRUE(fs::is_symlink(folder.file("null.xlsx")));
}

// The data file the structure was read from, beside the teachers file or
// given with --structure, is refused like the teachers file, by any name.
TEST_F(cliExportTest, theSchoolStructureFileIsNeverReplaced)
{
    const std::string beside = folder.file("school_data_and_timetable.fet");
    const std::string given = folder.file("school.fet");
    fs::copy_file(fixturePath("structure/school/school_data_and_timetable.fet"), beside);
    fs::copy_file(fixturePath("structure/school/school_data_and_timetable.fet"), given);
    fs::create_symlink("school.fet", folder.file("link.xlsx"));
    const std::string content = readFile(beside);
    // The hand-made school's data file is another timetable's: only its structure is used.
    const std::string refused =
        "Only the school structure used: The data file does not belong to this timetable: hour 08:00 of teacher "
        "Ann on Monday is not in the data file's Hours_List\n"
        "Error exporting data\nThe destination is the school structure file that was read\n";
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
        EXPECT_EQ(readFile(beside), content);
        EXPECT_EQ(readFile(given), content);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"link.xlsx", "school.fet", "school_data_and_timetable.fet",
                                                   "school_teachers.xml"}));
}

} // namespace
