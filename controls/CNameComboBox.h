#pragma once

#include <QComboBox>

// A drop-down list of names that shows each name in the direction of its
// own text, whatever the direction of the window: isolated, its direction
// set by its first letter of a strong direction, as a page's bdi element
// shows it. So "1ث01" reads as the Arabic text it is, not as "101ث". The
// items keep the names as they are (for keyboard search and for whoever
// reads them); only what is drawn changes.
class CNameComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CNameComboBox(QWidget* parent = nullptr);

    // A text as the control draws it: between a first strong isolate
    // (U+2068) and a pop directional isolate (U+2069).
    static QString isolated(const QString& text);

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
};
