#include "app/CQtUserDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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

std::unique_ptr<QMessageBox> CQtUserDialogs::makeMessageBox(QWidget* parent, const QString& text,
                                                           const QString& detail)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("Orvalis"), text, QMessageBox::Ok,
                                             parent);
    if (!detail.isEmpty())
        box->setDetailedText(detail);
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

void CQtUserDialogs::showMessage(QWidget* parent, const QString& text, const QString& detail)
{
    makeMessageBox(parent, text, detail)->exec();
}

QString CQtUserDialogs::openFileName(QWidget* parent, const fileDialogRequest& request)
{
    return runFileDialog(*makeOpenDialog(parent, request));
}

QString CQtUserDialogs::saveFileName(QWidget* parent, const fileDialogRequest& request)
{
    return runFileDialog(*makeSaveDialog(parent, request));
}
