#include "controls/CResizableDialog.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScreen>
#include <QStyle>
#include <QWindow>

CResizableDialog::CResizableDialog(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_scroll(new QScrollArea(this)), m_client(new QWidget)
{
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The client fills the dialog, down to its minimum; below that the
    // dialog scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_client);
    m_client->installEventFilter(this);
    setSizeGripEnabled(true);
}

CResizableDialog::~CResizableDialog()
{
    // The controls go after the resizer; nothing lays them out on the way.
    m_client->removeEventFilter(this);
}

QSize CResizableDialog::minimumClientSize(const QSize& initial, const QSize& availableClient)
{
    return initial.boundedTo(availableClient.expandedTo(QSize(1, 1)));
}

void CResizableDialog::onInitDialog()
{
    m_initialClient = rect();
    setMinimumSize(m_initialClient.size());
    // At the dialog's size before it is shown, for the controls' first places.
    m_scroll->setGeometry(rect());
    m_client->resize(size());
}

void CResizableDialog::resizeEvent(QResizeEvent* event)
{
    fitClientMinimum();
    m_scroll->setGeometry(rect());
    QDialog::resizeEvent(event); // also moves the size grip to the new corner
}

bool CResizableDialog::event(QEvent* event)
{
    // The window manager may frame the window without moving it, so the
    // frame is known by the first paint at the latest.
    if (event->type() == QEvent::UpdateRequest)
        refitOnceFramed();
    return QDialog::event(event);
}

bool CResizableDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        m_resizer.resize(m_client);
    return QDialog::eventFilter(watched, event);
}

void CResizableDialog::fitClientMinimum()
{
    // Once the controls are registered, and again when more come.
    if (m_resizer.count() == m_fittedItems)
        return;
    m_fittedItems = m_resizer.count();
    m_client->setMinimumSize(m_resizer.minimumSize(m_client));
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
    // The whole frame on the screen, the title bar first. Placed by the
    // window's own rectangle: a frame position went astray by the width of
    // openbox's border.
    QRect frame = geometry().marginsAdded(margins);
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    const QRect placed = frame.marginsRemoved(margins);
    if (placed != geometry())
        setGeometry(placed);
}

void CResizableDialog::showEvent(QShowEvent* event)
{
    fitClientMinimum();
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
    refitOnceFramed();
}

void CResizableDialog::refitOnceFramed()
{
    // The window manager tells the size of its frame only once the window
    // is framed; then the room is known exactly.
    if (m_placed && windowHandle() && !windowHandle()->frameMargins().isNull()
        && windowHandle()->frameMargins() != m_fittedMargins)
        fitToScreen(true);
}
