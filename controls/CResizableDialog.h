#pragma once

#include <QDialog>
#include <QRect>

#include "controls/CDlgItemResizer.h"

// A dialog the user can resize: it has a size grip in its lower-right
// corner, cannot become smaller than it was at initialisation, and keeps
// the controls registered with m_resizer anchored as it changes size.
class CResizableDialog : public QDialog {
    Q_OBJECT
public:
    explicit CResizableDialog(int templateId, QWidget* parent = nullptr);
    ~CResizableDialog() override;

    int templateId() const { return m_templateId; }
    QRect initialClient() const { return m_initialClient; }
    CDlgItemResizer& resizer() { return m_resizer; }

protected:
    // The base initialisation: a derived dialog calls it once its controls
    // exist at their initial places and the dialog has its initial size,
    // then registers its controls with m_resizer.
    virtual void onInitDialog();

    void resizeEvent(QResizeEvent* event) override;

    QRect m_initialClient;
    CDlgItemResizer m_resizer;

private:
    int m_templateId;
};
