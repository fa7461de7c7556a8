#include <ostream>

#include "cli/cliCommands.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

std::unique_ptr<timeTable> loadTimetableOrReport(const std::string& path, std::ostream& err)
{
    loadedTimeTable loaded = loadTeachersFile(path);
    if (!loaded.table)
        err << xmlReadErrorText << '\n' << loaded.result.cause() << '\n';
    return std::move(loaded.table);
}
