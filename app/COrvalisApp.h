#pragma once

#include <QApplication>
#include <QStringList>

class COrvalisDlg;
class CUserDialogs;

// The application: reads its command line and runs the main dialog until
// it closes.
class COrvalisApp : public QApplication {
    Q_OBJECT
public:
    // CHtmlCtrl::prepareApplication must have run before.
    COrvalisApp(int& argc, char** argv);

    // Prints the usage (--help) or the version (--version) and exits when
    // the command line asks for either, else returns. Neither needs a
    // display, so it runs before the application, which opens one.
    static void answerTextOptions(int argc, char** argv);

    // run() with the program's arguments and Qt's message boxes and file
    // dialogs.
    int initInstance();

    // Takes an optional teachers XML file from arguments (the program name
    // first), shows the main dialog with that file in its file field, and
    // so loaded, and returns the exit status once the dialog has closed: 0,
    // or 2 for a command line it cannot take. --help and --version print
    // and exit.
    int run(const QStringList& arguments, CUserDialogs& dialogs);

protected:
    static int& usePortalWhereThere(int& argc);

    // Runs the shown dialog until it closes.
    virtual void runDialog(COrvalisDlg& dialog);
};
