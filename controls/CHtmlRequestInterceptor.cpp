/*
 * Compares the scheme of each requested address with the allowed one, which must be given in lower
 * case because QUrl reports schemes that way.
 */
#include "controls/CHtmlRequestInterceptor.h"

#include <QUrl>

CHtmlRequestInterceptor::CHtmlRequestInterceptor(const QByteArray& allowedScheme, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_allowedScheme(QString::fromLatin1(allowedScheme))
{
}

void CHtmlRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (info.requestUrl().scheme() == m_allowedScheme)
        return;
    info.block(true);
}
