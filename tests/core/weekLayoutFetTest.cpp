#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "export/weekLayoutCells.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "views/scheduleGrid.h"
#include "views/week.h"

// FET's own subgroup and room timetables (<X>_subgroups_days_horizontal.html,
// <X>_rooms_days_horizontal.html) as the oracle of the week layout: each
// lesson's cell names its sets, its subject with its tags, its teachers and
// (in a subgroup's) its rooms, a line each, and a lesson over consecutive
// hours is one cell with a rowspan.

namespace {

// A cell's lines in an order of their own: each line's names (between
// ", ") sorted, then the lines sorted, so that FET's order of the parts and
// of the names in them (the activity's) and ours (a part to a line in our
// order, teachers by name) compare. Line breaks and tabs within a name
// read as blanks, as the teachers file keeps them.
std::vector<std::string> normalized(const std::vector<std::string>& lines)
{
    std::vector<std::string> result;
    for (std::string line : lines) {
        std::replace_if(
            line.begin(), line.end(), [](char ch) { return ch == '\n' || ch == '\t' || ch == '\r'; }, ' ');
        if (line.empty())
            continue;
        std::vector<std::string> names;
        std::string::size_type at = 0;
        while (true) {
            const std::string::size_type next = line.find(", ", at);
            names.push_back(line.substr(at, next - at));
            if (next == std::string::npos)
                break;
            at = next + 2;
        }
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : ", ") + name;
        result.push_back(joined);
    }
    std::sort(result.begin(), result.end());
    return result;
}

struct fetCell {
    std::vector<std::string> lines; // empty for "---", "-X-" and "-x-"
    int rows = 1;
    bool covered = false; // a later hour of a cell above
};

// Each subgroup's table of FET's page: [hour][day].
std::map<std::string, std::vector<std::vector<fetCell>>> fetTables(const pugi::xml_document& page)
{
    std::map<std::string, std::vector<std::vector<fetCell>>> tables;
    for (const pugi::xpath_node found : page.select_nodes("//table[starts-with(@id, 'table_')]")) {
        const pugi::xml_node table = found.node();
        std::vector<std::vector<fetCell>> grid;
        std::vector<int> spanLeft;
        for (const pugi::xml_node row : table.child("tbody").children("tr")) {
            if (!row.child("th"))
                continue;
            std::vector<fetCell> cells;
            std::size_t day = 0;
            const auto coverLeft = [&] {
                while (day < spanLeft.size() && spanLeft[day] > 0) {
                    cells.push_back({{}, 1, true});
                    --spanLeft[day++];
                }
            };
            for (const pugi::xml_node td : row.children("td")) {
                coverLeft();
                fetCell cell;
                cell.rows = std::max(td.attribute("rowspan").as_int(1), 1);
                std::string line;
                bool mark = false;
                for (const pugi::xml_node part : td.children()) {
                    if (part.type() == pugi::node_element && std::string(part.name()) == "br") {
                        cell.lines.push_back(line);
                        line.clear();
                    } else {
                        line += part.value();
                    }
                }
                mark = line == "---" || line == "-X-" || line == "-x-";
                if (!mark && !line.empty())
                    cell.lines.push_back(line);
                cells.push_back(cell);
                if (spanLeft.size() <= day)
                    spanLeft.resize(day + 1, 0);
                spanLeft[day++] = cell.rows - 1;
            }
            coverLeft();
            grid.push_back(std::move(cells));
        }
        std::string name = table.child("thead").child("tr").child("th").text().get();
        std::replace(name.begin(), name.end(), '\n', ' ');
        tables.emplace(name, std::move(grid));
    }
    return tables;
}

// The students set whose week a subgroup of FET's page is.
nameRef setOfSubgroup(const timeTable& table, const std::string& name)
{
    if (const auto* set = table.students().find(name))
        return set;
    for (const std::string automatic : {" Automatic Group Automatic Subgroup", " Automatic Subgroup"})
        if (name.size() > automatic.size()
            && name.compare(name.size() - automatic.size(), automatic.size(), automatic) == 0)
            return table.students().find(name.substr(0, name.size() - automatic.size()));
    return nullptr;
}

