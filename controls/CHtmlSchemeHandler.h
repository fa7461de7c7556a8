#pragma once

#include <QByteArray>
#include <QWebEngineUrlSchemeHandler>

// Serves the page text of a CHtmlCtrl to its view. Going through a scheme
// handler rather than QWebEnginePage::setHtml lifts setHtml's limit of
// 2 MB, so that large pages still show.
class CHtmlSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void setPage(const QByteArray& html) { m_page = html; }
    // A document that is only printed, served at the path printPath.
    void setPrintDocument(const QByteArray& html) { m_printDocument = html; }
    static constexpr const char* printPath = "/print";
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QByteArray m_page;
    QByteArray m_printDocument;
};
