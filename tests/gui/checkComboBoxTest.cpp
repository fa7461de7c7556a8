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
    // The counter watches from outside through an event filter, which Qt removes when the counter
    // is destroyed at the end of the test.
    explicit paintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false passes the event on, so the widget still paints as usual while being
    // counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Built by hand because QTest::keyClick cannot mark a press as auto-repeated. sendEvent delivers
// it before returning, and no release follows.
void sendSpace(QWidget* target, bool autoRepeat)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
    QApplication::sendEvent(target, &press);
}

} // namespace

// Each test gets a new window whose combo box holds Teacher, Students and Subject in rows 0 to 2,
// all unticked.
class checkComboBoxTest : public QObject {
    Q_OBJECT

    QWidget* window = nullptr;
    CCheckComboBox* combo = nullptr;

    // One value per item in row order, so a comparison also checks the number of items.
    QList<bool> checks() const
    {
        QList<bool> result;
        for (int i = 0; i < combo->count(); ++i)
            result << combo->isItemChecked(i);
        return result;
    }

    // Returns null if the list does not appear in time, so callers check the result before they
    // click in it.
    QAbstractItemView* openList()
    {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        if (!QTest::qWaitForWindowExposed(list->window()))
            return nullptr;
        return list;
    }

    // The point is in the viewport's coordinates, as visualRect gives them, so clicks must go to
    // list->viewport(). It lies 3 pixels into the row for the square, or 10 pixels past the check
    // box's width for the text.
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
        // The control ends before x = 210 in a window 300 pixels wide, which leaves room at the
        // right for a click outside the list.
        combo->setGeometry(10, 10, 200, combo->sizeHint().height());
        combo->addItems({"Teacher", "Students", "Subject"});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup()
    {
        // The combo box is a child of the window and is deleted with it.
        delete window;
        window = nullptr;
    }

    void itemsStartUncheckedAndKeepTheirChecks()
    {
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        // The return value is the state before the call: false the first time item 2 is ticked,
        // true when it is ticked again.
        QCOMPARE(combo->setItemChecked(2, true), false);
        QCOMPARE(combo->setItemChecked(2, true), true);
        QCOMPARE(combo->setItemChecked(0, false), false);
        QCOMPARE(checks(), QList<bool>({false, false, true}));

        // A check belongs to its item, wherever items come and go.
        combo->insertItem(0, "Rooms");
        // Subject moves from row 2 to row 3 and takes its tick along; removing row 1, Teacher,
        // brings it back to row 2.
        QCOMPARE(checks(), QList<bool>({false, false, false, true}));
        combo->removeItem(1);
        QCOMPARE(checks(), QList<bool>({false, false, true}));
        combo->clear();
        combo->addItem("Teacher");
        // A new item with the text of an earlier one does not inherit anything from it.
        QCOMPARE(checks(), QList<bool>({false}));
    }

    void onlyAChangeOfCheckRepaints()
    {
        // Lets the paints that follow showing the window pass before the counting starts.
        QTest::qWait(50);
        paintCounter paints(combo);
        combo->setItemChecked(0, true);
        QTRY_VERIFY(paints.count > 0);
        paints.count = 0;
        combo->setItemChecked(0, true);
        // A repaint would come only later from the event loop, so the test must wait a while
        // before it can say that none came.
        QTest::qWait(100);
        QCOMPARE(paints.count, 0);
    }

    void theClosedControlShowsWhatIsTicked_data()
    {
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<bool>({false, false, false}) << "None";
        QTest::newRow("one") << QList<bool>({false, true, false}) << "Students";
        QTest::newRow("two") << QList<bool>({true, false, true}) << "Teacher, Subject";
        QTest::newRow("all") << QList<bool>({true, true, true}) << "Teacher, Students, Subject";
    }

    void theClosedControlShowsWhatIsTicked()
    {
        QFETCH(QList<bool>, ticks);
        QFETCH(QString, text);
        for (int i = 0; i < ticks.size(); ++i)
            combo->setItemChecked(i, ticks[i]);
        QCOMPARE(combo->closedText(), text);
        // Drawn as the control's text: the picture is that of a plain
        // combo box showing the same text.
        QComboBox plain(window);
        // Same place and size, so that the two pictures can differ only in what is drawn. grab()
        // renders each widget by itself, so it does not matter that one covers the other.
        plain.setGeometry(combo->geometry());
        plain.addItem(text);
        plain.show();
        QCOMPARE(combo->grab().toImage(), plain.grab().toImage());
    }

