#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "export/exportSheets.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/htmlPage.h"
#include "views/week.h"
#include "workbookReader.h"

namespace {

// A team-taught double lesson of activity 1 (Ann and Bob, 5A and 5B, R1,
// tagged "Choir") on Monday's hours 1 and 2; Ann's Math with two tags at
// Monday 3; Bob's Bio at Monday 3; Ann's Art at Tuesday 1 and 2 without an
// Activity id, which nothing merges.
const char* doubleLessonXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Teachers_Timetable>
 <Teacher name="Ann">
  <Day name="Mon">
   <Hour name="1"><Activity id="1"/><Subject name="Music"/><Activity_Tag name="Choir"/><Students name="5A"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="2"><Activity id="1"/><Subject name="Music"/><Activity_Tag name="Choir"/><Students name="5A"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="3"><Activity id="2"/><Subject name="Math"/><Activity_Tag name="T1"/><Activity_Tag name="T2"/><Students name="5A"/><Room name="R2"/></Hour>
  </Day>
  <Day name="Tue">
   <Hour name="1"><Subject name="Art"/><Students name="5A"/><Room name="R1"/></Hour>
   <Hour name="2"><Subject name="Art"/><Students name="5A"/><Room name="R1"/></Hour>
   <Hour name="3"></Hour>
  </Day>
 </Teacher>
 <Teacher name="Bob">
  <Day name="Mon">
   <Hour name="1"><Activity id="1"/><Subject name="Music"/><Activity_Tag name="Choir"/><Students name="5A"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="2"><Activity id="1"/><Subject name="Music"/><Activity_Tag name="Choir"/><Students name="5A"/><Students name="5B"/><Room name="R1"/></Hour>
   <Hour name="3"><Activity id="3"/><Subject name="Bio"/><Students name="5B"/><Room name="R1"/></Hour>
  </Day>
  <Day name="Tue">
   <Hour name="1"></Hour>
   <Hour name="2"></Hour>
   <Hour name="3"></Hour>
  </Day>
 </Teacher>
</Teachers_Timetable>
)";

constexpr fieldSet allFields = fieldTeacher | fieldStudents | fieldSubject | fieldRooms | fieldTag;

using exporter = coreResult (*)(const timeTable&, const std::string&, const exportOptions&);

std::optional<workbookDump> exported(const timeTable& table, exporter kind, fieldSet fields, sheetLayout layout,
                                     const tempFolder& folder)
{
    const std::string path = folder.file("book.xlsx");
    const coreResult saved = kind(table, path, {fields, std::nullopt, {}, {}, layout});
    EXPECT_TRUE(saved) << saved.cause();
    return readWorkbook(path);
}

std::vector<std::string> tagNames(const hour& slot)
{
    std::vector<std::string> names;
    for (nameRef tag : slot.tags())
        names.push_back(tag.name());
    return names;
}

TEST(weekLayoutTest, theLoaderKeepsAnActivitysTagsAndNoExtrasForAnHourWithout)
{
    const auto table = loadXmlText(doubleLessonXml);
    ASSERT_TRUE(table);
    const teacher* ann = table->findTeacher("Ann");
    ASSERT_NE(ann, nullptr);
    const auto& monday = ann->days().front()->hours();
    EXPECT_EQ(tagNames(*monday.front()), std::vector<std::string>{"Choir"});
    EXPECT_EQ(tagNames(**std::next(monday.begin(), 2)), (std::vector<std::string>{"T1", "T2"})) << "in file order";
    EXPECT_EQ(table->tags().count(), 3u) << "each tag once, shared by the hours that name it";
    EXPECT_EQ(monday.front()->tags().front(), table->tags().find("Choir"));
    EXPECT_EQ((*std::next(monday.begin()))->tags().front(), monday.front()->tags().front());
    const hour* art = (*std::next(ann->days().begin()))->hours().front();
    EXPECT_TRUE(art->tags().empty());
    EXPECT_FALSE(art->hasExtras()) << "an hour with one set, one room and no tag stays small";
}

