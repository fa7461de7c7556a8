#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/cliCommands.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

loadedTimeTable loadTimetableOrReport(const std::string& path, std::ostream& err)
{
    loadedTimeTable loaded = loadTeachersFile(path);
    if (!loaded.table)
        err << xmlReadErrorText << '\n' << loaded.result.cause() << '\n';
    return loaded;
}

int finishOutput(int status, std::ostream& out, std::ostream& err)
{
    out.flush();
    if (out)
        return status;
    // The write that failed was the stream's last system call.
    const int writeError = errno;
    err << outputErrorText << '\n' << (writeError != 0 ? std::strerror(writeError) : "the output was not written")
        << '\n';
    return exitFailure;
}
