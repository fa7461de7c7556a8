#include "controls/CEditBrowseCtrl.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

CEditBrowseCtrl::CEditBrowseCtrl(QWidget* parent) : QLineEdit(parent)
{
    m_browse = new QAction(style()->standardIcon(QStyle::SP_DirOpenIcon), tr("Browse..."), this);
    m_browse->setToolTip(tr("Browse..."));
    connect(m_browse, &QAction::triggered, this, &CEditBrowseCtrl::browseRequested);

    // Created right after the field, so that it follows the field in the
    // tab order.
    m_browseButton = new QToolButton(this);
    m_browseButton->setDefaultAction(m_browse);
    m_browseButton->setAutoRaise(true);
    m_browseButton->setFocusPolicy(Qt::TabFocus);
    m_browseButton->setCursor(Qt::ArrowCursor);
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_browseButton->setIconSize(QSize(icon, icon));
    layoutInside();
}

void CEditBrowseCtrl::setPath(const QString& path)
{
    if (path == text())
        emit textChanged(path);
    else
        setText(path);
}

void CEditBrowseCtrl::layoutInside()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int side = qMax(0, height() - 2 * frame);
    m_browseButton->setGeometry(width() - frame - side, frame, side, side);
    setTextMargins(0, 0, side, 0);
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
    setPath(path);
}
