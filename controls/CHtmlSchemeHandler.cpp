#include "controls/CHtmlSchemeHandler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

void CHtmlSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The job owns the buffer and reads it after this returns.
    auto* buffer = new QBuffer(job);
    buffer->setData(m_page);
    buffer->open(QIODevice::ReadOnly);
    job->reply("text/html;charset=utf-8", buffer);
}
