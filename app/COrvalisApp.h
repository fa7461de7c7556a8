#pragma once

#include <QApplication>

// The application: runs the main dialog until it closes.
class COrvalisApp : public QApplication {
    Q_OBJECT
public:
    // CHtmlCtrl::prepareApplication must have run before.
    COrvalisApp(int& argc, char** argv);

    // Reads the command line (an optional teachers XML file), shows the
    // main dialog with that file loaded and returns the exit status once
    // the dialog has closed.
    int initInstance();
};
