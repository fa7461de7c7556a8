// COrvalisDlg: its controls, loading a file, the views and the page shown.
#include <QAbstractItemView>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/stat.h>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/pagePrinting.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/CCheckComboBox.h"
#include "controls/CDialogUnits.h"
#include "controls/CEditBrowseCtrl.h"
#include "controls/CNameComboBox.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"
#include "views/scheduleGrid.h"
#include "views/week.h"

namespace {

// Stem shared by the timetable file examples/khartoum_teachers.xml and by the lists that
// expectedNames reads for it. Both are looked up through this one constant, so a change needs a
// timetable and expected lists that belong together.
const QString khartoum = QStringLiteral("khartoum_teachers");

// What a PDF holds, read by PyMuPDF (tests/tools/pdfPages.py).
QJsonObject pdfPages(const QString& path)
{
    // Runs the reader as a separate process and takes its standard output as one JSON object. A
    // process that does not start, exceeds 60 seconds or exits with an error gives an object
    // holding only "error", so a caller asking for "text" gets an empty string and its own check
    // fails.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVALIS_TEST_TOOLS "/pdfPages.py"), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {{"error", QString::fromUtf8(python.readAllStandardError())}};
    // Output that is not a JSON object ends up as an empty object here, because an invalid
    // document yields one.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The controls that need a timetable, in the order of updateControlStates.
const QList<int> timetableControls{IDC_VIEW_TEACHERS,   IDC_VIEW_STUDENTS,   IDC_VIEW_ROOMS,      IDC_SELECTION,
                                   IDC_HTML_VIEW,       IDC_TEACHER_FIELDS,  IDC_STUDENTS_FIELDS, IDC_ROOM_FIELDS,
                                   IDC_EXPORT_TEACHERS, IDC_EXPORT_STUDENTS, IDC_EXPORT_ROOMS,    IDC_NAME_FILTER,
                                   IDC_PRINT,           IDC_SAVE_PDF,        IDC_ALL_WEEKS};

} // namespace

// Drives a real COrvalisDlg whose file, save, print and message boxes are answered by
// CScriptedUserDialogs. A test queues answers, acts by mouse, key, action or slot, and then
// compares four things: the requests and messages recorded in dialogs, the state of the controls,
// the page text handed to the view, and what the browser made of it. QtTest finds the private
// slots by name and runs init and cleanup around each test and each data row, so no state passes
// from one to the next.
class orvalisDlgTest : public QObject {
    Q_OBJECT

    CScriptedUserDialogs* dialogs = nullptr;
    // Built on *dialogs in init, so it has to be destroyed before that object; cleanup keeps this
    // order.
    COrvalisDlg* dlg = nullptr;

    // Many callers use the result without a null check, so an id passed here must belong to a
    // control of the window.
    QWidget* control(int id) const { return findControl(dlg, id); }
    // Gives the ticks in item order, or an empty list for a combo box without ticks. A before and
    // after comparison can therefore run on either kind; for a plain list the current index is
    // what shows a change.
    static QList<bool> itemChecksOf(const QComboBox* combo)
    {
        QList<bool> checks;
        if (const auto* checkCombo = qobject_cast<const CCheckComboBox*>(combo)) {
            for (int i = 0; i < checkCombo->count(); ++i)
                checks << checkCombo->isItemChecked(i);
        }
        return checks;
    }
    // The casts here and in fileField give null when the control has another type, so a test that
    // uses them also depends on the class behind the id.
    QComboBox* selection() const { return qobject_cast<QComboBox*>(control(IDC_SELECTION)); }
    CEditBrowseCtrl* fileField() const { return qobject_cast<CEditBrowseCtrl*>(control(IDC_XML_FILE)); }

    // The answers stand in the order of ids, so the index that a failed QCOMPARE reports leads
    // straight to the control in the list passed in. Qt also reports a control as disabled while
    // one of its parents is.
    QList<bool> enabledStates(const QList<int>& ids) const
    {
        QList<bool> states;
        for (int id : ids)
            states << control(id)->isEnabled();
        return states;
    }

    // Qt counts a widget as visible only when its parents are shown too, so this needs the window
    // that init has shown.
    bool allVisible(const QList<int>& ids) const
    {
        for (int id : ids) {
            if (!control(id)->isVisible())
                return false;
        }
        return true;
    }

    // Loads the common example and proves that it went through without a box. The recorded
    // messages must be empty before the call, so a test that has provoked one clears them first. A
    // failing check returns from this helper only; the calling test goes on with the failure
    // recorded.
    void loadKhartoum()
    {
        dlg->setXmlFilePath(fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum)));
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(dialogs->messages.isEmpty());
    }

    // The page of the current choice, as the view must have been handed it.
    QByteArray expectedPage(pageView view, const QString& name) const
    {
        // Builds the page straight from the loaded timetable with the default layout and fields,
        // going around the dialog's controls. A comparison thus shows whether the dialog passed
        // the right view and name. When no page can be built the result is an empty array.
        const auto page = schedulePageText(*dlg->currentTimeTable(), view, name.toStdString(), nameMarkup::isolated);
        return page ? QByteArray::fromStdString(*page) : QByteArray();
    }

    void choose(int radioId)
    {
        // Clicks 5 pixels from the left edge at half height, where the round mark is. A radio
        // button reacts only on its mark and label, and the default click in the middle could fall
        // beside a short label in a wide control.
        QTest::mouseClick(control(radioId), Qt::LeftButton, {}, QPoint(5, control(radioId)->height() / 2));
    }

