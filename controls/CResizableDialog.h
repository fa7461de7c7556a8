#pragma once

#include <QDialog>
#include <QMargins>
#include <QRect>

#include "controls/CDlgItemResizer.h"

class QScreen;
class QScrollArea;

// A dialog the user can resize: it has a size grip in its lower-right
// corner, cannot become smaller than it was at initialisation, and keeps
// the controls registered with m_resizer anchored as it changes size.
//
// A screen too small for that first size wins: the minimum never exceeds
// the room the screen offers, and the dialog opens within that room. The
// controls live on client(), which scrolls inside the dialog wherever the
// dialog is smaller than the size down to which the anchored controls stay
// whole (m_resizer.minimumSize), so that every control can be reached.
class CResizableDialog : public QDialog {
    Q_OBJECT
public:
    explicit CResizableDialog(int templateId, QWidget* parent = nullptr);
    ~CResizableDialog() override;

    int templateId() const { return m_templateId; }
    // The parent of the dialog's controls.
    QWidget* client() const { return m_client; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QRect initialClient() const { return m_initialClient; }
    CDlgItemResizer& resizer() { return m_resizer; }

    // The smallest client size for a first size and the client size that
    // the available screen area leaves once the window frame is taken off.
    static QSize minimumClientSize(const QSize& initial, const QSize& availableClient);

protected:
    // The base initialisation: a derived dialog calls it once its controls
    // exist at their initial places and the dialog has its initial size,
    // then registers its controls with m_resizer.
    virtual void onInitDialog();

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    QRect m_initialClient;
    CDlgItemResizer m_resizer;

private:
    QMargins frameMargins() const;
    void fitToScreen(bool place);

    void fitClientMinimum();
    void refitOnceFramed();

    int m_templateId;
    QScrollArea* m_scroll;
    QWidget* m_client;
    std::size_t m_fittedItems = 0;
    bool m_placed = false;
    QMargins m_fittedMargins;
};
