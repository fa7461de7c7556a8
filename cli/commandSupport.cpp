#include <ostream>

#include "cli/cliCommands.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

std::unique_ptr<timeTable> loadTimetableOrReport(const std::string& path, std::ostream& err)
{
    std::unique_ptr<timeTable> table = loadTeachersFile(path);
    if (!table)
        err << xmlReadErrorText << '\n';
    return table;
}
