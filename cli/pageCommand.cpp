#include <iostream>

#include <unistd.h>

#include "cli/cliCommands.h"
#include "export/terminalText.h"
#include "model/coreResult.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/htmlPage.h"
#include "views/week.h"

namespace {

// Whether the week of that listed name gives no page because its grid
// would exceed maxGridCells, as the export finds when it writes the week.
bool weekTooLarge(const timeTable& table, pageView view, const std::string& name)
{
    const weekKind kind = view == pageView::teachers ? weekKind::teachers
                          : view == pageView::students ? weekKind::students
                                                       : weekKind::rooms;
    const namedObjects<std::string>* entity = weekBuilder::find(table, kind, name);
    long long days = 0;
    long long hours = 0;
    return entity != nullptr && weekBuilder(table, kind, entity).span(entity, days, hours) &&
           !gridShapeFits(hours + 1, days + 1);
}

} // namespace

int runPageCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err)
{
    if (args.size() != 3) {
        printUsage(err);
        return exitUsage;
    }
    pageView view;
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
    const std::string name = shellUnquoted(args[1]);
    std::optional<std::string> page = schedulePageText(table, view, name);
    if (!page) {
        // A name that is not listed, or a week with nothing to show, gives
        // no page and no message.
        if (weekTooLarge(table, view, name))
            err << coreStrerror(coreError::weekTooLarge) << '\n';
        return exitFailure;
    }
    // The page is a document for a file or a browser; on a terminal it is
    // text like any other, and a name in it could hold terminal commands.
    if (&out == &std::cout && ::isatty(STDOUT_FILENO) == 1)
        out << shellQuoted(*page);
    else
        out << *page;
    return finishOutput(exitOk, out, err);
}
