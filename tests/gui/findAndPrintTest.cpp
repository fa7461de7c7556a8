// The window finds names, prints every week of a kind, shows FET's figures
// and the school, and tells how to begin.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/nameSearch.h"
#include "app/orvalisDialogTemplate.h"
#include "app/weeksDocument.h"
#include "controls/CFocusMark.h"
#include "controls/CEditBrowseCtrl.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"

namespace {

const QString khartoumWhole = QStringLiteral("structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml");

// A tool's standard output, or an empty text when it failed.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString pdfPageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return run(QStringLiteral("pdftotext"), {"-f", number, "-l", number, "-layout", pdf, "-"});
}

} // namespace

class findAndPrintTest : public QObject {
    Q_OBJECT

    CScriptedUserDialogs* dialogs = nullptr;
    COrvalisDlg* dlg = nullptr;

    QComboBox* names() const { return qobject_cast<QComboBox*>(findControl(dlg, IDC_SELECTION)); }
    void choose(int radioId) { qobject_cast<QAbstractButton*>(findControl(dlg, radioId))->click(); }
    void load(const QString& fixture)
    {
        dlg->setXmlFilePath(fixturePath(fixture));
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(waitForPage(dlg->htmlView()));
    }
    // Types into the filter as a user does: Ctrl+F from wherever the focus is.
    void typeFilter(const QString& text)
    {
        QTest::keyClick(dlg, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), dlg->nameFilter());
        QTest::keyClicks(dlg->nameFilter(), text);
    }

