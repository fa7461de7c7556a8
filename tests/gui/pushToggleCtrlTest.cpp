// PushToggleCtrl: a group applies enabled and hidden states by control id,
// in order, when it goes out of scope.
#include <QPushButton>

#include "controls/CPushToggleCtrlGroup.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"

using PushToggleCtrl::CPushToggleCtrlGroup;

// Each test works on a fresh window with buttons 1 to 3, which init() builds and cleanup()
// deletes. It queues items on a group, lets the destructor or apply() carry them out, and reads
// the buttons back through control().
class pushToggleCtrlTest : public QObject {
    Q_OBJECT

    QWidget* parent = nullptr;

    QWidget* control(int id) { return findControl(parent, id); }

private slots:
    void init()
    {
        parent = new QWidget;
        for (int id : {1, 2, 3}) {
            auto* button = new QPushButton(QString::number(id), parent);
            setControlId(button, id);
        }
        // A child counts as visible only while its window is shown, so the isVisible() checks
        // depend on this.
        parent->show();
    }

    void cleanup() { delete parent; }

    void theGroupAppliesItsItemsWhenItGoesOutOfScope()
    {
        {
            CPushToggleCtrlGroup group(parent);
            group.add(1, false, false);
            group.add(2, true, true);
            group.add(99, false, true); // no such control: skipped
            group.add(3, false, true);
            group.add(1, true, false); // named twice: the last item wins
            // Queuing changes nothing yet: both buttons are still as init() left them.
            QVERIFY(control(1)->isEnabled());
            QVERIFY(control(3)->isVisible());
        }
        QVERIFY(control(1)->isEnabled());
        QVERIFY(control(1)->isVisible());
        QVERIFY(control(2)->isEnabled());
        QVERIFY(!control(2)->isVisible());
        QVERIFY(!control(3)->isEnabled());
        QVERIFY(!control(3)->isVisible());
    }

    void applyReleasesTheItemsOnce()
    {
        {
            CPushToggleCtrlGroup group(parent);
            group.add(2, false, false);
            group.apply();
            QCOMPARE(group.pendingCount(), 0u);
            QVERIFY(!control(2)->isEnabled());
            // Set against the applied item, so that a second application by the destructor would
            // show as a disabled button.
            control(2)->setEnabled(true);
        }
        // Applied items are not applied again when the group ends.
        QVERIFY(control(2)->isEnabled());
    }

    void hiddenControlsComeBack()
    {
        // The temporary group ends with this statement, which applies its item before the next
        // line.
        CPushToggleCtrlGroup(parent).add(1, false, true);
        QVERIFY(!control(1)->isVisible());
        CPushToggleCtrlGroup group(parent);
        group.add(1, true, false);
        group.apply();
        QVERIFY(control(1)->isVisible());
        QVERIFY(control(1)->isEnabled());
    }

    void withoutAParentNothingHappens()
    {
        auto* gone = new QWidget;
        CPushToggleCtrlGroup group(gone);
        // The group outlives its parent from here on and has to notice the deletion.
        delete gone;
        group.add(1, false, true);
        group.apply();
        // Without a parent the item stays pending, where a real apply() leaves 0.
        QCOMPARE(group.pendingCount(), 1u);
        QVERIFY(control(1)->isEnabled());
    }
};

ORVALIS_GUI_TEST_MAIN(pushToggleCtrlTest)
#include "pushToggleCtrlTest.moc"
