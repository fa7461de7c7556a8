// The workbook font controls: the font name box and its size list.
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/fontSizeList.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"

namespace {

// Built from the program's own list, so a change to the standard sizes changes the expected texts
// with it.
QStringList standardSizeTexts()
{
    QStringList texts;
    for (int size : standardFontSizes)
        texts << QString::number(size);
    return texts;
}

// The texts "1" up to count, to match what sizes() gives as numbers.
QStringList numbers(int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << QString::number(i);
    return texts;
}

QList<int> sizes(int count)
{
    QList<int> values;
    for (int i = 1; i <= count; ++i)
        values << i;
    return values;
}

} // namespace

// The scripted dialogs are one member shared by all tests, while the window is new for each.
// Anything recorded in them stays until the end of the run.
class fontControlsTest : public QObject {
    Q_OBJECT

    CScriptedUserDialogs dialogs;
    COrvalisDlg* dlg = nullptr;

    QFontComboBox* fontCombo() const { return qobject_cast<QFontComboBox*>(findControl(dlg, IDC_FONT)); }
    QComboBox* sizeCombo() const { return qobject_cast<QComboBox*>(findControl(dlg, IDC_FONT_SIZE)); }

    void chooseFont(const QString& family)
    {
        // Picks an entry of the list, so the family has to be installed; a missing one fails with
        // its name.
        const int index = fontCombo()->findText(family);
        QVERIFY2(index >= 0, qPrintable(family));
        fontCombo()->setCurrentIndex(index);
        QCOMPARE(fontCombo()->currentText(), family);
    }

private slots:
    void init()
    {
        dlg = new COrvalisDlg(dialogs);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        // Ticks the check box for setting a font, so each test starts with that option on. The
        // click aims at the indicator on the left.
        QCheckBox* check = qobject_cast<QCheckBox*>(findControl(dlg, IDC_SET_FONT));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    }

    void cleanup() { delete dlg; }

    void theSizeListFollowsTheKindOfFont_data()
    {
        QTest::addColumn<bool>("scalable");
        QTest::addColumn<QList<int>>("reported");
        QTest::addColumn<QStringList>("expected");
        // A scalable font ignores the reported sizes, so 7 and 13 do not turn up. A bitmap font
        // gives just what it reports, neither sorted nor freed of repeats, and cut after the first
        // hundred: of 130 sizes, 1 to 100 remain.
        QTest::newRow("scalable") << true << QList<int>({7, 13}) << standardSizeTexts();
        QTest::newRow("bitmap sizes in their order") << false << QList<int>({12, 8, 10}) << QStringList({"12", "8", "10"});
        QTest::newRow("repeats stay") << false << QList<int>({10, 10, 12}) << QStringList({"10", "10", "12"});
        QTest::newRow("at most a hundred") << false << sizes(130) << numbers(100);
        QTest::newRow("no sizes") << false << QList<int>() << QStringList();
    }

    void theSizeListFollowsTheKindOfFont()
    {
        QFETCH(bool, scalable);
        QFETCH(QList<int>, reported);
        QFETCH(QStringList, expected);
        QCOMPARE(fontSizeItems(scalable, reported), expected);
    }

    void calibriShowsAtStartWithItsSizes()
    {
        // Where Calibri itself is missing, its stand-in gives the sizes.
        QCOMPARE(fontCombo()->currentText(), QStringLiteral("Calibri"));
        QCOMPARE(itemTexts(sizeCombo()), standardSizeTexts());
        QCOMPARE(sizeCombo()->currentText(), QStringLiteral("11"));
        QCOMPARE(fontSizeItemsFor("Calibri"), standardSizeTexts());
        QCOMPARE(fontSizeItemsFor(QString()), QStringList());
    }

    void theChosenSizeStaysWhenTheFontChanges()
    {
        chooseFont("Liberation Sans");
        QCOMPARE(itemTexts(sizeCombo()), standardSizeTexts());
        QCOMPARE(sizeCombo()->currentText(), QStringLiteral("11"));
        // 14 is in the standard list of both fonts, so the refill can find it again by its text.
        sizeCombo()->setCurrentIndex(sizeCombo()->findText("14"));
        chooseFont("DejaVu Sans");
        QCOMPARE(sizeCombo()->currentText(), QStringLiteral("14"));
    }

    void noFontNameEmptiesTheSizeList()
    {
        fontCombo()->setEditText(QString());
        QCOMPARE(sizeCombo()->count(), 0);
        fontCombo()->setEditText(QStringLiteral("Liberation Serif"));
        QCOMPARE(itemTexts(sizeCombo()), standardSizeTexts());
        // Emptying the list also lost the chosen size. The refill has nothing to restore and
        // leaves no entry selected, rather than going back to 11.
        QCOMPARE(sizeCombo()->currentIndex(), -1);
    }

    void aFontNameIsOneTheWorkbookCanTake()
    {
        QLineEdit* edit = fontCombo()->lineEdit();
        edit->clear();
        // Inserted text is refused as a whole, not stripped of the bad character, so the box stays
        // empty. Control characters, among them U+0085 and the tab, are refused, and so are 128
        // characters; 127 is the longest name taken.
        edit->insert(QStringLiteral("Ari\u0001al"));
        QCOMPARE(edit->text(), QString());
        edit->insert(QStringLiteral("Ari\u0085al"));
        QCOMPARE(edit->text(), QString());
        edit->insert(QStringLiteral("Liberation\tSans"));
        QCOMPARE(edit->text(), QString());
        edit->insert(QString(128, QLatin1Char('F')));
        QCOMPARE(edit->text(), QString());
        edit->insert(QString(127, QLatin1Char('F')));
        QCOMPARE(edit->text().size(), 127);
        edit->clear();
        // Typed key by key, so each beginning of the name, including the one that ends in a space,
        // has to be acceptable as well.
        QTest::keyClicks(edit, QStringLiteral("Liberation Sans"));
        QCOMPARE(fontCombo()->currentText(), QStringLiteral("Liberation Sans"));
    }

    void aHiddenDialogLeavesTheSizeList()
    {
        dlg->hide();
        // The same edit empties the list in a visible dialog; here the standard sizes must survive
        // it.
        fontCombo()->setEditText(QString());
        QCOMPARE(itemTexts(sizeCombo()), standardSizeTexts());
    }
};

ORVALIS_GUI_TEST_MAIN(fontControlsTest)
#include "fontControlsTest.moc"
