// FET's data file as the load keeps it: plain values read once, each lesson
// without a teacher once however many sets and hours it has, not-available
// times once for each set a constraint names, and a check and a read that
// take the size of the files. bench/growth.py measures time and memory of
// the same shapes at sizes four times apart.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "badInputFiles.h"
#include "model/activityNumbers.h"
#include "model/schoolData.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/week.h"
#include "weekTexts.h"

namespace {

using nameList = std::vector<std::string>;

struct loadedSchool {
    tempFolder folder;
    loadedTimeTable loaded;
};

std::unique_ptr<loadedSchool> loadSchool(const schoolFiles& files)
{
    auto school = std::make_unique<loadedSchool>();
    writeFile(school->folder.file("t_teachers.xml"), files.teachers);
    writeFile(school->folder.file("t_data_and_timetable.fet"), files.data);
    school->loaded = loadTeachersFile(school->folder.file("t_teachers.xml"));
    return school;
}

// Every cell of a grid's week that is not empty, as "hour: text" (a week
// of one day).
nameList cellsOf(const scheduleGrid& grid)
{
    nameList cells;
    for (int col = 1; col < grid.cols; ++col)
        for (int row = 1; row < grid.rows; ++row)
            if (!grid.at(row, col).empty())
                cells.push_back(grid.at(row, 0) + ": " + grid.at(row, col));
    return cells;
}

// The week as the page builds it, after checking that the exports' builder
// of every week builds the same.
nameList weekOf(const timeTable& table, weekKind kind, const std::string& name, fieldSet fields)
{
    nameRef entity = weekBuilder::find(table, kind, name);
    scheduleGrid page;
    if (!weekGrid(table, kind, entity, page, fields, lessonLayout::lines))
        return {"(no week)"};
    week built;
    scheduleGrid exported;
    EXPECT_TRUE(weekBuilder(table, kind).build(entity, built)) << name;
    weekGrid(built, exported, fields, lessonLayout::lines);
    EXPECT_EQ(exported.cells, page.cells) << name;
    return cellsOf(page);
}

nameList everyHour(int from, int to, const std::string& text)
{
    nameList cells;
    for (int h = from; h <= to; ++h)
        cells.push_back(std::to_string(h) + ": " + text);
    return cells;
}

nameList joined(nameList first, const nameList& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST(dataFileTest, theReadGivesPlainValuesOfTheLessons)
{
    std::string data = readFile(fixturePath("structure/whole-school/whole-school_data_and_timetable.fet"));
    const std::string sport = "<Subject>Sport</Subject>";
    data.replace(data.find(sport), sport.size(), sport + "<Activity_Tag>Outdoor</Activity_Tag><Activity_Tag>Team</Activity_Tag>");
    tempFolder folder;
    writeFile(folder.file("w.fet"), data);
    activityNumbers ids;
    const loadedDataFile read = loadDataFile(folder.file("w.fet"), ids);
    ASSERT_TRUE(read.data) << read.result.cause();
    EXPECT_TRUE(read.data->fault.ok()) << read.data->fault.cause();

    ASSERT_EQ(read.data->lessonsWithoutTeacher.size(), 2u) << "Sport and Study; the inactive Choir is left out";
    const placedLessonWithoutTeacher& lesson = read.data->lessonsWithoutTeacher.front();
    EXPECT_EQ(ids.text(lesson.activity), "7");
    EXPECT_EQ(lesson.students, nameList{"5A"});
    EXPECT_EQ(lesson.subject, "Sport");
    EXPECT_EQ(lesson.room, "Gym");
    EXPECT_EQ(lesson.realRooms, (nameList{"Hall 1", "Hall 2"}));
    EXPECT_EQ(lesson.tags, (nameList{"Outdoor", "Team"}));
    EXPECT_EQ(lesson.day, 1u);
    EXPECT_EQ(lesson.hour, 0u);
    EXPECT_EQ(lesson.duration, 2u);

    nameList teachers;
    for (const placedActivity& placed : read.data->lessons)
        for (std::size_t at = 0; at < placed.teachers; ++at)
            teachers.push_back(ids.text(placed.activity) + " " + read.data->lessonTeacherNames[read.data->lessonTeachers[placed.firstTeacher + at]]);
    EXPECT_EQ(teachers, (nameList{"1 Ana", "2 Ana", "3 Ben", "4 Ben", "5 Ben", "6 Cleo"}));
}

// Every occurrence of from in text, replaced with to; how many there were.
int replaceEvery(std::string& text, const std::string& from, const std::string& to)
{
    int count = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

// A hand-made file may order an activity's children otherwise than FET:
// each Teacher, Students and Activity_Tag counts wherever it stands, the
// first Subject, and each teacher's name is kept once however many lessons
// name it.
TEST(dataFileTest, anActivitysChildrenCountInAnyOrder)
{
    std::string data = readFile(fixturePath("structure/whole-school/whole-school_data_and_timetable.fet"));
    // Cleo's Art, activity 6: a second teacher after Active, her name after its Id.
    ASSERT_EQ(replaceEvery(data, "<Teacher>Cleo</Teacher>\n\t<Subject>Art</Subject>", "<Subject>Art</Subject>"), 1);
    ASSERT_EQ(replaceEvery(data, "<Id>6</Id>", "<Id>6</Id><Teacher>Cleo</Teacher>"), 1);
    ASSERT_EQ(replaceEvery(data, "<Active>true</Active>\n\t<Comments></Comments>\n</Activity>\n<Activity>\n\t<Subject>Sport",
                           "<Active>true</Active>\n\t<Comments></Comments><Teacher>Dan\tM</Teacher>\n</Activity>\n"
                           "<Activity>\n\t<Subject>Sport"),
              1);
    // Sport, activity 7, without a teacher: its tag and a second subject after its Id.
    ASSERT_EQ(replaceEvery(data, "<Id>7</Id>", "<Id>7</Id><Activity_Tag>Outdoor</Activity_Tag><Subject>Chess</Subject>"), 1);
    tempFolder folder;
    writeFile(folder.file("w.fet"), data);
    activityNumbers ids;
    const loadedDataFile read = loadDataFile(folder.file("w.fet"), ids);
    ASSERT_TRUE(read.data) << read.result.cause();
    EXPECT_TRUE(read.data->fault.ok()) << read.data->fault.cause();

    nameList teachers;
    for (const placedActivity& placed : read.data->lessons)
        for (std::size_t at = 0; at < placed.teachers; ++at)
            teachers.push_back(ids.text(placed.activity) + " " +
                               read.data->lessonTeacherNames[read.data->lessonTeachers[placed.firstTeacher + at]]);
    EXPECT_EQ(teachers, (nameList{"1 Ana", "2 Ana", "3 Ben", "4 Ben", "5 Ben", "6 Cleo", "6 Dan M"}));
    EXPECT_EQ(read.data->lessonTeacherNames, (nameList{"Ana", "Ben", "Cleo", "Dan M"}));

    ASSERT_FALSE(read.data->lessonsWithoutTeacher.empty());
    const placedLessonWithoutTeacher& sport = read.data->lessonsWithoutTeacher.front();
    EXPECT_EQ(ids.text(sport.activity), "7");
    EXPECT_EQ(sport.students, nameList{"5A"});
    EXPECT_EQ(sport.subject, "Sport");
    EXPECT_EQ(sport.tags, nameList{"Outdoor"});
}

// A day's name in the data file reads as the teachers file's, each tab and
// line break a blank, wherever the data file names it: in Days_List, in a
// locked start and in a not-available time. The weeks are those of the
// school as FET writes it.
TEST(dataFileTest, aNameWithATabOrALineBreakInTheDataFileReadsWithABlank)
{
    schoolFiles files{readFile(fixturePath("structure/whole-school/whole-school_teachers.xml")),
                      readFile(fixturePath("structure/whole-school/whole-school_data_and_timetable.fet"))};
    const std::unique_ptr<loadedSchool> asWritten = loadSchool(files);
    ASSERT_EQ(replaceEvery(files.teachers, "name=\"Monday\"", "name=\"Mon day\""), 3);
    ASSERT_EQ(replaceEvery(files.data, "<Name>Monday</Name>", "<Name>Mon\nday</Name>"), 1);
    ASSERT_GT(replaceEvery(files.data, "<Preferred_Day>Monday</Preferred_Day>", "<Preferred_Day>Mon\tday</Preferred_Day>"), 0);
    ASSERT_GT(replaceEvery(files.data, "<Day>Monday</Day>", "<Day>Mon day</Day>"), 0);
    const std::unique_ptr<loadedSchool> renamed = loadSchool(files);
    ASSERT_TRUE(asWritten->loaded.wholeSchool) << asWritten->loaded.schoolDataUsed.cause();
    ASSERT_TRUE(renamed->loaded.wholeSchool) << renamed->loaded.schoolDataUsed.cause();
    EXPECT_EQ(renamed->loaded.table->school()->days.front(), "Mon day");
    const struct {
        weekKind kind;
        const char* name;
    } weeks[] = {{weekKind::teachers, "Ben"}, {weekKind::students, "5A2"}, {weekKind::students, "5A"}, {weekKind::rooms, "Gym"}};
    for (const auto& w : weeks)
        EXPECT_EQ(weekOf(*renamed->loaded.table, w.kind, w.name, fieldSubject),
                  weekOf(*asWritten->loaded.table, w.kind, w.name, fieldSubject))
            << w.name;
}

// A lesson of N sets, N real rooms and N hours is one lesson of the model;
// every week that holds it places it at each of its hours.
TEST(dataFileTest, aLessonWithoutATeacherOfManySetsAndHoursIsKeptOnce)
{
    constexpr int count = 300;
    const std::unique_ptr<loadedSchool> school = loadSchool(lessonOfManySets(count));
    ASSERT_TRUE(school->loaded.table);
    ASSERT_TRUE(school->loaded.wholeSchool) << school->loaded.schoolDataUsed.cause();
    const timeTable& table = *school->loaded.table;
    ASSERT_EQ(table.lessonsWithoutTeacher().size(), 1u);
    const lessonWithoutTeacher& lesson = table.lessonsWithoutTeacher().front();
    EXPECT_EQ(lesson.duration, static_cast<std::uint32_t>(count));
    EXPECT_EQ(lesson.slot.moreStudents().size(), static_cast<std::size_t>(count) - 1);
    EXPECT_EQ(lesson.slot.realRooms().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(table.rooms().count(), static_cast<std::size_t>(count) + 1);

    // With the year's lesson of the one teacher in the first hour.
    const nameList study = joined({"1: S\nStudy / V"}, everyHour(2, count, "Study / V"));
    EXPECT_EQ(weekOf(table, weekKind::students, "g0", fieldSubject | fieldRooms), study);
    EXPECT_EQ(weekOf(table, weekKind::students, "g299", fieldSubject | fieldRooms), study);
    EXPECT_EQ(weekOf(table, weekKind::rooms, "r150", fieldSubject), everyHour(1, count, "Study"));
    EXPECT_EQ(weekOf(table, weekKind::rooms, "V", fieldSubject), everyHour(1, count, "Study"));
}

// One constraint of a year: kept once, and each week finds it through its
// members.
TEST(dataFileTest, notAvailableTimesAreKeptOnceForEachSetNamed)
{
    constexpr int count = 300;
    const std::unique_ptr<loadedSchool> school = loadSchool(yearNotAvailable(count));
    ASSERT_TRUE(school->loaded.table);
    ASSERT_TRUE(school->loaded.wholeSchool) << school->loaded.schoolDataUsed.cause();
    const timeTable& table = *school->loaded.table;
    ASSERT_EQ(table.school()->setUnavailable.size(), 1u);
    EXPECT_EQ(table.school()->setUnavailable.front().times.size(), static_cast<std::size_t>(count));
    const nameList expected = joined({"1: S"}, everyHour(2, count + 1, "Not available"));
    for (const char* set : {"Y", "G", "s0", "s299"})
        EXPECT_EQ(weekOf(table, weekKind::students, set, fieldSubject), expected) << set;
}

// Sets that each hold some of a year's members make it not available
// where together they hold every member: Y is G1 (a and b) and G2.
TEST(dataFileTest, aSetIsNotAvailableWhereTheSetsHoldingItsMembersAllAre)
{
    const auto unavailable = [](const std::string& set, const std::string& hours) {
        std::string times;
        for (const char hour : hours)
            times += std::string("<Not_Available_Time><Day>Mon</Day><Hour>") + hour + "</Hour></Not_Available_Time>";
        return "<ConstraintStudentsSetNotAvailableTimes><Weight_Percentage>100</Weight_Percentage><Students>" + set +
               "</Students>" + times + "</ConstraintStudentsSetNotAvailableTimes>";
    };
    schoolFiles files;
    files.teachers = "<Teachers_Timetable><Teacher name=\"T\"><Day name=\"Mon\"><Hour name=\"1\"><Activity id=\"1\"/>"
                     "<Subject name=\"S\"/><Students name=\"Y\"/></Hour><Hour name=\"2\"/><Hour name=\"3\"/>"
                     "<Hour name=\"4\"/><Hour name=\"5\"/></Day></Teacher></Teachers_Timetable>";
    files.data = "<fet><Days_List><Day><Name>Mon</Name></Day></Days_List><Hours_List><Hour><Name>1</Name></Hour>"
                 "<Hour><Name>2</Name></Hour><Hour><Name>3</Name></Hour><Hour><Name>4</Name></Hour>"
                 "<Hour><Name>5</Name></Hour></Hours_List><Students_List><Year><Name>Y</Name><Group><Name>G1</Name>"
                 "<Subgroup><Name>a</Name></Subgroup><Subgroup><Name>b</Name></Subgroup></Group><Group><Name>G2</Name>"
                 "</Group></Year></Students_List><Activities_List><Activity><Teacher>T</Teacher><Subject>S</Subject>"
                 "<Students>Y</Students><Duration>1</Duration><Id>1</Id></Activity></Activities_List>"
                 "<Time_Constraints_List><ConstraintActivityPreferredStartingTime><Weight_Percentage>100"
                 "</Weight_Percentage><Activity_Id>1</Activity_Id><Preferred_Day>Mon</Preferred_Day><Preferred_Hour>1"
                 "</Preferred_Hour></ConstraintActivityPreferredStartingTime>" +
                 unavailable("G1", "23") + unavailable("G2", "2") + unavailable("a", "45") + unavailable("b", "4") +
                 unavailable("G2", "4") + unavailable("a", "5") + "</Time_Constraints_List></fet>";
    const std::unique_ptr<loadedSchool> school = loadSchool(files);
    ASSERT_TRUE(school->loaded.table);
    ASSERT_TRUE(school->loaded.wholeSchool) << school->loaded.schoolDataUsed.cause();
    const timeTable& table = *school->loaded.table;
    EXPECT_EQ(table.school()->setUnavailable.size(), 4u) << "G2 and a once each";
    const std::string no = "Not available";
    const struct {
        const char* set;
        nameList week;
    } cases[] = {
        {"Y", {"1: S", "2: " + no, "4: " + no}},
        {"G1", {"1: S", "2: " + no, "3: " + no, "4: " + no}},
        {"G2", {"1: S", "2: " + no, "4: " + no}},
        {"a", {"1: S", "2: " + no, "3: " + no, "4: " + no, "5: " + no}},
        {"b", {"1: S", "2: " + no, "3: " + no, "4: " + no}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weekOf(table, weekKind::students, c.set, fieldSubject), c.week) << c.set;
}

// Named twice, a teacher would teach two lessons at once: the second name
// is the difference, found without going through every hour of every name.
TEST(dataFileTest, aTeacherNamedManyTimesInOneActivityIsADifferenceFoundAtOnce)
{
    const std::unique_ptr<loadedSchool> once = loadSchool(teacherNamedManyTimes(1));
    ASSERT_TRUE(once->loaded.table);
    EXPECT_TRUE(once->loaded.wholeSchool) << once->loaded.schoolDataUsed.cause();

    const std::unique_ptr<loadedSchool> many = loadSchool(teacherNamedManyTimes(3000));
    ASSERT_TRUE(many->loaded.table);
    EXPECT_FALSE(many->loaded.wholeSchool);
    EXPECT_EQ(many->loaded.schoolDataUsed.error, coreError::dataFileDiffers);
    EXPECT_EQ(many->loaded.schoolDataUsed.detail, "activity 1 of teacher T at Mon 1 is only in the data file");
}

// A sparse file: 300 MiB that take no disk, and that the load must not read.
TEST(dataFileTest, aDataFileFarLargerThanItsTeachersFileIsNotRead)
{
    EXPECT_EQ(dataFileLimit(0), 268435456u);
    EXPECT_EQ(dataFileLimit(4u << 20), 268435456u);
    EXPECT_EQ(dataFileLimit(5u << 20), 335544320u) << "64 times the teachers file";

    tempFolder folder;
    const std::string teachers = readFile(fixturePath("structure/whole-school/whole-school_teachers.xml"));
    writeFile(folder.file("w_teachers.xml"), teachers);
    const std::string data = folder.file("w_data_and_timetable.fet");
    writeFile(data, readFile(fixturePath("structure/whole-school/whole-school_data_and_timetable.fet")));
    ASSERT_EQ(::truncate(data.c_str(), 300 << 20), 0);
    const loadedTimeTable loaded = loadTeachersFile(folder.file("w_teachers.xml"));
    ASSERT_TRUE(loaded.table);
    EXPECT_FALSE(loaded.withStructure);
    EXPECT_EQ(loaded.structureRead.error, coreError::readFailed);
    EXPECT_EQ(loaded.structureRead.detail, "the data file is 314572800 bytes, more than 64 times the teachers file's " +
                                           std::to_string(teachers.size()) + " bytes and more than 268435456 bytes");
    EXPECT_TRUE(loaded.sources.structure) << "the exports still must not replace it";
}

} // namespace