std::vector<std::string> linesOf(const std::string& cell)
{
    std::vector<std::string> lines;
    std::istringstream in(cell);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string shown(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "[" + line + "]";
    return text;
}

// FET names a virtual room's real rooms in a students set's cell, where
// Orvalis names the virtual room: the real rooms' line, as normalized
// gives it, of each virtual room of the timetable.
std::map<std::string, std::string> virtualRoomLines(const timeTable& table)
{
    std::map<std::string, std::string> lines;
    const auto note = [&lines](const hour& slot) {
        if (slot.realRooms().empty() || slot.room() == nullptr)
            return;
        std::string line;
        for (const nameRef real : slot.realRooms())
            line += (line.empty() ? "" : ", ") + real.name();
        lines[normalized({line}).front()] = slot.room().name();
    };
    for (const auto& entry : table.teachers())
        for (const teacherDay* day : entry.second->days())
            for (const hour* slot : day->hours())
                note(*slot);
    for (const lessonWithoutTeacher& lesson : table.lessonsWithoutTeacher())
        note(lesson.slot);
    return lines;
}

std::vector<std::string> withVirtualRooms(
    std::vector<std::string> lines, const std::map<std::string, std::string>& rooms)
{
    for (std::string& line : lines)
        if (const auto virtualRoom = rooms.find(line); virtualRoom != rooms.end())
            line = virtualRoom->second;
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct fetRun {
    const char* name;
    weekKind kind; // students: the subgroups page, rooms: the rooms page
};

void PrintTo(const fetRun& run, std::ostream* out)
{
    *out << run.name << (run.kind == weekKind::rooms ? " rooms" : " subgroups");
}

class weekLayoutFetTest : public ::testing::TestWithParam<fetRun> { };

TEST_P(weekLayoutFetTest, everyCellIsFetsWithItsDoubleLessonsMerged)
{
    const std::string run = GetParam().name;
    const weekKind kind = GetParam().kind;
    const std::string folder = fixturePath("structure/" + run + "/" + run);
    const loadedTimeTable loaded = loadTeachersFile(folder + "_teachers.xml");
    ASSERT_TRUE(loaded.table);
    ASSERT_TRUE(loaded.wholeSchool) << loaded.schoolDataUsed.cause();
    pugi::xml_document page;
    const std::string pageName
        = kind == weekKind::rooms ? "_rooms_days_horizontal.html" : "_subgroups_days_horizontal.html";
    ASSERT_TRUE(page.load_file((folder + pageName).c_str()));
    const timeTable& table = *loaded.table;
    const weekBuilder weeks(table, kind);
    constexpr fieldSet allFields = fieldTeacher | fieldStudents | fieldSubject | fieldRooms | fieldTag;
    const std::map<std::string, std::string> virtualRooms = virtualRoomLines(table);
    std::size_t lessons = 0;
    std::size_t merged = 0;
    std::size_t agreeing = 0;
    std::vector<std::string> differing;
    for (const auto& [name, fet] : fetTables(page)) {
        nameRef set
            = kind == weekKind::rooms ? table.rooms().find(name) : setOfSubgroup(table, name);
        week shownWeek;
        if (set == nullptr || !weeks.build(set, shownWeek))
            continue; // a subgroup without lessons, which the structure check covers
        scheduleGrid grid;
        weekLayoutGrid spans;
        weekLayoutCells(shownWeek, allFields, kind, set, grid, spans);
        for (std::size_t hourAt = 0; hourAt < fet.size(); ++hourAt) {
            for (std::size_t day = 0; day < fet[hourAt].size(); ++day) {
                const fetCell& cell = fet[hourAt][day];
                if (cell.covered || cell.lines.empty())
                    continue;
                ++lessons;
                merged += cell.rows > 1;
                const std::size_t at = (hourAt + 1) * static_cast<std::size_t>(grid.cols) + day + 1;
                const bool inGrid = static_cast<int>(hourAt) + 1 < grid.rows && static_cast<int>(day) + 1 < grid.cols;
                const std::vector<std::string> mine
                    = inGrid ? normalized(linesOf(grid.cells[at])) : std::vector<std::string>{};
                const int rows = inGrid ? spans.rowSpans[at] : -1;
                std::vector<std::string> fetLines = withVirtualRooms(normalized(cell.lines), virtualRooms);
                // FET leaves out the sets of a lesson for the subgroup
                // alone, and names the group or year an automatic subgroup
                // stands for: the week of that set leaves it out.
                // (Once: a room may have the set's name.)
                if (const auto own = std::find(fetLines.begin(), fetLines.end(), set.name());
                    kind == weekKind::students && set.name() != name && own != fetLines.end())
                    fetLines.erase(own);
                const auto here = inGrid ? shownWeek.lessonsAt(static_cast<int>(day), static_cast<int>(hourAt))
                                         : std::span<const weekLesson>();
                // In a real room's week Orvalis names the virtual room a
                // lesson is held in, which FET's page of the room leaves out.
                if (kind == weekKind::rooms) {
                    for (const weekLesson& lesson : here)
                        if (lesson.room != nullptr && lesson.room != set)
                            fetLines.push_back(lesson.room.name());
                    std::sort(fetLines.begin(), fetLines.end());
                }
                if (mine == fetLines && rows == cell.rows)
                    ++agreeing;
                else if (differing.size() < 10)
                    differing.push_back(name + ": day " + std::to_string(day + 1) + " hour "
                        + std::to_string(hourAt + 1) + ": FET " + shown(normalized(cell.lines)) + " over "
                        + std::to_string(cell.rows) + ", week layout " + shown(mine) + " over " + std::to_string(rows));
            }
        }
    }
    EXPECT_GT(lessons, 0u);
    if (kind == weekKind::students) {
        EXPECT_GT(merged, 0u) << "each of these runs has lessons over consecutive hours";
    }
    EXPECT_EQ(agreeing, lessons) << merged << " merged";
    std::cout << run << (kind == weekKind::rooms ? " rooms" : " subgroups") << ": " << agreeing << " of " << lessons
              << " lessons as FET's, " << merged << " of them merged\n";
    for (const std::string& difference : differing)
        ADD_FAILURE() << difference;
}

// ErnstJagerCSY2016T2a and Khoi-chieu have no rooms.
INSTANTIATE_TEST_SUITE_P(fet, weekLayoutFetTest,
    ::testing::Values(fetRun{"Khartoum-2010-02-13", weekKind::students},
        fetRun{"ErnstJagerCSY2016T2a", weekKind::students}, fetRun{"Khoi-chieu", weekKind::students},
        fetRun{"Horario_ISJ", weekKind::students}, fetRun{"ET2012-2013-S1", weekKind::students},
        fetRun{"KalengaPSY2017T1d", weekKind::students}, fetRun{"whole-school", weekKind::students},
        fetRun{"Khartoum-2010-02-13", weekKind::rooms}, fetRun{"Horario_ISJ", weekKind::rooms},
        fetRun{"ET2012-2013-S1", weekKind::rooms}, fetRun{"KalengaPSY2017T1d", weekKind::rooms},
        fetRun{"whole-school", weekKind::rooms}));

} // namespace
