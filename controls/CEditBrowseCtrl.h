#pragma once

#include <QLineEdit>

class QAction;
class QToolButton;

// A text field for a file path with a browse button inside it, at its right
// end. The button only asks for a file (browseRequested); whoever owns the
// field shows the file dialog and hands the choice back with setPath.
// Dropping a local file on the field does the same. The button takes the
// keyboard focus after the field.
class CEditBrowseCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditBrowseCtrl(QWidget* parent = nullptr);

    QAction* browseAction() const { return m_browse; }
    QToolButton* browseButton() const { return m_browseButton; }

    // Puts the path into the field. Choosing the path the field already
    // holds counts as a change too, so textChanged is emitted either way.
    void setPath(const QString& path);

    // The local file named by dropped data, or an empty string.
    static QString droppedLocalFile(const class QMimeData* data);

signals:
    void browseRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void layoutInside();

    QAction* m_browse;
    QToolButton* m_browseButton;
};
