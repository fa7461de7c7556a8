#include "views/htmlPage.h"

#include <cstdio>
#include <utility>

#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/teacherStats.h"
#include "views/timetableGrids.h"

const char* const blankPageText =
    "<!DOCTYPE html><html><head><style>  table {     border-collapse: collapse;     width: 100%;  }  table, td, th {    border: 1px solid black;    text-align: center;    vertical-align:top;    font-size: 0.95em;  }</style></head><body></body></html>";

const char* const pageHeadText =
    "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"><style>  table {     border-collapse: collapse;     width: 100%;  }  table, td, th {    border: 1px solid black;    text-align: center;    vertical-align:top;    font-size: 0.85em;  }  tr.d0 td{    background-color: #CCC;    color: black;  }  tr.d1 td{    background-color: #FFF;    color: black;  }</style></head><body>";

namespace {

struct entityEntry {
    const char* utf8;
    const char* entity;
};

// Applied in this order to every table cell.
constexpr entityEntry entityTable[] = {
    {"\xC3\xA8", "&egrave;"},     // è
    {"\xC3\xA9", "&eacute;"},     // é
    {"\xC3\xA0", "&agrave;"},     // à
    {"\xC3\xA1", "&aacute;"},     // á
    {"\xC3\xAC", "&igrave;"},     // ì
    {"\xC3\xAD", "&iacute;"},     // í
    {"\xC3\xB2", "&ograve;"},     // ò
    {"\xC3\xB3", "&oacute;"},     // ó
    {"\xC3\xB9", "&ugrave;"},     // ù
    {"\xC3\xBA", "&uacute;"},     // ú
    {"\xE2\x80\x99", "&rsquo;"},  // ’
    {"\xC3\x88", "&Egrave;"},     // È
    {"\xE2\x80\x9C", "&ldquo;"},  // “
    {"\xE2\x80\x9D", "&rdquo;"},  // ”
};

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    std::string::size_type pos = text.find(from);
    if (pos == std::string::npos)
        return;
    std::string result;
    result.reserve(text.size());
    std::string::size_type start = 0;
    while (pos != std::string::npos) {
        result.append(text, start, pos - start);
        result += to;
        start = pos + from.size();
        pos = text.find(from, start);
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

// A cell as it goes into the page: escaped, each "/" a line break, then the
// entities.
std::string cellMarkup(const std::string& cell)
{
    std::string text = escapeMarkup(cell);
    replaceAll(text, "/", "<br>");
    return replaceEntities(text);
}

bool buildGrid(const timeTable& table, pageView view, const std::string& name, scheduleGrid& grid)
{
    switch (view) {
    case pageView::students:
        return studentsGrid(table, name, grid, fieldSubject);
    case pageView::rooms:
        return roomGrid(table, name, grid, fieldTeacher | fieldSubject);
    case pageView::teachers:
        break;
    }
    return teacherGrid(table, name, grid, fieldStudents);
}

void appendTable(const scheduleGrid& grid, std::string& page)
{
    page += "<table><tr class=\"d1\">";
    for (int c = 0; c < grid.cols; ++c)
        page += "<th>" + cellMarkup(grid.at(0, c)) + "</th>";
    page += "</tr>";
    for (int r = 1; r < grid.rows; ++r) {
        page += (r % 2 == 1) ? "<tr class=\"d0\">" : "<tr class=\"d1\">";
        for (int c = 0; c < grid.cols; ++c)
            page += "<td>" + cellMarkup(grid.at(r, c)) + "</td>";
        page += "</tr>";
    }
    page += "</table>";
}

void appendStatistics(const timeTable& table, const std::string& name, std::string& page)
{
    teacherStats stats;
    if (!teacherStatistics(table, name, stats))
        return;
    page += "<ul>";
    page += "<li>Total hours " + std::to_string(stats.totalHours) + "</li>";
    page += "<li>Num hole hours " + std::to_string(stats.holeHours) + " ( " + stats.holeText + " )</li>";
    if (stats.minDaysBetween >= 0)
        page += "<li>N. min Day Between Activities " + std::to_string(stats.minDaysBetween) + " ( " +
                escapeMarkup(stats.minDaysSet) + " )</li>";
    if (stats.maxDaysBetween >= 0)
        page += "<li>N. max Day Between Activities " + std::to_string(stats.maxDaysBetween) + " ( " +
                escapeMarkup(stats.maxDaysSet) + " )</li>";
    page += "</ul>";
}

} // namespace

std::string escapeMarkup(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        default: result += ch; break;
        }
    }
    return result;
}

std::string& replaceEntities(std::string& text)
{
    for (const entityEntry& entry : entityTable)
        replaceAll(text, entry.utf8, entry.entity);
    return text;
}

bool hasNames(const timeTable& table, pageView view)
{
    switch (view) {
    case pageView::students:
        return !table.students.empty();
    case pageView::rooms:
        return !table.rooms.empty();
    case pageView::teachers:
        break;
    }
    return !table.teachers.empty();
}

const char* noNamesText(pageView view)
{
    switch (view) {
    case pageView::students:
        return "This timetable has no students sets";
    case pageView::rooms:
        return "This timetable has no rooms";
    case pageView::teachers:
        break;
    }
    return "This timetable has no teachers";
}

std::string noNamesPageText(pageView view)
{
    std::string page = blankPageText;
    page.insert(page.rfind("</body>"), std::string("<p>") + noNamesText(view) + "</p>");
    return page;
}

std::optional<std::string> schedulePageText(const timeTable& table, pageView view, const std::string& name)
{
    scheduleGrid grid;
    if (!buildGrid(table, view, name, grid) || grid.rows == 0 || grid.cols == 0)
        return std::nullopt;
    std::string page = pageHeadText;
    appendTable(grid, page);
    if (view == pageView::teachers)
        appendStatistics(table, name, page);
    page += "</body></html>";
    return page;
}
