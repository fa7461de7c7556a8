#include "controls/CHtmlCtrl.h"

#include <unistd.h>

#include <utility>

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QtMath>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

#include "controls/CHtmlCtrlPage.h"
#include "controls/CHtmlRequestInterceptor.h"
#include "controls/CHtmlSchemeHandler.h"
#include "controls/controlId.h"

const QByteArray& CHtmlCtrl::pageScheme()
{
    static const QByteArray scheme("htmlctrl");
    return scheme;
}

void CHtmlCtrl::prepareApplication()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (QWebEngineUrlScheme::schemeByName(pageScheme()).name().isEmpty()) {
        QWebEngineUrlScheme scheme(pageScheme());
        // Every page is served from the one host "page", so that all of
        // them share an origin: the browser then keeps its render widget
        // and the page before on screen until the next one is painted. With
        // an address of path syntax each page had an opaque origin of its
        // own, and every new page came in a new render widget, stacked over
        // the old page and empty until its first frame.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        // Local: no web page may link to or load from it.
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

CHtmlCtrl::CHtmlCtrl(QWidget* parent) : QWebEngineView(parent)
{
    m_profile = new QWebEngineProfile(this); // off the record
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_handler = new CHtmlSchemeHandler(this);
    m_profile->installUrlSchemeHandler(pageScheme(), m_handler);
    m_interceptor = new CHtmlRequestInterceptor(pageScheme(), this);
    m_profile->setUrlRequestInterceptor(m_interceptor);

    m_page = new CHtmlCtrlPage(m_profile, this);
    lockDown(m_page);
    setPage(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, this, &CHtmlCtrl::onLoadFinished);

    setContextMenuPolicy(Qt::NoContextMenu);
    // Dropped files belong to the dialog, not to the page.
    refuseDrops(this);

    // Reached by Tab as any control.
    setFocusPolicy(Qt::StrongFocus);
    m_refit = new QTimer(this);
    m_refit->setSingleShot(true);
    m_refit->setInterval(100);
    connect(m_refit, &QTimer::timeout, this, &CHtmlCtrl::fitToWidth);
    const std::pair<QKeySequence, void (CHtmlCtrl::*)()> zoomKeys[] = {
        {QKeySequence::ZoomOut, &CHtmlCtrl::zoomOut},
        {QKeySequence::ZoomIn, &CHtmlCtrl::zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_0), &CHtmlCtrl::resetZoom},
    };
    for (const auto& [keys, zoom] : zoomKeys) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, zoom);
    }
}

