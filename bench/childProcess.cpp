/*
 * Starts a program with its standard output on a pipe, collects the output until the pipe closes,
 * then waits for the child and turns its lines into values.
 */
#include "childProcess.h"

#include <cstdio>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void parseValues(childResult& result)
{
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        double number = 0;
        // Lines without a key and a number are skipped; for a repeated key the last number stays.
        if (fields >> key >> number)
            result.values[key] = number;
    }
}

} // namespace

childResult runChild(const std::vector<std::string>& argv)
{
    childResult result;
    int pipeEnds[2];
    if (argv.empty() || pipe(pipeEnds) != 0)
        return result;
    // Otherwise the child would inherit a copy of unwritten stdio output.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails; _exit skips the parent's exit handlers.
        _exit(127);
    }
    // While this end stays open, the read loop never sees the end of output.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return result;
    // -1 stands for a child ended by a signal.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.ok = result.status == 0;
    result.maxRssKb = usage.ru_maxrss;
    parseValues(result);
    return result;
}
