#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// A message box's icon: information for a piece of work done, a warning
// for one that failed.
enum class messageIcon { information, warning };

// What a file dialog is asked for.
struct fileDialogRequest {
    QString proposedPath; // empty: the dialog starts without a file name
    QStringList nameFilters;
    QString defaultSuffix;
};

// The questions the main window puts to the user: message boxes and file
// dialogs. The program uses CQtUserDialogs; tests answer through their own
// implementation.
class CUserDialogs {
public:
    virtual ~CUserDialogs() = default;

    // A message box with only an OK button and the icon; a cause that is
    // not empty stands in the box's text, under the message (why a piece of
    // work failed, or where a file went).
    virtual void showMessage(QWidget* parent, messageIcon icon, const QString& text, const QString& cause = QString()) = 0;

    // The chosen file, or an empty string when the user cancelled.
    virtual QString openFileName(QWidget* parent, const fileDialogRequest& request) = 0;

    // The chosen file, or an empty string when the user cancelled. An
    // existing file is chosen only once the user has confirmed replacing it.
    virtual QString saveFileName(QWidget* parent, const fileDialogRequest& request) = 0;

    // The print dialog for printer: true when the user chose to print, with
    // the choices made in printer.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;

    // The progress of a long piece of work: text, and done of total steps.
    // Shown once the work has run for half a second, with a Cancel button;
    // the window keeps repainting meanwhile. False once the user has
    // cancelled. endProgress takes it away when the work is over.
    virtual bool showProgress(QWidget* parent, const QString& text, int done, int total) = 0;
    virtual void endProgress() = 0;
};
