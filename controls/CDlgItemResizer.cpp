/*
 * Computes where controls go from their rectangle at registration, their anchor flags and the
 * parent's growth since the first registration. Working from those first values keeps errors from
 * adding up over many resizes. The arithmetic sits in placed(), which resize() applies to the real
 * widgets and minimumSize() uses to try out smaller sizes without moving anything. Controls should
 * be added while the parent still has its first size, because that size is the base for all of
 * them.
 */
#include "controls/CDlgItemResizer.h"

#include <algorithm>

#include <QStyle>

namespace {

// Where resize() puts a control of the initial rectangle i and the current
// size cur, for a parent grown by dW and dH.
QRect placed(std::uint32_t f, const QRect& i, const QSize& cur, const QPoint& at, int dW, int dH)
{
    // Edges as left, top, right and bottom, the right and bottom ones
    // exclusive.
    int l = at.x(), t = at.y(), r = at.x() + cur.width(), b = at.y() + cur.height();
    const int iRight = i.x() + i.width();
    const int iBottom = i.y() + i.height();
    // For a control at x 10, 80 wide, and a parent grown by 50: both anchors give 10 to 140, the
    // right one alone 60 to 140, the left one alone 10 to 90. With neither, it keeps its current
    // place and width.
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
    // The vertical axis follows the same rules, independently of the horizontal one.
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
    return QRect(l, t, r - l, b - t);
}

} // namespace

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
    // The first control fixes the base size. If the parent had no width or height then, the next
    // add() tries again.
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
    const Qt::LayoutDirection direction = parent->layoutDirection();
    for (const auto& item : m_items) {
        QWidget* control = item->control;
        // The QPointer turns null when the control is deleted elsewhere.
        if (!control)
            continue;
        const QRect shown(control->mapTo(parent, QPoint(0, 0)), control->size());
        // visualRect is its own inverse: this call turns the place on screen into the
        // left-to-right one, and the next turns the result back. In a parent 300 wide, x 10 with
        // width 80 becomes 210, and 210 becomes 10. Left to right, both change nothing.
        const QRect at = QStyle::visualRect(direction, parent->rect(), shown);
        const QRect r = QStyle::visualRect(direction, parent->rect(),
                                           placed(item->flags, item->initialRect, control->size(), at.topLeft(), dW, dH));
        const QPoint topLeft = control->parentWidget()->mapFrom(parent, r.topLeft());
        control->setGeometry(QRect(topLeft, r.size()));
        control->update();
    }
    if (direction == Qt::LeftToRight)
        return;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Child windows are placed on the screen, not in the parent, so they are left out.
        if (!child || child->isWindow() || std::any_of(m_items.begin(), m_items.end(),
                                                       [child](const auto& item) { return item->control == child; }))
            continue;
        auto known = std::find_if(m_unanchored.begin(), m_unanchored.end(),
                                  [child](const auto& entry) { return entry.first == child; });
        // The geometry seen first is kept as the left-to-right place. Mirroring the current
        // geometry each time would flip the child back and forth.
        if (known == m_unanchored.end())
            known = m_unanchored.emplace(known, child, child->geometry());
        child->setGeometry(QStyle::visualRect(direction, parent->rect(), known->second));
    }
}

QRect CDlgItemResizer::unanchoredRect(const QWidget* child) const
{
    for (const auto& [widget, rect] : m_unanchored)
        if (widget == child)
            return rect;
    return child->geometry();
}

QSize CDlgItemResizer::minimumSize(const QWidget* parent) const
{
    const QSize first(m_initialWidth, m_initialHeight);
    if (!parent || first.isEmpty())
        return first;
    struct box {
        std::uint32_t flags;
        QRect initial;
        QSize least;
    };
    std::vector<box> boxes;
    for (const auto& item : m_items) {
        // The least size is capped at the initial one, so a control that started below its minimum
        // does not rule out the first size.
        if (item->control)
            boxes.push_back({item->flags, item->initialRect,
                             item->control->minimumSizeHint().expandedTo(item->control->minimumSize())
                                 .boundedTo(item->initialRect.size())});
    }
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        const bool registered = std::any_of(m_items.begin(), m_items.end(),
                                            [widget](const auto& item) { return item->control == widget; });
        if (widget && !widget->isWindow() && !registered)
            boxes.push_back({ANCHOR_LEFT | ANCHOR_TOP, unanchoredRect(widget), widget->size()});
    }
    int marginX = first.width(), marginY = first.height();
    for (const box& b : boxes) {
        // With a parent 300 wide and the rightmost edge at 290, the margin is 10. A control
        // reaching past the edge makes it 0, not negative.
        marginX = qMin(marginX, qMax(0, first.width() - (b.initial.x() + b.initial.width())));
        marginY = qMin(marginY, qMax(0, first.height() - (b.initial.y() + b.initial.height())));
    }
    const auto whole = [&](int dW, int dH) {
        const int width = first.width() + dW, height = first.height() + dH;
        std::vector<QRect> rects;
        for (const box& b : boxes) {
            // A control anchored on both sides can come out with a negative width here. The test
            // against its least size rejects that.
            const QRect r = placed(b.flags, b.initial, b.initial.size(), b.initial.topLeft(), dW, dH);
            if (r.width() < b.least.width() || r.height() < b.least.height() || r.x() < 0 || r.y() < 0 ||
                r.x() + r.width() + marginX > width || r.y() + r.height() + marginY > height)
                return false;
            rects.push_back(r);
        }
        // Pairs that overlapped at the first size, such as a frame and the controls on it, may go
        // on overlapping.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (!boxes[i].initial.intersects(boxes[j].initial) && rects[i].intersects(rects[j]))
                    return false;
        return true;
    };
    int dW = 0, dH = 0;
    // Shrinks a pixel at a time and stops at the first size that fails. A lone right-anchored
    // control at x 210, 80 wide, in a parent of 300 reaches x 0 at dW -210, which leaves a width
    // of 90: 80 and the margin of 10.
    while (first.width() + dW > 1 && whole(dW - 1, 0))
        --dW;
    while (first.height() + dH > 1 && whole(dW, dH - 1))
        --dH;
    return QSize(first.width() + dW, first.height() + dH);
}
