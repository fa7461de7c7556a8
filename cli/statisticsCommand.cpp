/*
 * Prints the teachers' or students' statistics as two tab-separated tables, one after the other: a
 * row per teacher or subgroup, then a summary block computed from the same rows.
 * runStatisticsCommand picks the figures and the two heading words, and printTable lays both cases
 * out alike.
 */
#include <ostream>

#include "cli/cliCommands.h"
#include "export/terminalText.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/fetStatistics.h"

namespace {

// Both headers must arrive as untranslated N_ texts, since _ is applied to them here. No blank
// line parts the tables: the first heading has eight columns, the second six.
void printTable(const fetStatisticsTable& statistics, const char* rowsHeader, const char* blockHeader,
                std::ostream& out)
{
    out << _(rowsHeader);
    for (const char* column : {N_("Hours per week"), N_("Free days"), N_("Total gaps"), N_("Min gaps per day"),
                               N_("Max gaps per day"), N_("Min hours per day"), N_("Max hours per day")})
        out << '\t' << _(column);
    out << '\n';
    for (const fetStatisticsRow& row : statistics.rows)
        out << shellQuoted(row.name) << '\t' << row.hoursPerWeek << '\t' << row.freeDays << '\t' << row.gaps << '\t'
            << row.minGapsPerDay << '\t' << row.maxGapsPerDay << '\t' << row.minHoursPerDay << '\t'
            << row.maxHoursPerDay << '\n';
    out << _(blockHeader);
    for (const char* column : {N_("Hours per week"), N_("Free days"), N_("Gaps"), N_("Gaps per day"), N_("Hours per day")})
        out << '\t' << _(column);
    out << '\n';
    for (const fetSummaryRow& row : fetSummaryBlock(statistics)) {
        // Empty before the first field and a tab from then on, so a row neither starts nor ends
        // with a tab.
        const char* between = "";
        for (const std::string& field : row) {
            out << between << shellQuoted(field);
            between = "\t";
        }
        out << '\n';
    }
}

} // namespace

int runStatisticsCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2 || (args[0] != "teachers" && args[0] != "students")) {
        printUsage(err);
        return exitUsage;
    }
    const loadedTimeTable loaded = loadTimetableOrReport(args[1], load, err);
    if (!loaded.table)
        return exitFailure;
    if (args[0] == "teachers") {
        printTable(fetTeacherStatistics(*loaded.table), N_("Teacher"), N_("All teachers"), out);
    } else {
        const std::optional<fetStatisticsTable> statistics = fetStudentStatistics(*loaded.table);
        // Students' figures can be absent although the timetable loaded; this is then a failure of
        // the work, with a message of its own and nothing on out.
        if (!statistics) {
            err << _(studentsStatisticsNeedDataText) << '\n';
            return exitFailure;
        }
        printTable(*statistics, N_("Subgroup"), N_("All students"), out);
    }
    return finishOutput(exitOk, out, err);
}
