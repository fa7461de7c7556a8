#pragma once

#include <QApplication>
#include <QString>
#include <QtTest>

#include "controls/CHtmlCtrl.h"

class QComboBox;
class QWidget;

// Runs one QtTest class on the offscreen platform with a desktop-sized
// screen (unless the environment names another platform), with the browser
// prepared as the program prepares it.
#define ORVALIS_GUI_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                                   \
            qputenv("QT_QPA_PLATFORM", ORVALIS_GUI_PLATFORM);                                                \
        CHtmlCtrl::prepareApplication();                                                                     \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_DontUseNativeDialogs);                                                       \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

// Path of a file below tests/fixtures, or below examples/ for a relative
// path that starts with "examples/".
QString fixturePath(const QString& relative);

// The lines of a text file, without their line ends.
QStringList readLines(const QString& path);

// Writes a text file; false when it cannot be written.
bool writeTextFile(const QString& path, const QByteArray& content);

// The names a timetable lists for one kind, as the command-line tool's
// expected "list" output in tests/fixtures/expected has them.
QStringList expectedNames(const QString& fixtureStem, const QString& kind);

// The texts of a combo box's items, in order.
QStringList itemTexts(const QComboBox* combo);

// Waits until the page last handed to view has loaded; false on timeout.
bool waitForPage(CHtmlCtrl* view);

// The document the view shows, serialised by the browser.
QString renderedHtml(CHtmlCtrl* view);

// Text of the elements matching a CSS selector in the shown document, one
// entry per element; read from the browser's DOM in a world of its own, so
// the page's own scripts stay off.
QStringList renderedTexts(CHtmlCtrl* view, const QString& selector);

// The value of a script run on the shown document, in a world of its own.
QVariant renderedValue(CHtmlCtrl* view, const QString& script);

// Whether a menu is open anywhere in the application.
bool anyMenuVisible();
