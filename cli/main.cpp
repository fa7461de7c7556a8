/*
 * Turns the command line into one call of a command function. The language option is taken out
 * first, so that the texts printed afterwards, the usage included, can use it. The first word left
 * names the command, and the structure options are then taken out of the words behind it. The
 * command gets the remaining words, the load options and the standard streams, and what it returns
 * becomes the exit status.
 */
#include <iostream>
#include <optional>
#include <string>

#include "cli/cliCommands.h"
#include "export/processSettings.h"
#include "model/ownWords.h"

// Goes to standard output for --help and to the error stream with a usage error. It does not
// flush, so the --help branch ends in finishOutput to notice a failed write. The text passes
// through _ in two pieces, so a change to one leaves the other's translation key as it was.
void printUsage(std::ostream& out)
{
    out << _("Usage: orvalis-cli list {teachers|students|rooms} FILE\n"
           "       orvalis-cli page {teacher|students|room} NAME FILE\n"
           "       orvalis-cli stats FILE\n"
           "       orvalis-cli statistics {teachers|students} FILE\n"
           "       orvalis-cli export {teachers|students|rooms} FILE [-o OUT.xlsx] [--fields LIST]\n"
           "                          [--font NAME --size N]\n"
           "       orvalis-cli --help | --version\n"
           "\n"
           "FILE is a teachers timetable XML file written by FET (*_teachers.xml).\n"
           "Each command that reads FILE also reads FET's X_data_and_timetable.fet\n"
           "beside X_teachers.xml, when it is there: the school's structure (years,\n"
           "groups, subgroups), so that a students set's week shows the lessons of\n"
           "its year, groups and subgroups too, and, when the file belongs to FILE,\n"
           "the lessons without a teacher, breaks and not-available hours:\n"
           "  --structure DATA.fet  read that data file instead\n"
           "  --no-structure        read no data file\n"
           "  --language CODE       speak that language (de, ar, ...), in the messages\n"
           "                        and the workbooks, instead of the environment's\n"
           "  list    prints the names of one kind, one per line, in name order; a\n"
           "          name with a control character in the shell's $'...' quoting\n"
           "  page    prints the HTML page of one teacher, students set or room;\n"
           "          NAME may be given as list prints it\n"
           "  stats   prints Orvalis's own figures of each teacher, as its page and\n"
           "          sheet show them: hours, hole hours and day distances,\n"
           "          tab-separated\n"
           "  statistics  prints FET's figures instead, as FET's own teachers or\n"
           "          students statistics have them, tab-separated; students need\n"
           "          the data file of the timetable\n"
           "  export  writes an .xlsx workbook: a summary sheet, then one sheet per\n"
           "          teacher, students set or room\n"
           "          -o       the workbook; replaced if it exists. Default: FILE cut\n"
           "                   before \"_teachers.\" plus _Teachers.xlsx, _Students.xlsx\n"
           "                   or _Rooms.xlsx\n"
           "          --fields what goes into the cells, comma-separated, out of\n"
           "                   teacher, students, subject, rooms. teachers offer\n"
           "                   students,subject,rooms (default students,subject);\n"
           "                   students offer teacher,subject,rooms (default all);\n"
           "                   rooms offer teacher,students,subject (default\n"
           "                   teacher,subject)\n"
           "          --font, --size  the font of every cell; Calibri 11 keeps\n"
           "                   the default font\n")
        << _("  --layout tables|week  (export, page) tables, the default, writes a table\n"
             "          per field; week one table whose cells hold every chosen field of\n"
             "          each lesson, a part to a line, a lesson of several hours in one\n"
             "          cell; there every kind offers every field, and tag. page takes\n"
             "          --fields in the week layout, else the fields export checks\n");
}

namespace {

// Takes --language CODE out of the arguments, wherever it stands, into
// language; false when CODE is missing or the option is given twice.
bool takeLanguageOption(argumentList& args, std::optional<std::string>& language)
{
    // The kept words replace args only on success; after a failure args still holds them all, the
    // option included.
    argumentList rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--language") {
            rest.push_back(args[i]);
            continue;
        }
        // The order of the tests matters: a second --language is refused before i moves, and the
        // bound is tested before args[i] is read. A refused second option leaves the first code in
        // language, so main can still print the usage in it.
        if (language || ++i == args.size() || args[i].empty())
            return false;
        language = args[i];
    }
    args = std::move(rest);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    setUpProcess();
    removeUnfinishedSavesOnStop();
    // This has to come before the first use of the standard streams. From here on, output through
    // C stdio such as printf would no longer keep its order with std::cout.
    std::ios::sync_with_stdio(false);
    argumentList args(argv + 1, argv + argc);
    std::optional<std::string> language;
    const bool languageGiven = takeLanguageOption(args, language);
    // Set up before languageGiven is tested, so that the usage text printed for a wrong option is
    // translated too. A null code leaves the choice to the environment.
    setUpOwnWords(localeFolderOfProgram(ORVALIS_LOCALEDIR), language ? language->c_str() : nullptr);
    if (!languageGiven) {
        printUsage(std::cerr);
        return exitUsage;
    }
    if (args.empty()) {
        printUsage(std::cerr);
        return exitUsage;
    }
    // The check above guarantees a first word, which makes front() and begin() + 1 valid.
    const std::string command = args.front();
    argumentList rest(args.begin() + 1, args.end());
    // Help and version are recognised only as the first word left, and words behind them are
    // ignored.
    if (command == "--help" || command == "-h") {
        printUsage(std::cout);
        return finishOutput(exitOk, std::cout, std::cerr);
    }
    if (command == "--version") {
        std::cout << "orvalis-cli " << ORVALIS_VERSION << "\n";
        return finishOutput(exitOk, std::cout, std::cerr);
    }
    using commandRun = int (*)(const argumentList&, const loadOptions&, std::ostream&, std::ostream&);
    // Stays null for an unknown command, which the test below turns into a usage error. A new
    // command needs a branch here and a function of this signature.
    commandRun run = nullptr;
    if (command == "list")
        run = runListCommand;
    else if (command == "page")
        run = runPageCommand;
    else if (command == "stats")
        run = runStatsCommand;
    else if (command == "statistics")
        run = runStatisticsCommand;
    else if (command == "export")
        run = runExportCommand;
    loadOptions load;
    // The structure options are taken out here for every command alike, so the commands count only
    // their own words: "list --no-structure rooms FILE" reaches runListCommand as two arguments.
    if (run == nullptr || !takeStructureOptions(rest, load)) {
        printUsage(std::cerr);
        return exitUsage;
    }
    return run(rest, load, std::cout, std::cerr);
}
