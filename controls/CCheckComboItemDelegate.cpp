/*
 * Paints and measures one list row at a time, leaving the drawing and the box width to static
 * functions of CCheckComboBox; text and check state are read from the model on each call.
 */
#include "controls/CCheckComboItemDelegate.h"

#include <QApplication>

#include "controls/CCheckComboBox.h"

void CCheckComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    CCheckComboBox::drawItem(painter, opt, index.data(Qt::DisplayRole).toString(), checked);
}

QSize CCheckComboItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics& metrics = option.fontMetrics;
    // The width allows for one space besides the box and the text; a font with negative leading
    // counts as leading 0.
    const QString text = QLatin1Char(' ') + index.data(Qt::DisplayRole).toString();
    const int height = metrics.height() + qMax(0, metrics.leading()) + 2;
    return QSize(CCheckComboBox::checkBoxWidth(metrics) + metrics.horizontalAdvance(text) + 4, height);
}
