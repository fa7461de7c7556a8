#include "app/CQtUserDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressDialog>

#include "model/ownWords.h"

namespace {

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
    return dialog;
}

QString runFileDialog(QFileDialog& dialog)
{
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
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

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
    m_progress.reset();
}
