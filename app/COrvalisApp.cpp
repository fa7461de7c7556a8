#include "app/COrvalisApp.h"

#include <cstdio>
#include <string>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>

#include "app/COrvalisDlg.h"
#include "app/CQtUserDialogs.h"
#include "export/terminalText.h"
#include "model/ownWords.h"

namespace {

void nameTheProgram()
{
    // Both setters are static, so this also works before an application object exists; showVersion
    // prints these two values.
    QCoreApplication::setApplicationName(QStringLiteral("Orvalis"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVALIS_VERSION));
}

void describeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QString::fromUtf8(_("Shows the week of a teacher, students set or room of a FET teachers timetable\n"
                            "and exports all of them to Excel workbooks.")));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QString::fromUtf8(_("A teachers timetable XML file written by FET (*_teachers.xml).")),
                                 QStringLiteral("[file]"));
}

} // namespace

// The file dialogs are the desktop's own, through the desktop portal, where
// the session has a portal and Qt its portal theme and nobody chose another
// theme; elsewhere Qt's own dialog, fitted to the screen (CQtUserDialogs).
// Before the application exists, which reads the theme. Hands argc on.
int& COrvalisApp::usePortalWhereThere(int& argc)
{
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platformthemes/libqxdgdesktopportal.so");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME") && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
        QFileInfo::exists(plugin))
        qputenv("QT_QPA_PLATFORMTHEME", "xdgdesktopportal");
    return argc;
}

COrvalisApp::COrvalisApp(int& argc, char** argv) : QApplication(usePortalWhereThere(argc), argv)
{
    nameTheProgram();
    setDesktopFileName(QStringLiteral("orvalis"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/orvalis.svg")));
}

void COrvalisApp::answerTextOptions(int argc, char** argv)
{
    // Built from argv by hand, since QCoreApplication::arguments() needs an application object.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describeCommandLine(parser);
    // A command line that does not parse is run's to report.
    if (!parser.parse(arguments))
        return;
    const bool help = parser.isSet(QStringLiteral("help"));
    if (!help && !parser.isSet(QStringLiteral("version")))
        return;
    // The parser prints through an application object; this one needs no
    // display.
    nameTheProgram();
    QCoreApplication text(argc, argv);
    // showHelp ends the process, so with both options given only the help is printed.
    if (help)
        parser.showHelp(0);
    parser.showVersion();
}

int COrvalisApp::initInstance()
{
    // Must outlive the dialog, which keeps a reference to it.
    CQtUserDialogs dialogs;
    return run(arguments(), dialogs);
}

int COrvalisApp::run(const QStringList& arguments, CUserDialogs& dialogs)
{
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(arguments)) {
        // The error names the argument, which can hold terminal commands.
        const std::string error = "orvalis: " + parser.errorText().toLocal8Bit().toStdString();
        std::fprintf(stderr, "%s\n", shellQuoted(error).c_str());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "orvalis: %s\n", _("give at most one file"));
        return 2;
    }

    COrvalisDlg dialog(dialogs);
    dialog.show();
    // Loaded once the window shows, so that a message box about the file
    // appears over it.
    if (!files.isEmpty())
        dialog.setXmlFilePath(QFileInfo(files.front()).absoluteFilePath());
    runDialog(dialog);
    return 0;
}

void COrvalisApp::runDialog(COrvalisDlg& dialog)
{
    dialog.exec();
}
