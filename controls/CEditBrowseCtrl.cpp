/*
 * Keeps a button and an error label inside a line edit and reserves room for them through the text
 * margins. layoutInside() does all the placing and runs again whenever the field's size or the
 * error text changes. A dropped file goes through setPath(), so it ends in the same pathCommitted
 * signal as a path set by the owner, and Enter is wired to that signal directly. The red frame is
 * painted over the finished field.
 */
#include "controls/CEditBrowseCtrl.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include "model/ownWords.h"

namespace {
const QColor errorColor(0xC0, 0x00, 0x00);
constexpr int errorGap = 4; // pixels between the error text and the typed text or the button
} // namespace

CEditBrowseCtrl::CEditBrowseCtrl(QWidget* parent) : QLineEdit(parent)
{
    m_browse = new QAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QString::fromUtf8(_("Browse...")), this);
    m_browse->setToolTip(QString::fromUtf8(_("Browse...")));
    connect(m_browse, &QAction::triggered, this, &CEditBrowseCtrl::browseRequested);

    // Created right after the field, so that it follows the field in the
    // tab order.
    m_browseButton = new QToolButton(this);
    // The button takes its icon, tooltip and click from the action, so triggering the action
    // elsewhere has the same effect as a click.
    m_browseButton->setDefaultAction(m_browse);
    m_browseButton->setAutoRaise(true);
    // Reached by Tab only: a click on the button leaves the focus where it was.
    m_browseButton->setFocusPolicy(Qt::TabFocus);
    // Without this the button would show the text cursor of the field it lies in.
    m_browseButton->setCursor(Qt::ArrowCursor);
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_browseButton->setIconSize(QSize(icon, icon));

    m_errorLabel = new QLabel(this);
    // A click on the error text goes through to the field.
    m_errorLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = m_errorLabel->palette();
    palette.setColor(QPalette::WindowText, errorColor);
    m_errorLabel->setPalette(palette);
    m_errorLabel->hide();

    connect(this, &QLineEdit::returnPressed, this, &CEditBrowseCtrl::pathCommitted);
    layoutInside();
}

void CEditBrowseCtrl::setPath(const QString& path)
{
    // setText does not emit textEdited, so the owner hears of this change once, as a commit.
    setText(path);
    emit pathCommitted();
}

void CEditBrowseCtrl::setErrorText(const QString& text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    setToolTip(text);
    setAccessibleDescription(text);
    layoutInside();
    update();
}

QString CEditBrowseCtrl::shownErrorText() const
{
    // The hidden label keeps its last text after the error is cleared, so the label alone can't
    // tell.
    return m_errorText.isEmpty() ? QString() : m_errorLabel->text();
}

void CEditBrowseCtrl::layoutInside()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // With width 200, height 24 and a frame of 2, the side is 20 and the button starts at 178. An
    // error 50 wide then starts at 124, and the right margin becomes 20 + 50 + 8 = 78.
    const int side = qMax(0, height() - 2 * frame);
    m_browseButton->setGeometry(width() - frame - side, frame, side, side);
    int right = side;
    if (m_errorText.isEmpty()) {
        m_errorLabel->hide();
    } else {
        // At most half the field, so that there is always room to type.
        const int room = qMax(0, width() / 2 - side);
        const QString line = fontMetrics().elidedText(m_errorText, Qt::ElideRight, room);
        const int lineWidth = fontMetrics().horizontalAdvance(line);
        m_errorLabel->setText(line);
        m_errorLabel->setGeometry(width() - frame - side - errorGap - lineWidth, frame, lineWidth, side);
        m_errorLabel->show();
        right += lineWidth + 2 * errorGap;
    }
    setTextMargins(0, 0, right, 0);
}

void CEditBrowseCtrl::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (m_errorText.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(errorColor, 1));
    // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size,
    // hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CEditBrowseCtrl::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    layoutInside();
}

QString CEditBrowseCtrl::droppedLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Of several dropped files the first one counts. If it is not local, the drop is not taken as
    // a file.
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return {};
    return urls.front().toLocalFile();
}

void CEditBrowseCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(event);
}

void CEditBrowseCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QLineEdit::dragMoveEvent(event);
}

void CEditBrowseCtrl::dropEvent(QDropEvent* event)
{
    const QString path = droppedLocalFile(event->mimeData());
    if (path.isEmpty()) {
        QLineEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // The path replaces the whole text, unlike dropped text, which the base class handles.
    setPath(path);
}
