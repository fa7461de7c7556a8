/*
 * Prints the names of one kind from a loaded timetable, one to a line, in the order the table's
 * map yields them, with each name going through writeLine.
 */
#include <ostream>

#include "cli/cliCommands.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

namespace {

template <class T>
void printNames(const fetMapPtr<T>& names, std::ostream& out)
{
    for (const auto& entry : names)
        writeLine(out, entry.first);
}

} // namespace

int runListCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) {
        printUsage(err);
        return exitUsage;
    }
    const std::string& kind = args[0];
    // Checking the word before loading spares a file read on a mistake and lets the last branch
    // below stand for rooms.
    if (kind != "teachers" && kind != "students" && kind != "rooms") {
        printUsage(err);
        return exitUsage;
    }
    const loadedTimeTable loaded = loadTimetableOrReport(args[1], load, err);
    if (!loaded.table)
        return exitFailure;
    const timeTable& table = *loaded.table;
    if (kind == "teachers")
        printNames(table.teachers(), out);
    else if (kind == "students")
        printNames(table.students(), out);
    else
        printNames(table.rooms(), out);
    return finishOutput(exitOk, out, err);
}
