#include "app/COrvalisApp.h"
#include "controls/CHtmlCtrl.h"

int main(int argc, char** argv)
{
    CHtmlCtrl::prepareApplication();
    COrvalisApp app(argc, argv);
    return app.initInstance();
}
