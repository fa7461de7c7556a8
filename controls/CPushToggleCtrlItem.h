#pragma once

namespace PushToggleCtrl {

// One pending change of a control: enable or disable it, show or hide it.
class CPushToggleCtrlItem {
public:
    CPushToggleCtrlItem(int id, bool enable, bool hide) : m_id(id), m_enable(enable), m_hide(hide) {}
    virtual ~CPushToggleCtrlItem() = default;

    int m_id;
    bool m_enable;
    bool m_hide;
};

} // namespace PushToggleCtrl
