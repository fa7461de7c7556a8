#include "controls/CEditBrowseCtrl.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

CEditBrowseCtrl::CEditBrowseCtrl(QWidget* parent) : QLineEdit(parent)
{
    m_browse = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    m_browse->setText(tr("Browse..."));
    m_browse->setToolTip(tr("Browse..."));
    connect(m_browse, &QAction::triggered, this, &CEditBrowseCtrl::browseRequested);
}

void CEditBrowseCtrl::setPath(const QString& path)
{
    if (path == text())
        emit textChanged(path);
    else
        setText(path);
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
