/*
 * Each item's check lives in the item model under Qt::CheckStateRole, and the closed text and the
 * tooltip are both built from it. User input comes in through an event filter on the popup's view
 * and its viewport: a left press or Space ends in toggleByUser, which stores the new check and
 * then emits toggled. The model's signals refresh the tooltip. A press that toggled also sets a
 * flag, so that the release after it is swallowed and the combo box's popup does not take it as a
 * choice and close.
 */
#include "controls/CCheckComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "controls/CCheckComboItemDelegate.h"
#include "model/ownWords.h"

CCheckComboBox::CCheckComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new CCheckComboItemDelegate(this));
    watchList();
    // The tooltip holds the whole list of ticked items, also where the
    // closed control has to cut it short.
    const auto showTicked = [this] { setToolTip(closedText()); };
    // These connections belong to the model present now. A model set later with setModel would
    // need its own.
    connect(model(), &QAbstractItemModel::dataChanged, this, showTicked);
    connect(model(), &QAbstractItemModel::rowsInserted, this, showTicked);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, showTicked);
    connect(model(), &QAbstractItemModel::modelReset, this, showTicked);
    // No model signal has come yet, so the empty control gets its "None" tooltip here.
    showTicked();
}

// Emits no toggled signal, so code can set checks without being told of them as user actions.
bool CCheckComboBox::setItemChecked(int index, bool checked)
{
    const bool previous = isItemChecked(index);
    if (previous != checked) {
        setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        // The closed text is built from every item's check, so the control must be repainted even
        // if the changed item is not the current one.
        update();
        view()->viewport()->update();
    }
    return previous;
}

bool CCheckComboBox::isItemChecked(int index) const
{
    // An item that never had a check stored yields an invalid QVariant, whose toInt() is 0, which
    // is Qt::Unchecked. A partial check counts as not ticked.
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

int CCheckComboBox::checkBoxWidth(const QFontMetrics& metrics)
{
    // A font 16 pixels high with no leading gives 22. A negative leading counts as 0, so it can't
    // narrow the square.
    return metrics.height() + qMax(0, metrics.leading()) + 6;
}

QString CCheckComboBox::closedText() const
{
    QStringList ticked;
    for (int i = 0; i < count(); ++i) {
        if (isItemChecked(i))
            ticked << itemText(i);
    }
    // Translators: between the fields ticked in a field list, "Students, Subject".
    return ticked.isEmpty() ? QString::fromUtf8(_("None")) : ticked.join(QString::fromUtf8(_(", ")));
}

void CCheckComboBox::drawItem(QPainter* painter, const QStyleOptionViewItem& option, const QString& text, bool checked)
{
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool selected = option.state & QStyle::State_Selected;
    const QRect& r = option.rect;

    const QRect box(r.left(), r.top() + 1, checkBoxWidth(option.fontMetrics), qMax(0, r.height() - 2));
    // QRect::right() is the last pixel inside. For a row 100 wide at 0 with a box of 22,
    // box.right() is 21, so the text starts at 22 and is 99 - 21 = 78 wide.
    const QRect textRect(box.right() + 1, r.top(), qMax(0, r.right() - box.right()), r.height());

    QStyleOptionButton check;
    check.state = (checked ? QStyle::State_On : QStyle::State_Off) | (enabled ? QStyle::State_Enabled : QStyle::State_None);
    // The style's indicator is shrunk to the box if it is larger, then centred in it.
    check.rect = QRect(0, 0, qMin(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget), box.width()),
                       qMin(style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget), box.height()));
    check.rect.moveCenter(box.center());
    check.palette = option.palette;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, widget);

    const QPalette& palette = option.palette;
    QColor foreground;
    if (selected) {
        // Taken from the Normal group whatever the item's state, so the highlight looks the same
        // on a disabled item.
        painter->fillRect(textRect, palette.color(QPalette::Normal, QPalette::Highlight));
        foreground = palette.color(QPalette::Normal, QPalette::HighlightedText);
    } else if (option.features & QStyleOptionViewItem::HasDisplay) {
        // An item of the list: its own background.
        const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        painter->fillRect(textRect, palette.color(group, enabled ? QPalette::Base : QPalette::Button));
        foreground = palette.color(group, QPalette::Text);
    } else {
        // The selection field: drawn on the control's own face.
        foreground = palette.color(enabled ? QPalette::Normal : QPalette::Disabled, QPalette::ButtonText);
    }

    // The painter belongs to the caller, so its font and pen are put back afterwards.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(foreground);
    // The leading space sets the text off from the box. It is added before eliding, so its width
    // counts too.
    const QString line = option.fontMetrics.elidedText(QLatin1Char(' ') + text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    painter->restore();

    if (selected && (option.state & QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.rect = textRect;
        focus.state = option.state;
        focus.backgroundColor = palette.color(QPalette::Highlight);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

void CCheckComboBox::showPopup()
{
    // Reinstalled so that this filter sees the list's events before the
    // combo box's own popup does.
    watchList();
    QComboBox::showPopup();
}

void CCheckComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QString text = closedText();
    // Cut short only when the text does not fit where the style draws it
    // (the edit field less a pixel at each side).
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    opt.currentText = fontMetrics().elidedText(text, Qt::ElideRight, field.width() - 2);
    // The icon would be the current item's alone, while the text stands for all ticked items.
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

bool CCheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* list = view();
    if (watched == list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second of two quick clicks arrives as a double click, not a press. Handling both
        // alike makes two quick clicks toggle twice.
        case QEvent::MouseButtonDblClick:
            listMousePress(static_cast<QMouseEvent*>(event));
            return false; // the press itself always reaches the list
        case QEvent::MouseButtonRelease:
            if (m_swallowNextRelease) {
                // The press toggled a check: keep the list open.
                m_swallowNextRelease = false;
                // Returning true ends the event here, before the popup's own filter can choose the
                // item and close the list.
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == list && event->type() == QEvent::KeyPress) {
        return listKeyPress(static_cast<QKeyEvent*>(event));
    }
    return QComboBox::eventFilter(watched, event);
}

void CCheckComboBox::toggleByUser(int index)
{
    // Stored before the signal goes out, so a slot that reads isItemChecked sees the new state.
    setItemChecked(index, !isItemChecked(index));
    emit toggled(index);
}

bool CCheckComboBox::listMousePress(QMouseEvent* event)
{
    // Clears a flag left by a press whose release never came here. Otherwise the release of a
    // right click or of a press on empty space could be swallowed.
    m_swallowNextRelease = false;
    if (event->button() != Qt::LeftButton)
        return false;
    QAbstractItemView* list = view();
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = list->indexAt(pos);
    if (!index.isValid())
        return false;
    // A slot connected here still finds the old check.
    emit selectionChange(index.row());
    toggleByUser(index.row());
    list->update(index);
    m_swallowNextRelease = true;
    return true;
}

bool CCheckComboBox::listKeyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space)
        return false;
    const QModelIndex current = view()->currentIndex();
    // While Space is held down, the repeats are consumed without toggling, so the check does not
    // flicker.
    if (!event->isAutoRepeat() && current.isValid()) {
        toggleByUser(current.row());
        view()->update(current);
    }
    return true; // Space never reaches the list
}

// Qt calls the filter installed last first, and installing the same one again moves it to the
// front rather than adding it twice. Repeated calls are therefore harmless.
void CCheckComboBox::watchList()
{
    QAbstractItemView* list = view();
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}
