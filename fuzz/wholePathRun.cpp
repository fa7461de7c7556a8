#include "wholePathRun.h"

#include <memory>
#include <optional>

#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"
#include "views/teacherStats.h"

namespace {

const char* viewName(pageView view)
{
    switch (view) {
    case pageView::students: return "students set";
    case pageView::rooms: return "room";
    case pageView::teachers: break;
    }
    return "teacher";
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every name a view lists comes from an hour, so every one of them has a page.
template <class T>
void checkPages(const timeTable& table, const fetMapPtr<T>& names, pageView view, wholePathReport& report)
{
    for (const auto& entry : names) {
        std::optional<std::string> page = schedulePageText(table, view, entry.first);
        if (!page) {
            report.faults.push_back(std::string("no page for a listed ") + viewName(view));
            continue;
        }
        if (page->rfind(pageHeadText, 0) != 0 || !endsWith(*page, "</body></html>"))
            report.faults.push_back(std::string("incomplete page for a ") + viewName(view));
        ++report.pages;
    }
}

int busyHours(const teacher& owner)
{
    int busy = 0;
    for (const teacherDay* day : owner.days)
        for (const hour* slot : day->hours)
            busy += slot->students != nullptr;
    return busy;
}

// The hole text lists the gaps whose sizes add up to the hole hours.
long long holeTextSum(const std::string& holeText)
{
    long long sum = 0;
    long long number = 0;
    for (char ch : holeText) {
        if (ch >= '0' && ch <= '9') {
            number = number * 10 + (ch - '0');
        } else {
            sum += number;
            number = 0;
        }
    }
    return sum + number;
}

void checkStatistics(const timeTable& table, wholePathReport& report)
{
    for (const auto& [name, owner] : table.teachers) {
        teacherStats stats;
        if (!table.teacherStatistics(name, stats)) {
            report.faults.push_back("no statistics for a listed teacher");
            continue;
        }
        const int busy = busyHours(*owner);
        if (stats.totalHours != busy)
            report.faults.push_back("total hours differ from the busy hours");
        if (stats.holeHours < 0 || stats.holeHours > static_cast<long long>(owner->maxHoursPerDay) * owner->dayCount)
            report.faults.push_back("hole hours out of range");
        if (holeTextSum(stats.holeText) != stats.holeHours)
            report.faults.push_back("hole text does not add up to the hole hours");
        const bool noMin = stats.minDaysBetween < 0;
        const bool noMax = stats.maxDaysBetween < 0;
        if (noMin != noMax || (!noMin && (stats.minDaysBetween < 1 || stats.minDaysBetween > stats.maxDaysBetween ||
                                          stats.maxDaysBetween >= static_cast<long long>(owner->dayCount))))
            report.faults.push_back("day distances out of range");
    }
}

} // namespace

wholePathReport runWholePath(const std::string& xmlPath)
{
    wholePathReport report;
    std::unique_ptr<timeTable> table = loadTeachersFile(xmlPath);
    if (!table)
        return report;
    report.loaded = true;
    checkPages(*table, table->teachers, pageView::teachers, report);
    checkPages(*table, table->students, pageView::students, report);
    checkPages(*table, table->rooms, pageView::rooms, report);
    checkStatistics(*table, report);
    return report;
}
