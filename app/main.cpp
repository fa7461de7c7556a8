/*
 * Runs two static steps before the application object exists, then returns initInstance's result.
 */
#include "app/COrvalisApp.h"
#include "controls/CHtmlCtrl.h"

int main(int argc, char** argv)
{
    COrvalisApp::answerTextOptions(argc, argv);
    CHtmlCtrl::prepareApplication();
    COrvalisApp app(argc, argv);
    return app.initInstance();
}
