/*
 * Checks weeks and statistics computed from a timetable against files that FET wrote, and returns
 * counts plus readable differences instead of stopping at the first mismatch. For subgroups, the
 * XML file drives the loop over days and hours, while the HTML page is first turned into grids of
 * marks that are consulted only for hours without an Activity. For statistics, the page's tables
 * become rows of texts, and the computed numbers are turned into texts too, so both sides compare
 * as strings. When a file does not load, the result comes back with read still false and its
 * counts at zero.
 */
#include "fetSubgroupsCheck.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <utility>

#include "model/timeTable.h"
#include "views/fetStatistics.h"
#include "weekTexts.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test has to come first: with a longer tail the unsigned subtraction would wrap, and
    // compare would throw for a position past the end.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A name as an attribute of the teachers file holds it: FET writes line
// breaks into the pages' texts as they are.
std::string asName(std::string text)
{
    // One space replaces one character, so the length stays the same and the result can serve as a
    // key for names read from XML attributes, where the parser turns such characters into spaces.
    std::replace_if(text.begin(), text.end(), [](char ch) { return ch == '\n' || ch == '\t' || ch == '\r'; }, ' ');
    return text;
}

// The students set a subgroup of FET's file is the week of.
std::string setOfSubgroup(const timeTable& table, const std::string& name)
{
    // An exact match wins, so a set whose own name happens to end in one of the suffixes below is
    // not cut.
    if (table.students().find(name) != nullptr)
        return name;
    // The longer suffix must be tried first, because the shorter one is also its ending: "Y1
    // Automatic Group Automatic Subgroup" would otherwise become "Y1 Automatic Group" instead of
    // "Y1".
    for (const std::string automatic : {" Automatic Group Automatic Subgroup", " Automatic Subgroup"})
        if (endsWith(name, automatic))
            return name.substr(0, name.size() - automatic.size());
    return name;
}

using markGrid = std::vector<std::vector<std::string>>; // [hour][day]: "-X-", "-x-", "---" or a lesson's first text

// Each subgroup's table of the page, its rows spread over the hours they span.
std::map<std::string, markGrid> pageMarks(const pugi::xml_document& page)
{
    // HTML leaves out the cells that a rowspan from above covers, so the position of a td in its
    // row is not its day. The grid restores them: if day 0 of the first hour has rowspan 2, the
    // second row copies that text to day 0 and its first td lands on day 1.
    std::map<std::string, markGrid> marks;
    for (const pugi::xpath_node found : page.select_nodes("//table[starts-with(@id, 'table_')]")) {
        const pugi::xml_node table = found.node();
        const std::string name = asName(table.child("thead").child("tr").child("th").text().get());
        markGrid grid;
        std::vector<int> spanLeft; // by day, the rows a cell above still covers
        for (const pugi::xml_node row : table.child("tbody").children("tr")) {
            // Rows without a heading cell are not hours; skipping them before the spans are
            // touched keeps the hour index and the remaining spans in step.
            if (!row.child("th"))
                continue;
            std::vector<std::string> cells;
            std::size_t day = 0;
            for (const pugi::xml_node cell : row.children("td")) {
                // A positive count exists only after an earlier row was stored, so grid.back() is
                // valid here.
                while (day < spanLeft.size() && spanLeft[day] > 0) {
                    cells.push_back(grid.back()[day]);
                    --spanLeft[day++];
                }
                // child_value gives only the first text directly in the cell, which is enough to
                // tell a mark from a lesson.
                cells.push_back(cell.child_value());
                if (spanLeft.size() <= day)
                    spanLeft.resize(day + 1, 0);
                // Counts the rows still to cover below this one: rowspan 3 leaves 2, and a
                // missing, zero or negative value leaves 0.
                spanLeft[day++] = std::max(cell.attribute("rowspan").as_int(1), 1) - 1;
            }
            // Covered days after the row's last td have no cell to trigger the loop above, so they
            // are filled in here.
            while (day < spanLeft.size() && spanLeft[day] > 0) {
                cells.push_back(grid.back()[day]);
                --spanLeft[day++];
            }
            grid.push_back(std::move(cells));
        }
        // emplace keeps the first table if a name occurs twice.
        marks.emplace(name, std::move(grid));
    }
    return marks;
}

std::string markedCell(const std::string& mark)
{
    if (mark == "-X-")
        return breakText;
    if (mark == "-x-")
        return notAvailableText;
    // A free hour's "---" and any other text both expect an empty cell.
    return "";
}

} // namespace

