// The window on screens of several sizes and scales (the test runs on such
// screens, offscreen and under Xvfb): it opens whole on the screen, its
// minimum fits the screen, and every control stays whole and within reach.
#include <QAbstractButton>
#include <QFileDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/CQtUserDialogs.h"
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

    // On any screen, at any scale: the window opens whole on the screen,
    // and every control is whole, clear of the others and within reach,
    // scrolled to where the window is too small for them.
    void everyControlIsWholeAndWithinReach()
    {
        CScriptedUserDialogs dialogs;
        COrvalisDlg dlg(dialogs);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.setXmlFilePath(fixturePath("examples/khartoum_teachers.xml"));
        QVERIFY(dlg.currentTimeTable());
        // Whole on the screen, once the window manager (where there is one)
        // has framed it.
        const QRect available = dlg.screen()->availableGeometry();
        // (The frame from the window and its margins: under a heavy load Qt
        // was seen to give an empty frameGeometry for a framed window.)
        const auto frame = [&] { return dlg.geometry().marginsAdded(dlg.windowHandle()->frameMargins()); };
        const auto where = [&] {
            QString text;
            QDebug(&text) << "frame" << frame() << "margins" << dlg.windowHandle()->frameMargins() << "screen" << available;
            return text;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(available.contains(frame()), qPrintable(where()), 5000);
        const QSize room = available.marginsRemoved(dlg.windowHandle()->frameMargins()).size();
        QVERIFY(dlg.minimumWidth() <= room.width());
        QVERIFY(dlg.minimumHeight() <= room.height());

        // Whole and clear of each other.
        QWidget* client = dlg.client();
        QList<QWidget*> controls;
        for (QObject* child : client->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isVisible())
                controls << widget;
        }
        QCOMPARE(controls.size(), int(orvalisDialogItems.size()));
        for (QWidget* control : controls) {
            QVERIFY2(client->rect().contains(control->geometry()), control->metaObject()->className());
            QVERIFY(control->width() >= control->minimumSizeHint().boundedTo(templateRect(dlg, controlId(control)).size()).width()
                    || controlId(control) == -1);
            for (QWidget* other : controls) {
                if (other != control)
                    QVERIFY2(!control->geometry().intersects(other->geometry()),
                             qPrintable(QStringLiteral("%1 and %2").arg(controlId(control)).arg(controlId(other))));
            }
        }

        // The client fills the window and scrolls where it is larger.
        QScrollArea* scroll = dlg.scrollArea();
        const QSize viewport = scroll->viewport()->size();
        QCOMPARE(client->size(), viewport.expandedTo(client->minimumSize()));
        QScrollBar* across = scroll->horizontalScrollBar();
        QScrollBar* down = scroll->verticalScrollBar();
        // Shown once the scroll area has laid itself out.
        QTRY_COMPARE(across->isVisible(), client->width() > viewport.width());
        QTRY_COMPARE(down->isVisible(), client->height() > viewport.height());
        // Scrolled to the far corner, the last control of the bottom row is
        // on view, whole.
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        for (int id : {IDC_ROOM_FIELDS, IDOK}) {
            const QRect shown(findControl(&dlg, id)->mapTo(scroll->viewport(), QPoint(0, 0)), findControl(&dlg, id)->size());
            QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(QString::number(id)));
        }
        qInfo("screen %dx%d at scale %s: window %dx%d, controls on %dx%d, page %dx%d",
              dlg.screen()->size().width(), dlg.screen()->size().height(), qgetenv("QT_SCALE_FACTOR").constData(),
              dlg.width(), dlg.height(), client->width(), client->height(), findControl(&dlg, IDC_HTML_VIEW)->width(),
              findControl(&dlg, IDC_HTML_VIEW)->height());

        // Exit keeps its distance to the lower-right corner.
        const QRect initialExit = templateRect(dlg, IDOK);
        const QRect exitButton = findControl(&dlg, IDOK)->geometry();
        QCOMPARE(client->width() - exitButton.right(), dlg.initialClient().width() - initialExit.right());
        QCOMPARE(client->height() - exitButton.bottom(), dlg.initialClient().height() - initialExit.bottom());
        const QRect initialPage = templateRect(dlg, IDC_HTML_VIEW);
        const QRect page = findControl(&dlg, IDC_PAGE_AREA)->geometry();
        QCOMPARE(page.topLeft(), initialPage.topLeft());
        // The page ends at the right edge of what the window shows when
        // it is scrolled to the left, so that the week is seen whole there.
        QCOMPARE(qMin(client->width(), viewport.width()) - page.right(),
                 dlg.initialClient().width() - initialPage.right());

        // Dragging the border inwards stops at the minimum.
        dlg.resize(100, 100);
        QCOMPARE(dlg.size(), dlg.minimumSize());
    }

    // The open and save dialogs fit the screen, frame and all, with every
    // button on it (at a scale of 2 on 1366x768 Qt's own dialog was taller
    // than the screen, Cancel and "Files of type" cut off).
    void theFileDialogsFitTheScreen_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }

    void theFileDialogsFitTheScreen()
    {
        QFETCH(bool, save);
        CScriptedUserDialogs dialogs;
        COrvalisDlg dlg(dialogs);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const fileDialogRequest request{fixturePath("examples/khartoum_teachers.xml"),
                                        {"XML files (*.xml)", "All files (*)"}, "xml"};
        const auto dialog = save ? CQtUserDialogs::makeSaveDialog(&dlg, request)
                                 : CQtUserDialogs::makeOpenDialog(&dlg, request);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QRect available = dialog->screen()->availableGeometry();
        const auto frame = [&] {
            return dialog->geometry().marginsAdded(dialog->windowHandle()->frameMargins());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(available.contains(frame()),
                                  qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame().x()).arg(frame().y())
                                                 .arg(frame().width()).arg(frame().height())),
                                  5000);
        int buttons = 0;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(available.contains(shown) && button->width() > 0 && button->height() > 0,
                     qPrintable(button->text() + button->toolTip()));
            ++buttons;
        }
        QVERIFY(buttons >= 2); // at least the dialog's own and Cancel
    }

    // The controls give up room down to where they stay whole: the page
    // shrinks, and the window scrolls only below that.
    void theControlsScrollOnlyWhereTheyWouldNotStayWhole()
    {
        CScriptedUserDialogs dialogs;
        COrvalisDlg dlg(dialogs);
        dlg.show();
        const QSize least = dlg.client()->minimumSize();
        const QSize first = dlg.initialClient().size();
        QVERIFY(least.width() < first.width() && least.height() < first.height());
        // The room's field list is the right end of the export row; the
        // page's own minimum ends the height.
        const CDialogUnits units(dlg.font());
        QCOMPARE(least.width(), templateRect(dlg, IDC_ROOM_FIELDS).right() + 1 + first.width() -
                                    templateRect(dlg, IDOK).right() - 1);
        QCOMPARE(findControl(&dlg, IDC_PAGE_AREA)->minimumHeight(), units.toPixelsY(40));
        QCOMPARE(least.height(), first.height() - templateRect(dlg, IDC_HTML_VIEW).height() + units.toPixelsY(40));
    }
};

ORVALIS_GUI_TEST_MAIN(smallScreenTest)
#include "smallScreenTest.moc"
