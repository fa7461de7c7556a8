#include "controls/CDlgItemResizer.h"

CDlgItemResizer::~CDlgItemResizer() = default;

void CDlgItemResizer::add(QWidget* control, std::uint32_t flags)
{
    if (!control || flags == 0)
        return;
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    auto anchor = std::make_unique<DlgItemAnchor>();
    anchor->flags = flags;
    anchor->control = control;
    anchor->initialRect = QRect(control->mapTo(parent, QPoint(0, 0)), control->size());
    if (m_initialWidth == 0 || m_initialHeight == 0) {
        m_initialWidth = parent->width();
        m_initialHeight = parent->height();
    }
    m_items.push_back(std::move(anchor));
}

void CDlgItemResizer::resize(QWidget* parent)
{
    if (!parent || m_initialWidth == 0 || m_initialHeight == 0 || parent->isMinimized())
        return;
    const int dW = parent->width() - m_initialWidth;
    const int dH = parent->height() - m_initialHeight;
    for (const auto& item : m_items) {
        QWidget* control = item->control;
        if (!control)
            continue;
        const QRect cur(control->mapTo(parent, QPoint(0, 0)), control->size());
        const QRect& i = item->initialRect;
        // Edges as left, top, right and bottom, the right and bottom ones
        // exclusive.
        int l = cur.x(), t = cur.y(), r = cur.x() + cur.width(), b = cur.y() + cur.height();
        const std::uint32_t f = item->flags;
        const int iRight = i.x() + i.width();
        const int iBottom = i.y() + i.height();
        if ((f & ANCHOR_LEFT) && (f & ANCHOR_RIGHT)) {
            l = i.x();
            r = iRight + dW;
        } else if (f & ANCHOR_RIGHT) {
            r = iRight + dW;
            l = r - cur.width();
        } else if (f & ANCHOR_LEFT) {
            l = i.x();
            r = l + cur.width();
        }
        if ((f & ANCHOR_TOP) && (f & ANCHOR_BOTTOM)) {
            t = i.y();
            b = iBottom + dH;
        } else if (f & ANCHOR_TOP) {
            t = i.y();
            b = t + cur.height();
        } else if (f & ANCHOR_BOTTOM) {
            b = iBottom + dH;
            t = b - cur.height();
        }
        const QPoint topLeft = control->parentWidget()->mapFrom(parent, QPoint(l, t));
        control->setGeometry(topLeft.x(), topLeft.y(), r - l, b - t);
        control->update();
    }
}
