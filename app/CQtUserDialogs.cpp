#include "app/CQtUserDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "model/ownWords.h"

namespace {

// Qt's own file dialog, where the platform gives none (or no portal that
// shows one), fits the screen it opens on, frame and all, and stands whole
// on it: on a small screen at a large scale its first size was taller than
// the screen, and its lowest buttons were cut off.
void fitToScreen(QDialog& dialog, const QWidget* parent, const QMargins& frame)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    if (room.isEmpty())
        return;
    const QSize least = dialog.minimumSizeHint();
    if (least.width() > room.width() || least.height() > room.height()) {
        // Its controls give up room rather than leave the screen.
        if (dialog.layout())
            dialog.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        dialog.setMinimumSize(least.boundedTo(room.size()));
    }
    dialog.setMaximumSize(room.size());
    const QSize size = dialog.size().boundedTo(room.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(dialog.isVisible() ? dialog.geometry().center()
                      : parent               ? parent->geometry().center()
                                             : room.center());
    if (placed.right() > room.right())
        placed.moveRight(room.right());
    if (placed.bottom() > room.bottom())
        placed.moveBottom(room.bottom());
    if (placed.left() < room.left())
        placed.moveLeft(room.left());
    if (placed.top() < room.top())
        placed.moveTop(room.top());
    if (placed != dialog.geometry())
        dialog.setGeometry(placed);
}

// Fits the dialog again once the window manager has framed it, when its
// frame is another than the one guessed.
class refitOnceFramed : public QObject {
public:
    refitOnceFramed(QDialog* dialog, const QWidget* parent, const QMargins& guessed)
        : QObject(dialog), m_dialog(dialog), m_parent(parent), m_fitted(guessed)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Show && type != QEvent::UpdateRequest)
            return false;
        const QWindow* window = m_dialog->windowHandle();
        if (window && !window->frameMargins().isNull() && window->frameMargins() != m_fitted) {
            m_fitted = window->frameMargins();
            fitToScreen(*m_dialog, m_parent, m_fitted);
        }
        return false;
    }

private:
    QDialog* m_dialog;
    const QWidget* m_parent;
    QMargins m_fitted;
};

void fitToScreen(QDialog& dialog, const QWidget* parent)
{
    // Until the window manager tells: a title bar and thin borders, as
    // most frames have.
    const int border = dialog.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &dialog) + 2;
    const int title = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog) + border;
    const QMargins guessed(border, title, border, border);
    fitToScreen(dialog, parent, guessed);
    new refitOnceFramed(&dialog, parent, guessed);
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const fileDialogRequest& request,
                                            QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters(request.nameFilters);
    dialog->setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedPath.isEmpty()) {
        const QFileInfo proposed(request.proposedPath);
        dialog->setDirectory(proposed.absolutePath());
        dialog->selectFile(proposed.fileName());
    }
    fitToScreen(*dialog, parent ? parent->window() : nullptr);
    return dialog;
}

QString runFileDialog(QFileDialog& dialog)
{
    // Cancelling gives a null string, which isEmpty also reports as empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

std::unique_ptr<QMessageBox> CQtUserDialogs::makeMessageBox(QWidget* parent, messageIcon icon, const QString& text,
                                                           const QString& cause)
{
    const QMessageBox::Icon shown = icon == messageIcon::warning ? QMessageBox::Warning : QMessageBox::Information;
    auto box = std::make_unique<QMessageBox>(shown, QStringLiteral("Orvalis"), text, QMessageBox::Ok, parent);
    // In the box's own text, under the message, not behind a button.
    box->setInformativeText(cause);
    return box;
}

std::unique_ptr<QFileDialog> CQtUserDialogs::makeOpenDialog(QWidget* parent, const fileDialogRequest& request)
{
    return makeFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::unique_ptr<QFileDialog> CQtUserDialogs::makeSaveDialog(QWidget* parent, const fileDialogRequest& request)
{
    // Qt's save dialog asks before it lets an existing file be chosen.
    auto dialog = makeFileDialog(parent, request, QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}

void CQtUserDialogs::showMessage(QWidget* parent, messageIcon icon, const QString& text, const QString& cause)
{
    // The temporary box lives until the end of this statement, thus through all of exec.
    makeMessageBox(parent, icon, text, cause)->exec();
}

QString CQtUserDialogs::openFileName(QWidget* parent, const fileDialogRequest& request)
{
    return runFileDialog(*makeOpenDialog(parent, request));
}

QString CQtUserDialogs::saveFileName(QWidget* parent, const fileDialogRequest& request)
{
    return runFileDialog(*makeSaveDialog(parent, request));
}

bool CQtUserDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    // The dialog works on the caller's printer, so the accepted choices are read from there.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Defined here, where QProgressDialog is a complete type: the unique_ptr in the header could not
// delete it from the forward declaration alone.
CQtUserDialogs::CQtUserDialogs() = default;
CQtUserDialogs::~CQtUserDialogs() = default;

bool CQtUserDialogs::showProgress(QWidget* parent, const QString& text, int done, int total)
{
    if (!m_progress) {
        m_progress = std::make_unique<QProgressDialog>(text, QString::fromUtf8(_("Cancel")), 0, total, parent);
        m_progress->setWindowTitle(QStringLiteral("Orvalis"));
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(500);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
    }
    m_progress->setMaximum(total);
    m_progress->setLabelText(text);
    // Once shown, a modal progress dialog handles the window's events here.
    m_progress->setValue(done);
    return !m_progress->wasCanceled();
}

void CQtUserDialogs::endProgress()
{
    // Does nothing when no progress was shown. The next showProgress makes a new dialog, with its
    // own delay and not yet cancelled.
    m_progress.reset();
}
