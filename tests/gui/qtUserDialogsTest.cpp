// CQtUserDialogs: the message boxes and file dialogs the program shows.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "app/CQtUserDialogs.h"
#include "guiTestSupport.h"

namespace {

// Builds the dialogs through the make functions and reads their properties, or shows them without
// blocking and drives them from code. A question that blocks its caller is answered by
// answerNextMessageBox(), which has to be started before the call that opens the question. Its
// timer then fires inside the event loop of the open box.
const fileDialogRequest excelRequest(const QString& proposed)
{
    return {proposed, {"Excel Files (*.xlsx)", "All Files (*)"}, "xlsx"};
}

// Answers the next message box that opens within a second with button, and
// keeps its text.
void answerNextMessageBox(QMessageBox::StandardButton button, QString* text, int triesLeft = 100)
{
    // Each try is a single shot that starts the next one, so polling stops at the first box or
    // after 101 tries 10 ms apart, triesLeft going from 100 down to 0. The captures are copies
    // because the function has returned by the time the lambda runs; the string behind text has to
    // live until then.
    QTimer::singleShot(10, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0)
                answerNextMessageBox(button, text, triesLeft - 1);
            return;
        }
        *text = box->text();
        // The click closes the box, so its text is read before this. The box has to offer the
        // button asked for, as button() gives null for one it lacks.
        box->button(button)->click();
    });
}

} // namespace

class qtUserDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void theProgressShowsAfterHalfASecondAndCanBeCancelled()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CQtUserDialogs dialogs;
        // The dialog becomes a child of the window, which is how findChild() reaches it here and
        // shows at the end that it is gone.
        QVERIFY(dialogs.showProgress(&window, "Writing sheet 1 of 3", 0, 3));
        auto* progress = window.findChild<QProgressDialog*>();
        QVERIFY(progress);
        QVERIFY(!progress->isVisible()); // not for short work
        QTest::qWait(600);
        // The earlier pointer is kept on purpose: the second call has to update the same dialog,
        // not make another.
        QVERIFY(dialogs.showProgress(&window, "Writing sheet 2 of 3", 1, 3));
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->labelText(), QStringLiteral("Writing sheet 2 of 3"));
        QCOMPARE(progress->windowModality(), Qt::WindowModal);
        // Does what the dialog's cancel button does; the next showProgress() reports it by
        // returning false.
        progress->cancel();
        QVERIFY(!dialogs.showProgress(&window, "Writing sheet 3 of 3", 2, 3));
        dialogs.endProgress();
        QVERIFY(!window.findChild<QProgressDialog*>());
    }

    void messageBoxesShowTheCauseUnderTheMessage()
    {
        const auto box = CQtUserDialogs::makeMessageBox(nullptr, messageIcon::information, "File saved");
        QCOMPARE(box->text(), QStringLiteral("File saved"));
        QCOMPARE(box->informativeText(), QString());
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->windowTitle(), QStringLiteral("Orvalis"));

        const auto failed =
            CQtUserDialogs::makeMessageBox(nullptr, messageIcon::warning, "Error exporting data", "The disk is full");
        QCOMPARE(failed->text(), QStringLiteral("Error exporting data"));
        QCOMPARE(failed->informativeText(), QStringLiteral("The disk is full"));
        QCOMPARE(failed->icon(), QMessageBox::Warning);
        QCOMPARE(failed->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        // Nothing behind a "Show Details..." button: the cause is on view,
        // below the message.
        QCOMPARE(failed->detailedText(), QString());
        // Unlike exec(), show() returns at once, so the labels can be examined while the box is
        // open.
        failed->show();
        QVERIFY(QTest::qWaitForWindowExposed(failed.get()));
        QList<QLabel*> shown;
        for (QLabel* label : failed->findChildren<QLabel*>()) {
            // The label that holds the icon has no text and is left out here.
            if (label->isVisible() && !label->text().isEmpty())
                shown << label;
        }
        // findChildren() does not go by position on the screen, so the labels are put in order
        // from top to bottom before their texts are compared.
        std::sort(shown.begin(), shown.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        QStringList texts;
        for (QLabel* label : shown)
            texts << label->text();
        QCOMPARE(texts, QStringList({"Error exporting data", "The disk is full"}));
        // A details button would have another role than Ok and fail here.
        for (QAbstractButton* button : failed->buttons())
            QCOMPARE(failed->buttonRole(button), QMessageBox::AcceptRole);
    }

    void theSaveDialogStartsAtTheProposedFile()
    {
        QTemporaryDir folder;
        const auto dialog = CQtUserDialogs::makeSaveDialog(nullptr, excelRequest(folder.filePath("a_Rooms.xlsx")));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList({"Excel Files (*.xlsx)", "All Files (*)"}));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("xlsx"));
        // QFileInfo compares the files meant, not the spelling of their paths, so a temporary
        // folder reached through a symbolic link still matches.
        QCOMPARE(QFileInfo(dialog->directory().path()), QFileInfo(folder.path()));
        // This is the object name Qt's own file dialog gives its name field; a native dialog has
        // no such child.
        QCOMPARE(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), QStringLiteral("a_Rooms.xlsx"));
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));

        const auto unnamed = CQtUserDialogs::makeSaveDialog(nullptr, excelRequest(QString()));
        QCOMPARE(unnamed->findChild<QLineEdit*>("fileNameEdit")->text(), QString());
    }

    void anExistingFileIsReplacedOnlyOnceConfirmed()
    {
        QTemporaryDir folder;
        const QString existing = folder.filePath("school_Teachers.xlsx");
        QVERIFY(writeTextFile(existing, "old"));
        const auto dialog = CQtUserDialogs::makeSaveDialog(nullptr, excelRequest(existing));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        QString asked;
        // Started first, because accept() does not return until the overwrite question is
        // answered.
        answerNextMessageBox(QMessageBox::No, &asked);
        // accept() is protected in QFileDialog, so it is called by name as a slot.
        QMetaObject::invokeMethod(dialog.get(), "accept");
        QVERIFY(asked.contains("school_Teachers.xlsx"));
        QVERIFY(dialog->isVisible());
        // 0 is QDialog::Rejected, which is also the result before any answer: No leaves the dialog
        // open and unfinished.
        QCOMPARE(dialog->result(), 0);

        // Emptied so that text found afterwards proves the question was asked a second time.
        asked.clear();
        answerNextMessageBox(QMessageBox::Yes, &asked);
        QMetaObject::invokeMethod(dialog.get(), "accept");
        QVERIFY(!asked.isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)), QFileInfo(existing));
    }

    void theOpenDialogWantsAnExistingFile()
    {
        const auto dialog = CQtUserDialogs::makeOpenDialog(
            nullptr, {QString(), {"XML files (*.xml)", "All files (*)"}, "xml"});
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        // In this mode Qt does not accept the name of a file that is not there.
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters(), QStringList({"XML files (*.xml)", "All files (*)"}));
    }
};

ORVALIS_GUI_TEST_MAIN(qtUserDialogsTest)
#include "qtUserDialogsTest.moc"
