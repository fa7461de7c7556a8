/*
 * Tunes the allocator and open-file limit, and installs a handler that cleans up before a signal
 * ends the process.
 */
#include "export/processSettings.h"

#include <csignal>
#include <malloc.h>
#include <sys/resource.h>

#include "export/stagedFile.h"

void setUpProcess()
{
    // Setting even the default value turns off glibc's automatic raising of the threshold.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

namespace {

// The raised signal stays blocked until this returns, then ends the process by the restored
// default action.
void stopOnSignal(int signalNumber)
{
    stagedFile::removeUnfinished();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

} // namespace

void removeUnfinishedSavesOnStop()
{
    struct sigaction action {};
    action.sa_handler = stopOnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        struct sigaction before {};
        if (::sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signalNumber, &action, nullptr);
    }
}
