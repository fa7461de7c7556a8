// The window survives files no one should hand it, put into its file field:
// one that does not read gives the read error and leaves the timetable
// shown before; one that reads is listed, shown and exported, each export
// confirmed or refused with the export error. Afterwards the window still
// loads a good file.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/orvalisDialogTemplate.h"
#include "badInputFiles.h"
#include "controls/CEditBrowseCtrl.h"
#include "controls/controlId.h"
#include "export/exportCommandRules.h"
#include "guiTestSupport.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

namespace {

const QString khartoum = QStringLiteral("examples/khartoum_teachers.xml");

// The length comes from the string, so zero bytes inside it, as in UTF-16 text, are kept.
QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

QByteArray fixtureBytes(const QString& relative)
{
    QFile file(fixturePath(relative));
    // A fixture that cannot be opened gives empty content, not a failure here; it shows up later,
    // when a row that expects a load gets none.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each data row runs with a new folder, script and window, the window already showing the good
// file. The row then puts its bad file into the field and compares with that starting state.
class badInputWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir* folder = nullptr;
    // The window works with this very object, so answers added later still reach it, and it has to
    // outlive the window.
    CScriptedUserDialogs* dialogs = nullptr;
    COrvalisDlg* dlg = nullptr;

    QWidget* control(int id) const { return findControl(dlg, id); }
    CEditBrowseCtrl* fileField() const { return qobject_cast<CEditBrowseCtrl*>(control(IDC_XML_FILE)); }
    QComboBox* selection() const { return qobject_cast<QComboBox*>(control(IDC_SELECTION)); }

    // A QVERIFY that fails in here leaves only this helper by default; the calling test still runs
    // on to its next check.
    void click(int id)
    {
        QWidget* widget = control(id);
        QVERIFY(widget->isEnabled());
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2));
    }

    // Setting the path is what loads the file, and the load is done when setPath returns: the
    // checks follow without waiting.
    void loadKhartoum()
    {
        fileField()->setPath(fixturePath(khartoum));
        QVERIFY(dlg->currentTimeTable());
        QCOMPARE(dlg->loadedPath(), fixturePath(khartoum).toStdString());
    }

private slots:
    void init()
    {
        folder = new QTemporaryDir;
        QVERIFY(folder->isValid());
        dialogs = new CScriptedUserDialogs;
        dlg = new COrvalisDlg(*dialogs);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        loadKhartoum();
    }

    void cleanup()
    {
        // The window goes first, while the dialogs it refers to still exist. The folder goes last
        // and takes the input file and the workbooks with it.
        delete dlg;
        delete dialogs;
        delete folder;
    }

    void survivesBadInput_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("teachers");
        // One letter per export button, in the order they are clicked; empty where the file does
        // not load, because no export is then tried.
        QTest::addColumn<QString>("saves"); // teachers, students sets, rooms: Y saved, N refused

        QTest::newRow("empty file") << QByteArray() << false << 0 << "";
        QTest::newRow("random bytes") << bytes(randomBytes()) << false << 0 << "";
        QTest::newRow("truncated XML") << bytes(truncatedXml(fixtureBytes(khartoum).toStdString())) << false << 0 << "";
        QTest::newRow("UTF-16 without BOM") << bytes(utf16WithoutBom(false)) << true << 1 << "YYY";
        QTest::newRow("name of 40,000 characters")
            << bytes(oneHourFile(std::string(40000, 'N'), oneLesson)) << true << 1 << "NNN";
        QTest::newRow("100,000 teachers without days") << bytes(teachersWithoutDays(100000)) << true << 100000 << "NNN";
        // Partly exportable: with "YNN" the teachers' workbook is saved, while the students' and
        // rooms' exports each give the error and leave no file.
        QTest::newRow("nesting 100,000 levels") << bytes(nestedFromTheRoot(100000)) << true << 1 << "YNN";
        // Too large a week to show or export: the page shown before stays.
        QTest::newRow("week of 46,400 days by 46,400 hours")
            << fixtureBytes(QStringLiteral("regressions/huge_teacher_week.xml")) << true << 1 << "NNN";
        QTest::newRow("control characters") << bytes(controlCharacterNames()) << true << 1 << "YYY";
        QTest::newRow("sheet title characters") << bytes(sheetTitleForbiddenNames()) << true << 1 << "YYY";
    }

    void survivesBadInput()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QFETCH(int, teachers);
        QFETCH(QString, saves);
        // Only the address is compared later, never read through, as a successful load may have
        // replaced the object.
        const timeTable* before = dlg->currentTimeTable();
        const QString input = folder->filePath(QStringLiteral("bad_teachers.xml"));
        QVERIFY(writeTextFile(input, content));

        fileField()->setPath(input);

        if (!loads) {
            // The whole list is compared, so a second message box for the same file would fail
            // too.
            QCOMPARE(dialogs->messages, QStringList({QString::fromUtf8(xmlReadErrorText)}));
            QCOMPARE(dlg->currentTimeTable(), before);
            QCOMPARE(dlg->loadedPath(), fixturePath(khartoum).toStdString());
        } else {
            QVERIFY(dialogs->messages.isEmpty());
            QVERIFY(dlg->currentTimeTable() != before);
            // One entry per teacher, even for 100,000 of them, with the first one selected.
            QCOMPARE(selection()->count(), teachers);
            QCOMPARE(selection()->currentIndex(), 0);
            // The page is rendered asynchronously, so its tables can be counted only after this
            // wait. One table means that one teacher is shown, not all.
            QVERIFY(waitForPage(dlg->htmlView()));
            QCOMPARE(renderedTexts(dlg->htmlView(), "table").size(), 1);

            const int buttons[] = {IDC_EXPORT_TEACHERS, IDC_EXPORT_STUDENTS, IDC_EXPORT_ROOMS};
            // The same index picks the button, the workbook name and the letter in saves: kind 1
            // clicks the students' export, writes book1.xlsx and reads the second letter.
            for (int kind = 0; kind < 3; ++kind) {
                const QString workbook = folder->filePath(QStringLiteral("book%1.xlsx").arg(kind));
                // The answer has to be there before the click, as a save dialog that finds none
                // counts as cancelled.
                dialogs->saveAnswers << workbook;
                // Cleared for each export, so that the comparison below sees just the message of
                // this click.
                dialogs->messages.clear();
                click(buttons[kind]);
                const bool saved = saves[kind] == QLatin1Char('Y');
                QCOMPARE(dialogs->messages,
                         QStringList({QString::fromUtf8(saved ? fileSavedText : exportErrorText)}));
                // A refused export must not leave a partly written workbook behind.
                QCOMPARE(QFile::exists(workbook), saved);
            }
        }

        // Still alive: a good file loads and shows its first teacher.
        dialogs->messages.clear();
        // Run after both outcomes, so the window has to recover from a refused file as well as
        // from an odd one it accepted.
        loadKhartoum();
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dlg->isVisible());
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(renderedTexts(dlg->htmlView(), "table").size(), 1);
    }
};

ORVALIS_GUI_TEST_MAIN(badInputWindowTest)
#include "badInputWindowTest.moc"
