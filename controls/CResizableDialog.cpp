#include "controls/CResizableDialog.h"

#include <QResizeEvent>

CResizableDialog::CResizableDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId)
{
    setSizeGripEnabled(true);
}

CResizableDialog::~CResizableDialog() = default;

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
