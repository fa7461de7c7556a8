// The layout list of COrvalisDlg, by keyboard: the tables layout as the
// window starts, the week layout's field lists, page and workbooks.
#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/CCheckComboBox.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"

namespace {

// FET's Khartoum example with its data file: its year and group weeks hold
// lessons of two hours.
const QString khartoum = QStringLiteral("structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml");
const QString doubleLessonSet = QStringLiteral("Junior Arabic CE");

// The merged ranges of every sheet of a workbook, by title, as openpyxl reads them.
QJsonObject mergedRanges(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVALIS_TEST_TOOLS "/xlsxDump.py"), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {};
    QJsonObject ranges;
    for (const QJsonValue& sheet : QJsonDocument::fromJson(python.readAllStandardOutput())["sheets"].toArray())
        ranges[sheet["title"].toString()] = sheet["merged"];
    return ranges;
}

} // namespace

class layoutControlTest : public QObject {
    Q_OBJECT

    CScriptedUserDialogs* dialogs = nullptr;
    COrvalisDlg* dlg = nullptr;

    QWidget* control(int id) const { return findControl(dlg, id); }
    QComboBox* layoutList() const { return qobject_cast<QComboBox*>(control(IDC_LAYOUT)); }
    CCheckComboBox* studentsFields() const { return qobject_cast<CCheckComboBox*>(control(IDC_STUDENTS_FIELDS)); }
    QComboBox* selection() const { return qobject_cast<QComboBox*>(control(IDC_SELECTION)); }

    static QList<bool> checksOf(const CCheckComboBox* combo)
    {
        QList<bool> checks;
        for (int i = 0; i < combo->count(); ++i)
            checks << combo->isItemChecked(i);
        return checks;
    }

    // The students view on the set with lessons of two hours, by keyboard.
    void showDoubleLessonSet()
    {
        QTest::mouseClick(control(IDC_VIEW_STUDENTS), Qt::LeftButton, {}, QPoint(5, control(IDC_VIEW_STUDENTS)->height() / 2));
        selection()->setFocus();
        for (int step = 0; step < selection()->count() && selection()->currentText() != doubleLessonSet; ++step)
            QTest::keyClick(selection(), Qt::Key_Down);
        QCOMPARE(selection()->currentText(), doubleLessonSet);
    }

    QByteArray pageOf(sheetLayout layout, fieldSet fields) const
    {
        const auto page = schedulePageText(*dlg->currentTimeTable(), pageView::students, doubleLessonSet.toStdString(),
                                           nameMarkup::isolated, layout, fields);
        return page ? QByteArray::fromStdString(*page) : QByteArray();
    }

private slots:
    void init()
    {
        dialogs = new CScriptedUserDialogs;
        dlg = new COrvalisDlg(*dialogs);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        // Keys reach the window's shortcuts only once it is active.
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        dlg->setXmlFilePath(fixturePath(khartoum));
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void cleanup()
    {
        delete dlg;
        delete dialogs;
    }

    // The window starts in the tables layout, its page and lists as ever.
    void theTablesLayoutIsTheFirstChoiceAndChangesNothing()
    {
        QCOMPARE(itemTexts(layoutList()), QStringList({"Tables", "Week"}));
        QCOMPARE(layoutList()->currentIndex(), 0);
        QVERIFY(layoutList()->isEnabled());
        showDoubleLessonSet();
        QCOMPARE(dlg->htmlView()->pageText(), pageOf(sheetLayout::tables, 0));
        QCOMPARE(itemTexts(studentsFields()), QStringList({"Teacher", "Subject", "Rooms"}));
    }

    // Alt+L goes to the list, Down chooses the week layout: every field is
    // offered, the checked ones stay checked, the tag is not; the page
    // shows them with the double lessons in one cell; Up goes back.
    void theWeekLayoutByKeyboard()
    {
        showDoubleLessonSet();
        QTest::keyClick(dlg, Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), layoutList());
        QTest::keyClick(layoutList(), Qt::Key_Down);
        QCOMPARE(layoutList()->currentText(), QStringLiteral("Week"));
        QCOMPARE(itemTexts(studentsFields()), QStringList({"Teacher", "Students", "Subject", "Rooms", "Tag"}));
        QCOMPARE(checksOf(studentsFields()), QList<bool>({true, false, true, true, false}));
        const fieldSet checked = fieldTeacher | fieldSubject | fieldRooms;
        QCOMPARE(dlg->htmlView()->pageText(), pageOf(sheetLayout::week, checked));
        QVERIFY(waitForPage(dlg->htmlView()));
        QVERIFY(renderedValue(dlg->htmlView(), QStringLiteral("document.querySelectorAll('td[rowspan]').length")).toInt() > 0);

        // Ticking the sets by keyboard shows them on the page at once.
        studentsFields()->setFocus();
        QTest::keyClick(studentsFields(), Qt::Key_Space);
        QTRY_VERIFY(studentsFields()->view()->isVisible());
        studentsFields()->view()->setCurrentIndex(studentsFields()->model()->index(1, 0));
        QTest::keyClick(studentsFields()->view(), Qt::Key_Space);
        QTest::keyClick(studentsFields()->view(), Qt::Key_Escape);
        QCOMPARE(checksOf(studentsFields()), QList<bool>({true, true, true, true, false}));
        QCOMPARE(dlg->htmlView()->pageText(), pageOf(sheetLayout::week, checked | fieldStudents));

        layoutList()->setFocus();
        QTest::keyClick(layoutList(), Qt::Key_Up);
        QCOMPARE(layoutList()->currentText(), QStringLiteral("Tables"));
        QCOMPARE(itemTexts(studentsFields()), QStringList({"Teacher", "Subject", "Rooms"}));
        QCOMPARE(dlg->htmlView()->pageText(), pageOf(sheetLayout::tables, 0));
    }

    // The export takes the layout: one merged range a double lesson in the
    // week layout, none in the tables layout.
    void theExportsTakeTheLayout()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString tables = folder.filePath(QStringLiteral("tables.xlsx"));
        const QString week = folder.filePath(QStringLiteral("week.xlsx"));
        dialogs->saveAnswers = {tables};
        QTest::mouseClick(control(IDC_EXPORT_STUDENTS), Qt::LeftButton);
        layoutList()->setFocus();
        QTest::keyClick(layoutList(), Qt::Key_Down);
        dialogs->saveAnswers = {week};
        QTest::mouseClick(control(IDC_EXPORT_STUDENTS), Qt::LeftButton);
        QCOMPARE(dialogs->messages, QStringList({"File saved", "File saved"}));
        const QJsonObject tablesRanges = mergedRanges(tables);
        const QJsonObject weekRanges = mergedRanges(week);
        QVERIFY(tablesRanges.contains(doubleLessonSet));
        for (const QJsonValue& ranges : tablesRanges)
            QVERIFY(ranges.toArray().isEmpty());
        QVERIFY(!weekRanges[doubleLessonSet].toArray().isEmpty());
    }
};

ORVALIS_GUI_TEST_MAIN(layoutControlTest)
#include "layoutControlTest.moc"
