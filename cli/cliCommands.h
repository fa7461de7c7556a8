#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "model/ownWords.h"
#include "model/teachersXmlLoader.h"

// Each command gets the arguments after its own name and returns the exit
// status: 0 success, 1 a failure of the work, 2 bad arguments.
using argumentList = std::vector<std::string>;

inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// The message when standard output cannot be written (a full disk, /dev/full).
inline constexpr const char* outputErrorText = N_("Error writing output");

// The message of "statistics students" without a data file that belongs.
inline constexpr const char* studentsStatisticsNeedDataText =
    N_("Students statistics need the data file of this timetable (<name>_data_and_timetable.fet)");

// Takes --structure FILE and --no-structure out of a command's arguments,
// wherever they stand, into the load options; false when they are given
// wrongly (a missing FILE, both, or one twice).
bool takeStructureOptions(argumentList& args, loadOptions& load);

int runListCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err);
int runPageCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err);
int runStatsCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err);
int runStatisticsCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err);
int runExportCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err);

void printUsage(std::ostream& out);

// Loads the teachers file, or prints "Error reading XML file!" and on the
// next line the cause on err and gives no timetable. A school structure that
// could not be read is reported on err as "School structure not read:" and
// its cause; the timetable is then loaded without one. A data file that
// does not belong to the timetable is reported as "Only the school
// structure used:" and the first difference.
loadedTimeTable loadTimetableOrReport(const std::string& path, const loadOptions& load, std::ostream& err);

// Writes the line through shellQuoted (export/terminalText.h), then a line
// feed: every line the commands print goes so, but the page and the
// usage, whose texts are the program's own.
void writeLine(std::ostream& out, std::string_view line);

// The command's exit status once its output on out is flushed: status,
// or exitFailure with a message on err when out could not be written.
int finishOutput(int status, std::ostream& out, std::ostream& err);
