#include "views/htmlPage.h"

#include <cstdio>
#include <utility>

#include "model/ownWords.h"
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

bool isNameSeparator(const std::string& text, std::string::size_type at, bool slashBreaks)
{
    return (slashBreaks && text[at] == '/') || text.compare(at, 2, ", ") == 0;
}

// Each name of an escaped text in a <bdi> element: the names stand between
// ", " and, where slashBreaks, "/", which becomes a line break. Separators
// and the blanks around a name stay outside.
std::string isolateNames(const std::string& text, bool slashBreaks)
{
    std::string result;
    std::string::size_type at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || isNameSeparator(text, at, slashBreaks)) {
            result += slashBreaks && text[at] == '/' ? std::string("<br>") : std::string(1, text[at]);
            ++at;
            continue;
        }
        std::string::size_type end = at;
        while (end < text.size() && !isNameSeparator(text, end, slashBreaks))
            ++end;
        std::string::size_type last = end;
        while (text[last - 1] == ' ')
            --last;
        result += "<bdi>";
        result.append(text, at, last - at);
        result += "</bdi>";
        at = last;
    }
    return result;
}

// A cell as it goes into the page: escaped, each "/" a line break, then the
// entities.
std::string cellMarkup(const std::string& cell, nameMarkup markup)
{
    std::string text = escapeMarkup(cell);
    if (markup == nameMarkup::isolated)
        text = isolateNames(text, true);
    else
        replaceAll(text, "/", "<br>");
    return replaceEntities(text);
}

// A students set in a statistics line.
std::string lineName(const std::string& name, nameMarkup markup)
{
    const std::string text = escapeMarkup(name);
    return markup == nameMarkup::isolated ? isolateNames(text, false) : text;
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

void appendTable(const scheduleGrid& grid, nameMarkup markup, std::string& page)
{
    page += "<table><tr class=\"d1\">";
    for (int c = 0; c < grid.cols; ++c)
        page += "<th>" + cellMarkup(grid.at(0, c), markup) + "</th>";
    page += "</tr>";
    for (int r = 1; r < grid.rows; ++r) {
        page += (r % 2 == 1) ? "<tr class=\"d0\">" : "<tr class=\"d1\">";
        for (int c = 0; c < grid.cols; ++c)
            page += "<td>" + cellMarkup(grid.at(r, c), markup) + "</td>";
        page += "</tr>";
    }
    page += "</table>";
}

void appendStatistics(const timeTable& table, const std::string& name, nameMarkup markup, std::string& page)
{
    teacherStats stats;
    if (!teacherStatistics(table, name, stats))
        return;
    page += "<ul>";
    const auto line = [&page](const char* pattern, std::initializer_list<std::string_view> values) {
        page += "<li>" + filledText(pattern, values) + "</li>";
    };
    const auto count = [](int figure) { return static_cast<unsigned long>(figure); };
    line(ngettext_("Total hours %s", "Total hours %s", count(stats.totalHours)), {std::to_string(stats.totalHours)});
    line(ngettext_("Num hole hours %1$s ( %2$s )", "Num hole hours %1$s ( %2$s )", count(stats.holeHours)),
         {std::to_string(stats.holeHours), stats.holeText});
    if (stats.minDaysBetween >= 0)
        line(ngettext_("N. min Day Between Activities %1$s ( %2$s )", "N. min Day Between Activities %1$s ( %2$s )",
                       count(stats.minDaysBetween)),
             {std::to_string(stats.minDaysBetween), lineName(stats.minDaysSet, markup)});
    if (stats.maxDaysBetween >= 0)
        line(ngettext_("N. max Day Between Activities %1$s ( %2$s )", "N. max Day Between Activities %1$s ( %2$s )",
                       count(stats.maxDaysBetween)),
             {std::to_string(stats.maxDaysBetween), lineName(stats.maxDaysSet, markup)});
    page += "</ul>";
}

// A page's start, right to left where Orvalis speaks a language written so.
std::string pageInOwnDirection(const char* head)
{
    std::string page = head;
    if (ownWordsRightToLeft())
        page.insert(page.find("<html") + 5, " dir=\"rtl\"");
    return page;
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
        return _("This timetable has no students sets");
    case pageView::rooms:
        return _("This timetable has no rooms");
    case pageView::teachers:
        break;
    }
    return _("This timetable has no teachers");
}

std::string noNamesPageText(pageView view)
{
    std::string page = pageInOwnDirection(blankPageText);
    page.insert(page.rfind("</body>"), std::string("<p>") + noNamesText(view) + "</p>");
    return page;
}

std::optional<std::string> schedulePageText(const timeTable& table, pageView view, const std::string& name,
                                            nameMarkup markup)
{
    scheduleGrid grid;
    if (!buildGrid(table, view, name, grid) || grid.rows == 0 || grid.cols == 0)
        return std::nullopt;
    std::string page = pageInOwnDirection(pageHeadText);
    appendTable(grid, markup, page);
    if (view == pageView::teachers)
        appendStatistics(table, name, markup, page);
    page += "</body></html>";
    return page;
}
