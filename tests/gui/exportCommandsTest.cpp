// The export commands of COrvalisDlg, end to end: field choice, proposed
// file name, save dialog, workbook font and the messages. Workbooks are read
// back with openpyxl.
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QJsonArray>
#include <QLineEdit>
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

namespace {

// The stem names both the sample timetable and its lists of expected names, so load() and
// expectedNames() speak of the same school.
const QString khartoum = QStringLiteral("khartoum_teachers");

// Sheet titles, and of the second sheet (the first entity) the text of
// every cell of its tables (the bordered ones; the teacher's figures under
// them are not) and the font of its first cell.
const char* readWorkbookScript = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[1]
cells = [c for row in sheet.iter_rows() for c in row if c.value is not None and c.border.left.style]
first = cells[0]
print(json.dumps({
    "sheets": book.sheetnames,
    "texts": [c.value for c in cells],
    "font": first.font.name, "size": first.font.sz,
    "centred": first.alignment.horizontal == "center",
}))
)";

// Hands the saved file to a separate Python process and parses the one JSON object it prints. On
// failure the result is an empty object, whose fields read as "" or 0, so a comparison with
// "Calibri" or 11.0 then fails in the calling test.
QJsonObject readWorkbook(const QString& path)
{
    QProcess python;
    // What follows the script after -c reaches it as sys.argv[1]. The arguments go as a list
    // without a shell, so the path needs no quoting.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(readWorkbookScript), path});
    // A Python that does not start or runs over a minute fails the first condition; an exception
    // in the script, such as a missing second sheet, gives a non-zero exit code.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Order and repeats are dropped, as the tests only ask whether a name occurs. A cell whose value
// is not a string goes in as the empty string.
QSet<QString> textSet(const QJsonObject& workbook)
{
    QSet<QString> texts;
    for (const QJsonValue& value : workbook["texts"].toArray())
        texts << value.toString();
    return texts;
}

} // namespace

// Drives a real dialog by mouse clicks, while the scripted dialogs stand in for the user: answers
// are queued before a click, and what was shown is read from their lists after it. Qt Test calls
// init() and cleanup() around each test and each data row, so no messages, font or files carry
// over from one to the next.
class exportCommandsTest : public QObject {
    Q_OBJECT

    CScriptedUserDialogs* dialogs = nullptr;
    COrvalisDlg* dlg = nullptr;
    // Holds the input copy and the exported workbooks of one test, and is removed with its content
    // in cleanup().
    QTemporaryDir* folder = nullptr;

    QWidget* control(int id) const { return findControl(dlg, id); }
    // The id has to be that of a field combo: any other kind of control casts to null, and
    // checkFields() uses the result at once.
    CCheckComboBox* fieldCombo(int id) const { return qobject_cast<CCheckComboBox*>(control(id)); }
    const timeTable& table() const { return *dlg->currentTimeTable(); }

