#include <csignal>

#include "app/COrvalisApp.h"
#include "app/windowLanguage.h"
#include "controls/CHtmlCtrl.h"
#include "export/processSettings.h"
#include "export/stagedFile.h"
#include "model/ownWords.h"

namespace {

// SIGINT or SIGTERM: a save in progress leaves no folder behind; then the
// signal does what it would have done.
void stopOnSignal(int signalNumber)
{
    stagedFile::removeUnfinished();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// A signal ignored when the program started (as SIGINT of a job started
// in the background) stays ignored.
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

} // namespace

int main(int argc, char** argv)
{
    setUpProcess();
    removeUnfinishedSavesOnStop();
    const std::string localeFolder = localeFolderOfProgram(ORVALIS_LOCALEDIR);
    setUpOwnWords(localeFolder);
    COrvalisApp::answerTextOptions(argc, argv);
    CHtmlCtrl::prepareApplication();
    COrvalisApp app(argc, argv);
    // Qt sets the locale from the environment once more, numbers too.
    setUpOwnWords(localeFolder);
    speakOwnLanguage(app);
    return app.initInstance();
}
