// Workbooks at the limit of what a workbook holds, and summaries bounded by
// a sheet rather than by the memory guard on one week. The timetables are
// made at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "export/exportCommandRules.h"
#include "export/exportSheets.h"
#include "export/workbookLimits.h"
#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/scheduleGrid.h"
#include "views/week.h"

namespace {

std::string numbered(const char* prefix, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%05d", prefix, number);
    return text;
}

// The sheet count, then per title the title and its cells' texts, as
// tests/tools/xlsxSheetTexts.py reads them straight from the package.
std::vector<std::string> sheetTexts(const std::string& workbook, const std::vector<std::string>& titles)
{
    std::string arguments;
    for (const std::string& title : titles)
        arguments.append(" ").append(shellQuote(title));
    const commandResult read =
        runCommand("/usr/bin/python3 " + shellQuote(ORVALIS_TEST_TOOLS "/xlsxSheetTexts.py") + " " +
                   shellQuote(workbook) + arguments);
    EXPECT_EQ(read.status, 0) << read.err;
    std::vector<std::string> lines;
    std::istringstream text(read.out);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// One teacher per sheet up to the limit of a workbook (and of a plain zip
// archive's member count, which libxlsxwriter never exceeds with a ZIP64
// end record): one teacher more is refused before anything is written,
// both early and by the export.
TEST(largeWorkbookTest, moreSheetsThanAWorkbookHoldsAreRefusedBeforeAnythingIsWritten)
{
    const auto teachersXml = [](std::size_t teachers) {
        std::string xml = "<Teachers_Timetable>";
        for (std::size_t number = 1; number <= teachers; ++number)
            xml += "<Teacher name=\"" + numbered("T", static_cast<int>(number)) +
                   "\"><Day name=\"Mon\"><Hour name=\"1\"><Students name=\"S\"/></Hour></Day></Teacher>";
        return loadXmlText(xml + "</Teachers_Timetable>");
    };
    // The summary and one sheet per teacher.
    const auto atTheLimit = teachersXml(maxSheets - 1);
    ASSERT_TRUE(atTheLimit);
    EXPECT_EQ(exportableKind(*atTheLimit, exportKind::teachers), coreError::none);
    const auto overTheLimit = teachersXml(maxSheets);
    ASSERT_TRUE(overTheLimit);
    EXPECT_EQ(exportableKind(*overTheLimit, exportKind::teachers), coreError::tooManySheets);
    tempFolder folder;
    const std::string workbook = folder.file("teachers.xlsx");
    writeFile(workbook, "the previous workbook");
    const coreResult saved = exportTeachers(*overTheLimit, workbook, {fieldStudents, std::nullopt});
    EXPECT_EQ(saved.error, coreError::tooManySheets);
    EXPECT_EQ(saved.cause(), "More sheets than a workbook can hold (65,526, with its other parts the 65,535 a "
                             "package can count): 65527 sheets");
    EXPECT_EQ(readFile(workbook), "the previous workbook");
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"teachers.xlsx"}));
}

// 100,000 students sets of one day of ten hours make a summary of 100,002
// rows of 11 cells: more cells than one week may have, well within what a
// sheet holds.
TEST(largeWorkbookTest, aSummaryLargerThanTheWeekLimitIsWritten)
{
    constexpr int sets = 100000;
    std::string xml = "<Teachers_Timetable>";
    for (int teacher = 0; teacher < sets / 10; ++teacher) {
        xml += "<Teacher name=\"" + numbered("T", teacher) + "\"><Day name=\"Mon\">";
        for (int hour = 0; hour < 10; ++hour)
            xml += "<Hour name=\"" + std::to_string(hour + 1) + "\"><Students name=\"" +
                   numbered("S", teacher * 10 + hour) + "\"/></Hour>";
        xml += "</Day></Teacher>";
    }
    auto table = loadXmlText(xml + "</Teachers_Timetable>");
    ASSERT_TRUE(table);
    tempFolder folder;
    const std::string path = folder.file("students.xlsx");
    xlsxWorkbook book(path);
    ASSERT_TRUE(book.addSheet("All students"));
    const weekBuilder weeks(*table, weekKind::students);
    ASSERT_EQ(book.beginSummary(*table, weeks, weekKind::students), coreError::none);
    week shown;
    scheduleGrid grid;
    for (const auto& [name, set] : table->students()) {
        ASSERT_TRUE(weeks.build(set, shown));
        weekCells(shown, fieldTeacher, grid);
        ASSERT_EQ(book.summaryRow(name, grid), coreError::none);
    }
    const coreResult saved = book.save();
    ASSERT_TRUE(saved) << saved.cause();
    const std::vector<std::string> read = sheetTexts(path, {"All students"});
    ASSERT_EQ(read.size(), 2u);
    // The headers (the day above each hour), then a name and the teacher
    // in its hour's column, per set.
    const std::string cells = read[1];
    std::string first = "All students";
    for (int hourName = 1; hourName <= 10; ++hourName)
        first += "\tMon";
    for (int hourName = 1; hourName <= 10; ++hourName)
        first += "\t" + std::to_string(hourName);
    first += "\tS00000\tT00000\tS00001\tT00000";
    const std::string last = "\tS99999\tT09999";
    EXPECT_EQ(cells.substr(0, first.size()), first);
    EXPECT_EQ(cells.substr(cells.size() - last.size()), last);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '\t'), 20 + 2 * sets);
}

} // namespace
