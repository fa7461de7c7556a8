// Files no one should hand the program, and what it does with them: either
// the load fails with the read error, or the timetable loads, every page of
// it can be shown and the exports either save or fail cleanly. Nothing may
// crash, hang or leak (the sanitizer build runs these too).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "badInputFiles.h"
#include "export/exportCommandRules.h"
#include "fuzz/wholePathRun.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

// How the exports of teachers, students sets and rooms end: none when the
// workbook is saved, else the cause.
using exportResults = std::array<coreError, 3>;
constexpr exportResults allSave{coreError::none, coreError::none, coreError::none};
constexpr exportResults allFail(coreError cause)
{
    return {cause, cause, cause};
}

struct badInputCase {
    const char* name;
    std::function<std::string()> content;
    bool loads;
    std::function<void(const timeTable&)> check; // what the loaded timetable holds
    exportResults saves{}; // of a file that loads
    std::size_t pagesNotShown = 0; // names whose grids exceed maxGridCells
};

void PrintTo(const badInputCase& c, std::ostream* out) { *out << c.name; }

std::string teacherNameOf(const timeTable& table)
{
    return table.teachers().count() == 1 ? table.teachers().begin()->first : std::string("(not one teacher)");
}

const badInputCase badInputCases[] = {
    {"emptyFile", [] { return std::string(); }, false, nullptr},
    {"randomBytes", randomBytes, false, nullptr},
    {"truncatedXml", [] { return truncatedXml(readFile(fixturePath("fet/small-school_teachers.xml"))); }, false, nullptr},
    {"unclosedRoot", [] { return std::string("<Teachers_Timetable><Teacher name=\"Ann\">"); }, false, nullptr},
    {"onlyADeclaration", [] { return std::string("<?xml version=\"1.0\"?>\n"); }, false, nullptr},
    {"utf16LittleEndianWithoutBom", [] { return utf16WithoutBom(false); }, true,
     [](const timeTable& t) {
         EXPECT_EQ(teacherNameOf(t), "Zo\xC3\xAB");
         EXPECT_EQ(t.teachers().begin()->second->days().front()->name(), "\xCE\x94\xCE\xB5\xCF\x85");
         EXPECT_NE(t.students().find("5\xCE\xB1"), nullptr);
     },
     allSave},
    {"utf16BigEndianWithoutBom", [] { return utf16WithoutBom(true); }, true,
     [](const timeTable& t) { EXPECT_EQ(teacherNameOf(t), "Zo\xC3\xAB"); }, allSave},
    // A cell holds at most 32,767 characters, and every export writes the
    // teacher's name into one (the summary row, or the Teacher field).
    {"nameOf100MB", [] { return oneHourFile(std::string(100 * 1024 * 1024, 'N'), oneLesson); }, true,
     [](const timeTable& t) { EXPECT_EQ(teacherNameOf(t).size(), 100u * 1024 * 1024); },
     allFail(coreError::cellTooLong)},
    {"nameOf40000Characters", [] { return oneHourFile(std::string(40000, 'N'), oneLesson); }, true,
     [](const timeTable& t) { EXPECT_EQ(teacherNameOf(t), std::string(40000, 'N')); },
     allFail(coreError::cellTooLong)},
    // The name alone just fits the summary; joined with subject and room in
    // the cells of the students sets and rooms it no longer does.
    {"nameOf32767Characters", [] { return oneHourFile(std::string(32767, 'N'), oneLesson); }, true,
     [](const timeTable& t) { EXPECT_EQ(teacherNameOf(t).size(), 32767u); },
     exportResults{coreError::none, coreError::cellTooLong, coreError::cellTooLong}},
    // Without a day there is nothing to export of any kind; a sheet for
    // each of 100,000 teachers, more than a workbook holds, is told first.
    {"100000TeachersWithoutDays", [] { return teachersWithoutDays(100000); }, true,
     [](const timeTable& t) {
         EXPECT_EQ(t.teachers().count(), 100000u);
         EXPECT_EQ(t.findTeacher("T99999")->dayCount(), 0u);
     },
     exportResults{coreError::tooManySheets, coreError::nothingToExport, coreError::nothingToExport}},
    {"nesting100000LevelsInsideAnHour", [] { return nestedInsideAnHour(100000); }, true,
     [](const timeTable& t) {
         EXPECT_EQ(teacherNameOf(t), "Ann");
         EXPECT_NE(t.rooms().find("R1"), nullptr);
     },
     allSave},
    // One teacher with one free hour, and neither students sets nor rooms.
    {"nesting100000LevelsFromTheRoot", [] { return nestedFromTheRoot(100000); }, true,
     [](const timeTable& t) {
         EXPECT_EQ(teacherNameOf(t), "n0");
         EXPECT_EQ(t.teachers().begin()->second->maxHoursPerDay(), 1u);
         EXPECT_EQ(t.students().count() + t.rooms().count(), 0u);
     },
     exportResults{coreError::none, coreError::nothingToExport, coreError::nothingToExport}},
    // Weeks whose grids would need billions of cells are neither shown nor
    // exported (inputs the fuzz target's sanitizers stopped at).
    {"weekOf46400DaysBy46400Hours", [] { return readFile(fixturePath("regressions/huge_teacher_week.xml")); }, true,
     [](const timeTable& t) { EXPECT_EQ(t.findTeacher("A")->dayCount(), 46401u); }, allFail(coreError::weekTooLarge), 3},
    {"sharedWeekOf46400DaysBy46400Hours", [] { return readFile(fixturePath("regressions/huge_shared_week.xml")); },
     true, [](const timeTable& t) { EXPECT_EQ(t.students().count(), 1u); },
     // Each teacher's week is small, but their summary is wider than a sheet.
     exportResults{coreError::summaryTooLarge, coreError::weekTooLarge, coreError::weekTooLarge}, 2},
    {"controlCharactersInNames", controlCharacterNames, true,
     [](const timeTable& t) {
         EXPECT_EQ(teacherNameOf(t), "a\x01" "b\x02" "c\x1F\t\x7F");
         EXPECT_NE(t.students().find("\x01"), nullptr);
         EXPECT_NE(t.rooms().find("R\x08" "1"), nullptr);
     },
     allSave},
    {"namesOfCharactersSheetTitlesForbid", sheetTitleForbiddenNames, true,
     [](const timeTable& t) {
         EXPECT_EQ(teacherNameOf(t), "[]:*?/\\");
         EXPECT_NE(t.rooms().find("'"), nullptr);
     },
     allSave},
};

