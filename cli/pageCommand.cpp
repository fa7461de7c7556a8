/*
 * Prints the HTML page of one teacher, students set or room. The kind is checked before the load,
 * and the page text is complete before its first byte goes out.
 */
#include <ostream>

#include "cli/cliCommands.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"

int runPageCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err)
{
    if (args.size() != 3) {
        printUsage(err);
        return exitUsage;
    }
    pageView view;
    // Each branch either sets view or returns, so view has a value when it is used below.
    if (args[0] == "teacher")
        view = pageView::teachers;
    else if (args[0] == "students")
        view = pageView::students;
    else if (args[0] == "room")
        view = pageView::rooms;
    else {
        printUsage(err);
        return exitUsage;
    }
    const loadedTimeTable loaded = loadTimetableOrReport(args[2], load, err);
    if (!loaded.table)
        return exitFailure;
    const timeTable& table = *loaded.table;
    // NAME may be plain or in the quoted form, so a name copied from the output of list finds its
    // page.
    std::optional<std::string> page = schedulePageText(table, view, nameOfArgument(args[1]));
    if (!page)
        return exitFailure;
    out << *page;
    return finishOutput(exitOk, out, err);
}