private slots:
    void init()
    {
        dialogs = new CScriptedUserDialogs;
        dlg = new COrvalisDlg(*dialogs);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
    }

    void cleanup()
    {
        delete dlg;
        delete dialogs;
    }

    // The filter's key: case folded (ß as ss), without accents, in the
    // compatibility form; spaces stay.
    void theFilterIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("middle, other case") << "Senior Arabic/PX" << "px" << true;
        QTest::newRow("accent typed without") << QString::fromUtf8("Mme Hélène Müller") << "helene mu" << true;
        QTest::newRow("accent typed with") << "Helene" << QString::fromUtf8("HÉL") << true;
        QTest::newRow("sharp s") << QString::fromUtf8("Straße") << "STRASSE" << true;
        QTest::newRow("ligature") << QString::fromUtf8("Oﬃce") << "office" << true;
        QTest::newRow("full width") << QString::fromUtf8("Ｒ２") << "r2" << true;
        QTest::newRow("space is part of it") << "Rev. Thomas" << "rev. t" << true;
        QTest::newRow("space must be there") << "Rev.Thomas" << "rev. t" << false;
        QTest::newRow("Arabic") << QString::fromUtf8("أحمد علي") << QString::fromUtf8("علي") << true;
        QTest::newRow("not in it") << "Chapel" << "lab" << false;
        QTest::newRow("empty holds") << "Chapel" << "" << true;
    }

    void theFilterIgnoresCaseAndAccents()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QCOMPARE(nameMatchesFilter(nameSearchKey(name), nameSearchKey(typed)), found);
    }

    // Ctrl+F, "px": the students sets that hold it, in list order; Enter
    // takes the first, Esc gives the whole list back with it chosen.
    void theFilterNarrowsTheListAndEnterTakesTheFirst()
    {
        load(QStringLiteral("examples/khartoum_teachers.xml"));
        choose(IDC_VIEW_STUDENTS);
        const QStringList all = itemTexts(names());
        const QByteArray firstPage = dlg->htmlView()->pageText();
        typeFilter(QStringLiteral("px"));
        QCOMPARE(itemTexts(names()), QStringList({"Senior Arabic/PX", "Senior English PX"}));
        // Typing alone shows no other page.
        QCOMPARE(dlg->htmlView()->pageText(), firstPage);
        QCOMPARE(names()->currentIndex(), -1);
        QCOMPARE(names()->placeholderText(), QStringLiteral("2 names found: Enter shows the first"));
        QTest::keyClick(dlg->nameFilter(), Qt::Key_Return);
        QCOMPARE(dlg->shownName(), std::string("Senior Arabic/PX"));
        QCOMPARE(names()->currentText(), QStringLiteral("Senior Arabic/PX"));
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(dlg->htmlView()->pageText().toStdString(),
                 *schedulePageText(*dlg->currentTimeTable(), pageView::students, "Senior Arabic/PX", nameMarkup::isolated));
        // A space is part of what is looked for.
        QTest::keyClicks(dlg->nameFilter(), QStringLiteral(" e"));
        QCOMPARE(itemTexts(names()), QStringList());
        QCOMPARE(names()->placeholderText(), QStringLiteral("No name holds this text"));
        QTest::keyClick(dlg->nameFilter(), Qt::Key_Return); // nothing to take
        QCOMPARE(dlg->shownName(), std::string("Senior Arabic/PX"));
        // Esc clears the filter, and only that.
        QTest::keyClick(dlg->nameFilter(), Qt::Key_Escape);
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->nameFilter()->text(), QString());
        QCOMPARE(itemTexts(names()), all);
        QCOMPARE(names()->currentText(), QStringLiteral("Senior Arabic/PX"));
        // Typing into the names list itself still finds by first letters.
        names()->setFocus();
        QTest::keyClicks(names(), QStringLiteral("Junior"));
        QVERIFY2(names()->currentText().startsWith(QStringLiteral("Junior")), qPrintable(names()->currentText()));
    }

    // Among GYR's students sets, a middle part of a name finds every set
    // that holds it, and only those.
    void theFilterFindsAMiddlePartAmongManySets()
    {
        load(QStringLiteral("fet/GYR_teachers.xml"));
        choose(IDC_VIEW_STUDENTS);
        const QStringList all = itemTexts(names());
        QVERIFY(all.size() > 300);
        QStringList expected;
        for (const QString& name : all) {
            if (name.contains(QStringLiteral("cE"), Qt::CaseInsensitive))
                expected << name;
        }
        QVERIFY(!expected.isEmpty() && expected.size() < all.size());
        QVERIFY(!expected.front().startsWith(QStringLiteral("ce"), Qt::CaseInsensitive));
        typeFilter(QStringLiteral("Ce"));
        QCOMPARE(itemTexts(names()), expected);
        QTest::keyClick(dlg->nameFilter(), Qt::Key_Return);
        QCOMPARE(QString::fromStdString(dlg->shownName()), expected.front());
    }

    // One document of the weeks: the first page's head, each page's body
    // in a section of its own headed by the school and the name, as text.
    void theWeeksDocumentHoldsEachPageWhole()
    {
        weeksDocument document("School <A&B>");
        document.add("R&D <1>", "<html><head><style>x</style></head><body class=\"a\"><table>1</table></body></html>");
        document.add("Lab", "<html><head><style>y</style></head><body><table>2</table></body></html>");
        QCOMPARE(document.weeks(), 2u);
        const std::string whole = document.finish();
        QCOMPARE(QString::fromStdString(whole),
                 QString::fromUtf8("<html><head><style>x</style></head><body class=\"a\">"
                                   "<section class=\"orvalis-week\"><p class=\"orvalis-heading\"><bdi>School "
                                   "&lt;A&amp;B&gt;</bdi>\u2003\u2003<bdi>R&amp;D &lt;1&gt;</bdi></p><table>1</table>"
                                   "</section><section class=\"orvalis-week\"><p class=\"orvalis-heading\"><bdi>"
                                   "School &lt;A&amp;B&gt;</bdi>\u2003\u2003<bdi>Lab</bdi></p><table>2</table>"
                                   "</section></body></html>"));
        // Without the school, the name alone; without a week, a blank page.
        weeksDocument unnamed("");
        unnamed.add("Lab", "<body>3</body>");
        QCOMPARE(unnamed.finish(), std::string("<body><section class=\"orvalis-week\"><p class=\"orvalis-heading\">"
                                               "<bdi>Lab</bdi></p>3</section></body></html>"));
        QCOMPARE(weeksDocument("").finish(), std::string(blankPageText));
    }

    // Print, Save as PDF and all weeks of the kind are buttons with their
    // keys, enabled with a timetable.
    void printingIsInPlainSight()
    {
        QPushButton* const buttons[] = {qobject_cast<QPushButton*>(findControl(dlg, IDC_PRINT)),
                                        qobject_cast<QPushButton*>(findControl(dlg, IDC_SAVE_PDF)),
                                        qobject_cast<QPushButton*>(findControl(dlg, IDC_ALL_WEEKS))};
        for (QPushButton* button : buttons) {
            QVERIFY(button && button->isVisible());
            QVERIFY(!button->isEnabled());
        }
        load(QStringLiteral("examples/khartoum_teachers.xml"));
        for (QPushButton* button : buttons)
            QVERIFY(button->isEnabled());
        QVERIFY(buttons[2]->menu());
        QStringList items;
        for (QAction* action : buttons[2]->menu()->actions())
            items << action->text() + QLatin1Char('|') + action->shortcut().toString();
        QCOMPARE(items, QStringList({QStringLiteral("Save all as one PDF\u2026|Ctrl+Shift+P"),
                                     QStringLiteral("Print all\u2026|")}));
        // The buttons ask as the keys do; here the user cancels.
        buttons[1]->click();
        QTest::keyClick(dlg, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs->saveRequests.size(), 2u);
        buttons[0]->click();
        QCOMPARE(dialogs->printRequests, 1);
    }

    // A single week's PDF names its kind and the name; all weeks of a kind
    // are "<base>_Teachers_weeks.pdf" and the like, beside the loaded file.
    void thePdfsNameTheirKind_data()
    {
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("single");
        QTest::addColumn<QString>("all");
        QTest::newRow("teachers") << IDC_VIEW_TEACHERS << "khartoum_Teacher_Dr. Daniel Thabo.pdf"
                                  << "khartoum_Teachers_weeks.pdf";
        QTest::newRow("students") << IDC_VIEW_STUDENTS << "khartoum_Students_Junior Arabic.pdf"
                                  << "khartoum_Students_weeks.pdf";
        QTest::newRow("rooms") << IDC_VIEW_ROOMS << "khartoum_Room_R2.pdf" << "khartoum_Rooms_weeks.pdf";
    }

    void thePdfsNameTheirKind()
    {
        QFETCH(int, radio);
        QFETCH(QString, single);
        QFETCH(QString, all);
        load(QStringLiteral("examples/khartoum_teachers.xml"));
        choose(radio);
        if (radio == IDC_VIEW_ROOMS) {
            names()->setCurrentIndex(names()->findText(QStringLiteral("R2")));
            dlg->OnSelChangeSelection();
        }
        dlg->OnSavePageAsPdf();
        dlg->OnSaveAllWeeksAsPdf();
        QCOMPARE(dialogs->saveRequests.size(), 2u);
        const QString folder = QFileInfo(fixturePath(QStringLiteral("examples/khartoum_teachers.xml"))).absolutePath();
        QCOMPARE(dialogs->saveRequests[0].proposedPath, folder + QLatin1Char('/') + single);
        QCOMPARE(dialogs->saveRequests[1].proposedPath, folder + QLatin1Char('/') + all);
        QCOMPARE(dialogs->saveRequests[1].defaultSuffix, QStringLiteral("pdf"));
    }

    // Ctrl+Shift+P and Enter: every teacher's week of Khartoum in one PDF,
    // a page each in list order, each headed by the school and the
    // teacher; text and fonts, no pictures. The window goes on meanwhile.
    void allWeeksOfAKindGoIntoOnePdf()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("weeks.pdf"));
        load(khartoumWhole);
        const QStringList teachers = itemTexts(names());
        QCOMPARE(teachers.size(), 24);
        const QString school = QString::fromStdString(dlg->currentTimeTable()->school()->institution);
        QVERIFY(!school.isEmpty());
        dialogs->saveAnswers << pdf;
        QTest::keyClick(dlg, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs->saveRequests.size(), 1u);
        QVERIFY(dialogs->saveRequests[0].proposedPath.endsWith(QStringLiteral("/Khartoum-2010-02-13_Teachers_weeks.pdf")));
        QVERIFY(dlg->isPrintingAllWeeks());
        // Not blocked: the window's own events go on while the weeks are put
        // together and laid out.
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrintingAllWeeks(), 60000);
        QVERIFY(ticks > 0);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        QCOMPARE(dialogs->progressEnds, 1);
        QVERIFY(dialogs->progressTexts.contains(QStringLiteral("Preparing week 1 of 24")));
        QCOMPARE(dialogs->progressTexts.filter(QStringLiteral("Preparing week")).size(), 2); // 20 at a time
        QCOMPARE(pdfPageCount(pdf), 24);
        for (int page = 1; page <= 24; ++page) {
            const QString text = pdfPageText(pdf, page);
            const QString heading = text.section(QLatin1Char('\n'), 0, 0).simplified();
            QCOMPARE(heading, school + QLatin1Char(' ') + teachers[page - 1]);
        }
        const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(fonts.size() > 2, qPrintable(fonts.join('\n'))); // two lines of header, then the fonts
        const QStringList images = run(QStringLiteral("pdfimages"), {"-list", pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2); // the header alone
    }

    // "Print all…" gives the printer the same pages, here its "Print to
    // File"; the print dialog is asked once.
    void allWeeksOfAKindGoToAPrinter()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
        load(QStringLiteral("examples/khartoum_teachers.xml"));
        choose(IDC_VIEW_ROOMS);
        const QStringList rooms = itemTexts(names());
        dialogs->printAnswer = pdf;
        QMenu* menu = qobject_cast<QPushButton*>(findControl(dlg, IDC_ALL_WEEKS))->menu();
        menu->actions().at(1)->trigger();
        QCOMPARE(dialogs->printRequests, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrintingAllWeeks(), 60000);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
        QCOMPARE(pdfPageCount(pdf), rooms.size());
        // Without the data file a page is headed by its name alone.
        for (int page = 1; page <= rooms.size(); ++page)
            QCOMPARE(pdfPageText(pdf, page).section(QLatin1Char('\n'), 0, 0).simplified(), rooms[page - 1]);
        // A second time while the first still runs does nothing.
        dialogs->messages.clear();
        dlg->OnPrintAllWeeks();
        QVERIFY(dlg->isPrintingAllWeeks());
        dlg->OnPrintAllWeeks();
        dlg->OnSaveAllWeeksAsPdf();
        QCOMPARE(dialogs->printRequests, 2);
        QVERIFY(dialogs->saveRequests.empty());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrintingAllWeeks(), 60000);
        QCOMPARE(dialogs->messages, QStringList({"File saved"}));
    }

    // Cancelled while the weeks are put together: nothing written, the
    // window as it was, and printing works again.
    void allWeeksCanBeCancelled()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("weeks.pdf"));
        load(QStringLiteral("fet/GYR_teachers.xml"));
        choose(IDC_VIEW_STUDENTS);
        dialogs->saveAnswers << pdf;
        dialogs->cancelAt = 40;
        dlg->OnSaveAllWeeksAsPdf();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrintingAllWeeks(), 60000);
        QCOMPARE(dialogs->progressTexts.last(), QStringLiteral("Preparing week 41 of 354"));
        QCOMPARE(dialogs->progressEnds, 1);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!dlg->htmlView()->isPrintingDocument());
        // Cancelled while laid out.
        dialogs->progressTexts.clear();
        dialogs->saveAnswers << pdf;
        dialogs->cancelAt = 354;
        dlg->OnSaveAllWeeksAsPdf();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPrintingAllWeeks(), 60000);
        QCOMPARE(dialogs->progressTexts.last(), QStringLiteral("Laying out 354 weeks"));
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(!QFile::exists(pdf));
    }

    // The window closed while the browser lays the weeks out: nothing is
    // written and nothing is left to call back.
    void closingTheWindowWhileTheWeeksAreLaidOut()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("weeks.pdf"));
        load(QStringLiteral("fet/GYR_teachers.xml"));
        choose(IDC_VIEW_STUDENTS);
        dialogs->saveAnswers << pdf;
        dlg->OnSaveAllWeeksAsPdf();
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs->progressTexts.filter(QStringLiteral("Laying out")).isEmpty(), 60000);
        QVERIFY(dlg->htmlView()->isPrintingDocument());
        delete dlg;
        dlg = nullptr;
        QTest::qWait(3000);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(dialogs->messages.isEmpty());
    }

    // FET's row of the teacher shown, as orvalis-cli statistics prints it,
    // under the page under a heading; a students set's subgroups' rows; the
    // page itself the page builder's, byte for byte.
    void fetsFiguresStandUnderThePage_data()
    {
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("teacher") << IDC_VIEW_TEACHERS << "Dr. Daniel Thabo" << "teachers"
                                 << QStringList({"Dr. Daniel Thabo"});
        QTest::newRow("students set") << IDC_VIEW_STUDENTS << "Senior Arabic/PX" << "students"
                                      << QStringList({"Senior Arabic/PX/elective 1", "Senior Arabic/PX/elective 2"});
    }

    void fetsFiguresStandUnderThePage()
    {
        QFETCH(int, radio);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        load(khartoumWhole);
        choose(radio);
        names()->setCurrentIndex(names()->findText(name));
        dlg->OnSelChangeSelection();
        QVERIFY(waitForPage(dlg->htmlView()));
        const pageView view = radio == IDC_VIEW_TEACHERS ? pageView::teachers : pageView::students;
        QCOMPARE(dlg->htmlView()->pageText().toStdString(),
                 *schedulePageText(*dlg->currentTimeTable(), view, name.toStdString(), nameMarkup::isolated));
        QVERIFY(dlg->fetFiguresHeading()->isVisible());
        QCOMPARE(dlg->fetFiguresHeading()->text(), QStringLiteral("FET's statistics"));
        QTreeWidget* figures = dlg->fetFigures();
        QVERIFY(figures->isVisible());
        // Under the page.
        QVERIFY(figures->geometry().top() > dlg->htmlView()->geometry().bottom());
        const QStringList cli =
            run(QStringLiteral(ORVALIS_CLI), {"statistics", kind, fixturePath(khartoumWhole)}).split(QLatin1Char('\n'));
        QStringList header;
        for (int column = 0; column < figures->columnCount(); ++column)
            header << figures->headerItem()->text(column);
        QCOMPARE(header.join(QLatin1Char('\t')), cli.front());
        QStringList shown;
        for (int row = 0; row < figures->topLevelItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < figures->columnCount(); ++column)
                cells << figures->topLevelItem(row)->text(column);
            shown << cells.join(QLatin1Char('\t'));
        }
        QStringList expected;
        for (const QString& row : rows) {
            const QStringList found = cli.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(row) + "\t"));
            QCOMPARE(found.size(), 1);
            expected << found.front();
        }
        QCOMPARE(shown, expected);
    }

    // Without the data file only the page's own figures show.
    void withoutTheDataFileNoFetFiguresShow()
    {
        load(QStringLiteral("examples/khartoum_teachers.xml"));
        QVERIFY(!dlg->fetFigures()->isVisible());
        QVERIFY(!dlg->fetFiguresHeading()->isVisible());
        QVERIFY(!dlg->schoolHeading()->isVisible());
    }

    // The school's name heads the page when the data file belongs; a data
    // file that does not belong is a warning, with the platform's icon, and
    // the cause in full; success is a plain line.
    void theSchoolAndItsWarnings()
    {
        load(khartoumWhole);
        QVERIFY(dlg->schoolHeading()->isVisible());
        QCOMPARE(dlg->schoolHeading()->text(), QString::fromStdString(dlg->currentTimeTable()->school()->institution));
        QVERIFY(dlg->schoolHeading()->geometry().bottom() < dlg->htmlView()->geometry().top());
        QVERIFY(!dlg->structureIcon()->isVisible());

        QTemporaryDir folder;
        const QString teachers = folder.filePath("k_teachers.xml");
        QVERIFY(QFile::copy(fixturePath(khartoumWhole), teachers));
        QFile data(fixturePath("structure/Khartoum-2010-02-13/Khartoum-2010-02-13_data_and_timetable.fet"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        QByteArray edited = data.readAll();
        // FET run again since: one lesson at another hour.
        const QRegularExpressionMatch hour = QRegularExpression("<Preferred_Hour>([^<]+)</Preferred_Hour>").match(QString::fromUtf8(edited));
        QVERIFY(hour.hasMatch());
        const QByteArray was = hour.captured(0).toUtf8();
        const QByteArray other = was.contains(">1st<") ? "<Preferred_Hour>2nd</Preferred_Hour>" : "<Preferred_Hour>1st</Preferred_Hour>";
        edited.replace(edited.indexOf(was), was.size(), other);
        QVERIFY(writeTextFile(folder.filePath("k_data_and_timetable.fet"), edited));
        dlg->setXmlFilePath(teachers);
        QVERIFY(dlg->currentTimeTable());
        QVERIFY(!dlg->currentTimeTable()->school());
        auto* status = qobject_cast<QLabel*>(findControl(dlg, IDC_STRUCTURE_STATUS));
        QVERIFY2(status->text().startsWith(QStringLiteral("Only the school structure used: The data file does not belong")),
                 qPrintable(status->text()));
        QCOMPARE(status->toolTip(), status->text());
        QLabel* icon = dlg->structureIcon();
        QVERIFY(icon->isVisible());
        const int side = icon->height();
        QCOMPARE(icon->pixmap().toImage(),
                 dlg->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, dlg).pixmap(side, side).toImage());
        // The text starts after the icon.
        QVERIFY(status->indent() > icon->geometry().right());
        QVERIFY(!dlg->schoolHeading()->isVisible());

        load(khartoumWhole);
        QVERIFY(!dlg->structureIcon()->isVisible());
        QCOMPARE(status->indent(), -1);
    }

    // Before a file the page says in one line how to begin.
    void theFirstStartSaysHowToBegin()
    {
        QVERIFY(waitForPage(dlg->htmlView()));
        QCOMPARE(dlg->htmlView()->pageText(), QByteArray(blankPageText));
        const QString hint =
            renderedValue(dlg->htmlView(), "getComputedStyle(document.body, '::before').content").toString();
        QCOMPARE(hint, QStringLiteral("\"To begin, open a FET teachers file (*_teachers.xml) with the folder button or "
                                      "Ctrl+O, or drop one here.\""));
        load(QStringLiteral("examples/khartoum_teachers.xml"));
        QVERIFY(!renderedValue(dlg->htmlView(), "getComputedStyle(document.body, '::before').content")
                     .toString()
                     .contains(QStringLiteral("To begin")));
    }

    // A focus mark on the control that has the focus: the browse button
    // and the page too. A kind button is reached by Tab only when chosen;
    // the arrow keys choose as they move.
    void theFocusShowsAndTheKindButtonsChoose()
    {
        load(QStringLiteral("examples/khartoum_teachers.xml"));
        auto* edit = qobject_cast<CEditBrowseCtrl*>(findControl(dlg, IDC_XML_FILE));
        for (QWidget* control : {static_cast<QWidget*>(edit->browseButton()), static_cast<QWidget*>(dlg->htmlView()),
                                 findControl(dlg, IDC_ALL_WEEKS), static_cast<QWidget*>(names())}) {
            control->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(dlg->focusMark()->markedControl(), control);
            QVERIFY(dlg->focusMark()->isVisible());
            const QRect around(control->mapTo(dlg, QPoint(0, 0)), control->size());
            QCOMPARE(dlg->focusMark()->geometry(), around.adjusted(-CFocusMark::width, -CFocusMark::width,
                                                                   CFocusMark::width, CFocusMark::width));
        }
        // Shift+Tab from the names lands on the chosen kind, not the last.
        auto* teachers = qobject_cast<QRadioButton*>(findControl(dlg, IDC_VIEW_TEACHERS));
        auto* rooms = qobject_cast<QRadioButton*>(findControl(dlg, IDC_VIEW_ROOMS));
        names()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(names(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), teachers);
        QVERIFY(teachers->isChecked());
        // The arrows move and choose.
        QTest::keyClick(teachers, Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), rooms);
        QVERIFY(rooms->isChecked());
        QCOMPARE(dlg->viewChoice(), 2);
        QCOMPARE(names()->currentText(), QStringLiteral("Chapel"));
        // Tab onward leaves the group for the names.
        QTest::keyClick(rooms, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), names());
    }

    // The page zooms out to fit a wide week to its width, down to a limit,
    // before it scrolls; Ctrl+minus and Ctrl+0 zoom on top of that.
    void thePageFitsTheWeekToItsWidth()
    {
        // Six days of a set whose subjects are long single words: wider
        // than the window, narrow enough to fit when zoomed out.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("wide_teachers.xml"));
        QByteArray days;
        for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
            days += QByteArray("<Day name=\"") + day + "\"><Hour name=\"1\"><Subject name=\"" + day +
                    "MathematicsPhysicsChemistry\"/><Students name=\"5a\"/></Hour></Day>";
        QVERIFY(writeTextFile(path, "<Teachers_Timetable><Teacher name=\"Ann\">" + days + "</Teacher></Teachers_Timetable>"));
        dlg->setXmlFilePath(path);
        QVERIFY(dlg->currentTimeTable());
        choose(IDC_VIEW_STUDENTS);
        QVERIFY(waitForPage(dlg->htmlView()));
        QTRY_VERIFY(dlg->htmlView()->fitZoom() < 1.0);
        const double fit = dlg->htmlView()->fitZoom();
        QVERIFY2(fit > CHtmlCtrl::minimumFitZoom, qPrintable(QString::number(fit)));
        QTRY_COMPARE(dlg->htmlView()->zoomFactor(), fit);
        // Fitted: nothing to scroll across.
        QTRY_VERIFY(renderedValue(dlg->htmlView(), "document.documentElement.scrollWidth <= "
                                                   "document.documentElement.clientWidth")
                        .toBool());
        // Wider, it needs no zoom.
        dlg->resize(dlg->width() * 2, dlg->height());
        QTRY_COMPARE(dlg->htmlView()->zoomFactor(), 1.0);
        dlg->resize(dlg->minimumSize());
        QTRY_COMPARE(dlg->htmlView()->zoomFactor(), fit);
        QTest::keyClick(dlg, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(dlg->htmlView()->zoomFactor() < fit);
        QTest::keyClick(dlg, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(dlg->htmlView()->zoomFactor(), fit);
        // On a page narrow enough, none.
        load(QStringLiteral("examples/khartoum_teachers.xml"));
        QTRY_COMPARE(dlg->htmlView()->zoomFactor(), 1.0);
    }
};

ORVALIS_GUI_TEST_MAIN(findAndPrintTest)
#include "findAndPrintTest.moc"
