#include <ostream>

#include "cli/cliCommands.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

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
        if (++i == args.size() || args[i].empty())
            return false;
        load.structure = structureSource::givenFile;
        load.structurePath = args[i];
    }
    args = std::move(rest);
    return true;
}

std::unique_ptr<timeTable> loadTimetableOrReport(const std::string& path, const loadOptions& load, std::ostream& err)
{
    loadedTimeTable loaded = loadTeachersFile(path, load);
    if (!loaded.table) {
        err << xmlReadErrorText << '\n' << loaded.result.cause() << '\n';
        return nullptr;
    }
    if (!loaded.structure)
        err << structureReadErrorText << ' ' << loaded.structure.cause() << '\n';
    return std::move(loaded.table);
}
