// Switching pages on a real display (tests/gui/onXvfb.sh: Xvfb with the
// openbox window manager): no frame on the screen between two pages shows
// an empty page area. The offscreen platform draws no frames, so this test
// needs the X server.
#include <QComboBox>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"

namespace {

// Pixels dark enough to be a table border or text; an empty page has none.
int darkPixels(const QImage& frame)
{
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(line[x]) < 96;
    }
    return dark;
}

} // namespace

class pageSwitchTest : public QObject {
    Q_OBJECT

    // Grabs the page's part of the screen every 10 ms while switch() runs
    // and until 400 ms after the new page has loaded; the dark pixels of
    // each frame, with the time it was grabbed, "ms:dark".
    template <class Switch>
    QStringList framesThrough(COrvalisDlg& dlg, Switch doSwitch)
    {
        CHtmlCtrl* view = dlg.htmlView();
        QScreen* screen = dlg.screen();
        const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
        QStringList frames;
        QElapsedTimer clock;
        QTimer grabber;
        grabber.setInterval(10);
        connect(&grabber, &QTimer::timeout, this, [&] {
            const QImage frame = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
            frames << QStringLiteral("%1:%2").arg(clock.elapsed()).arg(darkPixels(frame));
        });
        clock.start();
        grabber.start();
        doSwitch();
        if (!waitForPage(view))
            return {QStringLiteral("timeout:0")};
        QTest::qWait(400);
        return frames;
    }

    static bool noneEmpty(const QStringList& frames)
    {
        return !frames.isEmpty()
            && std::all_of(frames.begin(), frames.end(), [](const QString& f) { return f.section(':', 1).toInt() > 100; });
    }

private slots:
    void noFrameBetweenTwoPagesIsEmpty_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("radio");
        QTest::newRow("teachers") << "examples/khartoum_teachers.xml" << IDC_VIEW_TEACHERS;
        // Year pages take longest to build.
        QTest::newRow("students sets with the school's structure") << "structure/ErnstJagerCSY2016T2a/ErnstJagerCSY2016T2a_teachers.xml"
                                                                   << IDC_VIEW_STUDENTS;
    }

    void noFrameBetweenTwoPagesIsEmpty()
    {
        QFETCH(QString, file);
        QFETCH(int, radio);
        CScriptedUserDialogs dialogs;
        COrvalisDlg dlg(dialogs);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.setXmlFilePath(fixturePath(file));
        QVERIFY(dlg.currentTimeTable());
        QWidget* radioButton = findControl(&dlg, radio);
        QTest::mouseClick(radioButton, Qt::LeftButton, {}, QPoint(5, radioButton->height() / 2));
        QVERIFY(waitForPage(dlg.htmlView()));
        QTest::qWait(500); // painted

        auto* names = qobject_cast<QComboBox*>(findControl(&dlg, IDC_SELECTION));
        QVERIFY(names->count() > 6);
        names->setFocus();
        for (int i = 0; i < 6; ++i) {
            const QStringList frames = framesThrough(dlg, [&] { QTest::keyClick(names, Qt::Key_Down); });
            QVERIFY2(noneEmpty(frames), qPrintable(QStringLiteral("to %1: ").arg(names->currentText()) + frames.join(' ')));
        }
        // Another kind of view.
        const int other = radio == IDC_VIEW_TEACHERS ? IDC_VIEW_ROOMS : IDC_VIEW_TEACHERS;
        QWidget* otherButton = findControl(&dlg, other);
        const QStringList frames = framesThrough(dlg, [&] {
            QTest::mouseClick(otherButton, Qt::LeftButton, {}, QPoint(5, otherButton->height() / 2));
        });
        QVERIFY2(noneEmpty(frames), qPrintable(frames.join(' ')));
    }
};

ORVALIS_GUI_TEST_MAIN(pageSwitchTest)
#include "pageSwitchTest.moc"
