#include "views/htmlPage.h"

#include <cstdio>
#include <utility>

#include "model/ownWords.h"
#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/teacherStats.h"
#include "views/week.h"

// noNamesPageText looks for "</body>" in this text, so that tag has to stay: without it the insert
// position would be out of range and throw.
const char* const blankPageText =
    "<!DOCTYPE html><html><head><style>  table {     border-collapse: collapse;     width: 100%;  }  table, td, th {    border: 1px solid black;    text-align: center;    vertical-align:top;    font-size: 0.95em;  }</style></head><body></body></html>";

// The row classes d0 and d1 are the ones appendTable writes. The body is left open for
// schedulePageText to close.
const char* const pageHeadText =
    "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"><style>  table {     border-collapse: collapse;     width: 100%;  }  table, td, th {    border: 1px solid black;    text-align: center;    vertical-align:top;    font-size: 0.85em;  }  tr.d0 td{    background-color: #CCC;    color: black;  }  tr.d1 td{    background-color: #FFF;    color: black;  }</style></head><body>";

namespace {

// The bytes are spelled as escapes, so a match does not depend on the encoding the compiler
// assumes for the source.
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

// Copies the pieces between matches into a new string in one pass, so inserted text is not
// searched again. from must not be empty: an empty one matches without advancing and the loop
// would not end.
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

bool isNameSeparator(const std::string& text, std::string::size_type at)
{
    return text[at] == '/' || text.compare(at, 2, ", ") == 0;
}

// A name as it goes into the page, escaped, its blanks at either end
// outside the bdi element that isolates it as one unit.
void appendName(std::string& markup, const std::string& name, nameMarkup isolation)
{
    const std::string text = escapeMarkup(name);
    if (isolation == nameMarkup::plain) {
        markup += text;
        return;
    }
    const std::string::size_type first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        markup += text;
        return;
    }
    const std::string::size_type last = text.find_last_not_of(' ') + 1;
    markup.append(text, 0, first);
    markup += "<bdi>";
    markup.append(text, first, last - first);
    markup += "</bdi>";
    markup.append(text, last, std::string::npos);
}

// A day or hour name (or the corner) in the header row or column: escaped,
// each "/" a line break, then the entities; isolated, each of its parts
// between "/" and ", " in a bdi element.
std::string headerMarkup(const std::string& name, nameMarkup isolation)
{
    const std::string text = escapeMarkup(name);
    std::string result;
    if (isolation == nameMarkup::plain) {
        result = text;
        replaceAll(result, "/", "<br>");
        return replaceEntities(result);
    }
    std::string::size_type at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || isNameSeparator(text, at)) {
            result += text[at] == '/' ? std::string("<br>") : std::string(1, text[at]);
            ++at;
            continue;
        }
        std::string::size_type end = at;
        while (end < text.size() && !isNameSeparator(text, end))
            ++end;
        std::string::size_type last = end;
        while (text[last - 1] == ' ')
            --last;
        result += "<bdi>";
        result.append(text, at, last - at);
        result += "</bdi>";
        at = last;
    }
    return replaceEntities(result);
}

// One name of a lesson after those before it: a line before the first of
// a part, ", " between the names of one part.
void appendPart(std::string& markup, namePlace place, const std::string& name, nameMarkup isolation)
{
    if (place == namePlace::firstOfPart)
        markup += " <br> ";
    else if (place == namePlace::inPart)
        markup += ", ";
    appendName(markup, name, isolation);
}

// A time of the week: its lessons one after the other, a line between
// them and between the parts of each (where the cell text has " / " and
// " // "), as walk(lesson, visit) names them, every name whole, leaving
// out a lesson that keep refuses; a break or a not-available time its
// label.
template <class Keep, class Walk>
std::string timeMarkup(const week& shown, int day, int hourOfDay, nameMarkup isolation, Keep keep, Walk walk)
{
    std::string markup;
    const std::span<const weekLesson> lessons = shown.lessonsAt(day, hourOfDay);
    if (lessons.empty()) {
        const freeKind free = shown.freeAt(day, hourOfDay);
        if (free != freeKind::free)
            appendName(markup, _(free == freeKind::breakTime ? breakText : notAvailableText), isolation);
        return markup;
    }
    bool first = true;
    for (const weekLesson& lesson : lessons) {
        if (!keep(lesson))
            continue;
        if (!first)
            markup += " <br><br> ";
        first = false;
        walk(lesson, [&markup, isolation](namePlace place, const std::string& name) {
            appendPart(markup, place, name, isolation);
        });
    }
    return replaceEntities(markup);
}