const char* const kindNames[] = {"teachers", "students", "rooms"};

std::size_t entityCount(const timeTable& table, std::size_t kind)
{
    return kind == 0 ? table.teachers().count() : kind == 1 ? table.students().count() : table.rooms().count();
}

class badInputTest : public ::testing::TestWithParam<badInputCase> {};

TEST_P(badInputTest, failsToLoadOrShowsEveryPageAndExports)
{
    namespace fs = std::filesystem;
    const badInputCase& c = GetParam();
    tempFolder folder;
    const std::string input = folder.file("bad_teachers.xml");
    writeFile(input, c.content());
    const std::string workbooks = folder.file("workbooks");
    fs::create_directory(workbooks);

    wholePathReport report = runWholePath(input, workbooks);
    EXPECT_EQ(report.loaded, c.loads);
    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
    if (!c.loads)
        return;

    std::unique_ptr<timeTable> table = loadTeachersFile(input).table;
    ASSERT_TRUE(table);
    c.check(*table);
    EXPECT_EQ(report.pages + c.pagesNotShown, table->teachers().count() + table->students().count() + table->rooms().count());
    for (std::size_t kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kindNames[kind]);
        EXPECT_EQ(report.exports[kind].cause, c.saves[kind]);
        if (!report.exports[kind].saved)
            continue;
        std::optional<workbookDump> read = readWorkbook(report.exports[kind].path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->sheets.size(), 1 + entityCount(*table, kind));
    }
}