    // Loads the Khartoum timetable from a copy with the given file name.
    void load(const QString& fileName)
    {
        // Works on a copy because the proposed name is derived from the loaded file's name and
        // folder, and some tests list the folder afterwards. QFile::copy does not overwrite, so a
        // file name can be loaded this way only once in a test.
        const QString path = folder->filePath(fileName);
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("examples/%1.xml").arg(khartoum)), path));
        dlg->setXmlFilePath(path);
        QVERIFY(dlg->currentTimeTable());
    }

    void click(int id)
    {
        // A disabled widget would swallow the click without effect, hence the check first. The
        // point lies near the left edge, where a check box has its indicator; the middle of a wide
        // check box can lie beyond the part that reacts.
        QWidget* widget = control(id);
        QVERIFY(widget->isEnabled());
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2));
    }

    // Sets the first checks.size() items by position and leaves later ones as they are. {false,
    // false, true} thus clears items 0 and 1 and ticks item 2.
    void checkFields(int comboId, const QList<bool>& checks)
    {
        for (int i = 0; i < checks.size(); ++i)
            fieldCombo(comboId)->setItemChecked(i, checks[i]);
    }

    void chooseFont(const QString& name, const QString& size)
    {
        // The click toggles, so a box that is already ticked must not be clicked again.
        if (!qobject_cast<QCheckBox*>(control(IDC_SET_FONT))->isChecked())
            click(IDC_SET_FONT);
        auto* fonts = qobject_cast<QFontComboBox*>(control(IDC_FONT));
        // The name goes in as text, so it need not be in the font list. It comes before the size
        // because a change of name can refill the size list.
        fonts->setEditText(name);
        auto* sizes = qobject_cast<QComboBox*>(control(IDC_FONT_SIZE));
        // A size missing from the list gives index -1 and no matching text, which the comparison
        // below catches.
        sizes->setCurrentIndex(sizes->findText(size));
        QCOMPARE(sizes->currentText(), size);
    }

    // Queues the path that the next save dialog returns, so it has to run before the click that
    // exports. It does not create the file. With no answer queued the save dialog counts as
    // cancelled.
    QString answerSave(const QString& fileName)
    {
        const QString path = folder->filePath(fileName);
        dialogs->saveAnswers << path;
        return path;
    }