// What each view's cells show.
fieldSet pageFields(pageView view)
{
    switch (view) {
    case pageView::students:
        return fieldSubject;
    case pageView::rooms:
        return fieldTeacher | fieldSubject;
    case pageView::teachers:
        break;
    }
    return fieldStudents;
}

weekKind kindOf(pageView view)
{
    switch (view) {
    case pageView::students:
        return weekKind::students;
    case pageView::rooms:
        return weekKind::rooms;
    case pageView::teachers:
        break;
    }
    return weekKind::teachers;
}

// The week as a table: the corner and the day names atop, each hour's
// name and its times' markup, cell(day, hour), below. Where merged, a
// lesson over consecutive hours is one cell spanning its rows.
template <class Cell>
void appendTable(const week& shown, nameMarkup markup, bool merged, std::string& page, Cell cell)
{
    page += "<table><tr class=\"d1\">";
    page += "<th>" + headerMarkup(_(gridCornerText), markup) + "</th>";
    for (int day = 0; day < shown.days(); ++day)
        page += "<th>" + headerMarkup(shown.dayName(day), markup) + "</th>";
    page += "</tr>";
    for (int hourOfDay = 0; hourOfDay < shown.hours(); ++hourOfDay) {
        page += (hourOfDay % 2 == 0) ? "<tr class=\"d0\">" : "<tr class=\"d1\">";
        page += "<td>" + headerMarkup(shown.hourName(hourOfDay), markup) + "</td>";
        for (int day = 0; day < shown.days(); ++day) {
            if (merged && shown.continuesLesson(day, hourOfDay))
                continue;
            const int run = merged ? shown.lessonRun(day, hourOfDay) : 1;
            page += run > 1 ? "<td rowspan=\"" + std::to_string(run) + "\">" : std::string("<td>");
            page += cell(day, hourOfDay) + "</td>";
        }
        page += "</tr>";
    }
    page += "</table>";
}

// A students set in a statistics line.
std::string lineName(const std::string& name, nameMarkup markup)
{
    std::string text;
    appendName(text, name, markup);
    return text;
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

// Works in a single pass, so the "&" of an entity just written is not escaped again: "a<b" gives
// "a&lt;b". Quotation marks pass through, which suits text between tags but not attribute values.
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

// Changes text in place and returns the same object. The replacements are plain ASCII, so no later
// entry matches what an earlier one wrote.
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
        return !table.students().empty();
    case pageView::rooms:
        return !table.rooms().empty();
    case pageView::teachers:
        break;
    }
    return !table.teachers().empty();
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
                                            nameMarkup markup, sheetLayout layout, fieldSet fields)
{
    const weekKind kind = kindOf(view);
    nameRef entity = weekBuilder::find(table, kind, name);
    week shown;
    if (!weekBuilder(table, kind, entity).build(entity, shown))
        return std::nullopt;
    std::string page = pageInOwnDirection(pageHeadText);
    if (layout == sheetLayout::week) {
        // Each lesson's parts as forEachWeekName gives them; a lesson with
        // nothing to show for the fields is left out.
        appendTable(shown, markup, true, page, [&](int day, int hourOfDay) {
            return timeMarkup(
                shown, day, hourOfDay, markup,
                [&](const weekLesson& lesson) { return hasWeekText(lesson, fields, kind, entity); },
                [&](const weekLesson& lesson, auto visit) { forEachWeekName(lesson, fields, kind, entity, visit); });
        });
    } else {
        // Each lesson in its place, even when it has nothing for the fields.
        const fieldSet shownFields = pageFields(view);
        appendTable(shown, markup, false, page, [&](int day, int hourOfDay) {
            return timeMarkup(
                shown, day, hourOfDay, markup, [](const weekLesson&) { return true; },
                [shownFields](const weekLesson& lesson, auto visit) { forEachName(lesson, shownFields, visit); });
        });
    }
    if (view == pageView::teachers)
        appendStatistics(table, name, markup, page);
    page += "</body></html>";
    return page;
}
