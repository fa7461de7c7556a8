#pragma once

#include <QStyledItemDelegate>

// Draws the items of a CCheckComboBox's list: a check box square at the
// left edge, then the text on one line.
class CCheckComboItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