// What the user is told: the command line reports a load or an export as
// the window does, and a failure writes no workbook.
TEST_P(badInputTest, exportCommandReportsTheOutcome)
{
    const badInputCase& c = GetParam();
    tempFolder folder;
    const std::string input = folder.file("bad_teachers.xml");
    writeFile(input, c.content());
    for (std::size_t kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kindNames[kind]);
        const std::string out = folder.file(std::string(kindNames[kind]) + ".xlsx");
        commandResult cli = runCommand(shellQuote(ORVALIS_CLI) + " export " + kindNames[kind] + " " + shellQuote(input) +
                                       " -o " + shellQuote(out));
        if (c.loads && c.saves[kind] == coreError::none) {
            EXPECT_EQ(cli.status, 0);
            EXPECT_EQ(cli.out, std::string(fileSavedText) + "\n");
            EXPECT_TRUE(readWorkbook(out));
            continue;
        }
        EXPECT_NE(cli.status, 0);
        // The message, then the cause: every file here that does not load
        // is not well-formed XML.
        const std::string cause = c.loads ? coreStrerror(c.saves[kind]) : "Not well-formed XML: ";
        EXPECT_EQ(cli.err.substr(0, cli.err.find('\n') + 1), std::string(c.loads ? exportErrorText : xmlReadErrorText) + "\n");
        EXPECT_EQ(cli.err.substr(cli.err.find('\n') + 1, cause.size()), cause) << cli.err;
        EXPECT_EQ(std::count(cli.err.begin(), cli.err.end(), '\n'), 2) << cli.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << "a failure leaves no workbook";
    }
}

INSTANTIATE_TEST_SUITE_P(corpus, badInputTest, ::testing::ValuesIn(badInputCases),
                         [](const ::testing::TestParamInfo<badInputCase>& info) { return std::string(info.param.name); });

// FET's data file beside the teachers file of the hand-made whole school,
// edited: values FET never writes, and text where the file has none. Such
// a file does not belong, and the cause names the element and its value;
// values FET does write still belong.
struct badDataFileCase {
    const char* name;
    std::function<std::string()> data;
    const char* difference; // null: the file belongs
};

void PrintTo(const badDataFileCase& c, std::ostream* out) { *out << c.name; }

std::string durationOf6(const std::string& duration)
{
    return wholeSchoolDataWith("<Duration>2</Duration>", "<Duration>" + duration + "</Duration>");
}

std::string bensWeight(const std::string& weight)
{
    return wholeSchoolDataWith("<Weight_Percentage>100</Weight_Percentage>\n\t<Teacher>Ben</Teacher>",
                               "<Weight_Percentage>" + weight + "</Weight_Percentage>\n\t<Teacher>Ben</Teacher>");
}