void CHtmlCtrl::lockDown(CHtmlCtrlPage* page)
{
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

CHtmlCtrl::~CHtmlCtrl()
{
    // A page must go before its profile. A document still being printed
    // is cancelled: nobody is told of it any more.
    delete std::exchange(m_printPage, nullptr);
    delete m_page;
}

CHtmlCtrl* CHtmlCtrl::createInPlaceOfItem(QWidget* dialog, int itemId)
{
    QWidget* placeholder = findControl(dialog, itemId);
    if (!placeholder)
        return nullptr;
    auto* view = new CHtmlCtrl(placeholder->parentWidget());
    view->setGeometry(placeholder->geometry());
    setControlId(view, itemId);
    view->stackUnder(placeholder);
    delete placeholder;
    view->show();
    return view;
}

void CHtmlCtrl::showPage(const QByteArray& html)
{
    m_pageText = html;
    m_loaded = false;
    m_handler->setPage(withStyleSheet(html, m_userStyleSheet));
    // A new address each time, so that the view reloads even the same text.
    m_pageUrl = QUrl(QString::fromLatin1(pageScheme()) + QStringLiteral("://page/") + QString::number(++m_pageSerial));
    m_page->allowNavigationTo(m_pageUrl);
    m_page->load(m_pageUrl);
}

QByteArray CHtmlCtrl::withStyleSheet(const QByteArray& html, const QByteArray& css)
{
    if (css.isEmpty())
        return html;
    const QByteArray style = "<style>" + css + "</style>";
    const qsizetype headEnd = html.indexOf("</head>");
    QByteArray shown = html;
    return headEnd < 0 ? shown.prepend(style) : shown.insert(headEnd, style);
}

void CHtmlCtrl::onLoadFinished(bool ok)
{
    // A load that a later page cut short is not the page shown.
    if (m_page->url() != m_pageUrl)
        return;
    m_loaded = true;
    m_page->history()->clear();
    fitToWidth();
    emit pageShown(ok);
}

void CHtmlCtrl::printDocument(const QByteArray& html, const QPageLayout& layout,
                              std::function<void(const QByteArray&)> done)
{
    cancelPrintDocument();
    m_handler->setPrintDocument(html);
    auto* page = new CHtmlCtrlPage(m_profile, this);
    lockDown(page);
    m_printPage = page;
    const QUrl url(QString::fromLatin1(pageScheme()) + QStringLiteral("://page") +
                   QLatin1String(CHtmlSchemeHandler::printPath) + QLatin1Char('/') + QString::number(++m_printSerial));
    page->allowNavigationTo(url);
    // The page's own results come only while it is still the one printed.
    const auto finished = [this, page, done](const QByteArray& pdf) {
        if (m_printPage != page)
            return;
        m_printPage = nullptr;
        m_handler->setPrintDocument({});
        page->deleteLater();
        done(pdf);
    };
    connect(page, &QWebEnginePage::loadFinished, this, [page, layout, finished](bool ok) {
        if (!ok) {
            finished({});
            return;
        }
        page->printToPdf(finished, layout);
    });
    page->load(url);
}

void CHtmlCtrl::cancelPrintDocument()
{
    if (!m_printPage)
        return;
    m_printPage->deleteLater();
    m_printPage = nullptr;
    m_handler->setPrintDocument({});
}

void CHtmlCtrl::fitToWidth()
{
    if (!m_loaded)
        return;
    // The narrowest the page's content can be laid out: every cell wrapped
    // at its longest word. Measured in a world of its own, with the page's
    // scripts off.
    static const QString measure = QStringLiteral(
        "(function () { const b = document.body; if (!b) return 0; const w = b.style.width;"
        " b.style.width = 'min-content'; const needed = b.scrollWidth; b.style.width = w;"
        " const m = getComputedStyle(b); return needed + parseFloat(m.marginLeft) + parseFloat(m.marginRight); })()");
    const QUrl shown = m_pageUrl;
    m_page->runJavaScript(measure, QWebEngineScript::ApplicationWorld, [this, shown](const QVariant& width) {
        if (m_page->url() != shown)
            return;
        m_neededWidth = qCeil(width.toDouble());
        applyZoom();
    });
}

void CHtmlCtrl::applyZoom()
{
    // Room for a vertical scroll bar stays free.
    const int room = width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_fitZoom = m_neededWidth > room && m_neededWidth > 0 ? qMax(minimumFitZoom, double(room) / m_neededWidth) : 1.0;
    const double zoom = qBound(0.25, m_fitZoom * m_userZoom, 5.0);
    if (qAbs(zoomFactor() - zoom) > 0.005)
        setZoomFactor(zoom);
}

void CHtmlCtrl::zoomOut()
{
    m_userZoom = qMax(0.25 / m_fitZoom, m_userZoom / 1.1);
    applyZoom();
}

void CHtmlCtrl::zoomIn()
{
    m_userZoom = qMin(5.0 / m_fitZoom, m_userZoom * 1.1);
    applyZoom();
}

void CHtmlCtrl::resetZoom()
{
    m_userZoom = 1;
    applyZoom();
}

void CHtmlCtrl::resizeEvent(QResizeEvent* event)
{
    QWebEngineView::resizeEvent(event);
    if (m_loaded)
        m_refit->start();
}

void CHtmlCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

bool CHtmlCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
        refuseDrops(static_cast<QChildEvent*>(event)->child());
    return QWebEngineView::eventFilter(watched, event);
}

void CHtmlCtrl::refuseDrops(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return;
    // The browser creates its render widget later, and that one accepts
    // drops; watch for it.
    widget->setAcceptDrops(false);
    widget->installEventFilter(this);
    for (QObject* child : widget->children())
        refuseDrops(child);
}
