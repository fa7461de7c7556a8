// CDlgItemResizer and CResizableDialog: anchored controls follow the size of
// their dialog, which cannot shrink below its first size.
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
            auto* control = new QPushButton(client());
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

    // The layout stays whole down to the size where two controls would
    // meet, a stretching one would pass its minimum, or one would leave the
    // parent or come closer to its edge than any did at first.
    void theMinimumSizeKeepsEveryControlWhole_data()
    {
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<QList<unsigned>>("flags"); // 0: not registered
        QTest::addColumn<QList<QSize>>("least");
        QTest::addColumn<QSize>("minimum");
        const QSize none(0, 0);
        // A button at the left and one anchored right, in one row: they meet
        // when the right one has come 180 pixels to the left, where the
        // margin of 10 pixels is the right button's. Nothing moves down or
        // up, so the height stays.
        QTest::newRow("a row") << QList<QRect>({{10, 10, 100, 20}, {290, 10, 100, 20}}) << QList<unsigned>({3, 6})
                               << QList<QSize>({none, none}) << QSize(220, 300);
        // The same two in two rows pass each other, down to the left one
        // and its margin.
        QTest::newRow("two rows") << QList<QRect>({{10, 10, 100, 20}, {290, 40, 100, 20}}) << QList<unsigned>({3, 6})
                                  << QList<QSize>({none, none}) << QSize(120, 300);
        // Anchored at the bottom, the buttons go up until the top one would
        // leave the parent.
        QTest::newRow("at the bottom") << QList<QRect>({{10, 200, 100, 20}, {290, 250, 100, 20}}) << QList<unsigned>({9, 12})
                                       << QList<QSize>({none, none}) << QSize(120, 100);
        // A page stretching both ways keeps its minimum of 150 by 50.
        QTest::newRow("a page") << QList<QRect>({{10, 10, 380, 280}}) << QList<unsigned>({15})
                                << QList<QSize>({QSize(150, 50)}) << QSize(170, 70);
        // A label that is not registered stays where it is.
        QTest::newRow("a fixed label") << QList<QRect>({{10, 10, 380, 280}, {300, 5, 50, 3}}) << QList<unsigned>({15, 0})
                                       << QList<QSize>({QSize(20, 20), none}) << QSize(360, 40);
    }

    void theMinimumSizeKeepsEveryControlWhole()
    {
        QFETCH(QList<QRect>, rects);
        QFETCH(QList<unsigned>, flags);
        QFETCH(QList<QSize>, least);
        QFETCH(QSize, minimum);
        QWidget parent;
        parent.resize(400, 300);
        CDlgItemResizer resizer;
        for (int i = 0; i < rects.size(); ++i) {
            auto* control = new QWidget(&parent);
            control->setGeometry(rects[i]);
            control->setMinimumSize(least[i]);
            if (flags[i])
                resizer.add(control, flags[i]);
        }
        QCOMPARE(resizer.minimumSize(&parent), minimum);
        // At that size nothing meets; a pixel less and something would.
        parent.resize(minimum);
        resizer.resize(&parent);
        const QList<QWidget*> controls = parent.findChildren<QWidget*>();
        for (QWidget* a : controls) {
            QVERIFY(parent.rect().contains(a->geometry()));
            for (QWidget* b : controls)
                QVERIFY(a == b || !a->geometry().intersects(b->geometry()));
        }
    }

    void aDialogSmallerThanThatScrolls()
    {
        anchoredDialog dialog({15});
        dialog.controls[0]->setMinimumSize(60, 30);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.client()->minimumSize(), QSize(360, 290));
        QCOMPARE(dialog.resizer().minimumSize(dialog.client()), QSize(360, 290));
        // As on a screen smaller than the first size.
        dialog.setMinimumSize(100, 100);
        dialog.resize(300, 200);
        QScrollArea* scroll = dialog.scrollArea();
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible() && scroll->verticalScrollBar()->isVisible());
        QCOMPARE(dialog.client()->size(), QSize(360, 290));
        QCOMPARE(dialog.controls[0]->geometry(), QRect(50, 60, 60, 30));
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 360 - scroll->viewport()->width());
        // Large enough again, the client fills the dialog and nothing
        // scrolls.
        dialog.resize(500, 400);
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
        QCOMPARE(dialog.client()->size(), dialog.size());
        QCOMPARE(dialog.controls[0]->geometry(), startRect.adjusted(0, 0, 100, 100));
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
