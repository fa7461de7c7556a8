#include <csignal>

#include "app/COrvalisApp.h"
#include "controls/CHtmlCtrl.h"
#include "export/processSettings.h"
#include "export/stagedFile.h"

namespace {

// SIGINT or SIGTERM: a save in progress leaves no folder behind; then the
// signal does what it would have done.
void stopOnSignal(int signalNumber)
{
    stagedFile::removeUnfinished();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void removeUnfinishedSavesOnStop()
{
    struct sigaction action {};
    action.sa_handler = stopOnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGINT, SIGTERM})
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    setUpProcess();
    removeUnfinishedSavesOnStop();
    COrvalisApp::answerTextOptions(argc, argv);
    CHtmlCtrl::prepareApplication();
    COrvalisApp app(argc, argv);
    return app.initInstance();
}