    void aClickOrSpaceOnTheClosedControlOpensTheListAndTogglesNothing_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click at the left edge") << false;
        QTest::newRow("space") << true;
    }

    void aClickOrSpaceOnTheClosedControlOpensTheListAndTogglesNothing()
    {
        QFETCH(bool, byKey);
        // Gives the control a current item, which a click or key that did more than open the list
        // could toggle.
        combo->setCurrentIndex(1);
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        if (byKey) {
            combo->setFocus();
            sendSpace(combo, false);
        } else {
            // At 3 pixels from the left, where a row of the open list has its square; in the
            // closed control this place has no such meaning.
            QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(3, combo->height() / 2));
        }
        QTRY_VERIFY(combo->view()->isVisible());
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        combo->hidePopup();
    }

    void aClickAnywhereOnARowTogglesAndKeepsTheListOpen_data()
    {
        QTest::addColumn<int>("where"); // 0 the square, 1 the text, 2 the row's right end
        QTest::newRow("on the square") << 0;
        QTest::newRow("on the text") << 1;
        QTest::newRow("right of the text") << 2;
    }

    void aClickAnywhereOnARowTogglesAndKeepsTheListOpen()
    {
        QFETCH(int, where);
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        QStringList order;
        // Both signals write to one list, because separate spies could not show which came first.
        connect(combo, &CCheckComboBox::selectionChange, this, [&](int i) { order << QStringLiteral("select %1").arg(i); });
        connect(combo, &CCheckComboBox::toggled, this, [&](int i) { order << QStringLiteral("toggle %1").arg(i); });
        QAbstractItemView* list = openList();
        QVERIFY(list);
        // Worked out anew for each click from the row's present position. The right end is taken 2
        // pixels inside the row, so that the click still hits it.
        const auto point = [&](int row) {
            if (where == 2) {
                const QRect item = list->visualRect(combo->model()->index(row, 0));
                return QPoint(item.right() - 2, item.center().y());
            }
            return itemPoint(list, row, where == 0);
        };
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point(1));
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        // selectionChange comes before toggled for the same row.
        QCOMPARE(order, QStringList({"select 1", "toggle 1"}));
        // Gives a delayed closing of the list time to happen before its visibility is checked.
        QTest::qWait(50);
        QVERIFY(list->isVisible());

        // Ticks row 2 and then unticks row 1, which leaves only row 2 ticked after three toggles.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point(1));
        QCOMPARE(checks(), QList<bool>({false, false, true}));
        QTest::qWait(50);
        QVERIFY(list->isVisible());
        QCOMPARE(toggled.size(), 3);
        combo->hidePopup();
    }

    void escapeEnterAndAClickOutsideCloseTheListAndToggleNothing_data()
    {
        QTest::addColumn<int>("how"); // 0 Esc, 1 Enter, 2 a click outside
        QTest::newRow("Esc") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("a click outside") << 2;
    }

    void escapeEnterAndAClickOutsideCloseTheListAndToggleNothing()
    {
        QFETCH(int, how);
        combo->setItemChecked(0, true);
        QAbstractItemView* list = openList();
        QVERIFY(list);
        // The current row is an unticked one, unlike row 0, so toggling either of them would show
        // in the final checks.
        list->setCurrentIndex(combo->model()->index(1, 0));
        // Created after the set-up, so it counts only what the closing action itself causes.
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        if (how == 0) {
            QTest::keyClick(list, Qt::Key_Escape);
        } else if (how == 1) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // Below the list, inside the window: a popup closes on a press
            // anywhere outside it.
            const QPoint outside = list->window()->mapFromGlobal(window->mapToGlobal(QPoint(290, 95)));
            // The point is in the coordinates of the list's own window, which is sent the press
            // while it is open. Were it inside, the click would land in the list and test
            // something else.
            QVERIFY(!list->window()->rect().contains(outside));
            QTest::mouseClick(list->window(), Qt::LeftButton, {}, outside);
        }
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(checks(), QList<bool>({true, false, false}));
    }

    // The tooltip has to follow each way the ticks can change: by a call, by a click in the list
    // and by removing a ticked item.
    void theTooltipHoldsTheWholeListOfTickedFields()
    {
        QCOMPARE(combo->toolTip(), QStringLiteral("None"));
        combo->setItemChecked(0, true);
        combo->setItemChecked(2, true);
        QCOMPARE(combo->toolTip(), QStringLiteral("Teacher, Subject"));
        QAbstractItemView* list = openList();
        QVERIFY(list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemPoint(list, 1, false));
        QCOMPARE(combo->toolTip(), QStringLiteral("Teacher, Students, Subject"));
        combo->hidePopup();
        // Teacher was ticked, so its name leaves the tooltip while the other two stay.
        combo->removeItem(0);
        QCOMPARE(combo->toolTip(), QStringLiteral("Students, Subject"));
    }

    void theClosedTextIsWholeWhereItFits()
    {
        // All three ticked give the longest text, "Teacher, Students, Subject".
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemChecked(i, true);
        // A plain combo box is just wide enough for its text.
        QComboBox plain(window);
        plain.addItem(combo->closedText());
        // The size hint depends on the text, so it is asked for after the item is added.
        plain.setGeometry(QRect(combo->pos(), plain.sizeHint()));
        plain.show();
        combo->setGeometry(plain.geometry());
        QCOMPARE(combo->grab().toImage(), plain.grab().toImage());
        // Narrower, the text is cut short.
        combo->resize(plain.width() - 20, plain.height());
        // Both are now 20 pixels narrower and of equal size, so a difference in the pictures comes
        // from the drawing, not from the dimensions.
        plain.resize(combo->size());
        QVERIFY(combo->grab().toImage() != plain.grab().toImage());
    }

    void spaceInTheOpenListTogglesTheCurrentItem()
    {
        QAbstractItemView* list = openList();
        QVERIFY(list);
        // The space key acts on the current row, so it is set first; no mouse is involved.
        list->setCurrentIndex(combo->model()->index(1, 0));
        QSignalSpy toggled(combo, &CCheckComboBox::toggled);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        // An auto-repeated press, as from a key held down, must not toggle again, or the tick
        // would flicker until the key is let go.
        sendSpace(list, true);
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        QCOMPARE(toggled.size(), 1);
        QVERIFY(list->isVisible());
        combo->hidePopup();
    }
};

ORVALIS_GUI_TEST_MAIN(checkComboBoxTest)
#include "checkComboBoxTest.moc"
