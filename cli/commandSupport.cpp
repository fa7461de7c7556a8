/*
 * Holds the steps the commands share: option words are taken out before a command runs, its file
 * is loaded with the failures reported, and its output is flushed before the exit status is
 * settled.
 */
#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/cliCommands.h"
#include "export/terminalText.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

// On false, args is unchanged but load may already hold the first option's setting, so a caller
// must use neither.
bool takeStructureOptions(argumentList& args, loadOptions& load)
{
    bool given = false;
    argumentList rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--structure" && arg != "--no-structure") {
            rest.push_back(arg);
            continue;
        }
        if (given)
            return false;
        given = true;
        if (arg == "--no-structure") {
            load.structure = structureSource::none;
            continue;
        }
        // The step onto FILE happens here, so the loop's own step passes it; a missing or empty
        // FILE ends the parse.
        if (++i == args.size() || args[i].empty())
            return false;
        load.structure = structureSource::givenFile;
        load.structurePath = args[i];
    }
    args = std::move(rest);
    return true;
}

loadedTimeTable loadTimetableOrReport(const std::string& path, const loadOptions& load, std::ostream& err)
{
    loadedTimeTable loaded = loadTeachersFile(path, load);
    if (!loaded.table) {
        err << _(xmlReadErrorText) << '\n';
        writeLine(err, loaded.result.cause());
        return loaded;
    }
    if (!loaded.structureRead)
        writeLine(err, std::string(_(structureReadErrorText)) + ' ' + loaded.structureRead.cause());
    if (!loaded.schoolDataUsed)
        writeLine(err, std::string(_(schoolDataUnusedText)) + ' ' + loaded.schoolDataUsed.cause());
    return loaded;
}

int finishOutput(int status, std::ostream& out, std::ostream& err)
{
    // Buffered output may fail only when it is flushed, so the stream is tested after this.
    out.flush();
    if (out)
        return status;
    // The write that failed was the stream's last system call.
    const int writeError = errno;
    // Writing to err may itself change errno, which is why the copy is taken first.
    err << _(outputErrorText) << '\n';
    writeLine(err, writeError != 0 ? std::strerror(writeError) : _("the output was not written"));
    return exitFailure;
}

void writeLine(std::ostream& out, std::string_view line)
{
    out << shellQuoted(line) << '\n';
}
