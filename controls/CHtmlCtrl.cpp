#include "controls/CHtmlCtrl.h"

#include <unistd.h>

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWebEngineHistory>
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
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    setPage(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, this, &CHtmlCtrl::onLoadFinished);

    setContextMenuPolicy(Qt::NoContextMenu);
    // Dropped files belong to the dialog, not to the page.
    refuseDrops(this);
}

CHtmlCtrl::~CHtmlCtrl()
{
    // A page must go before its profile.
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
    emit pageShown(ok);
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
