/*
 * Checks each navigation against one exact address, which stays allowed until another replaces it.
 */
#include "controls/CHtmlCtrlPage.h"

CHtmlCtrlPage::CHtmlCtrlPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool CHtmlCtrlPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Before an address is set, everything is refused, an empty one included.
    return isMainFrame && !m_allowed.isEmpty() && url == m_allowed;
}

QWebEnginePage* CHtmlCtrlPage::createWindow(WebWindowType)
{
    return nullptr;
}
