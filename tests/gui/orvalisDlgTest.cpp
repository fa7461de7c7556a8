// COrvalisDlg: its controls, loading a file, the views and the page shown.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/CCheckComboBox.h"
#include "controls/CDialogUnits.h"
#include "controls/CEditBrowseCtrl.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"
#include "views/timetableGrids.h"
#include "views/scheduleGrid.h"

namespace {

const QString khartoum = QStringLiteral("khartoum_teachers");

// The controls that need a timetable, in the order of updateControlStates.
const QList<int> timetableControls{IDC_VIEW_TEACHERS,   IDC_VIEW_STUDENTS,   IDC_VIEW_ROOMS,      IDC_SELECTION,
                                   IDC_HTML_VIEW,       IDC_TEACHER_FIELDS,  IDC_STUDENTS_FIELDS, IDC_ROOM_FIELDS,
                                   IDC_EXPORT_TEACHERS, IDC_EXPORT_STUDENTS, IDC_EXPORT_ROOMS};

} // namespace

class orvalisDlgTest : public QObject {
    Q_OBJECT

    CScriptedUserDialogs* dialogs = nullptr;
    COrvalisDlg* dlg = nullptr;

    QWidget* control(int id) const { return findControl(dlg, id); }
    QComboBox* selection() const { return qobject_cast<QComboBox*>(control(IDC_SELECTION)); }
    CEditBrowseCtrl* fileField() const { return qobject_cast<CEditBrowseCtrl*>(control(IDC_XML_FILE)); }

    QList<bool> enabledStates(const QList<int>& ids) const
    {
        QList<bool> states;
        for (int id : ids)
            states << control(id)->isEnabled();
        return states;
    }

    bool allVisible(const QList<int>& ids) const
    {
        for (int id : ids) {
            if (!control(id)->isVisible())
                return false;
        }
        return true;
    }

    void loadKhartoum()
    {
        dlg->setXmlFilePath(fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum)));
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(dialogs->messages.isEmpty());
    }

    // The page of the current choice, as the view must have been handed it.
    QByteArray expectedPage(pageView view, const QString& name) const
    {
        const auto page = schedulePageText(*dlg->currentTimeTable(), view, name.toStdString());
        return page ? QByteArray::fromStdString(*page) : QByteArray();
    }

    void choose(int radioId)
    {
        QTest::mouseClick(control(radioId), Qt::LeftButton, {}, QPoint(5, control(radioId)->height() / 2));
    }

