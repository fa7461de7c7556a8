/*
 * Frames the focused control with an overlay widget that belongs to the window. A change of focus
 * picks the target in follow(), which also puts event filters on it and its ancestors. Their
 * moves, resizes, shows and hides lead to place(), which fits the overlay round the target or
 * hides it.
 */
#include "controls/CFocusMark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWebEngineView>

CFocusMark::CFocusMark(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void CFocusMark::follow(QWidget* focused)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = nullptr;
    QWidget* window = parentWidget();
    // isAncestorOf is false for the window itself, so focus on the bare window shows no frame.
    if (focused && window->isAncestorOf(focused)) {
        // A browser view keeps its focus in a render widget of its own.
        for (QWidget* up = focused; up && up != window; up = up->parentWidget()) {
            if (qobject_cast<QWebEngineView*>(up)) {
                focused = up;
                break;
            }
        }
        m_target = focused;
        // A container that moves shifts the control in the window without sending the control a
        // Move event, so the ancestors are watched too.
        for (QWidget* up = focused; up && up != window; up = up->parentWidget())
            up->installEventFilter(this);
    }
    place();
}

void CFocusMark::place()
{
    if (!m_target || !m_target->isVisible()) {
        hide();
        return;
    }
    QWidget* window = parentWidget();
    const QRect target(m_target->mapTo(window, QPoint(0, 0)), m_target->size());
    // Around the control, just outside it, within what the window shows.
    setGeometry(target.adjusted(-width, -width, width, width).intersected(window->rect()));
    show();
    raise();
    update();
}

bool CFocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CFocusMark::paintEvent(QPaintEvent*)
{
    if (!m_target)
        return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // Computed from the target, not from rect(), which may be clipped. For a control at x 0 the
    // frame starts at -2, so its left side falls outside instead of over the control.
    const QRect frame(m_target->mapTo(parentWidget(), QPoint(0, 0)) - pos() - QPoint(width, width),
                      m_target->size() + QSize(2 * width, 2 * width));
    // The pen is centred on its line, so half its width is taken off each side to keep the stroke
    // inside the frame.
    painter.drawRect(QRectF(frame).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
}
