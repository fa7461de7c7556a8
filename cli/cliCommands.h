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

int runListCommand(const argumentList& args, std::ostream& out, std::ostream& err);
int runPageCommand(const argumentList& args, std::ostream& out, std::ostream& err);
int runStatsCommand(const argumentList& args, std::ostream& out, std::ostream& err);
int runExportCommand(const argumentList& args, std::ostream& out, std::ostream& err);

void printUsage(std::ostream& out);

class timeTable;

// Loads the teachers file, or prints "Error reading XML file!" and on the
// next line the cause on err and returns null.
std::unique_ptr<timeTable> loadTimetableOrReport(const std::string& path, std::ostream& err);
