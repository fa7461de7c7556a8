/*
 * Exercises the timetable model in memory, without reading a file. It covers who deletes the
 * objects held by the pointer containers and in which order, how names are sorted and shared, and
 * how a teacher's stored figures follow its days. Tables are filled through timeTableWriter and
 * read back through timeTable. A block of static_asserts pins down the types that const access
 * returns, so a breach there stops the build instead of failing a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/timeTable.h"

namespace {

// Counts live instances so that the containers' ownership can be seen.
struct tracked {
    // The map's findOrAdd creates its items from the key, so this type must be constructible from
    // a name. Only this constructor raises the counter; a copy would lower it on destruction
    // without having raised it, so instances are handled by pointer.
    explicit tracked(std::string n) : name(std::move(n)) { ++alive; }
    ~tracked()
    {
        --alive;
        // Members are destroyed after the destructor's body, so the name can still be read here.
        // The list thus records the order of deletion.
        deletedNames.push_back(name);
    }
    std::string name;
    static int alive;
    static std::vector<std::string> deletedNames;
};
int tracked::alive = 0;
std::vector<std::string> tracked::deletedNames;

class ownershipTest : public ::testing::Test {
protected:
    // The counters are static and outlive a test, so each test has to start from zero. This runs
    // before the test's body and hence before any object declared there.
    void SetUp() override
    {
        tracked::alive = 0;
        tracked::deletedNames.clear();
    }
};

TEST_F(ownershipTest, owningListDeletesEveryItemFrontToBack)
{
    {
        // Passing true makes the list the owner of what is appended. The inner block ends its life
        // before the checks below look at the counters.
        fetListPtr<tracked> list(true);
        list.append(new tracked("first"));
        list.append(new tracked("second"));
        list.append(new tracked("third"));
        EXPECT_EQ(list.count(), 3u);
        EXPECT_EQ(tracked::alive, 3);
    }
    EXPECT_EQ(tracked::alive, 0);
    EXPECT_EQ(tracked::deletedNames, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ownershipTest, owningMapDeletesInKeyOrderAndNonOwningContainersDeleteNothing)
{
    // Lives on the stack and outside the inner block, so no container may delete it and it is
    // still alive at the final checks: it is the 1 in the count.
    tracked outside("outside");
    {
        fetMapPtr<tracked> map(true);
        map.findOrAdd("b");
        map.findOrAdd("a");
        // The second "b" finds the existing item and creates nothing, so the count stays at 2.
        map.findOrAdd("b");
        EXPECT_EQ(map.count(), 2u);
        fetListPtr<tracked> borrowed(false);
        borrowed.append(&outside);
        // The same pointer may stand in a borrowing list twice; an owning list would delete it
        // twice.
        borrowed.append(&outside);
        fetMapPtr<tracked> borrowedMap(false);
        EXPECT_EQ(borrowedMap.count(), 0u);
    }
    EXPECT_EQ(tracked::alive, 1);
    // "b" was added first, so this order shows deletion by key and not by insertion. "outside" is
    // missing because it has not been destroyed yet.
    EXPECT_EQ(tracked::deletedNames, (std::vector<std::string>{"a", "b"}));
}

TEST(fetMapPtrTest, namesSortByUnsignedByteValue)
{
    fetMapPtr<namedObjects<std::string>> map(true);
    for (const char* name : {"b", "B", "a", "10", "9", "\xC3\x89lodie", "ab", "a b", "", "~"})
        map.findOrAdd(name);
    std::vector<std::string> order;
    for (const auto& entry : map)
        order.push_back(entry.first);
    // The last name starts with byte C3, which is 195 unsigned and so comes after '~' at 126.
    // Compared as signed char it would be -61 and stand before "10". "a b" comes before "ab"
    // because a blank is less than 'b'.
    EXPECT_EQ(order, (std::vector<std::string>{"", "10", "9", "B", "a", "a b", "ab", "b", "~", "\xC3\x89lodie"}));
}

TEST(fetMapPtrTest, findOrAddSharesOneObjectPerNameAndFindAddsNothing)
{
    fetMapPtr<namedObjects<std::string>> map(true);
    auto* room = map.findOrAdd("R1");
    EXPECT_EQ(map.findOrAdd("R1"), room);
    EXPECT_NE(map.findOrAdd("r1"), room);
    EXPECT_NE(map.findOrAdd("R1 "), room);
    EXPECT_EQ(room->name(), "R1");
    EXPECT_EQ(map.find("R1"), room);
    EXPECT_EQ(map.find("missing"), nullptr);
    // Three names were added: "R1", "r1" and "R1 ". A fourth entry would mean that looking up
    // "missing" had created one.
    EXPECT_EQ(map.count(), 3u);
}

struct derivedCase {
    const char* title;
    // One element for each day, in order; an empty vector is a teacher without days.
    std::vector<int> hoursPerDay;
    unsigned maxHours;
    int longestIndex; // -1: no longest day
};

class derivedFieldsTest : public ::testing::TestWithParam<derivedCase> {};

TEST_P(derivedFieldsTest, followTheDays)
{
    const derivedCase& c = GetParam();
    teacher t("T");
    std::vector<teacherDay*> days;
    for (int hours : c.hoursPerDay) {
        // The size before the push is the index of the new day, which gives the names d0, d1 and
        // so on.
        teacherDay* day = t.addDay(std::string("d").append(std::to_string(days.size())));
        for (int h = 0; h < hours; ++h)
            day->addHour(std::to_string(h + 1));
        days.push_back(day);
    }
    // The figures are stored, not computed on reading, so without this call they would keep their
    // starting values.
    t.updateDerivedFields();
    EXPECT_EQ(t.dayCount(), c.hoursPerDay.size());
    EXPECT_EQ(t.maxHoursPerDay(), c.maxHours);
    // Among equal days the earliest wins: {2, 3, 3, 1} gives a maximum of 3 and index 1. Days
    // without hours never count as longest, so {0, 0, 0} gives null. The index is converted only
    // when it is not negative.
    EXPECT_EQ(t.longestDay(), c.longestIndex < 0 ? nullptr : days[static_cast<size_t>(c.longestIndex)]);
}

INSTANTIATE_TEST_SUITE_P(model, derivedFieldsTest,
                         ::testing::Values(derivedCase{"noDays", {}, 0, -1},
                                           derivedCase{"daysWithoutHours", {0, 0, 0}, 0, -1},
                                           derivedCase{"earliestOfTwoLongest", {2, 3, 3, 1}, 3, 1},
                                           derivedCase{"lastIsLongest", {1, 0, 5}, 5, 2}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(teacherTest, newTeacherAndDayAndHourStartEmpty)
{
    teacher t("Ann");
    EXPECT_EQ(t.name(), "Ann");
    EXPECT_EQ(t.dayCount(), 0u);
    EXPECT_EQ(t.maxHoursPerDay(), 0u);
    EXPECT_EQ(t.longestDay(), nullptr);
    teacherDay* day = t.addDay("Mon");
    EXPECT_EQ(day->name(), "Mon");
    EXPECT_EQ(t.days().count(), 1u);
    EXPECT_EQ(t.dayCount(), 0u) << "derived fields change only on update";
    hour* h = day->addHour("1");
    EXPECT_EQ(h->name(), "1");
    EXPECT_EQ(h->students(), nullptr);
    EXPECT_EQ(h->subject(), nullptr);
    EXPECT_EQ(h->room(), nullptr);
    EXPECT_EQ(day->hours().front(), h);
}

TEST(timeTableTest, startsEmpty)
{
    timeTable table;
    EXPECT_EQ(table.teachers().count() + table.students().count() + table.subjects().count() + table.rooms().count(), 0u);
}

TEST(timeTableTest, findTeacherIsExact)
{
    timeTable table;
    // The writer is a temporary, but the teacher belongs to the table and stays valid after the
    // writer is gone.
    teacher* ann = timeTableWriter(table).teachers().findOrAdd("Ann");
    EXPECT_EQ(table.findTeacher("Ann"), ann);
    EXPECT_EQ(table.findTeacher("ann"), nullptr);
    EXPECT_EQ(table.findTeacher("Ann "), nullptr);
    EXPECT_EQ(table.teachers().count(), 1u);
}

TEST(timeTableTest, nonOwningTeacherListLeavesTeachersInPlace)
{
    timeTable table;
    timeTableWriter(table).teachers().findOrAdd("Ann")->addDay("Mon")->addHour("1");
    {
        fetListPtr<teacher> borrowed(false);
        // Goes through the writer because the borrowing list takes pointers to non-const teachers,
        // which the table's const access does not give.
        for (const auto& entry : timeTableWriter(table).teachers())
            borrowed.append(entry.second);
    }
    ASSERT_NE(table.findTeacher("Ann"), nullptr);
    EXPECT_EQ(table.findTeacher("Ann")->days().front()->hours().front()->name(), "1");
}

// A timetable read through const, as everything above the loaders reads
// it, shows each teacher, day, hour and name only as const.
template <class Expression, class Shown>
constexpr bool shows = std::is_same_v<Expression, Shown>;
using readTable = const timeTable&;
// The expressions are never evaluated, so declval can stand in for a table. The types must match
// exactly; a mere conversion to const would not satisfy is_same.
static_assert(shows<decltype(std::declval<readTable>().findTeacher("")), const teacher*>);
static_assert(shows<decltype(std::declval<readTable>().teachers().find("")), const teacher*>);
static_assert(shows<decltype((*std::declval<readTable>().teachers().begin()).second), const teacher*>);
// front() returns a reference to the stored pointer, so the pointer itself has to be const as well
// as the teacher.
static_assert(shows<decltype(std::declval<readTable>().teachersInFileOrder().front()), const teacher* const&>);
static_assert(shows<decltype(std::declval<readTable>().students().find("")), const namedObjects<std::string>*>);
static_assert(shows<decltype(*std::declval<const teacher&>().days().begin()), const teacherDay*>);
static_assert(shows<decltype(std::declval<const teacher&>().days().front()), const teacherDay*>);
static_assert(shows<decltype(std::declval<const teacher&>().longestDay()), const teacherDay*>);
static_assert(shows<decltype(*std::declval<const teacherDay&>().hours().begin()), const hour*>);
static_assert(shows<decltype(std::declval<const hour&>().students()), nameRef>);
// A reference to a name is one pointer, copied by value.
static_assert(std::is_trivially_copyable_v<nameRef> && sizeof(nameRef) == sizeof(void*));

TEST(timeTableTest, aWriterFillsWhatTheConstAccessorsShow)
{
    timeTable table;
    // A const writer still hands out containers that can be changed: its constness covers the
    // writer, not the table.
    const timeTableWriter into(table);
    teacher* ann = into.teachers().findOrAdd("Ann");
    hour* slot = ann->addDay("Mon")->addHour("1");
    slot->setStudents(into.students().findOrAdd("5a"));
    // Has to come after the hour is added, or longestDay() below would still be null.
    ann->updateDerivedFields();
    // The const reference selects the const accessors, although the table itself is not const.
    const timeTable& read = table;
    ASSERT_EQ(read.teachers().count(), 1u);
    EXPECT_EQ((*read.teachers().begin()).first, "Ann");
    EXPECT_EQ(read.teachers().begin()->second, ann);
    EXPECT_EQ(read.teachers().find("Ann")->longestDay()->hours().front(), slot);
    EXPECT_EQ(read.students().find("5a"), slot->students());
    EXPECT_EQ(read.students().find("5b"), nullptr);
}

} // namespace
