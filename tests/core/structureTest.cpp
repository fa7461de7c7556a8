// The school's structure from FET's data file: what the reader takes from
// Students_List, the weeks it gives every students set, the students list,
// what a file that cannot be used does, and the real FET outputs checked
// against FET's own subgroup timetables.
//
// structure/school/ is hand-made with one case of each rule (see the
// comment in its data file); the other folders of structure/ hold real
// fet-cl outputs (see structure/README.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "export/exportSheets.h"
#include "fetSubgroupsCheck.h"
#include "model/activityNumbers.h"
#include "model/schoolData.h"
#include "model/schoolStructure.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/fetStatistics.h"
#include "views/htmlPage.h"
#include "views/teacherStats.h"
#include "weekTexts.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;
using nameList = std::vector<std::string>;

const std::string schoolTeachers = "structure/school/school_teachers.xml";
const std::string schoolDataFile = "structure/school/school_data_and_timetable.fet";

loadedTimeTable loadWith(const std::string& teachers, const loadOptions& options = {})
{
    return loadTeachersFile(fixturePath(teachers), options);
}

nameList membersOf(const schoolStructure& structure, const std::string& name)
{
    nameList names;
    if (const auto id = structure.find(name))
        for (schoolStructure::setId member : structure.members(*id))
            names.push_back(structure.name(member));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(structureTest, membersOfEveryKindOfSet)
{
    activityNumbers ids;
    const loadedDataFile loaded = loadDataFile(fixturePath(schoolDataFile), ids);
    ASSERT_TRUE(loaded.result) << loaded.result.cause();
    ASSERT_TRUE(loaded.structure);
    const schoolStructure& structure = *loaded.structure;
    const std::map<std::string, nameList> expected{
        {"7A-b", {"7A-b"}},                           // a subgroup: itself, though it is in two groups
        {"7A", {"7A-b", "7A-g"}},                     // a group: its subgroups
        {"7-boys", {"7A-b", "7B-b"}},                 // a group of the other category
        {"7", {"7A-b", "7A-g", "7B-b", "7B-g"}},      // a year: the members of its groups, each once
        {"8A", {"8A"}},                               // a group without subgroups: itself
        {"8", {"8A", "8B", "Choir"}},
        {"Choir", {"Choir"}},                         // a group in two years is one set
        {"9", {"Choir"}},
        {"10", {"10"}},                               // a year without groups: itself
    };
    for (const auto& [name, members] : expected)
        EXPECT_EQ(membersOf(structure, name), members) << name;
    EXPECT_EQ(structure.size(), 15u) << "every name once; the Students_List inside Comments is not read";
    EXPECT_FALSE(structure.find("Decoy"));
    EXPECT_FALSE(structure.find("X"));
}

// The non-empty cells of a week with subject and teacher, as "day hour: text".
nameList weekOf(const timeTable& table, const std::string& set)
{
    nameList cells;
    scheduleGrid grid;
    if (!studentsGrid(table, set, grid, fieldSubject | fieldTeacher))
        return cells;
    for (int col = 1; col < grid.cols; ++col)
        for (int row = 1; row < grid.rows; ++row)
            if (!grid.at(row, col).empty())
                cells.push_back(grid.at(0, col) + " " + grid.at(row, 0) + ": " + grid.at(row, col));
    return cells;
}

TEST(structureTest, everySetsWeekHoldsTheLessonsOfTheSetsSharingAMember)
{
    const loadedTimeTable loaded = loadWith(schoolTeachers);
    ASSERT_TRUE(loaded.table);
    EXPECT_TRUE(loaded.withStructure) << loaded.structureRead.cause();
    EXPECT_TRUE(loaded.structureRead);
    // A lesson for only a part of the set names its sets (whoseLesson
    // below has the rule).
    const std::string maths = "Monday 1: Maths / Ana, Cy";
    const std::string bothEnglish = "Monday 2: 7A / English / Ana // 7B / English / Bo";
    const std::string football = "Tuesday 3: Football / Bo";
    const std::map<std::string, nameList> expected{
        // A subgroup: its own lessons, its two groups' and its year's.
        {"7A-b", {maths, "Monday 2: English / Ana", "Monday 3: Sport / Ana", football}},
        {"7B-g", {maths, "Monday 2: English / Bo"}},
        // A group adds its subgroups' lessons; the two subgroups' Sport at
        // one time are two lessons.
        {"7A", {maths, "Monday 2: English / Ana", "Monday 3: 7A-b / Sport / Ana // 7A-g / Sport / Bo",
                "Tuesday 3: 7-boys / Football / Bo"}},
        {"7-boys", {maths, bothEnglish, "Monday 3: 7A-b / Sport / Ana", football}},
        {"7", {maths, bothEnglish, "Monday 3: 7A-b / Sport / Ana // 7A-g / Sport / Bo",
               "Tuesday 3: 7-boys / Football / Bo"}},
        {"8A", {"Tuesday 1: Art / Ana"}},
        {"8", {"Tuesday 1: 8A / Art / Ana // Choir / Singing / Bo", "Tuesday 2: 9 / Music / Ana"}},
        {"Choir", {"Tuesday 1: Singing / Bo", "Tuesday 2: Music / Ana"}},
        {"9", {"Tuesday 1: Singing / Bo", "Tuesday 2: Music / Ana"}},
        {"10", {"Tuesday 3: Drama / Ana"}},
        // A name the structure does not know is its own only member.
        {"X", {"Tuesday 2: Chess / Bo"}},
    };
    for (const auto& [set, cells] : expected)
        EXPECT_EQ(weekOf(*loaded.table, set), cells) << set;

    EXPECT_EQ(studentsNames(*loaded.table), (nameList{"10", "7", "7-boys", "7-girls", "7A", "7A-b", "7A-g", "7B",
                                                      "7B-b", "7B-g", "8", "8A", "9", "Choir", "X"}))
        << "8B has no lesson and is not listed";

    scheduleGrid grid;
    ASSERT_TRUE(studentsGrid(*loaded.table, "7A-g", grid, fieldStudents));
    EXPECT_EQ(grid.at(1, 1), "7") << "a cell names the sets the lesson names";
}

// One subgroup in many groups, hour i naming group i: every group shares
// the subgroup with every other, so every group's week holds every hour
// (bench/growth.py runs the same shape at sizes where a list per pair of
// sharing sets would not fit in memory).
TEST(structureTest, aSubgroupInManyGroupsSharesItWithEveryGroup)
{
    constexpr int groups = 40;
    std::string teachers = "<Teachers_Timetable><Teacher name=\"T\"><Day name=\"Mon\">";
    std::string data = "<fet><Students_List><Year><Name>Y</Name>";
    for (int i = 0; i < groups; ++i) {
        const std::string number = std::to_string(i);
        teachers.append("<Hour name=\"").append(std::to_string(i + 1)).append("\"><Subject name=\"S");
        teachers.append(number).append("\"/><Students name=\"g").append(number).append("\"/></Hour>");
        data.append("<Group><Name>g").append(number).append("</Name><Subgroup><Name>s</Name></Subgroup></Group>");
    }
    tempFolder folder;
    writeFile(folder.file("t_teachers.xml"), teachers + "</Day></Teacher></Teachers_Timetable>");
    writeFile(folder.file("t_data_and_timetable.fet"), data + "</Year></Students_List></fet>");
    const loadedTimeTable loaded = loadTeachersFile(folder.file("t_teachers.xml"));
    ASSERT_TRUE(loaded.table);
    ASSERT_TRUE(loaded.withStructure) << loaded.structureRead.cause();
    const timeTable& table = *loaded.table;

    nameList everyHour;
    for (int i = 0; i < groups; ++i)
        everyHour.push_back(std::string("Mon ").append(std::to_string(i + 1)).append(": S").append(std::to_string(i)).append(" / T"));
    for (const std::string set : {"g0", "g17", "g39", "s", "Y"})
        EXPECT_EQ(weekOf(table, set), everyHour) << set;
    EXPECT_EQ(studentsNames(table).size(), static_cast<std::size_t>(groups) + 2) << "the groups, s and Y";
}

// Year Y: group G1 of subgroups a and b, group G2 without subgroups. A
// lesson is for all of a set's week when one of its sets holds every member
// of the set; else it names its sets, in pages, workbook cells and the
// summary, as if the Students field were chosen.
TEST(structureTest, aLessonForAPartOfTheSetNamesItsSets)
{
    const std::string teachers = R"(<Teachers_Timetable>
      <Teacher name="Tom"><Day name="Mon">
        <Hour name="1"><Activity id="1"/><Subject name="Maths"/><Students name="Y"/><Room name="R1"/></Hour>
        <Hour name="2"><Activity id="2"/><Subject name="English"/><Students name="G1"/><Room name="R2"/></Hour>
        <Hour name="3"><Activity id="3"/><Subject name="Sport"/><Students name="a"/><Students name="b"/></Hour>
      </Day></Teacher>
      <Teacher name="Una"><Day name="Mon">
        <Hour name="1"/><Hour name="2"/>
        <Hour name="3"><Activity id="4"/><Subject name="Art"/><Students name="G2"/><Room name="R3"/></Hour>
      </Day></Teacher></Teachers_Timetable>)";
    const std::string data = "<fet><Students_List><Year><Name>Y</Name>"
                             "<Group><Name>G1</Name><Subgroup><Name>a</Name></Subgroup>"
                             "<Subgroup><Name>b</Name></Subgroup></Group>"
                             "<Group><Name>G2</Name></Group></Year></Students_List></fet>";
    tempFolder folder;
    writeFile(folder.file("t_teachers.xml"), teachers);
    writeFile(folder.file("t_data_and_timetable.fet"), data);
    const loadedTimeTable loaded = loadTeachersFile(folder.file("t_teachers.xml"));
    ASSERT_TRUE(loaded.table);
    ASSERT_TRUE(loaded.withStructure) << loaded.structureRead.cause();
    const timeTable& table = *loaded.table;

    const std::map<std::string, nameList> expected{
        // The year's own lesson, its groups' and its subgroups', each with
        // its sets; a and b together make G1, but neither holds all of it.
        {"Y", {"Mon 1: Maths / Tom", "Mon 2: G1 / English / Tom", "Mon 3: a, b / Sport / Tom // G2 / Art / Una"}},
        {"G1", {"Mon 1: Maths / Tom", "Mon 2: English / Tom", "Mon 3: a, b / Sport / Tom"}},
        // A lesson of a set that contains the week's, or of one of its sets.
        {"a", {"Mon 1: Maths / Tom", "Mon 2: English / Tom", "Mon 3: Sport / Tom"}},
        {"G2", {"Mon 1: Maths / Tom", "Mon 3: Art / Una"}},
    };
    for (const auto& [set, cells] : expected)
        EXPECT_EQ(weekOf(table, set), cells) << set;

    const std::string page = schedulePageText(table, pageView::students, "Y").value_or("");
    EXPECT_NE(page.find("<td>Maths</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("<td>G1 <br> English</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("<td>a, b <br> Sport <br><br> G2 <br> Art</td>"), std::string::npos) << page;

    // In the workbook, every table of the year's sheet and its summary row.
    ASSERT_TRUE(exportStudents(table, folder.file("s.xlsx"), {fieldTeacher | fieldSubject | fieldRooms, std::nullopt}));
    auto book = readWorkbook(folder.file("s.xlsx"));
    ASSERT_TRUE(book);
    const sheetDump* year = book->sheet("Y");
    ASSERT_NE(year, nullptr);
    const auto cellText = [](const sheetDump& sheet, int row, int col) {
        const cellDump* cell = sheet.cellAt(row, col);
        return cell != nullptr ? cell->value : std::string("(no cell)");
    };
    const textRows tables{{cellText(*year, 2, 2), cellText(*year, 3, 2), cellText(*year, 4, 2)},
                          {cellText(*year, 8, 2), cellText(*year, 9, 2), cellText(*year, 10, 2)},
                          {cellText(*year, 14, 2), cellText(*year, 15, 2), cellText(*year, 16, 2)}};
    EXPECT_EQ(tables, (textRows{{"Maths", "G1 / English", "a, b / Sport\nG2 / Art"},
                                {"Tom", "G1 / Tom", "a, b / Tom\nG2 / Una"},
                                {"R1", "G1 / R2", "G2 / R3"}}))
        << "the Sport lesson has no room and adds nothing to the rooms table";
    const sheetDump* summary = book->sheet("All students");
    ASSERT_NE(summary, nullptr);
    int yearRow = 0;
    for (int row = 3; summary->cellAt(row, 1) != nullptr; ++row)
        if (summary->cellAt(row, 1)->value == "Y")
            yearRow = row;
    ASSERT_GT(yearRow, 0);
    EXPECT_EQ(cellText(*summary, yearRow, 4), "a, b / Sport / Tom\nG2 / Art / Una / R3");

    // Without the structure every lesson of a set's week names the set.
    const loadedTimeTable plain = loadTeachersFile(folder.file("t_teachers.xml"), {structureSource::none, {}});
    ASSERT_TRUE(plain.table);
    EXPECT_EQ(weekOf(*plain.table, "Y"), nameList{"Mon 1: Maths / Tom"});
    EXPECT_EQ(weekOf(*plain.table, "a"), nameList{"Mon 3: Sport / Tom"});
}

TEST(structureTest, withoutTheStructureEachSetHasItsOwnLessonsAndTheStatisticsDoNotChange)
{
    const loadedTimeTable with = loadWith(schoolTeachers);
    const loadedTimeTable without = loadWith(schoolTeachers, {structureSource::none, {}});
    ASSERT_TRUE(with.table);
    ASSERT_TRUE(without.table);
    EXPECT_FALSE(without.withStructure);
    EXPECT_EQ(studentsNames(*without.table),
              (nameList{"10", "7", "7-boys", "7A", "7A-b", "7A-g", "7B", "8A", "9", "Choir", "X"}));
    EXPECT_EQ(weekOf(*without.table, "7A-b"), nameList{"Monday 3: Sport / Ana"});
    for (const std::string& name : teacherNames(*with.table)) {
        teacherStats a;
        teacherStats b;
        ASSERT_TRUE(teacherStatistics(*with.table, name, a));
        ASSERT_TRUE(teacherStatistics(*without.table, name, b));
        EXPECT_EQ(a.totalHours, b.totalHours) << name;
        EXPECT_EQ(a.holeText, b.holeText) << name;
        EXPECT_EQ(a.minDaysBetween, b.minDaysBetween) << name;
        EXPECT_EQ(a.minDaysSet, b.minDaysSet) << name;
        EXPECT_EQ(a.maxDaysBetween, b.maxDaysBetween) << name;
        EXPECT_EQ(a.maxDaysSet, b.maxDaysSet) << name;
    }
}

TEST(structureTest, studentsExportHasTheSameListAndWeeks)
{
    const loadedTimeTable loaded = loadWith(schoolTeachers);
    ASSERT_TRUE(loaded.table);
    tempFolder folder;
    ASSERT_TRUE(exportStudents(*loaded.table, folder.file("s.xlsx"), {fieldSubject | fieldTeacher, std::nullopt}));
    auto book = readWorkbook(folder.file("s.xlsx"));
    ASSERT_TRUE(book);
    nameList titles{"All students"};
    for (const std::string& name : studentsNames(*loaded.table))
        titles.push_back(name);
    EXPECT_EQ(book->titles(), titles);
    const sheetDump* year = book->sheet("7");
    ASSERT_NE(year, nullptr);
    // The subject table first: Monday 3 holds both subgroups' Sport, a
    // lesson a line, each naming its subgroup.
    ASSERT_NE(year->cellAt(4, 2), nullptr);
    EXPECT_EQ(year->cellAt(4, 2)->value, "7A-b / Sport\n7A-g / Sport");
}

struct unusableCase {
    const char* label;
    const char* dataFile; // written beside the teachers file; null for none
    structureSource source;
    coreError cause;      // none: no failure to report
};

TEST(structureTest, aFileThatCannotBeUsedLeavesTheTimetableAsWithoutOne)
{
    const unusableCase cases[] = {
        {"no data file", nullptr, structureSource::beside, coreError::none},
        {"not XML", "{\"Students_List\": []}", structureSource::beside, coreError::notWellFormed},
        {"cut off", "<fet><Students_List><Year><Name>7</Name>", structureSource::beside, coreError::notWellFormed},
        {"empty", "", structureSource::beside, coreError::notWellFormed},
        {"no Students_List", "<fet><Teachers_List/></fet>", structureSource::beside, coreError::noStudentsList},
        {"given and missing", nullptr, structureSource::givenFile, coreError::noSuchFile},
    };
    const loadedTimeTable plain = loadWith(schoolTeachers, {structureSource::none, {}});
    ASSERT_TRUE(plain.table);
    for (const unusableCase& c : cases) {
        tempFolder folder;
        fs::copy_file(fixturePath(schoolTeachers), folder.file("t_teachers.xml"));
        if (c.dataFile != nullptr)
            writeFile(folder.file("t_data_and_timetable.fet"), c.dataFile);
        const loadedTimeTable loaded =
            loadTeachersFile(folder.file("t_teachers.xml"), {c.source, folder.file("t_data_and_timetable.fet")});
        ASSERT_TRUE(loaded.table) << c.label;
        EXPECT_TRUE(loaded.result) << c.label;
        EXPECT_FALSE(loaded.withStructure) << c.label;
        EXPECT_EQ(loaded.structureRead.error, c.cause) << c.label << ": " << loaded.structureRead.cause();
        EXPECT_EQ(studentsNames(*loaded.table), studentsNames(*plain.table)) << c.label;
        EXPECT_EQ(weekOf(*loaded.table, "7A-b"), weekOf(*plain.table, "7A-b")) << c.label;
    }
    const loadedTimeTable folderGiven = loadWith(schoolTeachers, {structureSource::givenFile, fixturePath("structure")});
    EXPECT_EQ(folderGiven.structureRead.error, coreError::notRegularFile);
}

// A named pipe, a device or a folder where the data file would be is
// refused at once, never waited on or read (a pipe without a writer would
// block the load, /dev/zero would never end); the load tells the teachers
// file as the one it read.
TEST(structureTest, aDataFileThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    struct specialCase {
        const char* label;
        void (*make)(const std::string& at);
    };
    const specialCase cases[] = {
        {"named pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"link to a device", [](const std::string& at) { fs::create_symlink("/dev/zero", at); }},
        {"folder", [](const std::string& at) { fs::create_directory(at); }},
    };
    for (const specialCase& c : cases) {
        tempFolder folder;
        const std::string teachers = folder.file("t_teachers.xml");
        fs::copy_file(fixturePath(schoolTeachers), teachers);
        c.make(folder.file("t_data_and_timetable.fet"));
        for (const structureSource source : {structureSource::beside, structureSource::givenFile}) {
            const loadedTimeTable loaded = loadTeachersFile(teachers, {source, folder.file("t_data_and_timetable.fet")});
            ASSERT_TRUE(loaded.table) << c.label;
            EXPECT_FALSE(loaded.withStructure) << c.label;
            EXPECT_EQ(loaded.structureRead.error, coreError::notRegularFile) << c.label;
            struct stat status {};
            ASSERT_EQ(::stat(teachers.c_str(), &status), 0);
            EXPECT_EQ(loaded.sources.teachers, (fileIdentity{status.st_dev, status.st_ino})) << c.label;
            EXPECT_EQ(loaded.sources.structure, std::nullopt) << c.label << ": no regular file was opened";
        }
    }
}

TEST(structureTest, theDataFileIsFoundOnlyBesideATeachersFile)
{
    EXPECT_EQ(structureFileBeside("a/b/school_teachers.xml"), "a/b/school_data_and_timetable.fet");
    EXPECT_EQ(structureFileBeside("_teachers.xml"), "_data_and_timetable.fet");
    EXPECT_EQ(structureFileBeside("school.xml"), "");
    EXPECT_EQ(structureFileBeside("school_teachers.xml.bak"), "");
}

TEST(structureTest, entitiesAreNotExpandedAndDeepNestingIsHarmless)
{
    tempFolder folder;
    fs::copy_file(fixturePath(schoolTeachers), folder.file("t_teachers.xml"));
    std::string laughs = "<!DOCTYPE fet [<!ENTITY lol \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += "&lol" + (level > 1 ? std::to_string(level - 1) : std::string()) + ";";
        laughs += "\">";
    }
    laughs += "<!ENTITY outside SYSTEM \"file:///etc/passwd\">]>";
    writeFile(folder.file("t_data_and_timetable.fet"),
              laughs + "<fet><Students_List><Year><Name>&lol9;</Name></Year>"
                       "<Year><Name>&outside;</Name></Year><Year><Name>7&amp;8</Name></Year></Students_List></fet>");
    activityNumbers ids;
    const loadedDataFile read = loadDataFile(folder.file("t_data_and_timetable.fet"), ids);
    ASSERT_TRUE(read.structure) << read.result.cause();
    EXPECT_TRUE(read.structure->find("&lol9;")) << "the reference stays as it is written";
    EXPECT_TRUE(read.structure->find("&outside;"));
    EXPECT_TRUE(read.structure->find("7&8")) << "the predefined entities are decoded";

    std::string deep = "<fet><Students_List><Year><Name>7</Name><Group><Name>7A</Name>";
    for (int i = 0; i < 200000; ++i)
        deep += "<Subgroup>";
    for (int i = 0; i < 200000; ++i)
        deep += "</Subgroup>";
    writeFile(folder.file("t_data_and_timetable.fet"), deep + "</Group></Year></Students_List></fet>");
    const loadedTimeTable loaded = loadTeachersFile(folder.file("t_teachers.xml"));
    ASSERT_TRUE(loaded.table);
    EXPECT_TRUE(loaded.withStructure) << loaded.structureRead.cause();
    // Only the outermost subgroup is 7A's, and it has no Name.
    EXPECT_EQ(weekOf(*loaded.table, "7A-b"), nameList{"Monday 3: Sport / Ana"});
}

// The real fet-cl outputs of structure/ and FET's outputs of the hand-made
// whole school, each with FET's subgroup timetables and statistics.
const char* const fetRuns[] = {"Khartoum-2010-02-13", "ErnstJagerCSY2016T2a", "Khoi-chieu", "Horario_ISJ",
                               "ET2012-2013-S1", "KalengaPSY2017T1d", "whole-school"};

std::string fetOutput(const std::string& run, const std::string& ending)
{
    return fixturePath("structure/" + run + "/" + run + ending);
}

class fetStructureTest : public ::testing::TestWithParam<const char*> {};

// For every subgroup FET wrote, each time of its week is FET's: the
// lesson's subject where FET has a lesson, with or without a teacher, and
// FET's break and not-available marks on the free times.
TEST_P(fetStructureTest, everySubgroupsWeekIsFetsOwn)
{
    const std::string run = GetParam();
    const loadedTimeTable loaded = loadTeachersFile(fetOutput(run, "_teachers.xml"));
    ASSERT_TRUE(loaded.table);
    ASSERT_TRUE(loaded.withStructure) << loaded.structureRead.cause();
    ASSERT_TRUE(loaded.wholeSchool) << loaded.schoolDataUsed.cause();
    const subgroupAgreement agreement = compareWithFetSubgroups(
        *loaded.table, fetOutput(run, "_subgroups.xml"), fetOutput(run, "_subgroups_days_horizontal.html"));
    ASSERT_TRUE(agreement.read);
    EXPECT_GT(agreement.subgroups, 0u);
    EXPECT_GT(agreement.lessons, 0u);
    EXPECT_EQ(agreement.agreeing, agreement.times);
    for (const std::string& difference : agreement.differing)
        ADD_FAILURE() << difference;

    // Without the data file the weeks miss its lessons without a teacher
    // and marks (and the lessons of the sets sharing members): the check
    // can tell. (Horario_ISJ's subgroups are its years, and their weeks
    // have nothing else.)
    const loadedTimeTable plain = loadTeachersFile(fetOutput(run, "_teachers.xml"), {structureSource::none, {}});
    ASSERT_TRUE(plain.table);
    const std::size_t plainAgreeing = compareWithFetSubgroups(*plain.table, fetOutput(run, "_subgroups.xml"),
                                                              fetOutput(run, "_subgroups_days_horizontal.html"))
                                          .agreeing;
    if (agreement.withoutTeacher + agreement.breaks + agreement.unavailable > 0) {
        EXPECT_LT(plainAgreeing, agreement.agreeing);
    }
}

// FET's teachers and students statistics, row for row, and their blocks.
TEST_P(fetStructureTest, theStatisticsAreFetsOwn)
{
    const std::string run = GetParam();
    const loadedTimeTable loaded = loadTeachersFile(fetOutput(run, "_teachers.xml"));
    ASSERT_TRUE(loaded.table);
    ASSERT_TRUE(loaded.wholeSchool) << loaded.schoolDataUsed.cause();
    const std::optional<fetStatisticsTable> students = fetStudentStatistics(*loaded.table);
    ASSERT_TRUE(students);
    const std::pair<fetStatisticsTable, std::pair<const char*, const char*>> tables[] = {
        {fetTeacherStatistics(*loaded.table), {"_teachers_statistics.html", "Teacher"}},
        {*students, {"_students_statistics.html", "Subgroup"}},
    };
    for (const auto& [statistics, page] : tables) {
        const statisticsAgreement agreement = compareWithFetStatistics(statistics, fetOutput(run, page.first), page.second);
        ASSERT_TRUE(agreement.read) << page.first;
        EXPECT_GT(agreement.rows, 0u) << page.first;
        EXPECT_EQ(agreement.agreeing, agreement.rows) << page.first;
        EXPECT_TRUE(agreement.blockAgrees) << page.first;
        for (const std::string& difference : agreement.differing)
            ADD_FAILURE() << page.first << ": " << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(fet, fetStructureTest, ::testing::ValuesIn(fetRuns), [](const auto& info) {
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
});

// Between them the FET outputs hold every case the weeks take from the
// data file, so that the checks above check each of them.
TEST(fetStructureCoverageTest, theFetOutputsHoldEveryCase)
{
    subgroupAgreement all;
    for (const char* run : fetRuns) {
        const loadedTimeTable loaded = loadTeachersFile(fetOutput(run, "_teachers.xml"));
        ASSERT_TRUE(loaded.table) << run;
        const subgroupAgreement one = compareWithFetSubgroups(*loaded.table, fetOutput(run, "_subgroups.xml"),
                                                              fetOutput(run, "_subgroups_days_horizontal.html"));
        all.lessons += one.lessons;
        all.withoutTeacher += one.withoutTeacher;
        all.breaks += one.breaks;
        all.unavailable += one.unavailable;
    }
    EXPECT_GT(all.withoutTeacher, 0u);
    EXPECT_GT(all.breaks, 0u);
    EXPECT_GT(all.unavailable, 0u);
    EXPECT_GT(all.lessons, all.withoutTeacher);
}

std::string cli(const std::string& arguments)
{
    return shellQuote(ORVALIS_CLI) + " " + arguments;
}

TEST(structureCliTest, everyLoadingCommandTakesTheStructureOptions)
{
    const std::string teachers = shellQuote(fixturePath(schoolTeachers));
    tempFolder folder;
    fs::copy_file(fixturePath(schoolTeachers), folder.file("copy_teachers.xml"));
    const std::string copy = shellQuote(folder.file("copy_teachers.xml"));
    const std::string data = shellQuote(fixturePath(schoolDataFile));

    const commandResult beside = runCommand(cli("list students " + teachers));
    const commandResult given = runCommand(cli("list students " + copy + " --structure " + data));
    const commandResult none = runCommand(cli("list students --no-structure " + teachers));
    const commandResult alone = runCommand(cli("list students " + copy));
    for (const commandResult* r : {&beside, &given, &none, &alone}) {
        EXPECT_EQ(r->status, 0);
        EXPECT_EQ(r->err, "");
    }
    EXPECT_NE(beside.out.find("7B-g\n"), std::string::npos);
    EXPECT_EQ(given.out, beside.out);
    EXPECT_EQ(none.out.find("7B-g\n"), std::string::npos);
    EXPECT_EQ(alone.out, none.out);

    const commandResult page = runCommand(cli("page students 7B-g --structure " + data + " " + copy));
    EXPECT_EQ(page.status, 0);
    EXPECT_NE(page.out.find("<td>Maths</td>"), std::string::npos);
    const commandResult stats = runCommand(cli("stats " + teachers));
    EXPECT_EQ(stats.out, runCommand(cli("stats --no-structure " + teachers)).out);
    const commandResult exported =
        runCommand(cli("export students " + teachers + " --structure " + data + " -o " + shellQuote(folder.file("s.xlsx"))));
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out, "File saved\n");
}

TEST(structureCliTest, aFileThatCannotBeReadIsNamedOnStandardErrorAndTheCommandGoesOn)
{
    tempFolder folder;
    fs::copy_file(fixturePath(schoolTeachers), folder.file("t_teachers.xml"));
    writeFile(folder.file("t_data_and_timetable.fet"), "<fet><Teachers_List/></fet>");
    const std::string teachers = shellQuote(folder.file("t_teachers.xml"));
    const commandResult list = runCommand(cli("list students " + teachers));
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.err, "School structure not read: The file has no Students_List\n");
    EXPECT_EQ(list.out, runCommand(cli("list students --no-structure " + teachers)).out);

    const commandResult missing =
        runCommand(cli("page teacher Ana " + teachers + " --structure " + shellQuote(folder.file("none.fet"))));
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.err, "School structure not read: No such file\n");

    const commandResult noName = runCommand(cli("page students Nobody " + teachers));
    EXPECT_EQ(noName.status, 1) << "the exit status is the command's own";
    EXPECT_EQ(noName.err, "School structure not read: The file has no Students_List\n");
}

