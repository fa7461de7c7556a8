#pragma once

#include <QByteArray>
#include <QWebEngineUrlRequestInterceptor>

// Blocks every request of a profile except those of one scheme, so that a
// page shown from that scheme loads nothing from elsewhere: no remote
// images, style sheets or frames, and no local files.
class CHtmlRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    CHtmlRequestInterceptor(const QByteArray& allowedScheme, QObject* parent);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;


private:
    QString m_allowedScheme;
};