private slots:
    void init()
    {
        // The dialog takes the scripted dialogs by reference, so they are made first. The wait
        // matters because the clicks need a window that is really shown.
        folder = new QTemporaryDir;
        dialogs = new CScriptedUserDialogs;
        dlg = new COrvalisDlg(*dialogs);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
    }

    void cleanup()
    {
        // Reverse order of init(): the window goes before the scripted dialogs it was given, and
        // the folder last.
        delete dlg;
        delete dialogs;
        delete folder;
    }

    void withoutATimetableNothingHappens()
    {
        // The handlers are called directly, as click() insists on an enabled button and this test
        // is about the handlers themselves.
        dlg->OnClickedExportTeachers();
        dlg->OnClickedExportStudents();
        dlg->OnClickedExportRooms();
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->saveRequests.empty());
    }

    void noCheckedFieldOnlyAsksForOne_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("combo");
        // Each row pairs an export button with the combo box that holds its fields.
        QTest::newRow("teachers") << IDC_EXPORT_TEACHERS << IDC_TEACHER_FIELDS;
        QTest::newRow("students") << IDC_EXPORT_STUDENTS << IDC_STUDENTS_FIELDS;
        QTest::newRow("rooms") << IDC_EXPORT_ROOMS << IDC_ROOM_FIELDS;
    }

    void noCheckedFieldOnlyAsksForOne()
    {
        QFETCH(int, button);
        QFETCH(int, combo);
        load("school_teachers.xml");
        // Three items cover all the fields of a combo here; one left ticked would let the export
        // go on to the save dialog.
        checkFields(combo, {false, false, false});
        click(button);
        QCOMPARE(dialogs->messages, QStringList({"Please select wath print!"}));
        QVERIFY(dialogs->saveRequests.empty());
    }

    void theSaveDialogProposesTheWorkbookName_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("proposed");
        // The name is cut at the first "_teachers." and the kind is put behind it:
        // "school_teachers.xml" leaves "school" and becomes "school_Teachers.xlsx". In
        // "x_teachers.y_teachers.xml" the first match leaves "x", where the last would leave
        // "x_teachers.y". Without a match in exactly this case nothing is proposed, which the
        // empty string stands for.
        QTest::newRow("teachers") << "school_teachers.xml" << IDC_EXPORT_TEACHERS << "school_Teachers.xlsx";
        QTest::newRow("students") << "school_teachers.xml" << IDC_EXPORT_STUDENTS << "school_Students.xlsx";
        QTest::newRow("rooms") << "a_teachers.xml" << IDC_EXPORT_ROOMS << "a_Rooms.xlsx";
        QTest::newRow("first occurrence") << "x_teachers.y_teachers.xml" << IDC_EXPORT_ROOMS << "x_Rooms.xlsx";
        QTest::newRow("no _teachers.") << "week.xml" << IDC_EXPORT_TEACHERS << "";
        QTest::newRow("case matters") << "school_Teachers.xml" << IDC_EXPORT_TEACHERS << "";
    }

    void theSaveDialogProposesTheWorkbookName()
    {
        QFETCH(QString, loaded);
        QFETCH(int, button);
        QFETCH(QString, proposed);
        load(loaded);
        click(button); // cancelled
        QCOMPARE(dialogs->saveRequests.size(), 1u);
        const fileDialogRequest& request = dialogs->saveRequests[0];
        // A proposal is a full path in the folder of the loaded timetable. An empty expected name
        // means an empty path, not the bare folder that filePath("") would give.
        QCOMPARE(request.proposedPath, proposed.isEmpty() ? QString() : folder->filePath(proposed));
        QCOMPARE(request.nameFilters, QStringList({"Excel Files (*.xlsx)", "All Files (*)"}));
        QCOMPARE(request.defaultSuffix, QStringLiteral("xlsx"));
        QVERIFY(dialogs->messages.isEmpty());
    }

    // The font is ticked and chosen, but it only comes into use with an export that gets past the
    // save dialog. The folder listing also shows that no partial workbook stays behind.
    void cancellingWritesNothingAndKeepsTheFont()
    {
        load("school_teachers.xml");
        chooseFont("Arial", "12");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->saveRequests.size(), 1u);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(!dlg->exportFontInUse());
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList({"school_teachers.xml"}));
    }

    void aSavedWorkbookIsConfirmed_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("summary");
        // The summary is the title of the first sheet, which comes before the sheets of the single
        // teachers, students sets or rooms.
        QTest::newRow("teachers") << IDC_EXPORT_TEACHERS << "All teachers";
        QTest::newRow("students") << IDC_EXPORT_STUDENTS << "All students";
        QTest::newRow("rooms") << IDC_EXPORT_ROOMS << "All rooms";
    }

    void aSavedWorkbookIsConfirmed()
    {
        QFETCH(int, button);
        QFETCH(QString, summary);
        // No fields are set here, so the export runs with the ticks the dialog starts with.
        load("school_teachers.xml");
        const QString path = answerSave("out.xlsx");
        click(button);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        const QJsonObject workbook = readWorkbook(path);
        QCOMPARE(workbook["sheets"].toArray().first().toString(), summary);
        // Without a chosen font the cells are in the workbook's default font.
        QCOMPARE(workbook["font"].toString(), QStringLiteral("Calibri"));
        QCOMPARE(workbook["size"].toDouble(), 11.0);
        QVERIFY(workbook["centred"].toBool());
    }

    void theCheckedFieldsGoIntoTheCells()
    {
        load("school_teachers.xml");
        checkFields(IDC_TEACHER_FIELDS, {false, false, true}); // Rooms only
        const QString path = answerSave("rooms_only.xlsx");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        const QSet<QString> texts = textSet(readWorkbook(path));
        const QStringList rooms = expectedNames(khartoum, "rooms");
        const QStringList students = expectedNames(khartoum, "students");
        // This check has to stay beside the next one: a workbook that could not be read gives an
        // empty set, which would pass the check for absent students on its own.
        QVERIFY(texts.intersects(QSet<QString>(rooms.begin(), rooms.end())));
        QVERIFY(!texts.intersects(QSet<QString>(students.begin(), students.end())));
    }

    // Follows one dialog through three exports and a reload. The first export with the box ticked
    // puts Arial 12 in use, and from then on neither the check box nor the default font removes
    // it; only loading a timetable does.
    void theChosenFontStaysUntilTheNextLoad()
    {
        load("school_teachers.xml");
        chooseFont("Arial", "12");
        const QString first = answerSave("arial.xlsx");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        QVERIFY(dlg->exportFontInUse());
        QCOMPARE(dlg->exportFontInUse()->name, std::string("Arial"));
        QCOMPARE(dlg->exportFontInUse()->size, 12);
        QJsonObject workbook = readWorkbook(first);
        QCOMPARE(workbook["font"].toString(), QStringLiteral("Arial"));
        QCOMPARE(workbook["size"].toDouble(), 12.0);
        QVERIFY(workbook["centred"].toBool());

        // Clearing the check box does not take the font back.
        click(IDC_SET_FONT);
        const QString second = answerSave("still_arial.xlsx");
        click(IDC_EXPORT_STUDENTS);
        workbook = readWorkbook(second);
        QCOMPARE(workbook["font"].toString(), QStringLiteral("Arial"));
        QCOMPARE(workbook["size"].toDouble(), 12.0);

        // Nor does choosing Calibri 11 later.
        chooseFont("Calibri", "11");
        answerSave("calibri.xlsx");
        click(IDC_EXPORT_ROOMS);
        QCOMPARE(dlg->exportFontInUse()->name, std::string("Arial"));

        // A new timetable starts without it.
        dlg->setXmlFilePath(qobject_cast<QLineEdit*>(control(IDC_XML_FILE))->text());
        QVERIFY(!dlg->exportFontInUse());
    }

    void theWorkbookGetsTheFontFamilyWithoutItsFoundry()
    {
        load("school_teachers.xml");
        // The part in brackets is only the list's way to tell two families apart; the workbook
        // needs the bare name, so "C059 [urw]" has to become "C059".
        chooseFont("C059 [urw]", "12"); // as the list names a family two foundries make
        const QString path = answerSave("c059.xlsx");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        QCOMPARE(dlg->exportFontInUse()->name, std::string("C059"));
        QCOMPARE(readWorkbook(path)["font"].toString(), QStringLiteral("C059"));
    }

    void aFontIsAppliedOnlyWithTheCheckBoxTicked()
    {
        load("school_teachers.xml");
        chooseFont("Arial", "12");
        // The second click clears the box that chooseFont() ticked, while name and size stay in
        // their controls. The export must therefore look at the box and not just at the chosen
        // values.
        click(IDC_SET_FONT); // cleared again before any export
        const QString path = answerSave("plain.xlsx");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        QVERIFY(!dlg->exportFontInUse());
        QCOMPARE(readWorkbook(path)["font"].toString(), QStringLiteral("Calibri"));
    }

    void calibriElevenLeavesTheDefaultFormat()
    {
        load("school_teachers.xml");
        chooseFont("Calibri", "11");
        const QString path = answerSave("calibri.xlsx");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        // Calibri 11 equals the default format, so no font is recorded as in use even though the
        // box is ticked.
        QVERIFY(!dlg->exportFontInUse());
        const QJsonObject workbook = readWorkbook(path);
        QCOMPARE(workbook["font"].toString(), QStringLiteral("Calibri"));
        QCOMPARE(workbook["size"].toDouble(), 11.0);
    }

    void theExportTellsItsProgressSheetBySheet()
    {
        load("school_teachers.xml");
        const QStringList teachers = expectedNames(khartoum, "teachers");
        answerSave("progress.xlsx");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        QStringList expected;
        // One sheet for each teacher and one for the summary: three teachers would give "Writing
        // sheet 1 of 4" up to "Writing sheet 4 of 4".
        for (int sheet = 1; sheet <= teachers.size() + 1; ++sheet)
            expected << QStringLiteral("Writing sheet %1 of %2").arg(sheet).arg(teachers.size() + 1);
        QCOMPARE(dialogs->progressTexts, expected);
        QCOMPARE(dialogs->progressEnds, 1);
    }

    void aCancelledExportLeavesTheOldFile()
    {
        load("school_teachers.xml");
        const QString path = answerSave("old.xlsx");
        // The destination exists before the export, so the test can tell whether a cancelled run
        // touched it.
        QVERIFY(writeTextFile(path, "the old workbook"));
        // The count starts at zero: 3 lets the sheets 0, 1 and 2 pass and cancels at the fourth
        // text.
        dialogs->cancelAt = 3;
        click(IDC_EXPORT_STUDENTS);
        QCOMPARE(dialogs->progressTexts.size(), 4); // the fourth sheet is where the user cancelled
        QCOMPARE(dialogs->progressEnds, 1);
        QVERIFY(dialogs->messages.isEmpty()); // cancelled, not failed
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old workbook"));
        // Hidden files are counted too, so that a temporary file left by the cancelled export
        // would show up as a third entry.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the old file and the input
    }

    void nothingToWriteIsToldBeforeTheSaveDialog_data()
    {
        QTest::addColumn<QByteArray>("teachers");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("cause");
        // The rows differ in how much is there. Teachers without any hours give the general cause,
        // while a kind with no entry at all is named: no students sets, no teachers.
        QTest::newRow("teachers without days") << QByteArray("<Teacher name=\"Ann\"/><Teacher name=\"Bo\"/>")
                                               << int(IDC_EXPORT_TEACHERS) << "Nothing of that kind to export";
        QTest::newRow("days without hours") << QByteArray("<Teacher name=\"Ann\"><Day name=\"Mon\"/></Teacher>")
                                            << int(IDC_EXPORT_TEACHERS) << "Nothing of that kind to export";
        QTest::newRow("hours without students") << QByteArray("<Teacher name=\"Ann\"><Day name=\"Mon\"><Hour name=\"1\">"
                                                              "<Subject name=\"Duty\"/></Hour></Day></Teacher>")
                                                << int(IDC_EXPORT_STUDENTS) << "This timetable has no students sets";
        QTest::newRow("no teachers") << QByteArray() << int(IDC_EXPORT_TEACHERS) << "This timetable has no teachers";
    }

    void nothingToWriteIsToldBeforeTheSaveDialog()
    {
        QFETCH(QByteArray, teachers);
        QFETCH(int, button);
        QFETCH(QString, cause);
        const QString path = folder->filePath("empty_teachers.xml");
        // The row's fragment is put inside the root element, so even the empty one makes a
        // timetable that loads. The failure thus belongs to the export and not to the reading.
        QVERIFY(writeTextFile(path, "<Teachers_Timetable>" + teachers + "</Teachers_Timetable>"));
        dlg->setXmlFilePath(path);
        QVERIFY(dlg->currentTimeTable());
        click(button);
        QCOMPARE(dialogs->messages, QStringList({"Error exporting data"}));
        QCOMPARE(dialogs->details, QStringList({cause}));
        QCOMPARE(dialogs->icons, QList<messageIcon>({messageIcon::warning}));
        QVERIFY(dialogs->saveRequests.empty());
    }

    // The data file the school structure was read from is the school's FET
    // data: no export replaces it.
    void theSchoolStructureFileIsNeverReplaced()
    {
        // Both names share the stem "s", by which the dialog finds the data file beside the
        // timetable.
        const QString path = folder->filePath("s_teachers.xml");
        const QString data = folder->filePath("s_data_and_timetable.fet");
        const QByteArray structure = "<fet><Students_List><Year><Name>5</Name><Group><Name>5a</Name></Group></Year>"
                                     "</Students_List></fet>";
        QVERIFY(writeTextFile(path, "<Teachers_Timetable><Teacher name=\"Ann\"><Day name=\"Mon\"><Hour name=\"1\">"
                                    "<Subject name=\"Maths\"/><Students name=\"5a\"/></Hour></Day></Teacher>"
                                    "</Teachers_Timetable>"));
        QVERIFY(writeTextFile(data, structure));
        dlg->setXmlFilePath(path);
        QVERIFY(dlg->currentTimeTable());
        // Makes sure the structure was really read; otherwise the refusal below would not be put
        // to the test.
        QVERIFY(dlg->windowTitle().contains(QStringLiteral("with school structure")));
        // The user picks the data file itself, so this refusal can only come after the save
        // dialog, unlike the one for an empty timetable.
        answerSave("s_data_and_timetable.fet");
        click(IDC_EXPORT_STUDENTS);
        QCOMPARE(dialogs->messages, QStringList({"Error exporting data"}));
        QCOMPARE(dialogs->details, QStringList({"The destination is the school structure file that was read"}));
        QFile kept(data);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), structure);
    }

    // Runs several failures through one dialog, then a success. The recorded lists grow with each
    // export and are compared whole, so they are cleared between the steps.
    void aFailedExportIsReported()
    {
        // A timetable without rooms has no rooms workbook.
        const QString path = folder->filePath("no_rooms_teachers.xml");
        QVERIFY(writeTextFile(path, "<Teachers_Timetable><Teacher name=\"Ann\"><Day name=\"Mon\"><Hour name=\"1\">"
                                    "<Subject name=\"Maths\"/><Students name=\"5a\"/></Hour></Day></Teacher>"
                                    "</Teachers_Timetable>"));
        dlg->setXmlFilePath(path);
        const QString rooms = answerSave("rooms.xlsx");
        click(IDC_EXPORT_ROOMS);
        QCOMPARE(dialogs->messages, QStringList({"Error exporting data"}));
        QCOMPARE(dialogs->details, QStringList({"This timetable has no rooms"}));
        QCOMPARE(dialogs->icons, QList<messageIcon>({messageIcon::warning}));
        QVERIFY(!QFile::exists(rooms));
        // Said before the save dialog, which does not come.
        QVERIFY(dialogs->saveRequests.empty());
        // The answer for the rooms workbook was never asked for. Left in the queue, it would be
        // taken by the next save dialog instead of the path meant for it.
        dialogs->saveAnswers.clear();

        // A destination that cannot be written.
        dialogs->messages.clear();
        dialogs->details.clear();
        dialogs->saveAnswers << folder->filePath("no/such/folder/out.xlsx");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->messages, QStringList({"Error exporting data"}));
        QCOMPARE(dialogs->details, QStringList({"The folder cannot be written: No such file or directory"}));

        // The loaded timetable itself, under any name that leads to it.
        for (const QString& name : {QStringLiteral("no_rooms_teachers.xml"), QStringLiteral("link.xlsx")}) {
            // The first round picks the timetable by its own name, the second through the link.
            // The link already exists by then, and the repeated call simply fails without harm to
            // it.
            QFile::link(path, folder->filePath("link.xlsx"));
            dialogs->messages.clear();
            dialogs->details.clear();
            answerSave(name);
            click(IDC_EXPORT_TEACHERS);
            QCOMPARE(dialogs->messages, QStringList({"Error exporting data"}));
            QCOMPARE(dialogs->details, QStringList({"The destination is the timetable file that was loaded"}));
        }
        // The file is left as it was: it still loads.
        dialogs->messages.clear();
        dlg->setXmlFilePath(path);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dlg->currentTimeTable());

        // A saved workbook is confirmed without a detail.
        dialogs->messages.clear();
        dialogs->details.clear();
        dialogs->icons.clear();
        answerSave("teachers.xlsx");
        click(IDC_EXPORT_TEACHERS);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        // The list holds one entry, an empty detail, and not zero entries: a message without a
        // detail is recorded all the same.
        QCOMPARE(dialogs->details, QStringList({QString()}));
        QCOMPARE(dialogs->icons, QList<messageIcon>({messageIcon::information}));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
ORVALIS_GUI_TEST_MAIN(exportCommandsTest)
#include "exportCommandsTest.moc"