private slots:
    void init()
    {
        dialogs = new CScriptedUserDialogs;
        dlg = new COrvalisDlg(*dialogs);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
    }

    void cleanup()
    {
        delete dlg;
        delete dialogs;
    }

    void everyTemplateControlIsInItsPlace()
    {
        const CDialogUnits units(dlg->font());
        QCOMPARE(dlg->initialClient().size(),
                 QSize(units.toPixelsX(orvalisDialogWidth), units.toPixelsY(orvalisDialogHeight)));
        int labels = 0;
        for (const dialogItem& item : orvalisDialogItems) {
            const QRect expected = units.toPixels(item.x, item.y, item.width, item.height);
            QWidget* widget = nullptr;
            if (item.id == IDC_STATIC) {
                const auto found = dlg->findChildren<QLabel*>();
                auto it = std::find_if(found.begin(), found.end(), [&](QLabel* l) { return l->text() == item.text; });
                QVERIFY2(it != found.end(), item.text);
                widget = *it;
                ++labels;
            } else {
                widget = control(item.id);
            }
            QVERIFY2(widget, qPrintable(QString::number(item.id)));
            const QRect actual = widget->geometry();
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                // A combo box is as high as its closed field.
                QCOMPARE(actual.topLeft(), expected.topLeft());
                QCOMPARE(actual.width(), expected.width());
                QCOMPARE(actual.height(), combo->sizeHint().height());
            } else {
                QCOMPARE(actual, expected);
            }
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                QCOMPARE(button->text(), QString::fromLatin1(item.text));
        }
        QCOMPARE(labels, 2);
        // The HTML view has taken the place and id of the list placeholder.
        QVERIFY(dlg->htmlView());
        QCOMPARE(control(IDC_HTML_VIEW), dlg->htmlView());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Orvalis"));
        QVERIFY(qobject_cast<QPushButton*>(control(IDOK))->isDefault());
    }

    void beforeALoadOnlyTheFileFieldAndTheFontCheckBoxWork()
    {
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), false));
        QVERIFY(allVisible(timetableControls));
        QCOMPARE(enabledStates({IDC_XML_FILE, IDC_SET_FONT, IDOK}), QList<bool>({true, true, true}));
        QCOMPARE(enabledStates({IDC_FONT, IDC_FONT_SIZE}), QList<bool>({false, false}));
        QVERIFY(qobject_cast<QRadioButton*>(control(IDC_VIEW_TEACHERS))->isChecked());
        QVERIFY(!qobject_cast<QCheckBox*>(control(IDC_SET_FONT))->isChecked());
        QCOMPARE(selection()->count(), 0);
        QCOMPARE(dlg->htmlView()->pageText(), QByteArray(blankPageText));
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(renderedTexts(dlg->htmlView(), "body"), QStringList({""}));
    }

    void theFieldCombosOfferAndCheckTheirFields_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<bool>>("checks");
        QTest::newRow("teachers") << IDC_TEACHER_FIELDS << QStringList({"Students", "Subject", "Rooms"})
                                  << QList<bool>({true, true, false});
        QTest::newRow("students") << IDC_STUDENTS_FIELDS << QStringList({"Teacher", "Subject", "Rooms"})
                                  << QList<bool>({true, true, true});
        QTest::newRow("rooms") << IDC_ROOM_FIELDS << QStringList({"Teacher", "Students", "Subject"})
                               << QList<bool>({true, false, true});
    }

    void theFieldCombosOfferAndCheckTheirFields()
    {
        QFETCH(int, id);
        QFETCH(QStringList, items);
        QFETCH(QList<bool>, checks);
        auto* combo = qobject_cast<CCheckComboBox*>(control(id));
        QVERIFY(combo);
        QCOMPARE(itemTexts(combo), items);
        QList<bool> actual;
        for (int i = 0; i < combo->count(); ++i)
            actual << combo->isItemChecked(i);
        QCOMPARE(actual, checks);
    }

    void aLoadEnablesTheControlsAndShowsTheFirstTeacher()
    {
        loadKhartoum();
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), true));
        QVERIFY(allVisible(timetableControls));
        QCOMPARE(enabledStates({IDC_FONT, IDC_FONT_SIZE}), QList<bool>({false, false}));
        QCOMPARE(dlg->loadedPath(), fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum)).toStdString());

        const QStringList teachers = expectedNames(khartoum, "teachers");
        QCOMPARE(itemTexts(selection()), teachers);
        QCOMPARE(selection()->currentIndex(), 0);
        QCOMPARE(dlg->selectionIndex(), 0);

        CHtmlCtrl* view = dlg->htmlView();
        QCOMPARE(view->pageText(), expectedPage(pageView::teachers, teachers[0]));
        QVERIFY(waitForPage(view));
        scheduleGrid grid;
        QVERIFY(teacherGrid(*dlg->currentTimeTable(), teachers[0].toStdString(), grid, fieldStudents));
        QStringList header;
        for (int c = 0; c < grid.cols; ++c)
            header << QString::fromStdString(grid.at(0, c));
        QCOMPARE(renderedTexts(view, "th"), header);
        QCOMPARE(renderedTexts(view, "tr").size(), grid.rows);
        QCOMPARE(renderedTexts(view, "td").size(), (grid.rows - 1) * grid.cols);
        const QStringList statistics = renderedTexts(view, "li");
        QVERIFY(statistics.size() >= 2);
        QVERIFY(statistics[0].startsWith("Total hours "));
    }

    void aFailedParseChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing file") << fixturePath("loader/no_such_file.xml") << "No such file";
        QTest::newRow("malformed") << fixturePath("loader/malformed.xml")
                                   << "Not well-formed XML: Start-end tags mismatch at byte 108";
        QTest::newRow("empty file") << fixturePath("loader/empty.xml")
                                    << "Not well-formed XML: No document element found at byte 0";
        QTest::newRow("cleared field") << QString() << "No such file";
        QTest::newRow("a folder") << fixturePath("loader") << "Not a regular file";
    }

    void aFailedParseChangesNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, cause);
        // Before any load: the message with its cause, and the controls stay off.
        dlg->setXmlFilePath(path);
        QCOMPARE(dialogs->messages, QStringList({"Error reading XML file!"}));
        QCOMPARE(dialogs->details, QStringList({cause}));
        QVERIFY(!dlg->currentTimeTable());
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), false));

        // After a load: the timetable, the choice and the page stay.
        dialogs->messages.clear();
        loadKhartoum();
        choose(IDC_VIEW_ROOMS);
        const timeTable* loaded = dlg->currentTimeTable();
        const std::string loadedPath = dlg->loadedPath();
        const QByteArray page = dlg->htmlView()->pageText();
        const QStringList names = itemTexts(selection());
        dlg->setXmlFilePath(path);
        QCOMPARE(dialogs->messages, QStringList({"Error reading XML file!"}));
        QCOMPARE(dlg->currentTimeTable(), loaded);
        QCOMPARE(dlg->loadedPath(), loadedPath);
        QCOMPARE(dlg->htmlView()->pageText(), page);
        QCOMPARE(itemTexts(selection()), names);
        QCOMPARE(dlg->viewChoice(), 2);
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), true));
    }

    void typingAPathLoadsOnEveryChange()
    {
        const QString path = fixturePath("loader/other_root.xml");
        fileField()->setFocus();
        QTest::keyClicks(fileField(), path.left(path.size() - 1));
        QCOMPARE(dialogs->messages.size(), path.size() - 1);
        QVERIFY(!dlg->currentTimeTable());
        QTest::keyClick(fileField(), path.back().toLatin1());
        QCOMPARE(dialogs->messages.size(), path.size() - 1);
        QVERIFY(dlg->currentTimeTable());
    }

    void aFileWithAnotherRootGivesAnEmptyTimetable()
    {
        loadKhartoum();
        dlg->setXmlFilePath(fixturePath("loader/other_root.xml"));
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(dlg->currentTimeTable()->teachers.empty());
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), true));
        QCOMPARE(selection()->count(), 0);
        QCOMPARE(dlg->selectionIndex(), -1);
    }

    void choosingTheSameFileAgainReloadsIt()
    {
        loadKhartoum();
        const timeTable* first = dlg->currentTimeTable();
        dlg->setXmlFilePath(fileField()->text());
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(dlg->currentTimeTable() != first);
    }

    void theViewChoiceRefillsTheSelection_data()
    {
        QTest::addColumn<int>("radio");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("kind");
        QTest::newRow("students") << IDC_VIEW_STUDENTS << 1 << "students";
        QTest::newRow("rooms") << IDC_VIEW_ROOMS << 2 << "rooms";
        QTest::newRow("teachers") << IDC_VIEW_TEACHERS << 0 << "teachers";
    }

    void theViewChoiceRefillsTheSelection()
    {
        QFETCH(int, radio);
        QFETCH(int, view);
        QFETCH(QString, kind);
        loadKhartoum();
        // Start from another view, so that every row changes the view.
        choose(view == 1 ? IDC_VIEW_ROOMS : IDC_VIEW_STUDENTS);
        choose(radio);
        QCOMPARE(dlg->viewChoice(), view);
        const QStringList names = expectedNames(khartoum, kind);
        QCOMPARE(itemTexts(selection()), names);
        QCOMPARE(selection()->currentIndex(), 0);
        QCOMPARE(dlg->htmlView()->pageText(), expectedPage(static_cast<pageView>(view), names[0]));
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(renderedTexts(dlg->htmlView(), "th").value(0), QStringLiteral("hour\\day"));
    }

    void choosingANameShowsItsPage()
    {
        loadKhartoum();
        choose(IDC_VIEW_STUDENTS);
        selection()->setFocus();
        QTest::keyClick(selection(), Qt::Key_Down);
        QTest::keyClick(selection(), Qt::Key_Down);
        const QStringList names = expectedNames(khartoum, "students");
        QCOMPARE(selection()->currentIndex(), 2);
        QCOMPARE(dlg->selectionIndex(), 2);
        QCOMPARE(dlg->htmlView()->pageText(), expectedPage(pageView::students, names[2]));
        QVERIFY(waitForPage(dlg->htmlView()));
        // A students set's cells hold the subject only.
        scheduleGrid grid;
        QVERIFY(studentsGrid(*dlg->currentTimeTable(), names[2].toStdString(), grid, fieldSubject));
        QStringList cells;
        for (int r = 1; r < grid.rows; ++r)
            for (int c = 0; c < grid.cols; ++c)
                cells << QString::fromStdString(grid.at(r, c)).remove('/'); // "/" becomes a line break
        QCOMPARE(renderedTexts(dlg->htmlView(), "td"), cells);
    }

    // loader/lessons.xml: Field is only a real room of a virtual one, and Hall
    // holds a lesson of two teachers beside another lesson at Monday 1.
    void aRoomWeekShowsEveryLessonAndTeacherOfASlot()
    {
        dlg->setXmlFilePath(fixturePath("loader/lessons.xml"));
        QVERIFY(dlg->currentTimeTable());
        choose(IDC_VIEW_ROOMS);
        QCOMPARE(itemTexts(selection()), QStringList({"Field", "Gym", "Hall"}));
        QCOMPARE(dlg->htmlView()->pageText(), expectedPage(pageView::rooms, "Field"));
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(renderedTexts(dlg->htmlView(), "td").value(4), QStringLiteral("Sport  Ana"));
        selection()->setFocus();
        QTest::keyClick(selection(), Qt::Key_Down);
        QTest::keyClick(selection(), Qt::Key_Down);
        QCOMPARE(dlg->htmlView()->pageText(), expectedPage(pageView::rooms, "Hall"));
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(renderedTexts(dlg->htmlView(), "td").value(1), QStringLiteral("Music  Ana, Bo  Choir  Cy"));
    }

    void aViewWithoutNamesKeepsThePage()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("no_rooms_teachers.xml");
        QVERIFY(writeTextFile(path, "<Teachers_Timetable><Teacher name=\"Ann\"><Day name=\"Mon\"><Hour name=\"1\">"
                                    "<Subject name=\"Maths\"/><Students name=\"5a\"/></Hour></Day></Teacher>"
                                    "</Teachers_Timetable>"));
        dlg->setXmlFilePath(path);
        QVERIFY(dlg->currentTimeTable());
        const QByteArray page = dlg->htmlView()->pageText();
        QVERIFY(page.contains("Ann") || page.contains("5a"));
        choose(IDC_VIEW_ROOMS);
        QCOMPARE(selection()->count(), 0);
        QCOMPARE(dlg->selectionIndex(), -1);
        QCOMPARE(dlg->htmlView()->pageText(), page);
    }

    void theFontCheckBoxSwitchesTheFontControls()
    {
        auto* check = control(IDC_SET_FONT);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QCOMPARE(enabledStates({IDC_FONT, IDC_FONT_SIZE}), QList<bool>({true, true}));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QCOMPARE(enabledStates({IDC_FONT, IDC_FONT_SIZE}), QList<bool>({false, false}));
        // The timetable controls do not follow it.
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), false));
    }

    void theBrowseButtonAsksForAnXmlFile()
    {
        const QString path = fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum));
        dialogs->openAnswers << QString() << path;
        fileField()->browseAction()->trigger(); // cancelled
        QVERIFY(!dlg->currentTimeTable());
        QVERIFY(dialogs->messages.isEmpty());
        fileField()->browseAction()->trigger();
        QCOMPARE(dialogs->openRequests.size(), 2u);
        QCOMPARE(dialogs->openRequests[0].nameFilters, QStringList({"XML files (*.xml)", "All files (*)"}));
        QCOMPARE(dialogs->openRequests[0].defaultSuffix, QStringLiteral("xml"));
        QCOMPARE(fileField()->text(), path);
        QVERIFY(dlg->currentTimeTable());
    }

    void aDroppedFileIsLoaded()
    {
        const QString path = fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg, &drop);
        QCOMPARE(fileField()->text(), path);
        QVERIFY(dlg->currentTimeTable());

        QMimeData text;
        text.setText("not a file");
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        refused.setAccepted(false);
        QApplication::sendEvent(dlg, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void theWindowGrowsAroundItsControls()
    {
        const QRect view = control(IDC_HTML_VIEW)->geometry();
        const QRect exportButton = control(IDC_EXPORT_TEACHERS)->geometry();
        const QRect exitButton = control(IDOK)->geometry();
        const QRect file = control(IDC_XML_FILE)->geometry();
        dlg->resize(dlg->size() + QSize(100, 80));
        QCOMPARE(control(IDC_HTML_VIEW)->geometry(), view.adjusted(0, 0, 100, 80));
        QCOMPARE(control(IDC_EXPORT_TEACHERS)->geometry(), exportButton.translated(0, 80));
        QCOMPARE(control(IDOK)->geometry(), exitButton.translated(100, 80));
        QCOMPARE(control(IDC_XML_FILE)->geometry(), file.adjusted(0, 0, 100, 0));
        QCOMPARE(dlg->minimumSize(), dlg->initialClient().size());
    }
};

ORVALIS_GUI_TEST_MAIN(orvalisDlgTest)
#include "orvalisDlgTest.moc"
