/*
 * Answers GET requests from memory with one of two held documents, picked by the URL's path; other
 * methods are refused.
 */
#include "controls/CHtmlSchemeHandler.h"

#include <QBuffer>
#include <QUrl>
#include <QWebEngineUrlRequestJob>

void CHtmlSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The job owns the buffer and reads it after this returns.
    auto* buffer = new QBuffer(job);
    // A prefix match, so "/print/3" gets the print document too; any other path gets the page.
    const bool printed = job->requestUrl().path().startsWith(QLatin1String(printPath));
    buffer->setData(printed ? m_printDocument : m_page);
    buffer->open(QIODevice::ReadOnly);
    job->reply("text/html;charset=utf-8", buffer);
}
