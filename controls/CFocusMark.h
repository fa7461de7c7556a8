#pragma once

#include <QPointer>
#include <QWidget>

// A frame in the palette's highlight colour around the control that has
// the keyboard focus, the same on every control: a line edit, a button
// inside one, a browser view whose focus sits in a child of its own. It
// lies over the controls of its parent window, lets every mouse event
// through, and follows the focus, the control's moves and its size.
class CFocusMark : public QWidget {
    Q_OBJECT
public:
    explicit CFocusMark(QWidget* window);

    // The control framed, or null while the focus is outside the window.
    QWidget* markedControl() const { return m_target; }

    static constexpr int width = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QPointer<QWidget> m_target;
};
