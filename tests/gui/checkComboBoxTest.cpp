// CCheckComboBox: items with check boxes, toggled by mouse and keyboard in
// the closed control and in the open list.
#include <QAbstractItemView>
#include <QSignalSpy>

#include "controls/CCheckComboBox.h"
#include "guiTestSupport.h"

namespace {

// Counts the paint events a widget receives.
class paintCounter : public QObject {
public:
    explicit paintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void sendSpace(QWidget* target, bool autoRepeat)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
    QApplication::sendEvent(target, &press);
}

} // namespace

class checkComboBoxTest : public QObject {
    Q_OBJECT

    QWidget* window = nullptr;
    CCheckComboBox* combo = nullptr;

    QList<bool> checks() const
    {
        QList<bool> result;
        for (int i = 0; i < combo->count(); ++i)
            result << combo->isItemChecked(i);
        return result;
    }

    QAbstractItemView* openList()
    {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        if (!QTest::qWaitForWindowExposed(list->window()))
            return nullptr;
        return list;
    }

    QPoint itemPoint(QAbstractItemView* list, int row, bool onSquare) const
    {
        const QRect item = list->visualRect(combo->model()->index(row, 0));
        const int x = onSquare ? item.left() + 3 : item.left() + CCheckComboBox::checkBoxWidth(list->fontMetrics()) + 10;
        return QPoint(x, item.center().y());
    }

private slots:
    void init()
    {
        window = new QWidget;
        window->resize(300, 100);
        combo = new CCheckComboBox(window);
        combo->setGeometry(10, 10, 200, combo->sizeHint().height());
        combo->addItems({"Teacher", "Students", "Subject"});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    void itemsStartUncheckedAndKeepTheirChecks()
    {
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        QCOMPARE(combo->setItemChecked(2, true), false);
        QCOMPARE(combo->setItemChecked(2, true), true);
        QCOMPARE(combo->setItemChecked(0, false), false);
        QCOMPARE(checks(), QList<bool>({false, false, true}));

        // A check belongs to its item, wherever items come and go.
        combo->insertItem(0, "Rooms");
        QCOMPARE(checks(), QList<bool>({false, false, false, true}));
        combo->removeItem(1);
        QCOMPARE(checks(), QList<bool>({false, false, true}));
        combo->clear();
        combo->addItem("Teacher");
        QCOMPARE(checks(), QList<bool>({false}));
    }

    void onlyAChangeOfCheckRepaints()
    {
        QTest::qWait(50);
        paintCounter paints(combo);
        combo->setItemChecked(0, true);
        QTRY_VERIFY(paints.count > 0);
        paints.count = 0;
        combo->setItemChecked(0, true);
        QTest::qWait(100);
        QCOMPARE(paints.count, 0);
    }

    void aClickOnTheSquareOfTheClosedControlToggles()
    {
        combo->setCurrentIndex(1);
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        const QRect square = combo->selectionCheckBoxRect();
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(square.right() - 2, combo->height() / 2));
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.at(0).at(0).toInt(), 1);
        QVERIFY(!combo->view()->isVisible());
        QVERIFY(combo->hasFocus());

        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(square.left() + 2, combo->height() / 2));
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        QCOMPARE(toggled.size(), 2);
    }

    void aClickBesideTheSquareOpensTheList()
    {
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        const QRect square = combo->selectionCheckBoxRect();
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(square.right() + 20, combo->height() / 2));
        QTRY_VERIFY(combo->view()->isVisible());
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        combo->hidePopup();
    }

    void spaceTogglesOncePerPress()
    {
        combo->setCurrentIndex(2);
        combo->setFocus();
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        QTest::keyClick(combo, Qt::Key_Space);
        QCOMPARE(checks(), QList<bool>({false, false, true}));
        // Holding the key down sends auto-repeats, which change nothing.
        sendSpace(combo, true);
        sendSpace(combo, true);
        QCOMPARE(checks(), QList<bool>({false, false, true}));
        QCOMPARE(toggled.size(), 1);
        QVERIFY(!combo->view()->isVisible());
        QTest::keyClick(combo, Qt::Key_Space);
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        QCOMPARE(toggled.size(), 2);
    }

    void withoutASelectionSpaceTogglesNothing()
    {
        combo->setCurrentIndex(-1);
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        sendSpace(combo, false);
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(checks(), QList<bool>({false, false, false}));
    }

    void theClosedControlAlwaysShowsAnItem()
    {
        combo->setCurrentIndex(-1);
        combo->repaint();
        QCOMPARE(combo->currentIndex(), 0);
    }

    void aClickOnASquareInTheOpenListTogglesAndKeepsItOpen()
    {
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        QStringList order;
        connect(combo, &CCheckComboBox::selectionChange, this, [&](int i) { order << QStringLiteral("select %1").arg(i); });
        connect(combo, &CCheckComboBox::toggled, this, [&](int i) { order << QStringLiteral("toggle %1").arg(i); });
        QAbstractItemView* list = openList();
        QVERIFY(list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemPoint(list, 1, true));
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        QCOMPARE(order, QStringList({"select 1", "toggle 1"}));
        QTest::qWait(50);
        QVERIFY(list->isVisible());

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemPoint(list, 2, true));
        QCOMPARE(checks(), QList<bool>({false, true, true}));
        QVERIFY(list->isVisible());
        QCOMPARE(toggled.size(), 2);
        combo->hidePopup();
    }

    void aClickOnTextInTheOpenListSelectsAndCloses()
    {
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        QSignalSpy selection(combo, &CCheckComboBox::selectionChange);
        QAbstractItemView* list = openList();
        QVERIFY(list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemPoint(list, 2, false));
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(selection.size(), 1);
        QCOMPARE(checks(), QList<bool>({false, false, false}));
    }

    void spaceInTheOpenListTogglesTheCurrentItem()
    {
        QAbstractItemView* list = openList();
        QVERIFY(list);
        list->setCurrentIndex(combo->model()->index(1, 0));
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        sendSpace(list, true);
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        QCOMPARE(toggled.size(), 1);
        QVERIFY(list->isVisible());
        combo->hidePopup();
    }
};

ORVALIS_GUI_TEST_MAIN(checkComboBoxTest)
#include "checkComboBoxTest.moc"
