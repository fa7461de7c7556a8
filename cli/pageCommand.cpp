#include <iostream>

#include <unistd.h>

#include "cli/cliCommands.h"
#include "export/exportCommandRules.h"
#include "export/terminalText.h"
#include "model/coreResult.h"
#include "model/ownWords.h"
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
    nameRef entity = weekBuilder::find(table, kind, name);
    long long days = 0;
    long long hours = 0;
    return entity != nullptr && weekBuilder(table, kind, entity).span(entity, days, hours) &&
           !gridShapeFits(hours + 1, days + 1);
}

} // namespace

int runPageCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err)
{
    // The three words, whatever they hold, then --layout and, in the week
    // layout, --fields.
    if (args.size() < 3) {
        printUsage(err);
        return exitUsage;
    }
    const argumentList words(args.begin(), args.begin() + 3);
    std::optional<sheetLayout> layout = sheetLayout::tables;
    std::optional<std::string> fieldList;
    bool usable = true;
    for (std::size_t i = 3; i < args.size() && usable; i += 2) {
        usable = i + 1 < args.size() && (args[i] == "--layout" || args[i] == "--fields");
        if (usable && args[i] == "--layout")
            layout = sheetLayoutNamed(args[i + 1]);
        else if (usable)
            fieldList = args[i + 1];
    }
    if (!usable || !layout || (fieldList && *layout != sheetLayout::week)) {
        printUsage(err);
        return exitUsage;
    }
    pageView view;
    if (words[0] == "teacher")
        view = pageView::teachers;
    else if (words[0] == "students")
        view = pageView::students;
    else if (words[0] == "room")
        view = pageView::rooms;
    else {
        printUsage(err);
        return exitUsage;
    }
    const exportKind kind = view == pageView::students ? exportKind::students
        : view == pageView::rooms                      ? exportKind::rooms
                                                       : exportKind::teachers;
    std::optional<fieldSet> fields = defaultCheckedFields(kind);
    std::string badName;
    if (fieldList)
        fields = fieldsNamed(*fieldList, offeredFields(kind, *layout), badName);
    if (!fields) {
        std::string offered;
        for (const fieldFlagEntry& field : fieldFlagTable)
            if (offeredFields(kind, *layout) & field.flag)
                offered += std::string(offered.empty() ? "" : ", ") + field.name;
        writeLine(err, "orvalis-cli page: " +
                           filledText(_("unknown field \"%1$s\"; this kind offers %2$s"), {badName, offered}));
        printUsage(err);
        return exitUsage;
    }
    const loadedTimeTable loaded = loadTimetableOrReport(words[2], load, err);
    if (!loaded.table)
        return exitFailure;
    const timeTable& table = *loaded.table;
    const std::string name = shellUnquoted(words[1]);
    std::optional<std::string> page = schedulePageText(table, view, name, nameMarkup::plain, *layout, *fields);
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
