#include "app/COrvalisApp.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>

#include "app/COrvalisDlg.h"
#include "app/CQtUserDialogs.h"

COrvalisApp::COrvalisApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Orvalis"));
    setApplicationVersion(QStringLiteral(ORVALIS_VERSION));
    setDesktopFileName(QStringLiteral("orvalis"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/orvalis.svg")));
}

int COrvalisApp::initInstance()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the week of a teacher, students set or room from a FET teachers timetable,\n"
                       "and exports all of them to Excel workbooks."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A teachers timetable XML file written by FET (*_teachers.xml)."),
                                 QStringLiteral("[file]"));
    parser.process(*this);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        fputs("orvalis: give at most one file\n", stderr);
        return 2;
    }

    CQtUserDialogs dialogs;
    COrvalisDlg dialog(dialogs);
    dialog.show();
    if (!files.isEmpty())
        dialog.setXmlFilePath(QFileInfo(files.front()).absoluteFilePath());
    dialog.exec();
    return 0;
}
