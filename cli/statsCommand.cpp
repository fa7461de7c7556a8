/*
 * Prints one tab-separated line of figures for each teacher of the timetable, in the map's order
 * and without a heading line.
 */
#include <ostream>

#include "cli/cliCommands.h"
#include "export/terminalText.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/teacherStats.h"

int runStatsCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        printUsage(err);
        return exitUsage;
    }
    const loadedTimeTable loaded = loadTimetableOrReport(args[0], load, err);
    if (!loaded.table)
        return exitFailure;
    const timeTable& table = *loaded.table;
    for (const auto& [name, owner] : table.teachers()) {
        // A fresh object for each teacher keeps one teacher's figures out of the next line.
        teacherStats stats;
        teacherStatistics(table, name, stats);
        // A negative day distance replaces its day set with an empty text, while the number and
        // the tabs stay, so scripts find eight fields in the same places.
        out << shellQuoted(name) << '\t' << stats.totalHours << '\t' << stats.holeHours << '\t' << stats.holeText
            << '\t' << stats.minDaysBetween << '\t' << shellQuoted(stats.minDaysBetween >= 0 ? stats.minDaysSet : "")
            << '\t' << stats.maxDaysBetween << '\t' << shellQuoted(stats.maxDaysBetween >= 0 ? stats.maxDaysSet : "")
            << '\n';
    }
    return finishOutput(exitOk, out, err);
}
