/*
 * Implements the dialog interface with Qt. The static functions build a dialog without running it,
 * and the overrides build through them and then wait for the answer; only progress carries state
 * from one call to the next.
 */
#pragma once

#include <memory>

#include "app/CUserDialogs.h"

class QFileDialog;
class QMessageBox;
class QProgressDialog;

// Message boxes and file dialogs of Qt.
class CQtUserDialogs : public CUserDialogs {
public:
    void showMessage(QWidget* parent, messageIcon icon, const QString& text, const QString& cause = QString()) override;
    QString openFileName(QWidget* parent, const fileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const fileDialogRequest& request) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    bool showProgress(QWidget* parent, const QString& text, int done, int total) override;
    void endProgress() override;

    CQtUserDialogs();
    ~CQtUserDialogs() override;

    // The dialogs as shown, before they run.
    static std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, messageIcon icon, const QString& text,
                                                       const QString& cause = QString());
    static std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent, const fileDialogRequest& request);
    static std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent, const fileDialogRequest& request);

private:
    // Empty while no work reports progress; made by the first showProgress and destroyed by
    // endProgress.
    std::unique_ptr<QProgressDialog> m_progress;
};