// The structure's message and the output's error both reach standard
// error; the output's decides the exit status.
TEST(structureCliTest, anOutputThatCannotBeWrittenFailsAfterTheStructuresMessage)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    tempFolder folder;
    fs::copy_file(fixturePath(schoolTeachers), folder.file("t_teachers.xml"));
    ASSERT_EQ(::mkfifo(folder.file("t_data_and_timetable.fet").c_str(), 0644), 0);
    const std::string teachers = shellQuote(folder.file("t_teachers.xml"));
    const std::string err = folder.file("err");
    for (const std::string& arguments : {"list students " + teachers, "stats " + teachers}) {
        const int raw = std::system((cli(arguments) + " >/dev/full 2>" + shellQuote(err)).c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1) << arguments;
        EXPECT_EQ(readFile(err),
                  "School structure not read: Not a regular file\nError writing output\nNo space left on device\n")
            << arguments;
    }
    const commandResult none = runCommand(cli("list students --no-structure " + teachers));
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "");
}

TEST(structureCliTest, wrongStructureOptionsAreUsageErrors)
{
    const std::string teachers = shellQuote(fixturePath(schoolTeachers));
    for (const std::string& arguments :
         {"list students " + teachers + " --structure", "list students --no-structure --no-structure " + teachers,
          "stats --structure a.fet --no-structure " + teachers, "list students --structure '' " + teachers}) {
        const commandResult r = runCommand(cli(arguments));
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << arguments;
    }
}

} // namespace
