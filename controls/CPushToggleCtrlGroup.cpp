/*
 * Queues state changes and looks up each control only when its item is applied, so an item may be
 * added before its control exists.
 */
#include "controls/CPushToggleCtrlGroup.h"

#include "controls/controlId.h"

namespace PushToggleCtrl {

CPushToggleCtrlGroup::CPushToggleCtrlGroup(QWidget* parent) : m_parent(parent) {}

CPushToggleCtrlGroup::~CPushToggleCtrlGroup()
{
    apply();
}

void CPushToggleCtrlGroup::add(int id, bool enable, bool hide)
{
    m_items.push_back(std::make_unique<CPushToggleCtrlItem>(id, enable, hide));
}

void CPushToggleCtrlGroup::apply()
{
    // Once the parent is destroyed the QPointer is null, and the items stay pending.
    if (!m_parent)
        return;
    while (!m_items.empty()) {
        const std::unique_ptr<CPushToggleCtrlItem> item = std::move(m_items.front());
        // The item leaves the queue before its control changes, so a nested apply() can't run it
        // twice.
        m_items.pop_front();
        if (QWidget* control = findControl(m_parent, item->m_id)) {
            control->setEnabled(item->m_enable);
            control->setVisible(!item->m_hide);
        }
    }
}

} // namespace PushToggleCtrl
