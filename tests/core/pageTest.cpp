/*
 * Checks the HTML text built for one teacher, one students set or one room of a timetable. A test
 * parses XML, from a fixture file or from a string of its own, asks schedulePageText for a view
 * and a name, and compares the result with text written out by hand. Some grids are compared as
 * whole pages, so a stray blank or a changed row class fails; others are searched for fragments.
 * The tests share the constant head and tail and the page helper but pass no state on to each
 * other, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/timeTable.h"
#include "testSupport.h"
#include "views/htmlPage.h"

namespace {

// A whole-page expectation is head, then the table, then tail. Because head is taken from
// pageHeadText itself, a change of style does not show in those comparisons; fixedTexts pins it by
// size and by fragments.
const std::string head = pageHeadText;
const std::string tail = "</body></html>";

// Builds the page with the default markup. A missing page is recorded with EXPECT_TRUE, which does
// not stop the test, so the caller goes on with an empty text instead of reading an empty
// optional.
std::string page(const timeTable& table, pageView view, const std::string& name)
{
    std::optional<std::string> text = schedulePageText(table, view, name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

// True when the text is well-formed UTF-8.
bool validUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence: 0xC3 >> 5 is 6, so two
        // bytes; 0xE9 >> 4 is 14, so three. A continuation byte such as 0xA9 matches no case and
        // gives 0, which is rejected below. Without that check a length of 0 would leave i in
        // place and the loop would not end.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The length check above keeps i + k inside the text. Each further byte must have the form
        // 10xxxxxx, which the mask 0xC0 reduces to 0x80.
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(pageTest, fixedTexts)
{
    EXPECT_EQ(std::string(blankPageText).size(), 245u);
    EXPECT_EQ(head.size(), 413u);
    // "<body>" has six characters, so finding it at size - 6 means that the head ends with it and
    // a table can follow directly.
    EXPECT_EQ(head.rfind("<body>"), head.size() - 6);
    EXPECT_NE(head.find("tr.d0 td{    background-color: #CCC;"), std::string::npos);
    EXPECT_NE(std::string(blankPageText).find("font-size: 0.95em;  }</style></head><body></body></html>"),
              std::string::npos);
}

// Worked out by hand from the XML of FET's Danish example: Glenda teaches
// one day of four hours, each to several students sets, all of them shown.
TEST(pageTest, teacherPageOfARealTimetable)
{
    auto table = loadFixture("fet/small-school_teachers.xml");
    // The table is dereferenced below, so a failed load has to end the test here; an EXPECT would
    // carry on.
    ASSERT_TRUE(table);
    // The header row has class d1 and the hour rows alternate from d0. With all four hours taken
    // there is no hole, and the list in the brackets is empty, which leaves two blanks between
    // them.
    EXPECT_EQ(page(*table, pageView::teachers, "Glenda"),
              head +
                  "<table><tr class=\"d1\"><th>hour\\day</th><th>Daily</th></tr>"
                  "<tr class=\"d0\"><td>13.30 - 14.30</td><td>Lothen, Agnes, Berit, Kristina, Lisbet</td></tr>"
                  "<tr class=\"d1\"><td>14.40 - 15.40</td><td>Agathe, Lothen, Una, Siv, Riki, Agnes</td></tr>"
                  "<tr class=\"d0\"><td>15.50 - 16.50</td><td>Jorgen, Viveka, Bodil, Eric, Kristina, Viktor, Dane</td></tr>"
                  "<tr class=\"d1\"><td>17.00 - 18.00</td><td>Anne-Lise, Emma, Saffi, Karyn, Alvilda, Emil</td></tr></table>"
                  "<ul><li>Total hours 4</li><li>Num hole hours 0 (  )</li></ul>" +
                  tail);
}

// Agathe is taught in one hour of Glenda and in one of Joergen.
TEST(pageTest, studentsPageOfARealTimetable)
{
    auto table = loadFixture("fet/small-school_teachers.xml");
    ASSERT_TRUE(table);
    // Hours without a lesson for the students set keep their row with an empty cell. Unlike the
    // teacher's page, this one goes from the table straight to the tail, with no statistics list.
    EXPECT_EQ(page(*table, pageView::students, "Agathe"),
              head +
                  "<table><tr class=\"d1\"><th>hour\\day</th><th>Daily</th></tr>"
                  "<tr class=\"d0\"><td>13.30 - 14.30</td><td></td></tr>"
                  "<tr class=\"d1\"><td>14.40 - 15.40</td><td>Air</td></tr>"
                  "<tr class=\"d0\"><td>15.50 - 16.50</td><td>Vokal een</td></tr>"
                  "<tr class=\"d1\"><td>17.00 - 18.00</td><td></td></tr></table>" +
                  tail);
}

// The office of the Khartoum example is used by one teacher on three days;
// the subject keeps its "/", a line breaks between subject and teacher.
TEST(pageTest, roomPageOfARealTimetable)
{
    auto table = loadFixture("examples/khartoum_teachers.xml");
    ASSERT_TRUE(table);
    const std::string cell = "<td>OT 910/911 Hebrew 2/3 <br> Rev. Michael Aban</td>";
    // Days and hours in which the room is free stay in the grid: Wednesday and Saturday are empty
    // columns and the 3rd hour is an empty row. The same lesson in neighbouring cells is written
    // out each time, not merged.
    EXPECT_EQ(page(*table, pageView::rooms, "Office Reg"),
              head +
                  "<table><tr class=\"d1\"><th>hour\\day</th><th>Monday</th><th>Tuesday</th><th>Wednesday</th>"
                  "<th>Thursday</th><th>Saturday</th></tr>"
                  "<tr class=\"d0\"><td>1st</td>" + cell + cell + "<td></td>" + cell + "<td></td></tr>"
                  "<tr class=\"d1\"><td>2nd</td><td></td>" + cell + "<td></td><td></td><td></td></tr>"
                  "<tr class=\"d0\"><td>3rd</td><td></td><td></td><td></td><td></td><td></td></tr></table>" +
                  tail);
}

TEST(pageTest, smallestPageAndFullStatisticsList)
{
    // The loader turns the XML entities into plain characters, so the teacher is looked up as
    // "A&B" and the page has to escape "<" and ">" again.
    auto table = loadXmlText(R"(<Teachers_Timetable><Teacher name="A&amp;B">
        <Day name="Mo/Di"><Hour name="1"><Students name="x&lt;y&gt;"/></Hour><Hour name="2"/><Hour name="3"><Students name="x&lt;y&gt;"/></Hour></Day>
        <Day name="Mi"><Hour name="1"><Students name="x&lt;y&gt;"/></Hour></Day>
      </Teacher></Teachers_Timetable>)");
    ASSERT_TRUE(table);
    // Three lessons give 3 total hours. On the first day hours 1 and 3 are taken and 2 is free,
    // which is the one hole. The students set is taught on two neighbouring days, so the smallest
    // and the largest distance are both 1; its two lessons on the same day do not count as a
    // distance of 0.
    EXPECT_EQ(page(*table, pageView::teachers, "A&B"),
              head +
                  "<table><tr class=\"d1\"><th>hour\\day</th><th>Mo<br>Di</th><th>Mi</th></tr>"
                  "<tr class=\"d0\"><td>1</td><td>x&lt;y&gt;</td><td>x&lt;y&gt;</td></tr>"
                  "<tr class=\"d1\"><td>2</td><td></td><td></td></tr>"
                  "<tr class=\"d0\"><td>3</td><td>x&lt;y&gt;</td><td></td></tr></table>"
                  "<ul><li>Total hours 3</li><li>Num hole hours 1 ( 1 )</li>"
                  "<li>N. min Day Between Activities 1 ( x&lt;y&gt; )</li>"
                  "<li>N. max Day Between Activities 1 ( x&lt;y&gt; )</li></ul>" +
                  tail);

    // The elements are called T, D and H here and still load as teacher, day and hour. With no
    // lesson at all the totals are 0 and the lines on days between activities are left out.
    auto tiny = loadXmlText("<Teachers_Timetable><T name='t'><D name='d'><H name='h'/></D></T></Teachers_Timetable>");
    ASSERT_TRUE(tiny);
    EXPECT_EQ(page(*tiny, pageView::teachers, "t"),
              head + "<table><tr class=\"d1\"><th>hour\\day</th><th>d</th></tr><tr class=\"d0\"><td>h</td><td></td></tr></table>"
                     "<ul><li>Total hours 0</li><li>Num hole hours 0 (  )</li></ul>" + tail);
}

// The window's page: each name in a bdi element of its own.
TEST(pageTest, isolatedNamesStandEachInABdiElement)
{
    // Two lessons at Monday 1 in the Hall, one of two teachers; the separators
    // and the blanks around them stay outside.
    auto lessons = loadFixture("loader/lessons.xml");
    ASSERT_TRUE(lessons);
    const std::string hall = schedulePageText(*lessons, pageView::rooms, "Hall", nameMarkup::isolated).value_or("");
    EXPECT_NE(hall.find("<th><bdi>hour\\day</bdi></th><th><bdi>Monday</bdi></th>"), std::string::npos) << hall;
    // One " <br> " parts subject from teachers, and " <br><br> " parts two lessons in the same
    // cell. Each of the two teachers of the first lesson gets an element of its own, with the
    // comma between them.
    EXPECT_NE(hall.find("<td><bdi>Music</bdi> <br> <bdi>Ana</bdi>, <bdi>Bo</bdi> <br><br> <bdi>Choir</bdi> <br> "
                        "<bdi>Cy</bdi></td>"),
              std::string::npos)
        << hall;
    EXPECT_NE(hall.find("<td></td>"), std::string::npos) << "an empty cell holds no element";

    // Escaped and with entities inside; a statistics line keeps its "/".
    auto table = loadXmlText(R"(<Teachers_Timetable><Teacher name="A">
        <Day name="Mo/Di"><Hour name="1"><Students name=" x&lt;&#xe8;&gt;,y"/></Hour></Day>
        <Day name="Mi"><Hour name="1"><Students name=" x&lt;&#xe8;&gt;,y"/></Hour></Day>
      </Teacher></Teachers_Timetable>)");
    ASSERT_TRUE(table);
    const std::string small = schedulePageText(*table, pageView::teachers, "A", nameMarkup::isolated).value_or("");
    EXPECT_NE(small.find("<th><bdi>Mo</bdi><br><bdi>Di</bdi></th>"), std::string::npos) << small;
    // The leading blank of the name moves out in front of the element, while the comma inside the
    // name does not split it.
    EXPECT_NE(small.find("<td> <bdi>x&lt;&egrave;&gt;,y</bdi></td>"), std::string::npos) << small;
    // The list escapes markup but keeps the letter as its two UTF-8 bytes, where the cell has an
    // entity. Of the two blanks after the bracket, one belongs to the line and one is the name's
    // own leading blank.
    EXPECT_NE(small.find("<li>N. min Day Between Activities 1 (  <bdi>x&lt;\xC3\xA8&gt;,y</bdi> )</li>"),
              std::string::npos)
        << small;

    // Apart from the elements, the page is the plain one, for every page of
    // a few real timetables.
    for (const char* file : {"fet/Diff1TverouillageTPass3-excerpt_teachers.xml", "fet/High-school_teachers.xml",
                             "examples/khartoum_teachers.xml", "loader/lessons.xml"}) {
        auto real = loadFixture(file);
        ASSERT_TRUE(real) << file;
        // Takes any container whose entries have the name as first, so one lambda serves teachers,
        // students and rooms.
        const auto check = [&](pageView view, const auto& names) {
            for (const auto& entry : names) {
                std::string isolated = schedulePageText(*real, view, entry.first, nameMarkup::isolated).value_or("");
                // After an erase the rest of the text moves up to position at, so the search
                // resumes there without skipping a tag that follows directly.
                for (const char* tag : {"<bdi>", "</bdi>"})
                    for (auto at = isolated.find(tag); at != std::string::npos; at = isolated.find(tag, at))
                        isolated.erase(at, std::string(tag).size());
                EXPECT_EQ(isolated, schedulePageText(*real, view, entry.first).value_or("")) << file << entry.first;
            }
        };
        check(pageView::teachers, real->teachers());
        check(pageView::students, real->students());
        check(pageView::rooms, real->rooms());
    }
}

// A name with "/" stands whole, as one isolated unit, beside a lesson of
// two parts that stand on two lines, in a school written left to right and
// in one written right to left; a day or hour name still breaks at "/".
TEST(pageTest, namesWithASlashStayWhole)
{
    struct school {
        const char* day;
        const char* hourName;
        const char* subject;
        const char* teacher;
        const char* otherSubject;
        const char* otherTeacher;
    };
    // Day, hour, subject and first teacher of each school must contain a "/", and the other
    // subject and teacher must not. The break texts below are cut at that "/"; without one, find
    // gives npos, npos + 1 wraps to 0 and the name would appear twice.
    const school schools[] = {
        {"Mon/Tue", "8:00/8:45", "Senior Arabic/CE", "Rev. Yahya A/Rahim", "Choir", "Cy"},
        {"\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAD\xD8\xAF/\xD8\xA7\xD9\x84\xD8\xA7\xD8\xAB\xD9\x86\xD9\x8A\xD9\x86", "\xD9\xA1/\xD9\xA2",
         "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A/\xD8\xAF\xD9\x8A\xD9\x86", "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF \xD8\xB9/\xD8\xB1\xD8\xAD\xD9\x8A\xD9\x85", "\xD9\x81\xD9\x86",
         "\xD8\xB3\xD8\xA7\xD9\x85\xD9\x8A"},
    };
    for (const school& c : schools) {
        // Both lessons use the same hour and the room Hall, under the same day, so that they meet
        // in one cell of the room page.
        const auto lesson = [&c](const char* subject) {
            return std::string("<Hour name='") + c.hourName + "'><Subject name='" + subject +
                   "'/><Room name='Hall'/></Hour>";
        };
        auto table = loadXmlText(std::string("<Teachers_Timetable><Teacher name='") + c.teacher + "'><Day name='" +
                                 c.day + "'>" + lesson(c.subject) + "</Day></Teacher><Teacher name='" +
                                 c.otherTeacher + "'><Day name='" + c.day + "'>" + lesson(c.otherSubject) +
                                 "</Day></Teacher></Teachers_Timetable>");
        ASSERT_TRUE(table);
        const std::string plain = page(*table, pageView::rooms, "Hall");
        const std::string isolated = schedulePageText(*table, pageView::rooms, "Hall", nameMarkup::isolated).value_or("");
        const std::string day = c.day;
        // "Mon/Tue" becomes "Mon<br>Tue".
        const std::string brokenDay = day.substr(0, day.find('/')) + "<br>" + day.substr(day.find('/') + 1);
        const std::string hourName = c.hourName;
        const std::string brokenHour = hourName.substr(0, hourName.find('/')) + "<br>" + hourName.substr(hourName.find('/') + 1);
        EXPECT_NE(plain.find("<th>" + brokenDay + "</th>"), std::string::npos) << plain;
        EXPECT_NE(plain.find("<td>" + brokenHour + "</td>"), std::string::npos) << plain;
        // The teachers in name order: "Cy" or its Arabic name comes first.
        const bool otherFirst = std::string(c.otherTeacher) < c.teacher;
        const std::string withSlash = std::string(c.subject) + " <br> " + c.teacher;
        const std::string twoParts = std::string(c.otherSubject) + " <br> " + c.otherTeacher;
        // std::string compares by unsigned bytes. In the first school "Cy" sorts before "Rev.
        // Yahya A/Rahim", so the lesson without a slash leads; in the second the names first
        // differ at their second byte, 0xB3 against 0xA3, so the lesson with the slash leads.
        EXPECT_NE(plain.find("<td>" + (otherFirst ? twoParts + " <br><br> " + withSlash : withSlash + " <br><br> " + twoParts) +
                             "</td>"),
                  std::string::npos)
            << plain;
        const auto unit = [](const char* name) { return std::string("<bdi>") + name + "</bdi>"; };
        const std::string isolatedSlash = unit(c.subject) + " <br> " + unit(c.teacher);
        const std::string isolatedTwo = unit(c.otherSubject) + " <br> " + unit(c.otherTeacher);
        EXPECT_NE(isolated.find("<td>" + (otherFirst ? isolatedTwo + " <br><br> " + isolatedSlash
                                                     : isolatedSlash + " <br><br> " + isolatedTwo) +
                                "</td>"),
                  std::string::npos)
            << isolated;
        // A broken day name is two units, with the break between the elements, whereas the subject
        // and teacher above keep their "/" inside one element.
        const std::string brokenHead = "<bdi>" + day.substr(0, day.find('/')) + "</bdi><br><bdi>" + day.substr(day.find('/') + 1) + "</bdi>";
        EXPECT_NE(isolated.find("<th>" + brokenHead + "</th>"), std::string::npos) << isolated;
    }
}

TEST(pageTest, selectionsWithoutAGridGiveNoPage)
{
    auto table = loadFixture("fet/small-school_teachers.xml");
    ASSERT_TRUE(table);
    // Names are matched with their case, and each view looks among its own names: a teacher is not
    // found as a students set, nor a students set as a room.
    EXPECT_FALSE(schedulePageText(*table, pageView::teachers, "glenda"));
    EXPECT_FALSE(schedulePageText(*table, pageView::students, "Glenda"));
    EXPECT_FALSE(schedulePageText(*table, pageView::rooms, "Agathe")) << "the Danish example has no rooms";
}

// A name as it stands in the timetable, and the text expected for it in a table cell and a column
// heading.
struct entityCase {
    const char* name;
    const char* expected;
};

class entityTest : public ::testing::TestWithParam<entityCase> {};

TEST_P(entityTest, accentedLettersBecomeEntitiesAndOtherScriptsStay)
{
    const std::string name = GetParam().name;
    // The name serves as teacher, day and students set at once. It goes into single-quoted
    // attributes unescaped, so a case must not contain an ASCII apostrophe, "<" or "&"; a "/"
    // would break the heading. The second day is needed for the statistics line, which reports the
    // distance of 1 between the two days.
    auto table = loadXmlText("<Teachers_Timetable><T name='" + name + "'><D name='" + name + "'><H name='1'><Students name='" +
                             name + "'/></H><H name='2'/></D><D name='d2'><H name='1'><Students name='" + name +
                             "'/></H></D></T></Teachers_Timetable>");
    ASSERT_TRUE(table);
    const std::string text = page(*table, pageView::teachers, name);
    EXPECT_TRUE(validUtf8(text));
    const std::string expectedCell = std::string("<td>") + GetParam().expected + "</td>";
    EXPECT_NE(text.find(expectedCell), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("<th>") + GetParam().expected + "</th>"), std::string::npos);
    // The statistics line carries the name unchanged.
    EXPECT_NE(text.find("<li>N. min Day Between Activities 1 ( " + name + " )</li>"), std::string::npos);
}

// The pairs show that only certain characters are replaced: the small accented vowels listed, the
// capital "È" and the curly quotes. "Ó" and "É" stay as they are, as do "ł", "ż" and "œ".
INSTANTIATE_TEST_SUITE_P(
    pages, entityTest,
    ::testing::Values(entityCase{"Γιώργος Γεωργίου", "Γιώργος Γεωργίου"},
                      entityCase{"Иван Петров", "Иван Петров"},
                      entityCase{"Łucja Żółć", "Łucja Ż&oacute;łć"},
                      entityCase{"ÓSCAR", "ÓSCAR"},
                      entityCase{"Cœur d’Été", "Cœur d&rsquo;Ét&eacute;"},
                      entityCase{"王小明 김민수", "王小明 김민수"},
                      entityCase{"éèàáìíòóùúÈ", "&eacute;&egrave;&agrave;&aacute;&igrave;&iacute;&ograve;&oacute;&ugrave;&uacute;&Egrave;"},
                      entityCase{"“Quote”", "&ldquo;Quote&rdquo;"}));

TEST(pageTest, replaceEntitiesPassesOtherBytesThrough)
{
    // The bytes 0xE9 and 0x93 stand for an accented letter and a quote in single-byte Windows
    // encodings, but here they are parts of longer UTF-8 sequences and must survive; only the pair
    // C3 A9 is replaced. The blank after \x93 also ends the escape, since the letters of "caf"
    // would otherwise be read as hex digits.
    std::string text = "\xE9\x92\x93 caf\xC3\xA9 \xCE\x93";
    EXPECT_EQ(replaceEntities(text), "\xE9\x92\x93 caf&eacute; \xCE\x93");
    // An entity already in the text is escaped again, "&amp;" to "&amp;amp;", so a text must go
    // through escapeMarkup just once.
    EXPECT_EQ(escapeMarkup("a&b<c>d&amp;"), "a&amp;b&lt;c&gt;d&amp;amp;");
}

} // namespace
