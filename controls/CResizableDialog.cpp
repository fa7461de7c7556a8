#include "controls/CResizableDialog.h"

#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

CResizableDialog::CResizableDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId)
{
    setSizeGripEnabled(true);
}

CResizableDialog::~CResizableDialog() = default;

QSize CResizableDialog::minimumClientSize(const QSize& initial, const QSize& availableClient)
{
    return initial.boundedTo(availableClient.expandedTo(QSize(1, 1)));
}

void CResizableDialog::onInitDialog()
{
    m_initialClient = rect();
    setMinimumSize(m_initialClient.size());
}

void CResizableDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event); // also moves the size grip to the new corner
    m_resizer.resize(this);
}

QMargins CResizableDialog::frameMargins() const
{
    if (const QWindow* window = windowHandle()) {
        const QMargins margins = window->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    // Before the window manager has framed the window: a title bar and
    // thin borders, as most frames have.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 2;
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border;
    return {border, title, border, border};
}

void CResizableDialog::fitToScreen(bool place)
{
    const QScreen* screen = this->screen();
    if (!screen || m_initialClient.isEmpty())
        return;
    const QRect available = screen->availableGeometry();
    const QMargins margins = frameMargins();
    m_fittedMargins = margins;
    const QSize room = available.marginsRemoved(margins).size();
    setMinimumSize(minimumClientSize(m_initialClient.size(), room));
    if (!place)
        return;
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    // The whole frame on the screen, the title bar first.
    QRect frame(pos(), size().grownBy(margins));
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    move(frame.topLeft());
}

void CResizableDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_placed) {
        if (QWindow* window = windowHandle())
            connect(window, &QWindow::screenChanged, this, [this] { fitToScreen(false); });
    }
    fitToScreen(!m_placed);
    m_placed = true;
}

void CResizableDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The window manager tells the size of its frame only once the window
    // is framed; then the room is known exactly.
    if (m_placed && windowHandle() && !windowHandle()->frameMargins().isNull()
        && windowHandle()->frameMargins() != m_fittedMargins)
        fitToScreen(true);
}