const badDataFileCase badDataFileCases[] = {
    {"durationAbove32Bits", [] { return durationOf6("4294967296"); },
     "Duration \"4294967296\" of activity 6 is not a whole number from 1 to 2147483647"},
    {"durationWithLetters", [] { return durationOf6("2abc"); },
     "Duration \"2abc\" of activity 6 is not a whole number from 1 to 2147483647"},
    {"durationAfterABlank", [] { return durationOf6(" 2"); },
     "Duration \" 2\" of activity 6 is not a whole number from 1 to 2147483647"},
    {"durationOfNoHour", [] { return durationOf6("0"); },
     "Duration \"0\" of activity 6 is not a whole number from 1 to 2147483647"},
    {"negativeId", [] { return wholeSchoolDataWith("<Id>3</Id>", "<Id>-3</Id>"); },
     "Id \"-3\" of an activity is not a whole number from 0 to 2147483647"},
    {"twoActivitiesOfOneId", [] { return wholeSchoolDataWith("<Id>3</Id>", "<Id>2</Id>"); },
     "Id 2 is the Id of two activities"},
    {"startOfAnIdWithLetters",
     [] { return wholeSchoolDataWith("<Activity_Id>7</Activity_Id>\n\t<Preferred_Day>", "<Activity_Id>7a</Activity_Id>\n\t<Preferred_Day>"); },
     "Activity_Id \"7a\" of a ConstraintActivityPreferredStartingTime is not a whole number from 0 to 2147483647"},
    {"weightWithAnExponent", [] { return bensWeight("1e2"); },
     "Weight_Percentage \"1e2\" of a ConstraintTeacherNotAvailableTimes is not a number from 0 to 100"},
    {"weightAboveAll", [] { return bensWeight("100.5"); },
     "Weight_Percentage \"100.5\" of a ConstraintTeacherNotAvailableTimes is not a number from 0 to 100"},
    {"weightWithDecimals", [] { return bensWeight("99.5"); }, nullptr},
    {"weightOfAllWithDecimals", [] { return bensWeight("100.00"); }, nullptr},
    {"weightEndingInAPoint", [] { return bensWeight("100."); },
     "Weight_Percentage \"100.\" of a ConstraintTeacherNotAvailableTimes is not a number from 0 to 100"},
    {"idWithALeadingZero",
     [] {
         std::string data = wholeSchoolDataWith("<Id>3</Id>", "<Id>03</Id>");
         const std::string start = "<Activity_Id>3</Activity_Id>";
         return data.replace(data.find(start), start.size(), "<Activity_Id>03</Activity_Id>");
     },
     "activity 3 of teacher Ben at Monday 2 is only in the teachers file"},
    {"rootOfAnotherName",
     [] {
         std::string data = wholeSchoolDataWith("<fet version=\"6.8.5\">", "<school>");
         return data.replace(data.rfind("</fet>"), 6, "</school>");
     },
     "the root element is <school>, not <fet>"},
    {"twoRootElements", [] { return wholeSchoolDataWith("", "<fet></fet>\n"); },
     "a second root element <fet> follows <fet>"},
    {"textAfterTheRoot", [] { return wholeSchoolDataWith("", "garbage\n"); },
     "text stands outside the root element: \"garbage\""},
    {"commentAfterTheRoot", [] { return wholeSchoolDataWith("", "<!-- written by FET -->\n"); }, nullptr},
    {"nulBytesAfterTheRoot", [] { return wholeSchoolDataWith("", std::string(4096, '\0')); },
     "a NUL character stands at byte 16284"},
};

class badDataFileTest : public ::testing::TestWithParam<badDataFileCase> {};

TEST_P(badDataFileTest, doesNotBelongAndTellsWhy)
{
    const badDataFileCase& c = GetParam();
    tempFolder folder;
    const std::string input = folder.file("w_teachers.xml");
    writeFile(input, readFile(fixturePath("structure/whole-school/whole-school_teachers.xml")));
    writeFile(folder.file("w_data_and_timetable.fet"), c.data());
    const loadedTimeTable loaded = loadTeachersFile(input);
    ASSERT_TRUE(loaded.table);
    EXPECT_TRUE(loaded.withStructure) << loaded.structureRead.cause();
    EXPECT_EQ(loaded.wholeSchool, c.difference == nullptr) << loaded.schoolDataUsed.cause();
    if (c.difference != nullptr) {
        EXPECT_EQ(loaded.schoolDataUsed.error, coreError::dataFileDiffers);
        EXPECT_EQ(loaded.schoolDataUsed.detail, c.difference);
    }
    const std::string workbooks = folder.file("workbooks");
    std::filesystem::create_directory(workbooks);
    for (const std::string& fault : runWholePath(input, workbooks).faults)
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(corpus, badDataFileTest, ::testing::ValuesIn(badDataFileCases),
                         [](const ::testing::TestParamInfo<badDataFileCase>& info) { return std::string(info.param.name); });

} // namespace
