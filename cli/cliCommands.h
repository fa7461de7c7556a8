#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// Each command gets the arguments after its own name and returns the exit
// status: 0 success, 1 a failure of the work, 2 bad arguments.
using argumentList = std::vector<std::string>;

inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// The message when standard output cannot be written (a full disk, /dev/full).
inline constexpr const char* outputErrorText = "Error writing output";

int runListCommand(const argumentList& args, std::ostream& out, std::ostream& err);
int runPageCommand(const argumentList& args, std::ostream& out, std::ostream& err);
int runStatsCommand(const argumentList& args, std::ostream& out, std::ostream& err);
int runExportCommand(const argumentList& args, std::ostream& out, std::ostream& err);

void printUsage(std::ostream& out);

struct loadedTimeTable;

// Loads the teachers file, or prints "Error reading XML file!" and on the
// next line the cause on err and gives no timetable.
loadedTimeTable loadTimetableOrReport(const std::string& path, std::ostream& err);

// The command's exit status once its output on out is flushed: status,
// or exitFailure with a message on err when out could not be written.
int finishOutput(int status, std::ostream& out, std::ostream& err);