subgroupAgreement compareWithFetSubgroups(const timeTable& table, const std::string& subgroupsXmlPath,
                                          const std::string& subgroupsHtmlPath)
{
    subgroupAgreement agreement;
    pugi::xml_document document;
    pugi::xml_document page;
    if (!document.load_file(subgroupsXmlPath.c_str()) || !page.load_file(subgroupsHtmlPath.c_str()))
        return agreement;
    agreement.read = true;
    const std::map<std::string, markGrid> marks = pageMarks(page);
    for (const pugi::xml_node subgroup : document.child("Students_Timetable").children("Subgroup")) {
        const std::string name = subgroup.attribute("name").value();
        const auto marked = marks.find(name);
        scheduleGrid grid;
        const bool built = studentsGrid(table, setOfSubgroup(table, name), grid, fieldSubject);
        // A set without a lesson has no week; FET lists it all the same.
        if (!built && !subgroup.select_node(".//Activity")) {
            ++agreement.withoutLessons;
            continue;
        }
        ++agreement.subgroups;
        int day = 0;
        for (const pugi::xml_node d : subgroup.children("Day")) {
            int hourAt = 0;
            for (const pugi::xml_node h : d.children("Hour")) {
                ++agreement.times;
                std::string expected;
                if (h.child("Activity")) {
                    ++agreement.lessons;
                    // The bool adds 0 or 1; the break and unavailable counts below work the same
                    // way.
                    agreement.withoutTeacher += !h.child("Teacher");
                    expected = h.child("Subject").attribute("name").value();
                } else if (marked != marks.end() && static_cast<std::size_t>(hourAt) < marked->second.size() &&
                           static_cast<std::size_t>(day) < marked->second[hourAt].size()) {
                    expected = markedCell(marked->second[hourAt][day]);
                    agreement.breaks += expected == breakText;
                    agreement.unavailable += expected == notAvailableText;
                } else {
                    expected = "(no mark in the page)";
                }
                // Row 0 and column 0 of the week are skipped, so the first day's third hour (day
                // 0, hourAt 2) is read at row 3, column 1.
                const bool inGrid = built && hourAt + 1 < grid.rows && day + 1 < grid.cols;
                const std::string shown = inGrid ? grid.at(hourAt + 1, day + 1) : "(no such cell)";
                // The texts are kept for ten differences at most; the full number is times minus
                // agreeing.
                if (shown == expected)
                    ++agreement.agreeing;
                else if (agreement.differing.size() < 10)
                    agreement.differing.push_back(name + ": day " + std::to_string(day + 1) + " hour " +
                                                  std::to_string(hourAt + 1) + ": FET \"" + expected +
                                                  "\" week \"" + shown + "\"");
                ++hourAt;
            }
            ++day;
        }
    }
    return agreement;
}

namespace {

using textRow = std::vector<std::string>;

// The rows after the head of one of the page's tables: the heading cell,
// then the data cells, as texts.
std::vector<textRow> bodyRows(const pugi::xml_node& table)
{
    std::vector<textRow> rows;
    // Only direct tr children are visited, so a heading row inside thead is not taken as data.
    for (const pugi::xml_node row : table.children("tr")) {
        if (!row.child("th"))
            continue;
        textRow cells{asName(row.child("th").text().get())};
        for (const pugi::xml_node cell : row.children("td"))
            cells.push_back(cell.text().get());
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::string joined(const textRow& row)
{
    // Serves the messages only; equality is tested on the separate cells. The cells "A" and "3"
    // read as A|3.
    std::string text;
    for (const std::string& cell : row)
        text += (text.empty() ? "" : "|") + cell;
    return text;
}

} // namespace

statisticsAgreement compareWithFetStatistics(const fetStatisticsTable& statistics, const std::string& htmlPath,
                                             const std::string& rowsHeading)
{
    statisticsAgreement agreement;
    pugi::xml_document page;
    if (!page.load_file(htmlPath.c_str()))
        return agreement;
    std::vector<textRow> fetRows;
    std::vector<textRow> fetBlock;
    for (const pugi::xpath_node found : page.select_nodes("//table[@border='1']")) {
        const std::string heading = found.node().child("thead").child("tr").child("th").text().get();
        // If several tables match, the last one replaces the earlier rows.
        if (heading == rowsHeading)
            fetRows = bodyRows(found.node());
        else if (heading.rfind("All ", 0) == 0)
            fetBlock = bodyRows(found.node());
    }
    // A page that loads but yields no rows from either table still counts as not read.
    agreement.read = !fetRows.empty() || !fetBlock.empty();
    agreement.rows = fetRows.size();
    // Rows are paired by position, not by name, so one extra row near the top makes the following
    // rows differ as well. Where the computed table is shorter, mine stays empty and cannot equal
    // a row that has its heading cell.
    for (std::size_t at = 0; at < fetRows.size(); ++at) {
        textRow mine;
        if (at < statistics.rows.size()) {
            const fetStatisticsRow& row = statistics.rows[at];
            mine = {row.name,
                    std::to_string(row.hoursPerWeek),
                    std::to_string(row.freeDays),
                    std::to_string(row.gaps),
                    std::to_string(row.minGapsPerDay),
                    std::to_string(row.maxGapsPerDay),
                    std::to_string(row.minHoursPerDay),
                    std::to_string(row.maxHoursPerDay)};
        }
        // Equality needs the same eight texts in the same order, so a number written as "03" would
        // not match 3.
        if (mine == fetRows[at])
            ++agreement.agreeing;
        else if (agreement.differing.size() < 10)
            agreement.differing.push_back("row " + std::to_string(at + 1) + ": FET " + joined(fetRows[at]) +
                                          ", Orvalis " + joined(mine));
    }
    // Surplus computed rows are never visited by the loop above and show up only here; this
    // message is added even when ten differences are already listed.
    if (statistics.rows.size() != fetRows.size())
        agreement.differing.push_back("FET has " + std::to_string(fetRows.size()) + " rows, Orvalis " +
                                      std::to_string(statistics.rows.size()));
    std::vector<textRow> block;
    for (const fetSummaryRow& row : fetSummaryBlock(statistics))
        block.emplace_back(row.begin(), row.end());
    // Both the order and the number of lines count.
    agreement.blockAgrees = block == fetBlock;
    // One mismatch lists the whole block, equal lines included and without the limit of ten; the
    // shorter side shows as empty text.
    if (!agreement.blockAgrees)
        for (std::size_t at = 0; at < std::max(block.size(), fetBlock.size()); ++at)
            agreement.differing.push_back("block: FET " + (at < fetBlock.size() ? joined(fetBlock[at]) : "") +
                                          ", Orvalis " + (at < block.size() ? joined(block[at]) : ""));
    return agreement;
}
