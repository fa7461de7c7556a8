/*
 * Gives the GUI tests their fixture files, small file helpers and a way to look into rendered web
 * pages. The browser answers asynchronously, so the page helpers start a request and spin the
 * event loop until the answer arrives or the time is up. A timeout yields false or an empty value,
 * which the calling test has to check.
 */
#include "guiTestSupport.h"

#include <memory>

#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {
constexpr int browserTimeoutMs = 30000;

// Runs an event loop until done() or the timeout.
template <class Done>
bool spinUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    // Events have to be processed while waiting, as the browser's answers are delivered through
    // them. The condition is tested once more after the loop, so a late success still counts.
    while (!done() && timer.elapsed() < browserTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}
} // namespace

QString fixturePath(const QString& relative)
{
    // The bundled samples serve as fixtures too.
    if (relative.startsWith(QStringLiteral("examples/")))
        return QStringLiteral(ORVALIS_EXAMPLES) + relative.mid(QStringLiteral("examples").size());
    return QStringLiteral(ORVALIS_FIXTURES "/") + relative;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A final newline leaves an empty last piece: "a\nb\n" splits into "a", "b" and "". Only that
    // one is dropped; blank lines inside stay.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeTextFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QStringList expectedNames(const QString& fixtureStem, const QString& kind)
{
    return readLines(fixturePath(QStringLiteral("expected/%1.%2.txt").arg(fixtureStem, kind)));
}

bool waitForPage(CHtmlCtrl* view)
{
    return spinUntil([view] { return view->isPageLoaded(); });
}

QString renderedHtml(CHtmlCtrl* view)
{
    // Shared with the callback, which may still run after a timeout, when this function has
    // returned.
    auto result = std::make_shared<std::optional<QString>>();
    view->page()->toHtml([result](const QString& html) { *result = html; });
    spinUntil([result] { return result->has_value(); });
    return result->value_or(QString());
}

QVariant renderedValue(CHtmlCtrl* view, const QString& script)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    // This script world sees the page's document but is kept apart from the page's own scripts.
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                [result](const QVariant& value) { *result = value; });
    spinUntil([result] { return result->has_value(); });
    return result->value_or(QVariant());
}

QStringList renderedTexts(CHtmlCtrl* view, const QString& selector)
{
    // The selector is put between single quotes, so it must not contain one itself.
    const QString script = QStringLiteral("Array.from(document.querySelectorAll(%1)).map(e => e.textContent)")
                               .arg(QStringLiteral("'") + selector + QStringLiteral("'"));
    return renderedValue(view, script).toStringList();
}

bool anyMenuVisible()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(widget) && widget->isVisible())
            return true;
    }
    return QApplication::activePopupWidget() != nullptr;
}

QStringList itemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}