// In the week layout each sheet is one table: the subject with its tag,
// the sets, the teachers, the room a line each, what the sheet's own
// entity says left out (its teacher, its room, its set alone); the double lesson one merged cell, its text in the
// first; the lesson without an id in two cells.
TEST(weekLayoutTest, everySheetOneTableAndTheDoubleLessonOneMergedCell)
{
    const auto table = loadXmlText(doubleLessonXml);
    ASSERT_TRUE(table);
    const tempFolder folder;
    struct sheetCase {
        exporter kind;
        std::string sheet;
        std::vector<std::string> rows;
        std::vector<std::string> merged;
    };
    const std::vector<sheetCase> cases = {
        {exportStudents,
         "5A",
         {"hour\\day|Mon|Tue", "1|Music Choir\n5A, 5B\nAnn, Bob\nR1|Art\nAnn\nR1", "2||Art\nAnn\nR1",
          "3|Math T1, T2\nAnn\nR2"},
         {"B2:B3"}},
        {exportStudents,
         "5B",
         {"hour\\day|Mon|Tue", "1|Music Choir\n5A, 5B\nAnn, Bob\nR1", "2", "3|Bio\nBob\nR1"},
         {"B2:B3"}},
        {exportTeachers,
         "Ann",
         {"hour\\day|Mon|Tue", "1|Music Choir\n5A, 5B\nR1|Art\n5A\nR1", "2||Art\n5A\nR1", "3|Math T1, T2\n5A\nR2", "",
          "Total hours|5", "Hole hours|0", "Min days between lessons|1|5A", "Max days between lessons|1|5A"},
         {"B2:B3"}},
        {exportRooms,
         "R1",
         {"hour\\day|Mon|Tue", "1|Music Choir\n5A, 5B\nAnn, Bob|Art\n5A\nAnn", "2||Art\n5A\nAnn", "3|Bio\n5B\nBob"},
         {"B2:B3"}},
        {exportRooms, "R2", {"hour\\day|Mon|Tue", "1", "2", "3|Math T1, T2\n5A\nAnn"}, {}},
    };
    for (const sheetCase& c : cases) {
        const auto dump = exported(*table, c.kind, allFields, sheetLayout::week, folder);
        ASSERT_TRUE(dump);
        const sheetDump* sheet = dump->sheet(c.sheet);
        ASSERT_NE(sheet, nullptr) << c.sheet;
        EXPECT_EQ(figuresTogether(sheet->rows()), tableRows(c.rows)) << c.sheet;
        EXPECT_EQ(sheet->merged, c.merged) << c.sheet;
        for (const std::string& range : c.merged) {
            const cellDump* below = sheet->cellAt(3, 2);
            ASSERT_NE(below, nullptr) << "the merged range's lower cell is a blank of the table: " << range;
            EXPECT_EQ(below->value, "");
            // openpyxl gives a merged range's inner edge no border.
            EXPECT_EQ(below->borders, (std::vector<std::string>{"thin", "thin", "", "thin"})) << range;
        }
        EXPECT_TRUE(dump->sheets.front().merged.empty()) << "the summary merges nothing";
    }
}

// The tag stands beside the subject wherever the subject does, on the
// summary as in the cells, and only when it is chosen; the summary is the
// same in both layouts.
TEST(weekLayoutTest, theTagStandsBesideTheSubjectAndTheSummaryIsTheSameInBothLayouts)
{
    const auto table = loadXmlText(doubleLessonXml);
    ASSERT_TRUE(table);
    const tempFolder folder;
    const auto tagged = exported(*table, exportStudents, fieldSubject | fieldTag, sheetLayout::week, folder);
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->sheet("5A")->rows(),
              tableRows({"hour\\day|Mon|Tue", "1|Music Choir|Art", "2||Art", "3|Math T1, T2"}));
    EXPECT_EQ(tagged->sheets.front().rows()[2][1], "Music Choir");
    const auto untagged = exported(*table, exportStudents, fieldSubject, sheetLayout::week, folder);
    ASSERT_TRUE(untagged);
    EXPECT_EQ(untagged->sheet("5A")->rows()[1][1], "Music");
    const auto tables = exported(*table, exportStudents, fieldSubject, sheetLayout::tables, folder);
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->sheets.front().rows(), untagged->sheets.front().rows()) << "the summary is the same in both";
    EXPECT_TRUE(tables->sheet("5A")->merged.empty()) << "the tables layout merges nothing";
    const auto tagOnly = exported(*table, exportRooms, fieldTag, sheetLayout::week, folder);
    ASSERT_TRUE(tagOnly);
    EXPECT_EQ(tagOnly->sheet("R2")->rows(), tableRows({"hour\\day|Mon|Tue", "1", "2", "3|T1, T2"}));
}

// A week of double lessons too tall for a page: the pages break between
// lessons, never inside one's merged cell.
TEST(weekLayoutTest, pagesBreakBetweenDoubleLessonsNotInsideThem)
{
    std::string hours;
    for (int at = 0; at < 60; ++at)
        hours += "<Hour name=\"" + std::to_string(at + 1) + "\"><Activity id=\"" + std::to_string(at / 2 + 1) +
                 "\"/><Subject name=\"Subject " + std::to_string(at / 2) +
                 "\"/><Students name=\"S\"/><Room name=\"Room\"/></Hour>";
    const auto table = loadXmlText("<?xml version=\"1.0\"?><Teachers_Timetable><Teacher name=\"T\"><Day name=\"Mon\">" +
                                   hours + "</Day></Teacher></Teachers_Timetable>");
    ASSERT_TRUE(table);
    const tempFolder folder;
    const auto dump = exported(*table, exportStudents, fieldSubject | fieldTeacher | fieldRooms, sheetLayout::week, folder);
    ASSERT_TRUE(dump);
    const sheetDump* sheet = dump->sheet("S");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->merged.size(), 30u);
    ASSERT_FALSE(sheet->page.rowBreaks.empty()) << "the week goes over several pages";
    for (const int before : sheet->page.rowBreaks) {
        // Row 1 holds the day names, the lessons start in pairs from row 2:
        // a break before a row of an even number, from 0, would split one.
        EXPECT_EQ(before % 2, 1) << "a page break before row " << before + 1;
    }
}

