#pragma once

#include <QComboBox>

class QPainter;
class QStyleOptionViewItem;

// A drop-down list whose items carry check boxes. The closed control shows
// what is ticked ("Students, Subject", or "None"), cut short with "..." only
// where it does not fit, and its tooltip the whole of it; a click on it or
// Space opens the list. In the open list a click anywhere on an item's row
// toggles its check and keeps the list open, and so does Space (once per
// press, not per auto-repeat). Esc, Enter and a click outside close it.
class CCheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CCheckComboBox(QWidget* parent = nullptr);

    // Stores the check of an existing item and returns the previous one;
    // repaints only when the check changes. Items start unchecked.
    bool setItemChecked(int index, bool checked);
    bool isItemChecked(int index) const;

    // Width of the check box square at the left of an item, for a font.
    static int checkBoxWidth(const QFontMetrics& metrics);

    // The text of the closed control: the ticked items in their order,
    // joined by ", ", or "None".
    QString closedText() const;

    // Draws one item (square and text) into rect; shared by the list and the
    // selection field.
    static void drawItem(QPainter* painter, const QStyleOptionViewItem& option, const QString& text, bool checked);

    void showPopup() override;

signals:
    // The user toggled the check of item index.
    void toggled(int index);
    // A click in the open list chose item index; sent before its toggle.
    void selectionChange(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleByUser(int index);
    bool listMousePress(class QMouseEvent* event);
    bool listKeyPress(class QKeyEvent* event);
    void watchList();

    bool m_swallowNextRelease = false;
};
