// CDlgItemResizer and CResizableDialog: anchored controls follow the size of
// their dialog, which cannot shrink below its first size.
#include <QPushButton>
#include <QSizeGrip>

#include "controls/CResizableDialog.h"
#include "guiTestSupport.h"

namespace {

const QRect startRect(50, 60, 100, 40);

// A dialog of 400 x 300 pixels with one control per anchor value.
class anchoredDialog : public CResizableDialog {
public:
    explicit anchoredDialog(const QList<std::uint32_t>& flagValues) : CResizableDialog(1)
    {
        resize(400, 300);
        for (int i = 0; i < flagValues.size(); ++i) {
            auto* control = new QPushButton(this);
            control->setGeometry(startRect);
            controls << control;
        }
        onInitDialog();
        for (int i = 0; i < controls.size(); ++i)
            m_resizer.add(controls[i], flagValues[i]);
    }

    QList<QWidget*> controls;
};

} // namespace

class dlgItemResizerTest : public QObject {
    Q_OBJECT

private slots:
    void controlsFollowTheirAnchors_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QSize>("growth");
        QTest::addColumn<QRect>("expected");
        const QSize wider(100, 0), taller(0, 80), both(100, 80);
        QTest::newRow("9 wider") << 9u << wider << startRect;
        QTest::newRow("12 wider") << 12u << wider << startRect.translated(100, 0);
        QTest::newRow("7 wider") << 7u << wider << startRect.adjusted(0, 0, 100, 0);
        QTest::newRow("15 wider") << 15u << wider << startRect.adjusted(0, 0, 100, 0);
        QTest::newRow("9 taller") << 9u << taller << startRect.translated(0, 80);
        QTest::newRow("12 taller") << 12u << taller << startRect.translated(0, 80);
        QTest::newRow("7 taller") << 7u << taller << startRect;
        QTest::newRow("15 taller") << 15u << taller << startRect.adjusted(0, 0, 0, 80);
        QTest::newRow("15 both") << 15u << both << startRect.adjusted(0, 0, 100, 80);
        QTest::newRow("12 both") << 12u << both << startRect.translated(100, 80);
        QTest::newRow("7 both") << 7u << both << startRect.adjusted(0, 0, 100, 0);
        // No anchor in a direction: position and size stay in it.
        QTest::newRow("top only") << 2u << both << startRect;
        QTest::newRow("right only") << 4u << both << startRect.translated(100, 0);
        QTest::newRow("bottom only") << 8u << both << startRect.translated(0, 80);
    }

    void controlsFollowTheirAnchors()
    {
        QFETCH(unsigned, flags);
        QFETCH(QSize, growth);
        QFETCH(QRect, expected);
        anchoredDialog dialog({flags});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(dialog.size() + growth);
        QCOMPARE(dialog.controls[0]->geometry(), expected);
        // Back to the first size, back to the first place.
        dialog.resize(400, 300);
        QCOMPARE(dialog.controls[0]->geometry(), startRect);
    }

    void aControlKeepsItsCurrentSizeWhereItIsNotStretched()
    {
        anchoredDialog dialog({ANCHOR_RIGHT | ANCHOR_BOTTOM});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.controls[0]->resize(70, 20); // changed by the program after registration
        dialog.resize(500, 380);
        QCOMPARE(dialog.controls[0]->geometry(), QRect(180, 160, 70, 20));
    }

    void theDialogDoesNotShrinkBelowItsFirstSize()
    {
        anchoredDialog dialog({9});
        QCOMPARE(dialog.initialClient(), QRect(0, 0, 400, 300));
        QCOMPARE(dialog.minimumSize(), QSize(400, 300));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(300, 200);
        QCOMPARE(dialog.size(), QSize(400, 300));
        dialog.resize(500, 400);
        QCOMPARE(dialog.size(), QSize(500, 400));
    }

    void theSizeGripSitsInTheNewCorner()
    {
        anchoredDialog dialog({9});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(520, 410);
        const QList<QSizeGrip*> grips = dialog.findChildren<QSizeGrip*>();
        QCOMPARE(grips.size(), 1);
        QVERIFY(grips[0]->isVisible());
        QCOMPARE(grips[0]->geometry().bottomRight(), dialog.rect().bottomRight());
    }

    void registrationIgnoresMissingControlsAndZeroFlags()
    {
        QWidget parent;
        parent.resize(400, 300);
        CDlgItemResizer resizer;
        resizer.add(nullptr, 9);
        QWidget orphan;
        resizer.add(&orphan, 9);
        auto* control = new QWidget(&parent);
        control->setGeometry(startRect);
        resizer.add(control, 0);
        QCOMPARE(resizer.count(), 0u);
        QCOMPARE(resizer.initialWidth(), 0);

        parent.resize(500, 380);
        resizer.resize(&parent);
        QCOMPARE(control->geometry(), startRect);
    }

    void theFirstRegistrationFixesTheReferenceSize()
    {
        QWidget parent;
        parent.resize(400, 300);
        auto* first = new QWidget(&parent);
        auto* second = new QWidget(&parent);
        first->setGeometry(startRect);
        second->setGeometry(startRect);
        CDlgItemResizer resizer;
        resizer.add(first, 12);
        parent.resize(450, 300); // before the second registration
        resizer.add(second, 12);
        QCOMPARE(resizer.initialWidth(), 400);
        resizer.resize(&parent);
        QCOMPARE(first->geometry(), startRect.translated(50, 0));
        QCOMPARE(second->geometry(), startRect.translated(50, 0));
    }

    void destroyedControlsAreSkipped()
    {
        QWidget parent;
        parent.resize(400, 300);
        auto* gone = new QWidget(&parent);
        auto* kept = new QWidget(&parent);
        gone->setGeometry(startRect);
        kept->setGeometry(startRect);
        CDlgItemResizer resizer;
        resizer.add(gone, 12);
        resizer.add(kept, 12);
        delete gone;
        parent.resize(500, 300);
        resizer.resize(&parent);
        QCOMPARE(kept->geometry(), startRect.translated(100, 0));
    }

    void aMinimisedParentIsNotLaidOut()
    {
        QWidget parent;
        parent.resize(400, 300);
        auto* control = new QWidget(&parent);
        control->setGeometry(startRect);
        CDlgItemResizer resizer;
        resizer.add(control, 12);
        parent.resize(500, 300);
        parent.setWindowState(Qt::WindowMinimized);
        resizer.resize(&parent);
        QCOMPARE(control->geometry(), startRect);
        parent.setWindowState(Qt::WindowNoState);
        resizer.resize(&parent);
        QCOMPARE(control->geometry(), startRect.translated(100, 0));
    }
};

ORVALIS_GUI_TEST_MAIN(dlgItemResizerTest)
#include "dlgItemResizerTest.moc"
