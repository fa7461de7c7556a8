/*
 * Checks what loading a teachers XML file yields: a timetable, or an error with a readable cause
 * and no table. Tests about paths and failures call loadTeachersFile directly, mostly on files
 * made in a temporary folder. Tests about content load a stored fixture through loadFixture, then
 * walk from teacher to day to hour and compare names, counts and shared pointers. Small helpers
 * flatten the containers into vectors, so that one comparison covers order, duplicates and number
 * of entries together. A parameterized suite at the end puts whole timetables through the same
 * consistency checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "testSupport.h"

namespace {

using names = std::vector<std::string>;

// Keeps the list's own order and keeps empty and repeated names, so a comparison also notices a
// day that was dropped, merged or moved.
std::vector<std::string> dayNames(const teacher& t)
{
    std::vector<std::string> result;
    for (const teacherDay* d : t.days())
        result.push_back(d->name());
    return result;
}

std::vector<std::string> hourNames(const teacherDay& d)
{
    std::vector<std::string> result;
    for (const hour* h : d.hours())
        result.push_back(h->name());
    return result;
}

// Both positions count from zero and are not checked against the ends, so the caller must know
// that the day and hour exist: hourAt(t, 1, 0) is the first hour of the second day. The hour is
// not copied, so its timetable must stay alive while the result is used.
const hour* hourAt(const teacher& t, size_t day, size_t position)
{
    auto d = t.days().begin();
    std::advance(d, day);
    auto h = (*d)->hours().begin();
    std::advance(h, position);
    return *h;
}

// std::span has no operator==, so the references are copied into a vector that EXPECT_EQ can
// compare.
std::vector<nameRef> refsOf(std::span<const nameRef> refs)
{
    return {refs.begin(), refs.end()};
}

TEST(loaderTest, unreadableFilesFailWithTheirCause)
{
    tempFolder folder;
    // The content is well-formed, so the permission bits are the only thing that can make this
    // load fail.
    writeFile(folder.file("locked_teachers.xml"), "<Teachers_Timetable/>");
    ::chmod(folder.file("locked_teachers.xml").c_str(), 0);
    // Opened without waiting for a writer, refused before any read.
    ::mkfifo(folder.file("pipe_teachers.xml").c_str(), 0644);
    const bool asRoot = ::geteuid() == 0; // root reads the locked file all the same
    struct failureCase {
        std::string path;
        coreError error;
        // Only the beginning of the cause is given here, since the rest may be detail from the
        // parser.
        std::string cause;
    };
    const std::vector<failureCase> cases{
        {fixturePath("loader/empty.xml"), coreError::notWellFormed, "Not well-formed XML: No document element found at byte 0"},
        {fixturePath("loader/malformed.xml"), coreError::notWellFormed, "Not well-formed XML: "},
        {fixturePath("loader"), coreError::notRegularFile, "Not a regular file"},
        {"/dev/null", coreError::notRegularFile, "Not a regular file"},
        {folder.file("pipe_teachers.xml"), coreError::notRegularFile, "Not a regular file"},
        {folder.file("missing_teachers.xml"), coreError::noSuchFile, "No such file"},
        {folder.file("missing/t_teachers.xml"), coreError::noSuchFile, "No such file"},
        {std::string(), coreError::noSuchFile, "No such file"},
        {folder.file("locked_teachers.xml"), asRoot ? coreError::none : coreError::readFailed,
         asRoot ? "No error" : "The file could not be read: Permission denied"},
    };
    for (const failureCase& entry : cases) {
        const loadedTimeTable loaded = loadTeachersFile(entry.path);
        EXPECT_EQ(loaded.result.error, entry.error) << entry.path;
        // Checks both directions: an error comes without a table, and success comes with one.
        EXPECT_EQ(loaded.table == nullptr, entry.error != coreError::none) << entry.path;
        // Cuts the actual cause to the expected length, so "Not well-formed XML: " accepts
        // whatever follows it. A cause shorter than expected still fails, because substr then
        // returns just what there is.
        EXPECT_EQ(loaded.result.cause().substr(0, entry.cause.size()), entry.cause) << entry.path;
    }
}

TEST(loaderTest, aLoadTellsWhichFileItRead)
{
    tempFolder folder;
    const std::string path = folder.file("school_teachers.xml");
    writeFile(path, "<Teachers_Timetable/>");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Leaves the folder and enters it again: a folder /tmp/x gives
    // /tmp/x/../x/school_teachers.xml. The text differs from the path given to stat but the file
    // is the same, so the identity has to come from the file itself and not from its spelling.
    const loadedTimeTable loaded = loadTeachersFile(folder.path() + "/../" +
                                                    std::filesystem::path(folder.path()).filename().string() +
                                                    "/school_teachers.xml");
    ASSERT_TRUE(loaded.table);
    EXPECT_EQ(loaded.sources.teachers, (fileIdentity{status.st_dev, status.st_ino}));
    EXPECT_EQ(loaded.sources.structure, std::nullopt) << "no data file beside it";
}

TEST(loaderTest, aMalformedFileNamesWhatAndWhere)
{
    const std::string xml = "<Teachers_Timetable><Teacher name=\"Ann\"></Day></Teachers_Timetable>";
    tempFolder folder;
    writeFile(folder.file("bad_teachers.xml"), xml);
    const loadedTimeTable loaded = loadTeachersFile(folder.file("bad_teachers.xml"));
    EXPECT_EQ(loaded.result.error, coreError::notWellFormed);
    // The reported position is that of the tag's name, two bytes after the "<" that find returns.
    // Here "</Day>" starts at byte 40, after two tags of 20 bytes each, so the message ends in 42.
    EXPECT_EQ(loaded.result.cause(), "Not well-formed XML: Start-end tags mismatch at byte " +
                                         std::to_string(xml.find("</Day>") + 2));
}

TEST(loaderTest, anotherRootLoadsAsAnEmptyTimetable)
{
    auto table = loadFixture("loader/other_root.xml");
    ASSERT_TRUE(table);
    // Counts cannot be negative, so a sum of zero means that each of the four containers is empty.
    EXPECT_EQ(table->teachers().count() + table->students().count() + table->subjects().count() + table->rooms().count(), 0u);
}

TEST(loaderTest, textAndCdataAreChildrenWithoutNames)
{
    auto table = loadFixture("loader/text_nodes.xml");
    ASSERT_TRUE(table);
    EXPECT_EQ(teacherNames(*table), (names{"", "Ann"}));
    // An empty name is a key like any other: the lookup returns a real teacher, who has no days
    // and therefore no longest day.
    const teacher* unnamed = table->findTeacher("");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->dayCount(), 0u);
    EXPECT_EQ(unnamed->longestDay(), nullptr);

    const teacher* ann = table->findTeacher("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(dayNames(*ann), (names{"", "Mon"}));
    EXPECT_EQ(ann->dayCount(), 2u);
    // The maximum counts the hour entries of a day, named or not and busy or not. "Mon" has four
    // entries, of which just the first has students.
    EXPECT_EQ(ann->maxHoursPerDay(), 4u);
    ASSERT_NE(ann->longestDay(), nullptr);
    EXPECT_EQ(ann->longestDay()->name(), "Mon");
    EXPECT_EQ(hourNames(*ann->longestDay()), (names{"1", "", "3", ""}));
    // Day index 1 is "Mon", because the unnamed day stands before it in the list.
    EXPECT_NE(hourAt(*ann, 1, 0)->students(), nullptr);
    for (size_t h : {1u, 2u, 3u})
        EXPECT_EQ(hourAt(*ann, 1, h)->students(), nullptr) << h;
}

TEST(loaderTest, aSecondElementOfATeacherContinuesIt)
{
    auto table = loadFixture("loader/duplicate_teachers.xml");
    ASSERT_TRUE(table);
    EXPECT_EQ(teacherNames(*table), (names{"Ann", "Bob"}));
    const teacher* ann = table->findTeacher("Ann");
    // Teachers are merged by name but their days are not: both "Tue" entries remain, in order, and
    // dayCount is 3.
    EXPECT_EQ(dayNames(*ann), (names{"Mon", "Tue", "Tue"}));
    EXPECT_EQ(ann->dayCount(), 3u);
    EXPECT_EQ(ann->maxHoursPerDay(), 2u);
    // Compares pointers because two days are called "Tue" and a name could not tell them apart.
    // The second entry of the list, which is the first "Tue", has to be the longest.
    EXPECT_EQ(ann->longestDay(), *std::next(ann->days().begin()));
    EXPECT_EQ(hourNames(*ann->longestDay()), (names{"1", "1"}));
    EXPECT_EQ(hourAt(*ann, 0, 0)->students(), hourAt(*ann, 1, 0)->students()) << "one shared object per name";
    EXPECT_EQ(table->findTeacher("Bob")->maxHoursPerDay(), 1u);
}

TEST(loaderTest, namesAreExactBytes)
{
    auto table = loadFixture("loader/case_and_blank.xml");
    ASSERT_TRUE(table);
    // The order is that of the bytes: "10" stands before "9" because '1' is less than '9',
    // capitals stand before small letters, and a name starting with byte C3 comes after the ASCII
    // ones. A trailing blank or another case makes a separate teacher.
    EXPECT_EQ(teacherNames(*table), (names{"10", "9", "B", "a", "b", "b ", "\xC3\x89lodie"}));
    EXPECT_EQ(studentsNames(*table), (names{"5A", "5a", "5a "}));
    EXPECT_EQ(roomNames(*table), (names{"R1", "R1 ", "r1"}));
    // Pointer equality shows that two teachers' hours refer to one room object, not to two rooms
    // that happen to have equal names.
    EXPECT_EQ(hourAt(*table->findTeacher("b"), 0, 0)->room(), hourAt(*table->findTeacher("10"), 0, 0)->room());
    EXPECT_EQ(hourAt(*table->findTeacher("b"), 0, 0)->room(), table->rooms().find("R1"));
}

TEST(loaderTest, theNameAttributeIsFoundWhereverItStands)
{
    auto table = loadFixture("loader/attribute_order.xml");
    ASSERT_TRUE(table);
    EXPECT_EQ(teacherNames(*table), (names{"Ann"}));
    const teacher* ann = table->findTeacher("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(dayNames(*ann), (names{"Monday"}));
    EXPECT_EQ(hourNames(*ann->days().front()), (names{"1", "2", ""}));
    const hour* first = hourAt(*ann, 0, 0);
    // Each reference is asserted non-null before its name is read, so a missing one ends the test
    // here instead of being read through.
    ASSERT_NE(first->subject(), nullptr);
    EXPECT_EQ(first->subject().name(), "Math");
    ASSERT_NE(first->students(), nullptr);
    EXPECT_EQ(first->students().name(), "5a");
    ASSERT_NE(first->room(), nullptr);
    EXPECT_EQ(first->room().name(), "") << "a Room without name is the room named \"\"";
}

TEST(loaderTest, theFirstSubjectAndRoomAndEveryStudentsSetAreRead)
{
    auto table = loadFixture("loader/students_without_name.xml");
    ASSERT_TRUE(table);
    EXPECT_EQ(teacherNames(*table), (names{"", "Ann"}));
    EXPECT_EQ(studentsNames(*table), (names{"", "5a", "5b"}));
    EXPECT_EQ(roomNames(*table), (names{"R1", "R2"}));
    // Collects the map's keys in iteration order, which puts the empty name first.
    std::vector<std::string> subjects;
    for (const auto& entry : table->subjects())
        subjects.push_back(entry.first);
    EXPECT_EQ(subjects, (names{"", "Math"}));

    const teacher* ann = table->findTeacher("Ann");
    EXPECT_EQ(hourAt(*ann, 0, 0)->students(), table->students().find("")) << "a nameless Students is busy";
    // Being free is decided by the students alone: this hour has none and still keeps its room R1.
    EXPECT_EQ(hourAt(*ann, 0, 1)->students(), nullptr);
    EXPECT_EQ(hourAt(*ann, 0, 1)->room(), table->rooms().find("R1"));
    EXPECT_EQ(hourAt(*ann, 0, 2)->students().name(), "5a");
    ASSERT_TRUE(hourAt(*ann, 0, 2)->hasExtras());
    // The first set of an hour is reached through students() and the further ones through
    // moreStudents(), so "5a" must not be repeated in this list.
    EXPECT_EQ(refsOf(hourAt(*ann, 0, 2)->moreStudents()), (std::vector<nameRef>{table->students().find("5b")}));
    EXPECT_EQ(hourAt(*ann, 0, 2)->subject().name(), "");
    EXPECT_EQ(hourAt(*ann, 0, 2)->room().name(), "R2");
    const teacher* unnamed = table->findTeacher("");
    EXPECT_EQ(dayNames(*unnamed), (names{""}));
    EXPECT_EQ(hourAt(*unnamed, 0, 0)->name(), "");
}

TEST(loaderTest, encodingsComeOutAsUtf8)
{
    auto latin = loadFixture("loader/latin1.xml");
    ASSERT_TRUE(latin);
    // The expected names are UTF-8 bytes: an é, the single byte E9 in Latin-1, has to come out as
    // C3 A9. When adding names, note that a hex escape takes in every hex digit after it, so text
    // going on with a to f needs a split literal.
    EXPECT_EQ(teacherNames(*latin), (names{"Jos\xC3\xA9"}));
    EXPECT_EQ(studentsNames(*latin), (names{"1\xC2\xBA A"}));
    EXPECT_EQ(latin->subjects().begin()->first, "Espa\xC3\xB1ol");
    EXPECT_EQ(hourAt(*latin->findTeacher("Jos\xC3\xA9"), 0, 0)->name(), "1\xC2\xAA");

    auto wide = loadFixture("loader/utf16_bom.xml");
    ASSERT_TRUE(wide);
    EXPECT_EQ(teacherNames(*wide), (names{"Ann", "Zo\xC3\xAB"}));
    EXPECT_EQ(dayNames(*wide->findTeacher("Ann")), (names{"\xCE\x94\xCE\xB5\xCF\x85\xCF\x84\xCE\xAD\xCF\x81\xCE\xB1"}));
    EXPECT_EQ(studentsNames(*wide), (names{"5\xCE\xB1"}));
}

TEST(loaderTest, readsOnlyWhatFetWritesForTheHours)
{
    auto table = loadFixture("loader/fet_format.xml");
    ASSERT_TRUE(table);
    const teacher* ann = table->findTeacher("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(dayNames(*ann), (names{"Monday", "Tuesday"}));
    // The free hour at position 1 counts too, so Monday reaches 3 with two busy hours.
    EXPECT_EQ(ann->maxHoursPerDay(), 3u);
    EXPECT_EQ(ann->longestDay()->name(), "Monday");
    const hour* first = hourAt(*ann, 0, 0);
    EXPECT_EQ(first->students().name(), "10A");
    ASSERT_TRUE(first->hasExtras());
    EXPECT_EQ(refsOf(first->moreStudents()), (std::vector<nameRef>{table->students().find("10B")}));
    EXPECT_EQ(first->subject().name(), "Physics");
    EXPECT_EQ(first->room().name(), "Science block");
    // The hour's own room and its real rooms are separate: room() gives "Science block", while the
    // two labs come from realRooms(), in this order. All three are entries of the table's rooms.
    EXPECT_EQ(refsOf(first->realRooms()),
              (std::vector<nameRef>{table->rooms().find("Lab 1"), table->rooms().find("Lab 2")}));
    // Checks just that an activity was read, not which number it has.
    EXPECT_NE(first->activity(), hour::noActivity);
    EXPECT_EQ(hourAt(*ann, 0, 1)->students(), nullptr);
    EXPECT_EQ(hourAt(*ann, 0, 1)->activity(), hour::noActivity);
    EXPECT_FALSE(hourAt(*ann, 0, 1)->hasExtras());
    // Names arrive with their markup resolved. A bare & or < in the XML would not be well-formed,
    // so the file has to hold them in escaped form.
    EXPECT_EQ(hourAt(*ann, 0, 2)->subject().name(), "Physics & Maths");
    EXPECT_EQ(hourAt(*ann, 0, 2)->room().name(), "R<1>");
    EXPECT_EQ(hourAt(*ann, 1, 0)->room(), first->room());
    EXPECT_EQ(studentsNames(*table), (names{"10A", "10B"}));
    EXPECT_EQ(roomNames(*table), (names{"Lab 1", "Lab 2", "R<1>", "Science block"}));
}

// Expected totals for one file. The students and rooms are counted as distinct names in the whole
// table, and maxHours is the largest value over all its teachers, not that of a particular one.
struct fetFixture {
    const char* file;
    size_t teachers;
    size_t students;
    size_t rooms;
    unsigned maxHours;
};

class fetFixtureTest : public ::testing::TestWithParam<fetFixture> {};

TEST_P(fetFixtureTest, loadsEveryTeacherWithItsWeek)
{
    const fetFixture& f = GetParam();
    auto table = loadFixture(f.file);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->teachers().count(), f.teachers);
    EXPECT_EQ(table->students().count(), f.students);
    EXPECT_EQ(table->rooms().count(), f.rooms);
    unsigned maxHours = 0;
    for (const auto& [name, t] : table->teachers()) {
        EXPECT_EQ(t->name(), name);
        // The stored day count changes only when the derived fields are updated, so this fails if
        // a load leaves that step out for a teacher.
        EXPECT_EQ(t->dayCount(), t->days().count());
        maxHours = std::max(maxHours, t->maxHoursPerDay());
        for (const teacherDay* d : t->days())
            for (const hour* h : d->hours()) {
                // Free hours have no students to look up. For a busy one, finding its name must
                // lead back to the very same object; a private copy with an equal name would fail.
                if (h->students()) {
                    EXPECT_EQ(table->students().find(h->students().name()), h->students());
                }
            }
    }
    EXPECT_EQ(maxHours, f.maxHours);
}

INSTANTIATE_TEST_SUITE_P(fet, fetFixtureTest,
                         ::testing::Values(fetFixture{"fet/small-school_teachers.xml", 9, 71, 0, 4},
                                           fetFixture{"examples/khartoum_teachers.xml", 24, 21, 9, 3},
                                           fetFixture{"fet/MSA_teachers.xml", 21, 20, 0, 9},
                                           fetFixture{"fet/German-test-virtual-rooms-3_teachers.xml", 33, 42, 16, 6}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique in the suite. The folder is cut off, then everything from
                             // the first "-" or "_":
                             // "fet/German-test-virtual-rooms-3_teachers.xml" becomes "German".
                             // Another file whose name starts with the same word would therefore
                             // clash.
                             std::string name = info.param.file;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find_first_of("-_"));
                         });

} // namespace
