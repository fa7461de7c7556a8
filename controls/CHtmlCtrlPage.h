#pragma once

#include <QWebEnginePage>

// The page of a CHtmlCtrl: it goes only where the control sends it. Every
// other navigation (a link, a redirect, a dropped file) and every new
// window is refused.
class CHtmlCtrlPage : public QWebEnginePage {
    Q_OBJECT
public:
    CHtmlCtrlPage(QWebEngineProfile* profile, QObject* parent);

    // The one address the next navigation may go to.
    void allowNavigationTo(const QUrl& url) { m_allowed = url; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    QUrl m_allowed;
};
