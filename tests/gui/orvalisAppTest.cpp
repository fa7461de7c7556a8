// COrvalisApp: the command line of the program.
#include <QDir>
#include <QLineEdit>
#include <QProcess>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisApp.h"
#include "app/COrvalisDlg.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"
#include "model/timeTable.h"

namespace {

// Records the dialog instead of waiting for the user to close it.
class recordingApp : public COrvalisApp {
public:
    using COrvalisApp::COrvalisApp;

    // Written by runDialog and read by the tests after run has returned.
    int dialogsRun = 0;
    QString fieldText;
    bool loaded = false;
    bool visible = false;

protected:
    void runDialog(COrvalisDlg& dialog) override
    {
        // The values are copied out here because the tests look at them after run has returned,
        // when the dialog may be gone.
        ++dialogsRun;
        fieldText = qobject_cast<QLineEdit*>(findControl(&dialog, IDC_XML_FILE))->text();
        loaded = dialog.currentTimeTable() != nullptr;
        visible = dialog.isVisible();
    }
};

// Points to the object on main's stack. It is a global because QtTest calls the slots without
// arguments.
recordingApp* app = nullptr;

} // namespace

// Each in-process test passes run an argument list that starts with the program's name, then
// checks the exit status, what recordingApp noted and the messages shown. The version and usage
// test starts the real program instead.
class orvalisAppTest : public QObject {
    Q_OBJECT

    CScriptedUserDialogs dialogs;

private slots:
    void init()
    {
        // The application object is shared by all the tests, so what an earlier one recorded must
        // not count for the next.
        app->dialogsRun = 0;
        app->fieldText.clear();
        app->loaded = false;
        dialogs.messages.clear();
    }

    void withoutAFileTheWindowOpensEmpty()
    {
        QCOMPARE(app->run({"orvalis"}, dialogs), 0);
        QCOMPARE(app->dialogsRun, 1);
        QVERIFY(app->visible);
        QCOMPARE(app->fieldText, QString());
        QVERIFY(!app->loaded);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void aFileOnTheCommandLineIsLoaded()
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(fixturePath("fet"));
        const int status = app->run({"orvalis", "small-school_teachers.xml"}, dialogs);
        // Restored before the first check, because a failing QCOMPARE leaves the slot at once and
        // later tests would run in the wrong folder.
        QDir::setCurrent(previous);
        QCOMPARE(status, 0);
        // Made absolute, so that the proposed workbook names are too.
        QCOMPARE(QFileInfo(app->fieldText), QFileInfo(fixturePath("fet/small-school_teachers.xml")));
        QVERIFY(QFileInfo(app->fieldText).isAbsolute());
        QVERIFY(app->loaded);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void aFileThatDoesNotParseIsReportedInTheOpenWindow()
    {
        // The status is 0 although the file is bad: the window did open, and the error was told
        // there.
        QCOMPARE(app->run({"orvalis", fixturePath("loader/malformed.xml")}, dialogs), 0);
        QCOMPARE(dialogs.messages, QStringList({"Error reading XML file!"}));
        QCOMPARE(app->dialogsRun, 1);
        QVERIFY(!app->loaded);
    }

    void aCommandLineItCannotTakeOpensNoWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("two files") << QStringList({"orvalis", "a.xml", "b.xml"});
        QTest::newRow("unknown option") << QStringList({"orvalis", "--frobnicate"});
    }

    void aCommandLineItCannotTakeOpensNoWindow()
    {
        QFETCH(QStringList, arguments);
        // Status 2 sets a refused command line apart from a normal run, which returns 0.
        QCOMPARE(app->run(arguments, dialogs), 2);
        QCOMPARE(app->dialogsRun, 0);
    }

    void theProgramTellsItsVersionAndUsageWithoutADisplay()
    {
        QProcess program;
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        // Qt chooses its platform by these variables. The last one may have been set by main
        // below, and the child process would inherit it.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            noDisplay.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(noDisplay);
        program.start(QStringLiteral(ORVALIS_APP), {"--version"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().contains(ORVALIS_VERSION));

        program.start(QStringLiteral(ORVALIS_APP), {"--help"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().contains("[file]"));
    }
};

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CHtmlCtrl::prepareApplication();
    // The application is told of the program name only, while QtTest gets the full command line
    // with its own options. Qt keeps a reference to this count, so it must live as long as the
    // application.
    int appArgc = 1;
    recordingApp application(appArgc, argv);
    app = &application;
    orvalisAppTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "orvalisAppTest.moc"
