// The window on a screen with less room than its first size (the test runs
// on such screens): it opens whole on the screen, its minimum fits the
// screen, and its controls stay anchored at the smaller size.
#include <QScreen>
#include <QWindow>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/CDialogUnits.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"

namespace {

QRect templateRect(const COrvalisDlg& dlg, int id)
{
    const CDialogUnits units(dlg.font());
    for (const dialogItem& item : orvalisDialogItems) {
        if (item.id == id)
            return units.toPixels(item.x, item.y, item.width, item.height);
    }
    return {};
}

} // namespace

class smallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void theMinimumIsTheFirstSizeWithinTheRoom_data()
    {
        QTest::addColumn<QSize>("initial");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("room to spare") << QSize(1000, 480) << QSize(1900, 1150) << QSize(1000, 480);
        QTest::newRow("narrow") << QSize(1000, 480) << QSize(1010, 560) << QSize(1000, 480);
        QTest::newRow("too narrow") << QSize(1000, 480) << QSize(790, 560) << QSize(790, 480);
        QTest::newRow("too low") << QSize(1000, 480) << QSize(1200, 400) << QSize(1000, 400);
        QTest::newRow("too small both ways") << QSize(1000, 480) << QSize(796, 460) << QSize(796, 460);
        QTest::newRow("no room at all") << QSize(1000, 480) << QSize(0, -5) << QSize(1, 1);
    }

    void theMinimumIsTheFirstSizeWithinTheRoom()
    {
        QFETCH(QSize, initial);
        QFETCH(QSize, room);
        QFETCH(QSize, minimum);
        QCOMPARE(CResizableDialog::minimumClientSize(initial, room), minimum);
    }

    void theWindowOpensWholeOnTheScreen()
    {
        CScriptedUserDialogs dialogs;
        COrvalisDlg dlg(dialogs);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        const QRect available = dlg.screen()->availableGeometry();
        const QMargins margins = dlg.windowHandle()->frameMargins();
        const QSize room = available.marginsRemoved(margins).size();
        // The screen is too small for the first size, or this proves nothing.
        QVERIFY2(dlg.initialClient().width() > room.width() || dlg.initialClient().height() > room.height(),
                 qPrintable(QStringLiteral("room %1x%2").arg(room.width()).arg(room.height())));

        QVERIFY(dlg.minimumWidth() <= room.width());
        QVERIFY(dlg.minimumHeight() <= room.height());
        QVERIFY(available.contains(dlg.frameGeometry()));

        // Exit and the page keep their distance to the lower-right corner.
        const QRect initialExit = templateRect(dlg, IDOK);
        const QRect exitButton = findControl(&dlg, IDOK)->geometry();
        QVERIFY(dlg.rect().contains(exitButton));
        QCOMPARE(dlg.width() - exitButton.right(), dlg.initialClient().width() - initialExit.right());
        QCOMPARE(dlg.height() - exitButton.bottom(), dlg.initialClient().height() - initialExit.bottom());
        const QRect initialPage = templateRect(dlg, IDC_HTML_VIEW);
        const QRect page = findControl(&dlg, IDC_HTML_VIEW)->geometry();
        QCOMPARE(page.topLeft(), initialPage.topLeft());
        QCOMPARE(dlg.width() - page.right(), dlg.initialClient().width() - initialPage.right());

        // Dragging the border inwards stops at the minimum.
        dlg.resize(100, 100);
        QCOMPARE(dlg.size(), dlg.minimumSize());
    }
};

ORVALIS_GUI_TEST_MAIN(smallScreenTest)
#include "smallScreenTest.moc"