private slots:
    // Gives each test and data row a fresh window with nothing loaded and no recorded messages.
    // The window is exposed but not made active; tests that need shortcuts or keyboard focus
    // activate it themselves.
    void init()
    {
        dialogs = new CScriptedUserDialogs;
        dlg = new COrvalisDlg(*dialogs);
        dlg->show();
        // Geometry, visibility and grabbing of input are meaningful only once the window system
        // has shown the window, so the test waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
    }

    // Runs after a failed test too, since a failed check merely returns from the test function.
    // The window goes first because it was given a reference to dialogs.
    void cleanup()
    {
        delete dlg;
        delete dialogs;
    }

    // Walks the dialog template and compares each entry with the widget that stands for it. Labels
    // are found by text, the page by the area around it, and the rest by id.
    void everyTemplateControlIsInItsPlace()
    {
        // Dialog units scale with the font, so the expected pixels must come from the window's own
        // font; the same template gives other sizes under another one.
        const CDialogUnits units(dlg->font());
        QCOMPARE(dlg->initialClient().size(),
                 QSize(units.toPixelsX(orvalisDialogWidth), units.toPixelsY(orvalisDialogHeight)));
        int labels = 0;
        for (const dialogItem& item : orvalisDialogItems) {
            const QRect expected = units.toPixels(item.x, item.y, item.width, item.height);
            QWidget* widget = nullptr;
            // All labels of the template share the id IDC_STATIC, so only the text tells them
            // apart. Two labels with equal text would both resolve to the first one found.
            if (item.id == IDC_STATIC) {
                const auto found = dlg->findChildren<QLabel*>();
                auto it = std::find_if(found.begin(), found.end(), [&](QLabel* l) { return l->text() == item.text; });
                QVERIFY2(it != found.end(), item.text);
                widget = *it;
                ++labels;
            } else if (item.id == IDC_HTML_VIEW) {
                // The page stands in the template's place with FET's
                // figures, hidden until there are some.
                widget = control(IDC_PAGE_AREA);
            } else {
                widget = control(item.id);
            }
            QVERIFY2(widget, qPrintable(QString::number(item.id)));
            const QRect actual = widget->geometry();
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                // A combo box is as high as its closed field.
                QCOMPARE(actual.topLeft(), expected.topLeft());
                QCOMPARE(actual.width(), expected.width());
                // The height in the template is not used for a combo box; its size hint decides,
                // so only position and width follow the dialog units.
                QCOMPARE(actual.height(), combo->sizeHint().height());
            } else {
                QCOMPARE(actual, expected);
            }
            // The raw text is compared, so an ampersand that marks an access key counts as part of
            // it.
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                QCOMPARE(button->text(), QString::fromUtf8(item.text));
        }
        // Guards the label branch above: without this count the loop would also pass for a
        // template that lists no labels.
        QCOMPARE(labels, 2);
        // The HTML view has taken the place and id of the list placeholder.
        QVERIFY(dlg->htmlView());
        QCOMPARE(control(IDC_HTML_VIEW), dlg->htmlView());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Orvalis"));
        // No push button is the default one, or looks it.
        for (QPushButton* button : dlg->findChildren<QPushButton*>())
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->text()));
    }

    // Checks the state right after construction: the timetable controls are visible but off, and
    // only the controls that make sense without a file react.
    void beforeALoadOnlyTheFileFieldAndTheFontCheckBoxWork()
    {
        // The parentheses matter: they build a list with one false for each control, whatever the
        // length of timetableControls.
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), false));
        QVERIFY(allVisible(timetableControls));
        QCOMPARE(enabledStates({IDC_XML_FILE, IDC_SET_FONT, IDOK}), QList<bool>({true, true, true}));
        QCOMPARE(enabledStates({IDC_FONT, IDC_FONT_SIZE}), QList<bool>({false, false}));
        QVERIFY(qobject_cast<QRadioButton*>(control(IDC_VIEW_TEACHERS))->isChecked());
        QVERIFY(!qobject_cast<QCheckBox*>(control(IDC_SET_FONT))->isChecked());
        QCOMPARE(selection()->count(), 0);
        // The view is handed a blank page and not left without one, so a finished load can be
        // awaited and the rendered body exists with no text in it.
        QCOMPARE(dlg->htmlView()->pageText(), QByteArray(blankPageText));
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(renderedTexts(dlg->htmlView(), "body"), QStringList({""}));
    }

    // Each row names the items and the ticks in the same order. A view does not offer its own
    // kind: the teachers list has no "Teacher", the students list no "Students" and the rooms list
    // no "Rooms". For teachers the ticks {true, true, false} mean Students and Subject are shown
    // and Rooms is not.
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

    // Checks the starting ticks first and only then ticks everything, because the second step
    // changes the very state that the first one reads.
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
        // The tool tip repeats the closed text, so the chosen fields can be read in full wherever
        // the field is too narrow.
        QCOMPARE(combo->toolTip(), combo->closedText());

        // All fields of the kind ticked still fit in the closed list.
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemChecked(i, true);
        // Asks the style for the part of the combo box that holds text, without arrow and frame,
        // since that differs between styles. The text with all fields ticked must leave 2 pixels
        // spare: in a field 100 pixels wide it may take 98.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        QVERIFY2(combo->fontMetrics().horizontalAdvance(combo->closedText()) <= field.width() - 2,
                 qPrintable(combo->closedText()));
    }

    // Follows one load through to the browser: controls on, names filled, first name chosen, its
    // page handed to the view and rendered as a table of the right shape.
    void aLoadEnablesTheControlsAndShowsTheFirstTeacher()
    {
        loadKhartoum();
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), true));
        QVERIFY(allVisible(timetableControls));
        QCOMPARE(enabledStates({IDC_FONT, IDC_FONT_SIZE}), QList<bool>({false, false}));
        QCOMPARE(dlg->loadedPath(), fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum)).toStdString());

        // The expected names come from the fixtures of the command-line tool, so the dialog's list
        // is held against something it did not produce itself.
        const QStringList teachers = expectedNames(khartoum, "teachers");
        QCOMPARE(itemTexts(selection()), teachers);
        QCOMPARE(selection()->currentIndex(), 0);
        QCOMPARE(dlg->selectionIndex(), 0);

        CHtmlCtrl* view = dlg->htmlView();
        QCOMPARE(view->pageText(), expectedPage(pageView::teachers, teachers[0]));
        QVERIFY(waitForPage(view));
        const timeTable& table = *dlg->currentTimeTable();
        week shown;
        // Builds the same teacher's week directly to learn how many days and hours the table must
        // have, so no numbers of the example are fixed in the test.
        QVERIFY(weekBuilder(table, weekKind::teachers).build(table.findTeacher(teachers[0].toStdString()), shown));
        QStringList header{QString::fromStdString(gridCornerText)};
        for (int day = 0; day < shown.days(); ++day)
            header << QString::fromStdString(shown.dayName(day));
        // The headings are the corner and one per day. With 5 days and 8 hours that makes 6
        // headings, 9 rows including the heading row, and 8 * (5 + 1) = 48 data cells, because the
        // hour's name at the start of each row is a data cell as well.
        QCOMPARE(renderedTexts(view, "th"), header);
        QCOMPARE(renderedTexts(view, "tr").size(), shown.hours() + 1);
        QCOMPARE(renderedTexts(view, "td").size(), shown.hours() * (shown.days() + 1));
        const QStringList statistics = renderedTexts(view, "li");
        QVERIFY(statistics.size() >= 2);
        QVERIFY(statistics[0].startsWith("Total hours "));
    }

    // Each row pairs a path that cannot be loaded with the cause the user must be told. A missing
    // file and a cleared field share one cause, while a folder exists and so gets its own.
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

    // Runs the same failure twice, once with nothing loaded and once over a loaded timetable, as
    // the second case could lose data that the first does not have.
    void aFailedParseChangesNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, cause);
        // Before any load: the message with its cause, and the controls stay off.
        dlg->setXmlFilePath(path);
        // The whole lists are compared, which also proves that there was exactly one box with one
        // cause and one icon.
        QCOMPARE(dialogs->messages, QStringList({"Error reading XML file!"}));
        QCOMPARE(dialogs->details, QStringList({cause}));
        QCOMPARE(dialogs->icons, QList<messageIcon>({messageIcon::warning}));
        QVERIFY(!dlg->currentTimeTable());
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), false));

        // After a load: the timetable, the choice and the page stay.
        dialogs->messages.clear();
        // loadKhartoum insists on an empty message list, which is why the message of the first
        // failure is cleared before this call.
        loadKhartoum();
        // The rooms view is not the starting one, so a failed load that fell back to the teachers
        // view would be noticed below.
        choose(IDC_VIEW_ROOMS);
        // The address stands for the identity of the timetable: finding the same pointer after the
        // failure shows that it was not replaced by an equal one.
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
        // The number 2 is the rooms view, as in the rows of theViewChoiceRefillsTheSelection.
        QCOMPARE(dlg->viewChoice(), 2);
        QCOMPARE(enabledStates(timetableControls), QList<bool>(timetableControls.size(), true));
    }

    // Separates typing from committing. While keys arrive, a failure is shown in the field alone;
    // the box is kept for Enter. The path is typed in two pieces so that the states just before
    // and just after it becomes valid can both be seen.
    void typingAPathLoadsOnEveryChangeWithoutABox()
    {
        const QString path = fixturePath("loader/other_root.xml");
        const QString readError = QString::fromUtf8(xmlReadErrorText);
        fileField()->setFocus();
        // Leaves out the last letter, so the field ends on "other_root.xm", which does not exist.
        // Each key on the way is a load attempt of its own and none may open a box or swallow the
        // next key.
        QTest::keyClicks(fileField(), path.left(path.size() - 1));
        QCOMPARE(fileField()->text(), path.left(path.size() - 1)); // no key lost
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(!dlg->currentTimeTable());
        // The message and the cause, in the field.
        const QString noFile = readError + QStringLiteral(" No such file");
        QCOMPARE(fileField()->errorText(), noFile);
        // Only the first five characters are required of the text on display, which leaves the
        // field free to show the message shortened; errorText holds all of it.
        QVERIFY(fileField()->shownErrorText().startsWith(readError.left(5)));

        // The last key completes the path: it loads and the error goes.
        QTest::keyClick(fileField(), path.back().toLatin1());
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(fileField()->errorText().isEmpty());

        // One more key: the error is back, the timetable stays; Enter
        // commits the path and only then the box comes.
        const timeTable* loaded = dlg->currentTimeTable();
        // Appends an x, which turns the valid path into one ending in ".xmlx".
        QTest::keyClick(fileField(), Qt::Key_X);
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(fileField()->errorText(), noFile);
        QCOMPARE(dlg->currentTimeTable(), loaded);
        QTest::keyClick(fileField(), Qt::Key_Return);
        QCOMPARE(dialogs->messages, QStringList({readError}));
        QCOMPARE(dialogs->details, QStringList({QStringLiteral("No such file")}));
        QCOMPARE(dialogs->busyAtMessage, QList<bool>({false})); // the wait cursor is down for the box
        QCOMPARE(dlg->currentTimeTable(), loaded);

        // Clearing the field is no error while typing.
        dialogs->messages.clear();
        // Selecting everything first empties the field in a single change, without passing through
        // shorter paths that would each report an error.
        fileField()->selectAll();
        QTest::keyClick(fileField(), Qt::Key_Delete);
        QVERIFY(fileField()->text().isEmpty());
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(fileField()->errorText().isEmpty());
        QCOMPARE(dlg->currentTimeTable(), loaded);
    }

    // The counterpart of typing: text put in by the program starts no load, and Enter has to
    // commit it. The keypad's Enter is used here and Return in the typing test, so both keys are
    // covered.
    void enterInTheFileFieldLoadsAGoodPath()
    {
        fileField()->setFocus();
        fileField()->setText(fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum)));
        QVERIFY(!dlg->currentTimeTable()); // set, not typed: nothing yet
        QTest::keyClick(fileField(), Qt::Key_Enter);
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(!QGuiApplication::overrideCursor()); // the wait cursor went with the load
        QVERIFY(dialogs->messages.isEmpty());
    }

    // Well-formed XML with an unexpected root counts as a successful load. It therefore replaces
    // the timetable loaded before, unlike a failed parse, and leaves one without teachers.
    void aFileWithAnotherRootGivesAnEmptyTimetable()
    {
        loadKhartoum();
        dlg->setXmlFilePath(fixturePath("loader/other_root.xml"));
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(dlg->currentTimeTable()->teachers().empty());
        // The controls depend on a timetable being there and not on its having names, so they stay
        // on while the list is empty and the selection index is -1.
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
        // The old pointer is only compared and not followed, since the first timetable may be gone
        // by now.
        QVERIFY(dlg->currentTimeTable() != first);
    }

    // The view numbers are 0 for teachers, 1 for students and 2 for rooms. The test compares them
    // with viewChoice and also casts them to pageView, so both must keep this numbering.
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
        // After the detour this click is a real change of view, also in the teachers row, where
        // the window would otherwise already stand on the wanted view.
        choose(radio);
        QCOMPARE(dlg->viewChoice(), view);
        const QStringList names = expectedNames(khartoum, kind);
        QCOMPARE(itemTexts(selection()), names);
        QCOMPARE(selection()->currentIndex(), 0);
        QCOMPARE(dlg->htmlView()->pageText(), expectedPage(static_cast<pageView>(view), names[0]));
        QVERIFY(waitForPage(dlg->htmlView()));
        // value(0) gives an empty string when the page has no heading, so a page without a table
        // fails the comparison and does not stop the program.
        QCOMPARE(renderedTexts(dlg->htmlView(), "th").value(0), QStringLiteral("hour\\day"));
    }

    // Moves two names down from index 0 and then rebuilds the text of all cells from the week, so
    // the rendered page is checked cell by cell and not just as a string.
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
        // A students set's cells hold the subject only (and the sets of a
        // lesson for a part of it); a line breaks between parts and between
        // lessons, around the blanks of the separators, and the names keep
        // their "/".
        const timeTable& table = *dlg->currentTimeTable();
        // The set is looked up by name because the week is built from a reference into this
        // timetable's own list of students sets.
        nameRef set = table.students().find(names[2].toStdString());
        week shown;
        QVERIFY(weekBuilder(table, weekKind::students, set).build(set, shown));
        // The cells are collected hour by hour, with the hour's name ahead of the days, because
        // the browser returns the data cells in document order, row after row.
        QStringList cells;
        for (int hourOfDay = 0; hourOfDay < shown.hours(); ++hourOfDay) {
            cells << QString::fromStdString(shown.hourName(hourOfDay)).remove('/');
            for (int day = 0; day < shown.days(); ++day) {
                std::string text;
                for (const weekLesson& lesson : shown.lessonsAt(day, hourOfDay)) {
                    // The first lesson of a slot is recognised by its address, so the loop must go
                    // over the same stored lessons that front() refers to; copies would put a
                    // separator before the first one too.
                    if (&lesson != &shown.lessonsAt(day, hourOfDay).front())
                        text += "  ";
                    // The place of a name decides what goes before it: two blanks at the start of
                    // a further part, a comma inside a part, otherwise nothing. A lesson with
                    // parts "Music" and "Ana, Bo" followed by one with "Choir" and "Cy" thus reads
                    // "Music  Ana, Bo  Choir  Cy".
                    forEachName(lesson, fieldSubject, [&text](namePlace place, const std::string& name) {
                        text += place == namePlace::firstOfPart ? "  " : place == namePlace::inPart ? ", " : "";
                        text += name;
                    });
                }
                // A slot without lessons gets a text only when it is a break or not available; a
                // plainly free one stays an empty cell.
                if (shown.lessonsAt(day, hourOfDay).empty() && shown.freeAt(day, hourOfDay) != freeKind::free)
                    text = shown.freeAt(day, hourOfDay) == freeKind::breakTime ? breakText : notAvailableText;
                cells << QString::fromStdString(text);
            }
        }
        QCOMPARE(renderedTexts(dlg->htmlView(), "td"), cells);
    }

    // loader/lessons.xml: Field is only a real room of a virtual one, and Hall
    // holds a lesson of two teachers beside another lesson at Monday 1.
    void aRoomWeekShowsEveryLessonAndTeacherOfASlot()
    {
        // Uses a small file made for these cases: a room known only through a virtual one must be
        // listed, and a slot with several lessons must show them all.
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
        // Cell 0 is the name of the first hour, so cell 1 is the first day's first hour. It holds
        // two lessons, the first with both of its teachers, and the double blanks are where the
        // lines break.
        QCOMPARE(renderedTexts(dlg->htmlView(), "td").value(1), QStringLiteral("Music  Ana, Bo  Choir  Cy"));
    }

    // The title names the loaded file and how much of its data file was
    // used, and the status line under the page says so too, in full; a
    // failed load leaves both as they were.
    void theTitleAndTheStatusLineTellOfTheStructure()
    {
        // Takes one window through a file without a data file, one with the whole school, one
        // whose data file is broken, and then loads that fail. The order matters, as each step
        // also shows that nothing of the step before is left over, or that a failure left it
        // alone.
        auto* status = qobject_cast<QLabel*>(control(IDC_STRUCTURE_STATUS));
        QVERIFY(status && status->isVisible());
        QCOMPARE(status->text(), QString()); // nothing loaded
        // Under the page, across the window, above the exports.
        const QRect page = control(IDC_PAGE_AREA)->geometry();
        QVERIFY(status->geometry().top() >= page.bottom());
        QCOMPARE(status->geometry().left(), page.left());
        QCOMPARE(status->geometry().right(), page.right());
        QVERIFY(status->geometry().bottom() < control(IDC_EXPORT_TEACHERS)->geometry().top());

        loadKhartoum();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Orvalis - khartoum_teachers.xml"));
        // The data file's name comes from the teachers file: khartoum_teachers.xml leads to
        // khartoum_data_and_timetable.fet in the same folder. Its absence is told in the status
        // line only; the title then has just the file name.
        QCOMPARE(status->text(), QStringLiteral("No school structure: no khartoum_data_and_timetable.fet beside the file"));
        dlg->setXmlFilePath(fixturePath("structure/school/school_teachers.xml"));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Orvalis - school_teachers.xml with the whole school"));
        QCOMPARE(status->text(), QStringLiteral("Whole school read from school_data_and_timetable.fet"));
        choose(IDC_VIEW_STUDENTS);
        // 7B-g is known only from the structure.
        QVERIFY(itemTexts(selection()).contains("7B-g"));
        QCOMPARE(dlg->htmlView()->pageText(), expectedPage(pageView::students, "10"));

        // A copy of a good teachers file beside a broken data file of the matching name. The
        // timetable must still load without a box, with the trouble told in the title and the
        // status line.
        QTemporaryDir folder;
        const QString teachers = folder.filePath("t_teachers.xml");
        QVERIFY(QFile::copy(fixturePath("structure/school/school_teachers.xml"), teachers));
        // The text is 20 bytes long and ends with both elements open. Counted from 0, the byte 19
        // in the expected message is its last one.
        QVERIFY(writeTextFile(folder.filePath("t_data_and_timetable.fet"), "<fet><Students_List>"));
        dlg->setXmlFilePath(teachers);
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Orvalis - t_teachers.xml - School structure not read: "
                                                    "Not well-formed XML: Start-end tags mismatch at byte 19"));
        QCOMPARE(status->text(), QStringLiteral("School structure not read: "
                                                "Not well-formed XML: Start-end tags mismatch at byte 19"));
        QCOMPARE(status->toolTip(), status->text());
        // The window's title may be cut short by the window manager; the
        // status line shows the whole reason at the window's first size.
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->width());
        // This set came from the structure of the file before, and its absence shows that the old
        // structure went with the old timetable.
        QVERIFY(!itemTexts(selection()).contains("7B-g"));
        // The teachers file loaded: the field shows no error of its own.
        QVERIFY(fileField()->errorText().isEmpty());
        const QString unreadTitle = dlg->windowTitle();

        // A path typed on that does not load: the cause stands in the field,
        // the title still names the timetable shown.
        fileField()->setFocus();
        // Puts the caret at the end without selecting, so the next key is appended to the path and
        // neither lands inside it nor replaces it.
        fileField()->end(false);
        QTest::keyClick(fileField(), Qt::Key_X);
        QCOMPARE(fileField()->errorText(), QString::fromUtf8(xmlReadErrorText) + QStringLiteral(" No such file"));
        QCOMPARE(dlg->windowTitle(), unreadTitle);

        // Now the failure is committed and opens a box, but the title and the status line still
        // speak of the timetable on display, including the trouble with its data file.
        dlg->setXmlFilePath(fixturePath("loader/malformed.xml"));
        QCOMPARE(dialogs->messages, QStringList({"Error reading XML file!"}));
        QCOMPARE(dlg->windowTitle(), unreadTitle);
        QCOMPARE(status->text(), QStringLiteral("School structure not read: "
                                                "Not well-formed XML: Start-end tags mismatch at byte 19"));

        // A file whose name says nothing of FET's data file.
        dlg->setXmlFilePath(fixturePath("loader/lessons.xml"));
        QVERIFY(status->text().startsWith(QStringLiteral("No school structure: the file's name does not end in")));
    }

    // A data file of another run of FET: its structure is used, and the
    // title and the status line name the first difference.
    void theTitleNamesADataFileThatDoesNotBelong()
    {
        // Works on copies in a temporary folder, since one of the two files is altered to make
        // them disagree.
        QTemporaryDir folder;
        const QString teachers = folder.filePath("t_teachers.xml");
        QVERIFY(QFile::copy(fixturePath("structure/whole-school/whole-school_teachers.xml"), teachers));
        QFile data(fixturePath("structure/whole-school/whole-school_data_and_timetable.fet"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        QByteArray moved = data.readAll();
        // The place to alter is found by its exact text, tabs and line ends included, so a
        // reformatted fixture needs this string changed with it.
        const QByteArray start = "<Activity_Id>5</Activity_Id>\n\t<Preferred_Day>Tuesday</Preferred_Day>\n\t"
                                 "<Preferred_Hour>";
        // Without this check a fixture that no longer has the text would be copied unaltered, as
        // replace() simply does nothing when it finds no match.
        QVERIFY(moved.contains(start + "5<"));
        // Moves activity 5 from hour 5 to hour 4 on Tuesday in the data file alone. The teachers
        // file still has it at hour 5, which is the difference the message names.
        moved.replace(start + "5<", start + "4<");
        QVERIFY(writeTextFile(folder.filePath("t_data_and_timetable.fet"), moved));
        dlg->setXmlFilePath(teachers);
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Orvalis - t_teachers.xml with school structure - Only the school "
                                                    "structure used: The data file does not belong to this "
                                                    "timetable: activity 5 of teacher Ben at Tuesday 5 is only in "
                                                    "the teachers file"));
        auto* status = qobject_cast<QLabel*>(control(IDC_STRUCTURE_STATUS));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Only the school structure used: The data file does not belong to this "
                                                "timetable: activity 5 of teacher Ben at Tuesday 5 is only in the "
                                                "teachers file"));
        // A data file that does not match supplies the structure but not the whole school, so the
        // first is set and the second is not.
        QVERIFY(!dlg->currentTimeTable()->school());
        QVERIFY(dlg->currentTimeTable()->structure());
    }

    void aViewWithoutNamesSaysSo()
    {
        // The smallest useful timetable: one teacher with one lesson that has a subject and a
        // students set but no room, so the teachers view has a page and the rooms view has no name
        // to offer.
        QTemporaryDir folder;
        const QString path = folder.filePath("no_rooms_teachers.xml");
        QVERIFY(writeTextFile(path, "<Teachers_Timetable><Teacher name=\"Ann\"><Day name=\"Mon\"><Hour name=\"1\">"
                                    "<Subject name=\"Maths\"/><Students name=\"5a\"/></Hour></Day></Teacher>"
                                    "</Teachers_Timetable>"));
        dlg->setXmlFilePath(path);
        QVERIFY(dlg->currentTimeTable());
        const QByteArray page = dlg->htmlView()->pageText();
        // Makes sure the page kept for the later comparison really shows the lesson, so that two
        // equal but empty pages cannot pass.
        QVERIFY(page.contains("5a"));
        choose(IDC_VIEW_ROOMS);
        QCOMPARE(selection()->count(), 0);
        QCOMPARE(dlg->selectionIndex(), -1);
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(renderedTexts(dlg->htmlView(), "table").size(), 0);
        QCOMPARE(renderedTexts(dlg->htmlView(), "body"), QStringList({"This timetable has no rooms"}));
        // Back to a view with names: its first page again.
        choose(IDC_VIEW_TEACHERS);
        QCOMPARE(dlg->htmlView()->pageText(), page);

        // A timetable without teachers says so too, and shows no page of
        // the timetable before.
        loadKhartoum();
        // Goes from a full timetable to one without teachers, so a page left standing from the
        // first would show up in the rendered body.
        dlg->setXmlFilePath(fixturePath("loader/other_root.xml"));
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(renderedTexts(dlg->htmlView(), "body"), QStringList({"This timetable has no teachers"}));
    }

    // The two files differ in the script of their day names, and the direction of the whole table
    // is expected to follow that.
    void eachCellReadsInItsOwnDirection_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tableDirection");
        QTest::newRow("Arabic days") << "fet/High-school_teachers.xml" << "rtl";
        QTest::newRow("English days") << QStringLiteral("examples/%1.xml").arg(khartoum) << "ltr";
    }

    // Checks the page text first and then the styles that the browser computed, because the marks
    // in the text work only together with the style sheet.
    void eachCellReadsInItsOwnDirection()
    {
        QFETCH(QString, file);
        QFETCH(QString, tableDirection);
        dlg->setXmlFilePath(fixturePath(file));
        QVERIFY(dlg->currentTimeTable());
        // The page text marks each name; the view's style sheet isolates it.
        const QString first = selection()->itemText(0);
        QCOMPARE(dlg->htmlView()->pageText(), expectedPage(pageView::teachers, first));
        QVERIFY(waitForPage(dlg->htmlView()));
        const QString styles = QStringLiteral(
            "Array.from(document.querySelectorAll('bdi')).map(e => getComputedStyle(e).unicodeBidi)");
        const QStringList nameBidi = renderedValue(dlg->htmlView(), styles).toStringList();
        // Guards the next comparison: on a page without marked names both lists would be empty and
        // equal.
        QVERIFY(nameBidi.size() > 2);
        QCOMPARE(nameBidi, QStringList(nameBidi.size(), QStringLiteral("isolate")));
        QCOMPARE(renderedValue(dlg->htmlView(), "getComputedStyle(document.querySelector('table')).direction").toString(),
                 tableDirection);
        // The name above the table is for paper only.
        QCOMPARE(renderedValue(dlg->htmlView(), "getComputedStyle(document.body, '::before').content").toString(),
                 QStringLiteral("none"));
        // The statistics lines stay left to right.
        QCOMPARE(renderedValue(dlg->htmlView(), "getComputedStyle(document.querySelector('ul')).direction").toString(),
                 QStringLiteral("ltr"));
    }

    // In FET's Tunisian example "1ث01" starts with a digit and goes on in
    // Arabic: read left to right it is "101ث", right to left "01ث1".
    void aMixedDirectionNameReadsTheSameInCellsLinesAndTheList()
    {
        dlg->setXmlFilePath(fixturePath("fet/Diff1TverouillageTPass3-excerpt_teachers.xml"));
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(waitForPage(dlg->htmlView()));
        // For each element holding the name: whether its first character
        // (the digit) stands right of its second (the Arabic letter).
        const QString script = QStringLiteral(
            "Array.from(document.querySelectorAll('td bdi, li bdi')).filter(e => e.textContent == '1\u062b01')"
            ".map(e => { const r = document.createRange();"
            " const x = i => { r.setStart(e.firstChild, i); r.setEnd(e.firstChild, i + 1);"
            " return r.getBoundingClientRect().left; };"
            " return (e.closest('li') ? 'line' : 'cell') + (x(0) > x(1) ? ' right to left' : ' left to right'); })");
        // The script measures the left edge of single characters on the rendered page. If the
        // digit's edge is at 50 and the letter's at 40, the name reads right to left. The prefix
        // "line" or "cell" tells a statistics line from a table cell.
        const QStringList order = renderedValue(dlg->htmlView(), script).toStringList();
        QCOMPARE(order.count(QStringLiteral("line right to left")), 2); // the min and max lines
        QVERIFY(order.count(QStringLiteral("cell right to left")) > 0);
        // Together with the counts above this says that no occurrence is laid out the other way,
        // and not merely that some are right.
        QCOMPARE(order.count(QStringLiteral("cell left to right")) + order.count(QStringLiteral("line left to right")), 0);

        // The names list draws the name isolated in the same way.
        choose(IDC_VIEW_STUDENTS);
        // The items hold the plain names without direction marks, so they can be compared and
        // looked up as they are. The isolation belongs to the drawing, which is why the class of
        // the list is checked next.
        QCOMPARE(itemTexts(selection()), QStringList({QStringLiteral("1ث01"), QStringLiteral("1ث01(م)")}));
        QVERIFY(qobject_cast<CNameComboBox*>(selection()));
    }

    void thePageIsSetInTheWindowsFontAndTheHoursColumnIsNarrow()
    {
        loadKhartoum();
        QVERIFY(waitForPage(dlg->htmlView()));
        const QString family =
            renderedValue(dlg->htmlView(), "getComputedStyle(document.querySelector('td')).fontFamily").toString();
        // The browser returns a list of families with names quoted, so only its beginning is
        // compared and fallback fonts may follow.
        QVERIFY2(family.startsWith(QLatin1Char('"') + dlg->font().family() + QLatin1Char('"')), qPrintable(family));

        // The first column is as wide as its longest line (the corner's
        // "hour\day" or an hour name), with the cell's padding and border.
        const QVariantList widths = renderedValue(dlg->htmlView(), QStringLiteral(
            "(() => { const cells = Array.from(document.querySelectorAll('tr > :first-child'));"
            " const r = document.createRange();"
            " const longest = Math.max(...cells.map(c => { r.selectNodeContents(c); return r.getBoundingClientRect().width; }));"
            " return [cells[0].getBoundingClientRect().width, longest, document.querySelector('table').getBoundingClientRect().width]; })()"))
                                        .toList();
        QCOMPARE(widths.size(), 3);
        const double column = widths[0].toDouble();
        const double longest = widths[1].toDouble();
        // Allows 8 pixels for padding and border: with a longest line of 60 the column may be 60
        // to 68 wide. The check below also keeps it under a tenth of the table, so at 800 pixels
        // under 80.
        QVERIFY2(column >= longest && column <= longest + 8,
                 qPrintable(QStringLiteral("column %1, longest line %2").arg(column).arg(longest)));
        QVERIFY(column < widths[2].toDouble() / 10);
    }

    void thePageOffersPrintAndSaveAsPdf()
    {
        // With this policy Qt builds the context menu from the widget's own actions, so the list
        // of actions is the menu the user sees.
        QCOMPARE(dlg->htmlView()->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList texts;
        for (QAction* action : dlg->htmlView()->actions())
            texts << action->text();
        // The order is relied on elsewhere: the printing test triggers the second action to save
        // as PDF.
        QCOMPARE(texts, QStringList({QStringLiteral("Print\u2026"), QStringLiteral("Save as PDF\u2026")}));
        QCOMPARE(dlg->htmlView()->actions()[0]->shortcut(), QKeySequence(QKeySequence::Print));
    }

    // Printing to a file (the print dialog's "Print to File") and "Save as
    // PDF" write the same vector PDF: text, lines across the paper, no
    // pictures; in landscape, the name whose week it is above the table.
    void printingAndSavingAsPdfWriteTheSameVectorPage()
    {
        // Writes the same page in both ways, reads both files back and compares them, so the two
        // routes cannot drift apart.
        QTemporaryDir folder;
        loadKhartoum();
        QVERIFY(waitForPage(dlg->htmlView()));
        // Ctrl+P is a shortcut of the window, and shortcuts work only while their window is
        // active.
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        // Fixes the mask for new files so that the expected mode does not depend on who runs the
        // test: 0666 without 022 is 0644. Qt reports the owner's rights a second time as those of
        // the current user, hence the ReadUser and WriteUser below.
        const mode_t oldMask = ::umask(022);
        QJsonObject written[2];
        // The flag also serves as the index: the saved file's contents go to written[0] and the
        // printed file's to written[1].
        for (const bool print : {false, true}) {
            const QString pdf = folder.filePath(print ? "printed.pdf" : "saved.pdf");
            dialogs->messages.clear();
            dialogs->details.clear();
            dialogs->icons.clear();
            if (print) {
                dialogs->printAnswer = pdf;
                QTest::keyClick(dlg, Qt::Key_P, Qt::ControlModifier);
                QCOMPARE(dialogs->printRequests, 1);
            } else {
                dialogs->saveAnswers << pdf;
                dlg->htmlView()->actions()[1]->trigger();
                QCOMPARE(dialogs->saveRequests.size(), 1u);
                QCOMPARE(dialogs->saveRequests[0].defaultSuffix, QStringLiteral("pdf"));
                QVERIFY(dialogs->saveRequests[0].proposedPath.endsWith(selection()->itemText(0) + ".pdf"));
            }
            // The writing goes on after the slot has returned. The busy state must be there at
            // once, and the wait below keeps the event loop running until the work ends.
            QVERIFY(dlg->isPrinting());
            QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrinting(), 30000);
            // Where it went.
            QCOMPARE(dialogs->messages, QStringList({"File saved"}));
            QCOMPARE(dialogs->details, QStringList({QFileInfo(pdf).absoluteFilePath()}));
            QCOMPARE(dialogs->icons, QList<messageIcon>({messageIcon::information}));
            // The user's usual mode for a new file, not a private one.
            QCOMPARE(QFileInfo(pdf).permissions() & 0x7777,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                         QFile::ReadOther);
            // Read only after isPrinting has turned false and the mode was checked, when the file
            // is complete.
            written[print] = pdfPages(pdf);
        }
        ::umask(oldMask);
        // These checks also protect the final comparison: two files that could not be read would
        // give equal error objects, but those have no "text" and fail here.
        for (const QJsonObject& page : written) {
            QVERIFY2(page["text"].toString().contains(selection()->itemText(0)), qPrintable(page["text"].toString()));
            QVERIFY(page["text"].toString().contains("Total hours"));
            QCOMPARE(page["images"].toInt(), 0);
            QVERIFY(page["width"].toDouble() > page["height"].toDouble()); // landscape
            // The table spans the paper between the margins of 10 mm.
            const double margin = 10 / 25.4 * 72;
            // Both figures are in points, 72 to the inch, so 10 mm is about 28.3. On a page 842
            // points wide 785.3 remain between the margins, and the drawing must cover at least 98
            // percent of that, about 770.
            const double across = page["drawnRight"].toDouble() - page["drawnLeft"].toDouble();
            QVERIFY2(across > 0.98 * (page["width"].toDouble() - 2 * margin), qPrintable(QString::number(across)));
        }
        QCOMPARE(written[1], written[0]);
    }

    // With the school's data file the printed page names the institution
    // before whose week it is.
    void aPrintedPageNamesTheInstitution()
    {
        // Uses a fixture with a complete data file, as the institution's name stands there and not
        // in the teachers file.
        QTemporaryDir folder;
        const QString pdf = folder.filePath("page.pdf");
        dlg->setXmlFilePath(fixturePath("structure/whole-school/whole-school_teachers.xml"));
        QVERIFY(waitForPage(dlg->htmlView()));
        dialogs->saveAnswers << pdf;
        dlg->OnSavePageAsPdf();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrinting(), 30000);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        const QString content = pdfPages(pdf)["text"].toString();
        const qsizetype institution = content.indexOf(QStringLiteral("Hand-made whole school"));
        // Position 0 means that the name is the very first text on the paper. A missing name would
        // give -1 and fail as well.
        QVERIFY2(institution == 0, qPrintable(content));
        QVERIFY2(content.indexOf(QStringLiteral("Ana")) > institution, qPrintable(content));
    }

    // Covers three destinations in turn: a folder that does not exist, the loaded timetable
    // itself, and an existing file that may be replaced.
    void aPdfThatCannotBeWrittenIsReported()
    {
        QTemporaryDir folder;
        loadKhartoum();
        QVERIFY(waitForPage(dlg->htmlView()));
        dialogs->saveAnswers << folder.filePath("no/such/folder/page.pdf");
        dlg->OnSavePageAsPdf();
        // The wait works both for a refusal given at once and for one that comes while the page is
        // being written.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrinting(), 30000);
        QCOMPARE(dialogs->messages, QStringList({"Error printing the page"}));
        QCOMPARE(dialogs->details, QStringList({"The folder cannot be written: No such file or directory"}));
        QCOMPARE(dialogs->icons, QList<messageIcon>({messageIcon::warning}));

        // Saved as any other file: never over the timetable it shows, and
        // an existing file keeps its mode.
        dialogs->messages.clear();
        dialogs->details.clear();
        // Offers the path of the loaded timetable as the place for the PDF, which has to be
        // refused before anything is written over it.
        dialogs->saveAnswers << QString::fromStdString(dlg->loadedPath());
        dlg->OnSavePageAsPdf();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrinting(), 30000);
        QCOMPARE(dialogs->details, QStringList({"The destination is the timetable file that was loaded"}));
        const QString existing = folder.filePath("existing.pdf");
        QVERIFY(writeTextFile(existing, "old"));
        // Mode 0600 differs from what a new file would usually get, so finding it again afterwards
        // shows that the old mode was carried over.
        QVERIFY(QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
        dialogs->messages.clear();
        dialogs->saveAnswers << existing;
        dlg->OnSavePageAsPdf();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrinting(), 30000);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        QCOMPARE(QFileInfo(existing).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // The file held three bytes before, so this size shows that the page has replaced the old
        // content.
        QVERIFY(QFileInfo(existing).size() > 1000);
        // Hidden entries are listed too, so a temporary folder whose name starts with a dot would
        // also be found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"existing.pdf"})); // no staging folder left
    }

    // Shows when an option is left out. The number of copies and their collation are sent only for
    // more than one copy, so the first row has neither, and DuplexAuto sends no "sides", which
    // leaves the choice to the printer. The colour mode is in each row.
    void aPrinterGetsThePdfWithTheChoicesOfThePrintDialog_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<int>("duplex");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("as it comes") << 1 << true << int(QPrinter::DuplexNone) << false
                                     << QStringList({"sides=one-sided", "print-color-mode=color"});
        QTest::newRow("three copies, not collated, both sides, grey")
            << 3 << false << int(QPrinter::DuplexLongSide) << true
            << QStringList({"copies=3", "multiple-document-handling=separate-documents-uncollated-copies",
                            "sides=two-sided-long-edge", "print-color-mode=monochrome"});
        QTest::newRow("two collated copies, the printer's sides")
            << 2 << true << int(QPrinter::DuplexAuto) << false
            << QStringList({"copies=2", "multiple-document-handling=separate-documents-collated-copies",
                            "print-color-mode=color"});
        QTest::newRow("short edge") << 1 << true << int(QPrinter::DuplexShortSide) << false
                                    << QStringList({"sides=two-sided-short-edge", "print-color-mode=color"});
    }

    void aPrinterGetsThePdfWithTheChoicesOfThePrintDialog()
    {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(int, duplex);
        QFETCH(bool, grey);
        QFETCH(QStringList, options);
        QStringList shown;
        // The options are joined as name=value in the order they are produced, so the comparison
        // fixes their order as well.
        for (const auto& [name, value] : printJobOptions({copies, collate, static_cast<QPrinter::DuplexMode>(duplex), grey}))
            shown << QString::fromStdString(name + "=" + value);
        QCOMPARE(shown, options);

        // "Print to File" writes the file; any other goes to the printer.
        QPrinter printer;
        // The format and the file name together are what marks a job for a file; printTargetOf
        // reads them from the QPrinter and nothing is printed here.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/some/where/page.pdf"));
        const printTarget toFile = printTargetOf(printer);
        QVERIFY(toFile.toFile);
        QCOMPARE(toFile.fileName, QStringLiteral("/some/where/page.pdf"));
        // Qt ignores this request where it knows no printer and stays with PDF, so the part below
        // runs only on machines that have one.
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (printer.outputFormat() == QPrinter::NativeFormat) { // where the print service knows a printer
            const printTarget toPrinter = printTargetOf(printer);
            QVERIFY(!toPrinter.toFile);
            QCOMPARE(toPrinter.printerName, printer.printerName());
        }
    }

    // An empty reason means that the job was taken. The target has just a name, one that no print
    // service should know, so the few bytes handed over need not be a complete document.
    void aPrinterThatCannotTakeTheJobIsReported()
    {
        printTarget target;
        target.printerName = QStringLiteral("orvalis-test-no-such-printer");
        const QString reason = sendPdfToPrinter(target, QStringLiteral("Orvalis - test"), QByteArray("%PDF-1.4\n"));
        QVERIFY2(!reason.isEmpty(), "a printer that is not there took a job");
    }

    // No answers are queued, and the scripted dialogs then behave as if the user had cancelled. In
    // both cases the window must not enter its busy state.
    void cancellingThePrintDialogPrintsNothing()
    {
        loadKhartoum();
        dlg->OnPrintPage();
        QCOMPARE(dialogs->printRequests, 1);
        QVERIFY(!dlg->isPrinting());
        dlg->OnSavePageAsPdf(); // the save dialog cancelled
        QVERIFY(!dlg->isPrinting());
    }

    // The click goes near the left edge for the same reason as in choose. Clicking twice shows
    // that the font controls follow the box in both directions.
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

    // The answers are used up in order: the empty one stands for a cancelled dialog, the second is
    // the chosen path.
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
        // Choosing a file does two things, filling the field and loading at once, without Enter.
        QCOMPARE(fileField()->text(), path);
        QVERIFY(dlg->currentTimeTable());
    }

    // Sends the drag events directly to the window in the order Qt uses, entering first and
    // dropping second. sendEvent returns after the window has handled the event, so the result can
    // be read on the next line.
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
        // Starts from a refused state, so the event could end up accepted only if the window did
        // so for data without a file.
        refused.setAccepted(false);
        QApplication::sendEvent(dlg, &refused);
        QVERIFY(!refused.isAccepted());
    }

    // One row for each kind of control on which Enter must not close the window or press a button.
    void enterDoesNothingButOnAPushButton_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("file field") << IDC_XML_FILE;
        QTest::newRow("view choice") << IDC_VIEW_STUDENTS;
        QTest::newRow("names list") << IDC_SELECTION;
        QTest::newRow("page") << IDC_HTML_VIEW;
        QTest::newRow("field list") << IDC_TEACHER_FIELDS;
        QTest::newRow("font check box") << IDC_SET_FONT;
    }

    void enterDoesNothingButOnAPushButton()
    {
        QFETCH(int, id);
        loadKhartoum();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        // Keys must go to the widget that really receives them. For the page that is a child
        // standing in as its focus proxy, so the target is exchanged after the focus is set.
        QWidget* target = control(id);
        target->setFocus();
        if (QWidget* proxy = target->focusProxy()) // the page's render widget
            target = proxy;
        const timeTable* loaded = dlg->currentTimeTable();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(target, key);
        // The page hands keys it does not use back to the window later.
        QTest::qWait(id == IDC_HTML_VIEW ? 300 : 0);
        QVERIFY(dlg->isVisible());
        QVERIFY(dialogs->saveRequests.empty()); // no export button pressed either
        QVERIFY(dlg->currentTimeTable() != nullptr);
        // In the file field Enter commits the path and loads it again, which gives a new
        // timetable. On the other controls the same one must still be there.
        if (id != IDC_XML_FILE)
            QCOMPARE(dlg->currentTimeTable(), loaded);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // The buttons are pressed from the least to the most drastic: the exit button comes last,
    // since it closes the window that the earlier steps need.
    void enterPressesTheFocusedPushButton()
    {
        loadKhartoum();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        control(IDC_EXPORT_TEACHERS)->setFocus();
        // No answer is queued, so the dialog counts as cancelled; the recorded request is the
        // proof that the button was pressed.
        QTest::keyClick(control(IDC_EXPORT_TEACHERS), Qt::Key_Return); // the save dialog, cancelled
        QCOMPARE(dialogs->saveRequests.size(), 1u);
        QVERIFY(dlg->isVisible());
        fileField()->browseButton()->setFocus();
        QTest::keyClick(fileField()->browseButton(), Qt::Key_Return); // the open dialog, cancelled
        QCOMPARE(dialogs->openRequests.size(), 1u);
        control(IDOK)->setFocus();
        QTest::keyClick(control(IDOK), Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
    }

    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("file field") << IDC_XML_FILE;
        QTest::newRow("names list") << IDC_SELECTION;
        QTest::newRow("page") << IDC_HTML_VIEW;
    }

    // The page is loaded before the key is sent, so that the row for the page tests a working
    // browser and not one still starting.
    void escapeClosesTheWindow()
    {
        QFETCH(int, id);
        loadKhartoum();
        QVERIFY(waitForPage(dlg->htmlView()));
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        QWidget* target = control(id);
        target->setFocus();
        if (QWidget* proxy = target->focusProxy())
            target = proxy;
        QTest::keyClick(target, Qt::Key_Escape);
        // Waits for the closing, as the page passes unused keys back to the window only later.
        QTRY_VERIFY(!dlg->isVisible());
    }

    // Mixes the ways of opening with the kinds of list: names, fields with ticks, fonts and font
    // sizes.
    void escapeClosesAnOpenListFirst_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("names list, clicked open") << IDC_SELECTION << true;
        QTest::newRow("names list, Alt+Down") << IDC_SELECTION << false;
        QTest::newRow("field list, clicked open") << IDC_ROOM_FIELDS << true;
        QTest::newRow("field list, Alt+Down") << IDC_TEACHER_FIELDS << false;
        QTest::newRow("font list, Alt+Down") << IDC_FONT << false;
        QTest::newRow("font size list, clicked open") << IDC_FONT_SIZE << true;
    }

    // Presses Esc twice. The first may only close the open list and must change neither choice nor
    // ticks; the second, with nothing open, closes the window.
    void escapeClosesAnOpenListFirst()
    {
        QFETCH(int, id);
        QFETCH(bool, byMouse);
        loadKhartoum();
        // The font lists are off until this box is ticked, and a disabled list could not be opened
        // in their rows.
        qobject_cast<QCheckBox*>(control(IDC_SET_FONT))->click();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        auto* combo = qobject_cast<QComboBox*>(control(id));
        QVERIFY(combo && combo->isEnabled());
        // The choice and the ticks are noted before the list opens. For a list without ticks the
        // second is empty and the index alone tells of a change.
        const int chosen = combo->currentIndex();
        const auto checks = itemChecksOf(combo);
        combo->setFocus();
        // The click goes 8 pixels from the right edge, on the arrow. In a combo box that can be
        // edited, a click on the text would set the caret and open nothing.
        if (byMouse)
            QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 8, combo->height() / 2));
        else
            QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(combo->view()->isVisible());
        // An open list takes the keyboard focus, so the key goes to whichever widget has it now
        // and not to the combo box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->view()->isVisible());
        // Gives a late closing of the window time to happen; without the pause the next check
        // could pass too early.
        QTest::qWait(100);
        QVERIFY(dlg->isVisible());
        // Nothing chosen or ticked on the way.
        QCOMPARE(combo->currentIndex(), chosen);
        QCOMPARE(itemChecksOf(combo), checks);
        QVERIFY(dlg->currentTimeTable());
        // With nothing open, Esc closes the window.
        QTest::keyClick(combo, Qt::Key_Escape);
        QTRY_VERIFY(!dlg->isVisible());
    }

    // Goes through the window by keyboard alone. The order counts: the names list is disabled
    // until a file is loaded, so Ctrl+O has to load one before Alt+S can lead there.
    void theKeyboardReachesTheFileControls()
    {
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        // The browse button follows the field in the tab order.
        fileField()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fileField()->browseButton()));
        // Space on the button and Ctrl+O anywhere ask for a file.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(dialogs->openRequests.size(), 1u);
        // Queued only now, so the request made with the space bar was a cancelled one and this
        // path answers Ctrl+O.
        dialogs->openAnswers << fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum));
        QTest::keyClick(dlg, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs->openRequests.size(), 2u);
        QVERIFY(dlg->currentTimeTable());

        // The labels' access keys lead to their controls.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(selection()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fileField()));
    }

    void screenReadersNameTheControlsByTheirLabels_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("label");
        QTest::newRow("file field") << IDC_XML_FILE << "Teacher XML file :";
        QTest::newRow("names list") << IDC_SELECTION << "Show time schedule for:";
    }

    // Asks the accessibility interface which objects label the control, as a screen reader would.
    // The list must have exactly one entry, so a missing relation and a second one both fail.
    void screenReadersNameTheControlsByTheirLabels()
    {
        QFETCH(int, id);
        QFETCH(QString, label);
        loadKhartoum();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(id));
        QVERIFY(accessible);
        QStringList labels;
        for (const auto& relation : accessible->relations(QAccessible::Label))
            labels << relation.first->text(QAccessible::Name);
        QCOMPARE(labels, QStringList({label}));
    }

    // Notes the places before the window grows by 100 by 80 pixels and then checks who takes up
    // the space. The page grows both ways, the file field only in width, the export button moves
    // down by 80, and the exit button moves by 100 and 80 to stay in its corner.
    void theWindowGrowsAroundItsControls()
    {
        const QRect view = control(IDC_PAGE_AREA)->geometry();
        const QRect exportButton = control(IDC_EXPORT_TEACHERS)->geometry();
        const QRect exitButton = control(IDOK)->geometry();
        const QRect file = control(IDC_XML_FILE)->geometry();
        dlg->resize(dlg->size() + QSize(100, 80));
        QCOMPARE(control(IDC_PAGE_AREA)->geometry(), view.adjusted(0, 0, 100, 80));
        QCOMPARE(dlg->htmlView()->size(), view.size() + QSize(100, 80));
        QCOMPARE(control(IDC_EXPORT_TEACHERS)->geometry(), exportButton.translated(0, 80));
        QCOMPARE(control(IDOK)->geometry(), exitButton.translated(100, 80));
        QCOMPARE(control(IDC_XML_FILE)->geometry(), file.adjusted(0, 0, 100, 0));
        // The size taken from the template is also the smallest one, so the controls are never
        // squeezed below their designed places.
        QCOMPARE(dlg->minimumSize(), dlg->initialClient().size());
    }
};

// The moc file included after this supplies the meta-object of a class declared in a source file.
// QTest::qExec uses it to find the test slots and to pair each with its "_data" function by name.
ORVALIS_GUI_TEST_MAIN(orvalisDlgTest)
#include "orvalisDlgTest.moc"
