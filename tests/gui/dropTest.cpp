// Dropping a teachers file on the window opens it, wherever it lands: a real
// drag and drop on a real display (Xvfb with openbox), the pointer moved by
// xdotool, from a window of the test that drags the file.
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/CEditBrowseCtrl.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"

namespace {

// A file to drag, as a file manager offers one.
class fileSource : public QLabel {
public:
    explicit fileSource(const QString& path) : QLabel(QStringLiteral("drag me")), m_path(path) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_path)});
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

private:
    QString m_path;
};

QString at(const QPoint& point)
{
    return QStringLiteral("%1 %2").arg(point.x()).arg(point.y());
}

} // namespace

class dropTest : public QObject {
    Q_OBJECT

private slots:
    void aDroppedFileOpens_data()
    {
        QTest::addColumn<int>("target");
        QTest::newRow("on the page") << IDC_HTML_VIEW;
        QTest::newRow("on the file field") << IDC_XML_FILE;
        QTest::newRow("on the names list") << IDC_SELECTION;
    }

    void aDroppedFileOpens()
    {
        QFETCH(int, target);
        CScriptedUserDialogs dialogs;
        COrvalisDlg dlg(dialogs);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QString path = fixturePath(QStringLiteral("examples/khartoum_teachers.xml"));
        fileSource source(path);
        source.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        source.resize(80, 40);
        const QRect screen = dlg.screen()->geometry();
        source.move(screen.right() - 100, screen.bottom() - 60);
        source.show();
        QVERIFY(QTest::qWaitForWindowExposed(&source));
        QTRY_VERIFY(dlg.htmlView()->isPageLoaded());
        QWidget* onto = findControl(&dlg, target);
        const QPoint from = source.mapToGlobal(source.rect().center());
        const QPoint to = onto->mapToGlobal(onto->rect().center());
        // The pointer's way, in steps, as a hand moves it; the drag runs in
        // its own loop from the press until the release.
        const QString script = QStringLiteral("sleep 0.3; xdotool mousemove %1; sleep 0.2; xdotool mousedown 1; sleep 0.3;"
                                              " xdotool mousemove %2; sleep 0.3; xdotool mousemove %3; sleep 0.3;"
                                              " xdotool mousemove %4; sleep 0.3; xdotool mouseup 1")
                                   .arg(at(from), at((from + to) / 2), at(to), at(to + QPoint(3, 3)));
        QProcess pointer;
        pointer.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        QVERIFY(pointer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(dlg.currentTimeTable(), 15000);
        pointer.waitForFinished();
        auto* field = qobject_cast<CEditBrowseCtrl*>(findControl(&dlg, IDC_XML_FILE));
        QCOMPARE(field->text(), path);
        QVERIFY(dialogs.messages.isEmpty());
    }
};

ORVALIS_GUI_TEST_MAIN(dropTest)
#include "dropTest.moc"
