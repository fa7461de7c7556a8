#pragma once

#include <QLineEdit>

class QAction;
class QLabel;
class QToolButton;

// A text field for a file path with a browse button inside it, at its right
// end. The button only asks for a file (browseRequested); whoever owns the
// field shows the file dialog and hands the choice back with setPath.
// Dropping a local file on the field does the same. The button takes the
// keyboard focus after the field.
//
// The owner is told of two kinds of change: textEdited while the user types,
// and pathCommitted when a path is handed over whole (setPath, a drop) or
// the user presses Enter in the field.
//
// While an error text is set, the field's frame is red and the text stands
// inside the field, at its right end, before the browse button.
class CEditBrowseCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditBrowseCtrl(QWidget* parent = nullptr);

    QAction* browseAction() const { return m_browse; }
    QToolButton* browseButton() const { return m_browseButton; }

    // Puts the path into the field and commits it. Choosing the path the
    // field already holds counts as a change too.
    void setPath(const QString& path);

    // An empty text clears the error.
    void setErrorText(const QString& text);
    QString errorText() const { return m_errorText; }
    // The line shown in the field, cut to the room it has.
    QString shownErrorText() const;

    // The local file named by dropped data, or an empty string.
    static QString droppedLocalFile(const class QMimeData* data);

signals:
    void browseRequested();
    void pathCommitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void layoutInside();

    QAction* m_browse;
    QToolButton* m_browseButton;
    QLabel* m_errorLabel;
    QString m_errorText;
};