TEST(weekLayoutTest, lessonRunsFollowTheActivityIds)
{
    const auto table = loadXmlText(doubleLessonXml);
    ASSERT_TRUE(table);
    const weekBuilder weeks(*table, weekKind::students);
    week shown;
    ASSERT_TRUE(weeks.build(table->students().find("5A"), shown));
    EXPECT_EQ(shown.lessonRun(0, 0), 2);
    EXPECT_TRUE(shown.continuesLesson(0, 1));
    EXPECT_EQ(shown.lessonRun(0, 2), 1) << "another activity starts";
    EXPECT_FALSE(shown.continuesLesson(0, 2));
    EXPECT_FALSE(shown.continuesLesson(1, 1)) << "the same lesson without an id is not merged";
    EXPECT_EQ(shown.lessonRun(1, 0), 1);
    EXPECT_FALSE(shown.continuesLesson(0, 0)) << "the first hour continues nothing";
}

// A group's week where two subgroups' lessons stand at one time: the time
// continues only when all of its lessons do.
TEST(weekLayoutTest, aCellOfSeveralLessonsMergesOnlyWhenAllOfThemContinue)
{
    const auto table = loadXmlText(R"(<?xml version="1.0" encoding="UTF-8"?>
<Teachers_Timetable>
 <Teacher name="Ann"><Day name="Mon">
   <Hour name="1"><Activity id="1"/><Subject name="Lab"/><Students name="R"/></Hour>
   <Hour name="2"><Activity id="1"/><Subject name="Lab"/><Students name="R"/></Hour>
   <Hour name="3"><Activity id="1"/><Subject name="Lab"/><Students name="R"/></Hour>
 </Day></Teacher>
 <Teacher name="Bob"><Day name="Mon">
   <Hour name="1"><Activity id="2"/><Subject name="Art"/><Students name="R"/></Hour>
   <Hour name="2"><Activity id="2"/><Subject name="Art"/><Students name="R"/></Hour>
   <Hour name="3"><Activity id="4"/><Subject name="Bio"/><Students name="R"/></Hour>
 </Day></Teacher>
</Teachers_Timetable>
)");
    ASSERT_TRUE(table);
    week shown;
    ASSERT_TRUE(weekBuilder(*table, weekKind::students).build(table->students().find("R"), shown));
    EXPECT_EQ(shown.lessonRun(0, 0), 2) << "Lab and Art together over hours 1 and 2";
    EXPECT_FALSE(shown.continuesLesson(0, 2)) << "Bio takes Art's place at hour 3";
    const auto page = schedulePageText(*table, pageView::students, "R", nameMarkup::plain, sheetLayout::week,
                                       fieldSubject);
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<td rowspan=\"2\">Lab <br><br> Art</td>"), std::string::npos) << *page;
    EXPECT_NE(page->find("<td>3</td><td>Lab <br><br> Bio</td>"), std::string::npos) << *page;
}

// The page of the week layout shows the chosen fields as the sheet does,
// a double lesson one cell with a rowspan and no cell below it; the
// tables layout's page does not change with the fields.
TEST(weekLayoutTest, thePageOfTheWeekLayoutShowsTheFieldsAndMergesWithRowspan)
{
    const auto table = loadXmlText(doubleLessonXml);
    ASSERT_TRUE(table);
    const auto week = schedulePageText(*table, pageView::students, "5A", nameMarkup::plain, sheetLayout::week,
                                       allFields);
    ASSERT_TRUE(week);
    EXPECT_NE(week->find("<tr class=\"d0\"><td>1</td><td rowspan=\"2\">Music Choir <br> 5A, 5B <br> Ann, Bob <br> "
                         "R1</td><td>Art <br> Ann <br> R1</td></tr>"
                         "<tr class=\"d1\"><td>2</td><td>Art <br> Ann <br> R1</td></tr>"),
              std::string::npos)
        << *week;
    const auto teacherPage =
        schedulePageText(*table, pageView::teachers, "Ann", nameMarkup::isolated, sheetLayout::week, allFields);
    ASSERT_TRUE(teacherPage);
    EXPECT_NE(teacherPage->find("<td rowspan=\"2\"><bdi>Music Choir</bdi> <br> <bdi>5A</bdi>, <bdi>5B</bdi> <br> "
                                "<bdi>R1</bdi></td>"),
              std::string::npos)
        << *teacherPage;
    EXPECT_NE(teacherPage->find("<li>Total hours 5</li>"), std::string::npos) << "the figures follow the table";
    for (const pageView view : {pageView::teachers, pageView::students, pageView::rooms}) {
        const std::string name = view == pageView::teachers ? "Ann" : view == pageView::students ? "5A" : "R1";
        EXPECT_EQ(schedulePageText(*table, view, name, nameMarkup::plain, sheetLayout::tables, allFields),
                  schedulePageText(*table, view, name))
            << name;
    }
}

} // namespace
