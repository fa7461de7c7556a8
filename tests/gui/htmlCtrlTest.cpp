// CHtmlCtrl: shows the page it is given, and nothing else.
#include <QDialog>
#include <QTcpServer>
#include <QTreeWidget>

#include "controls/CHtmlCtrl.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"

namespace {

// Wraps a body in a complete document. The head gives withStyleSheet a closing tag to insert
// before, and the declared charset makes raw bytes such as C3 A9 read as one letter.
QByteArray page(const QByteArray& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>";
}

} // namespace

// Each test makes its own view, hands it a page with showPage and waits before it reads the
// browser's DOM, because loading goes on after showPage has returned. A slot whose name ends in
// _data fills the rows that the slot of the same name fetches with QFETCH, and runs before it.
class htmlCtrlTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheGivenPage()
    {
        CHtmlCtrl view;
        view.resize(400, 300);
        view.show();
        // One letter is written as an entity and one as raw UTF-8 bytes, so the cell comparison
        // covers both ways a letter can reach the page.
        view.showPage(page("<table><tr><th>hour\\day</th><th>Monday</th></tr><tr class=\"d0\"><td>A<br>B</td>"
                           "<td>&egrave; \xC3\xA9</td></tr></table>"));
        QVERIFY(waitForPage(&view));
        QCOMPARE(renderedTexts(&view, "th"), QStringList({"hour\\day", "Monday"}));
        // A line break element adds no text of its own, so a cell holding A<br>B reads as "AB".
        QCOMPARE(renderedTexts(&view, "td"), QStringList({"AB", QString::fromUtf8("\xC3\xA8 \xC3\xA9")}));
        QCOMPARE(renderedTexts(&view, "tr.d0").size(), 1);
    }

    void theUserStyleSheetComesWithEveryPage_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::newRow("with a head") << page("<p>x</p>");
        // This page has neither html nor head tags, so the style sheet must take effect without a
        // closing head tag to stand before.
        QTest::newRow("without a head") << QByteArray("<p>x</p>");
    }

    void theUserStyleSheetComesWithEveryPage()
    {
        QFETCH(QByteArray, html);
        CHtmlCtrl view;
        view.show();
        // The initial value of direction is ltr, so a computed value of rtl shows that this sheet
        // was applied.
        view.setUserStyleSheet("p { direction: rtl; }");
        view.showPage(html);
        // pageText gives back the page as it was handed over, without the user's style sheet.
        QCOMPARE(view.pageText(), html);
        QVERIFY(waitForPage(&view));
        QCOMPARE(renderedValue(&view, "getComputedStyle(document.querySelector('p')).direction").toString(),
                 QStringLiteral("rtl"));
        QCOMPARE(renderedTexts(&view, "p"), QStringList({"x"}));
        // The page's own style sheet comes first, so the user's wins.
        QVERIFY(CHtmlCtrl::withStyleSheet(page("<p>x</p>"), "p{}").contains("<style>p{}</style></head>"));
    }

    void everyPageIsDrawnByTheSameRenderWidget()
    {
        // A page in a render widget of its own would come up empty over
        // the page before until its first frame: a white flash.
        CHtmlCtrl view;
        view.resize(200, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.showPage(page("<p>first</p>"));
        QVERIFY(waitForPage(&view));
        // findChildren searches at every depth, so a size of one means the view holds a single
        // widget in all.
        const QList<QWidget*> first = view.findChildren<QWidget*>();
        QCOMPARE(first.size(), 1);
        // A QPointer becomes null when its widget is deleted. It would reveal a replacement even
        // if the new widget happened to get the old address.
        const QPointer<QWidget> renderWidget = first[0];
        for (const QByteArray& text : {QByteArray("second"), QByteArray("third")}) {
            view.showPage(page("<p>" + text + "</p>"));
            QVERIFY(waitForPage(&view));
            QCOMPARE(renderedTexts(&view, "p"), QStringList({QString::fromLatin1(text)}));
            QCOMPARE(view.findChildren<QWidget*>(), QList<QWidget*>({renderWidget.data()}));
        }
        QVERIFY(!renderWidget.isNull());
    }

    void aNewPageReplacesTheOldOneWhole()
    {
        CHtmlCtrl view;
        view.show();
        // The second page follows without a wait, so the first may still be loading when it is
        // replaced. The second must win all the same.
        view.showPage(page("<p id=\"first\">first page</p>"));
        view.showPage(page("<p id=\"second\">second page</p>"));
        QVERIFY(waitForPage(&view));
        const QString html = renderedHtml(&view);
        QVERIFY(html.contains("second page"));
        // The old page has "first" in both its id and its text and the new one has it in neither,
        // so one search finds any remainder.
        QVERIFY(!html.contains("first"));
        QCOMPARE(view.pageText(), page("<p id=\"second\">second page</p>"));

        view.showPage(page("<p>third</p>"));
        QVERIFY(waitForPage(&view));
        QCOMPARE(renderedTexts(&view, "p"), QStringList({"third"}));
    }

    void pagesOverTwoMegabytesStillShow()
    {
        // QWebEnginePage::setHtml refuses pages of 2 MB and more.
        QByteArray rows;
        // Rows are added until the body reaches 3,145,728 bytes, well past the limit named above.
        for (int i = 0; rows.size() < 3 * 1024 * 1024; ++i)
            rows += "<tr><td>row " + QByteArray::number(i) + "</td><td>some text to make the row longer</td></tr>";
        CHtmlCtrl view;
        view.show();
        view.showPage(page("<table>" + rows + "</table><p id=\"end\">end of page</p>"));
        QVERIFY(waitForPage(&view));
        // The marked paragraph comes after all the rows, so finding it shows that the page was not
        // cut off.
        QCOMPARE(renderedTexts(&view, "#end"), QStringList({"end of page"}));
        QVERIFY(renderedHtml(&view).size() > 3 * 1024 * 1024);
    }

    void scriptsOfThePageDoNotRun()
    {
        CHtmlCtrl view;
        view.show();
        // The page tries a script element and an event attribute. Either would leave its own mark
        // in the DOM: "ran" as the text of #x, or data-ran on the body.
        view.showPage(page("<p id=\"x\">static</p><script>document.getElementById('x').textContent = 'ran';</script>"
                           "<img src=\"nothing.png\" onerror=\"document.body.setAttribute('data-ran', '1')\">"));
        QVERIFY(waitForPage(&view));
        QCOMPARE(renderedTexts(&view, "#x"), QStringList({"static"}));
        QCOMPARE(renderedTexts(&view, "body[data-ran]").size(), 0);
    }

    void nothingIsLoadedFromElsewhere_data()
    {
        QTest::addColumn<QByteArray>("body");
        // PORT is replaced in the test, since the rows are built before the server exists and has
        // a port.
        QTest::newRow("image") << QByteArray("<img src=\"http://127.0.0.1:PORT/a.png\">");
        QTest::newRow("style sheet") << QByteArray("<link rel=\"stylesheet\" href=\"http://127.0.0.1:PORT/a.css\">");
        QTest::newRow("frame") << QByteArray("<iframe src=\"http://127.0.0.1:PORT/\"></iframe>");
        QTest::newRow("refresh") << QByteArray("<meta http-equiv=\"refresh\" content=\"0; url=http://127.0.0.1:PORT/\">");
    }

    void nothingIsLoadedFromElsewhere()
    {
        QFETCH(QByteArray, body);
        QTcpServer server;
        // Without a port argument the system picks a free one, so parallel runs do not clash.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        body.replace("PORT", QByteArray::number(server.serverPort()));
        CHtmlCtrl view;
        view.show();
        view.showPage(page(body));
        // A request that got out would reach the server and, never
        // answered, keep the page from finishing.
        QTRY_VERIFY_WITH_TIMEOUT(view.isPageLoaded() || server.hasPendingConnections(), 30000);
        // Gives a late request, such as the one from the refresh, time to arrive after the page
        // has finished.
        QTest::qWait(300);
        QVERIFY(!server.hasPendingConnections());
        QVERIFY(view.isPageLoaded());
        // The address still has the view's own scheme, so the refresh did not lead the view away
        // either.
        QCOMPARE(view.url().scheme(), QString::fromLatin1(CHtmlCtrl::pageScheme()));
    }

    void navigationAwayIsRefused()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CHtmlCtrl view;
        view.show();
        view.showPage(page("<p>shown</p>"));
        QVERIFY(waitForPage(&view));
        const QUrl shown = view.url();
        view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())));
        // The test has no event to wait for when a load is refused, so it allows a fixed time for
        // a connection to show up.
        QTest::qWait(500);
        QVERIFY(!server.hasPendingConnections());
        QCOMPARE(view.url(), shown);
        QCOMPARE(renderedTexts(&view, "p"), QStringList({"shown"}));
    }

    void rightClickOpensNoMenu()
    {
        CHtmlCtrl view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.showPage(page("<p style=\"font-size: 40px\">some text</p>"));
        QVERIFY(waitForPage(&view));
        // Qt WebEngine takes its input in an inner widget, which it sets as the focus proxy. The
        // view itself is the fallback.
        QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(40, 30));
        // The browser handles the click asynchronously, so a menu would open with some delay.
        QTest::qWait(500);
        QVERIFY(!anyMenuVisible());

        // This event goes straight to the view instead of through the browser. sendEvent returns
        // after delivery, so no wait is needed.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 30), view.mapToGlobal(QPoint(40, 30)));
        QApplication::sendEvent(&view, &event);
        QVERIFY(!anyMenuVisible());
    }

    void dropsAreLeftToTheParent()
    {
        // Qt hands a drop to the innermost widget that accepts drops; none
        // inside the view may, or the page would swallow dropped files.
        QWidget parent;
        parent.setAcceptDrops(true);
        auto* view = new CHtmlCtrl(&parent);
        parent.show();
        view->showPage(page("<p>x</p>"));
        QVERIFY(waitForPage(view));
        // Without any child widget the loop below would pass with nothing checked.
        QVERIFY(!view->findChildren<QWidget*>().isEmpty());
        QVERIFY(!view->acceptDrops());
        for (QWidget* child : view->findChildren<QWidget*>())
            QVERIFY2(!child->acceptDrops(), child->metaObject()->className());
    }

    void takesThePlaceOfADialogItem()
    {
        QDialog dialog;
        dialog.resize(500, 400);
        auto* placeholder = new QTreeWidget(&dialog);
        placeholder->setGeometry(11, 78, 420, 300);
        setControlId(placeholder, 1001);
        // Turns null when the placeholder is deleted. It is checked right after the call, with no
        // event loop in between, so the deletion must be immediate.
        QPointer<QWidget> watched(placeholder);

        CHtmlCtrl* view = CHtmlCtrl::createInPlaceOfItem(&dialog, 1001);
        QVERIFY(view);
        QVERIFY(watched.isNull());
        QCOMPARE(view->parentWidget(), &dialog);
        QCOMPARE(view->geometry(), QRect(11, 78, 420, 300));
        // The view takes over the id as well as the place, so code that looks the control up by
        // number finds the view.
        QCOMPARE(controlId(view), 1001);
        QCOMPARE(findControl(&dialog, 1001), view);

        // With no control of that id the result is null and no view is made, so the dialog still
        // holds just the one from before.
        QCOMPARE(CHtmlCtrl::createInPlaceOfItem(&dialog, 1002), nullptr);
        QCOMPARE(dialog.findChildren<CHtmlCtrl*>().size(), 1);
    }
};

ORVALIS_GUI_TEST_MAIN(htmlCtrlTest)
#include "htmlCtrlTest.moc"
