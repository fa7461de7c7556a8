/*
 * Starts the program: the process and its locale are set up first, text options are answered
 * before any application object exists, and the result of initInstance becomes the exit status.
 */
#include "app/COrvalisApp.h"
#include "app/windowLanguage.h"
#include "controls/CHtmlCtrl.h"
#include "export/processSettings.h"
#include "model/ownWords.h"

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
