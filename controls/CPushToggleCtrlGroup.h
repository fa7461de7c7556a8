#pragma once

#include <deque>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "controls/CPushToggleCtrlItem.h"

namespace PushToggleCtrl {

// Collects the enabled and hidden states of controls of one parent, found
// by their control ids, and applies them first in, first out when apply()
// runs or the group goes out of scope. A control named twice ends in the
// state of its last item.
class CPushToggleCtrlGroup {
public:
    explicit CPushToggleCtrlGroup(QWidget* parent);
    CPushToggleCtrlGroup(const CPushToggleCtrlGroup&) = delete;
    CPushToggleCtrlGroup& operator=(const CPushToggleCtrlGroup&) = delete;
    ~CPushToggleCtrlGroup();

    void add(int id, bool enable, bool hide);

    // Applies and releases every pending item; does nothing without a
    // parent. An id without a control is skipped.
    void apply();

    std::size_t pendingCount() const { return m_items.size(); }

private:
    QPointer<QWidget> m_parent;
    std::deque<std::unique_ptr<CPushToggleCtrlItem>> m_items;
};

} // namespace PushToggleCtrl
