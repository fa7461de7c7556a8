/*
 * Adds the isolating marks at the moment of drawing, in two places: the delegate does it for the
 * rows of the open list, the style option for the closed box.
 */
#include "controls/CNameComboBox.h"

#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

namespace {

// Draws the items of the open list isolated.
class isolatingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first, as it fills in the text to be wrapped.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = CNameComboBox::isolated(option->text);
    }
};

} // namespace

CNameComboBox::CNameComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new isolatingDelegate(this));
}

QString CNameComboBox::isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

void CNameComboBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    // An empty text stays empty instead of becoming two bare marks.
    if (!option->currentText.isEmpty())
        option->currentText = isolated(option->currentText);
}
