#include <ostream>

#include "cli/cliCommands.h"
#include "export/exportCommandRules.h"
#include "model/ownWords.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"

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
        err << "orvalis-cli page: "
            << filledText(_("unknown field \"%1$s\"; this kind offers %2$s"), {badName, offered}) << "\n";
        printUsage(err);
        return exitUsage;
    }
    const loadedTimeTable loaded = loadTimetableOrReport(words[2], load, err);
    if (!loaded.table)
        return exitFailure;
    const timeTable& table = *loaded.table;
    std::optional<std::string> page =
        schedulePageText(table, view, nameOfArgument(words[1]), nameMarkup::plain, *layout, *fields);
    if (!page)
        return exitFailure;
    out << *page;
    return finishOutput(exitOk, out, err);
}
