#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QWidget>

// Anchor flags of a registered control.
inline constexpr std::uint32_t ANCHOR_LEFT = 0x01;   // left edge keeps its position
inline constexpr std::uint32_t ANCHOR_TOP = 0x02;    // top edge keeps its position
inline constexpr std::uint32_t ANCHOR_RIGHT = 0x04;  // right edge keeps its distance to the parent's right
inline constexpr std::uint32_t ANCHOR_BOTTOM = 0x08; // bottom edge keeps its distance to the parent's bottom

// One registered control.
struct DlgItemAnchor {
    std::uint32_t flags = 0;
    QPointer<QWidget> control;
    QRect initialRect; // in the parent's client coordinates, at registration
};

// Moves and sizes registered controls when their parent changes size, each
// by its anchor flags, in pixels relative to the parent's size when the
// first control was registered. The places are those of a left-to-right
// layout; in a parent that runs right to left every child, registered or
// not, stands at the mirror image of its place (Qt's visualRect), so that
// left and right anchors hold from the other side.
class CDlgItemResizer {
public:
    CDlgItemResizer() = default;
    CDlgItemResizer(const CDlgItemResizer&) = delete;
    CDlgItemResizer& operator=(const CDlgItemResizer&) = delete;
    virtual ~CDlgItemResizer();

    // Ignored for a null control, one without a parent, or flags 0.
    void add(QWidget* control, std::uint32_t flags);

    // Lays out every registered control that still exists for the parent's
    // current size; nothing while the parent is minimised.
    void resize(QWidget* parent);

    // The smallest size of parent, at most its first size, down to which
    // resize() keeps every control whole: each at least at its minimum
    // size, inside the parent with the margin the closest one kept at the
    // first size, and clear of every control it was clear of then. The other
    // children of parent stay where they are and count as well. The width
    // is found at the first height, then the height at that width.
    QSize minimumSize(const QWidget* parent) const;

    std::size_t count() const { return m_items.size(); }
    int initialWidth() const { return m_initialWidth; }

private:
    // Where a child that is not registered stands in the left-to-right
    // layout: its first place, kept once the parent runs right to left.
    QRect unanchoredRect(const QWidget* child) const;

    std::vector<std::unique_ptr<DlgItemAnchor>> m_items;
    std::vector<std::pair<QPointer<QWidget>, QRect>> m_unanchored;
    int m_initialWidth = 0;
    int m_initialHeight = 0;
};
