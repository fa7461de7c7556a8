#include "app/COrvalisApp.h"
#include "controls/CHtmlCtrl.h"
#include "export/processSettings.h"

int main(int argc, char** argv)
{
    setUpProcess();
    COrvalisApp::answerTextOptions(argc, argv);
    CHtmlCtrl::prepareApplication();
    COrvalisApp app(argc, argv);
    return app.initInstance();
}
