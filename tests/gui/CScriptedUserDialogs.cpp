/*
 * Stands in for the dialogs a user would answer: each call records or counts what was asked and
 * returns at once with a scripted answer. A test fills in the answers before it triggers the
 * window and reads the records afterwards.
 */
#include "CScriptedUserDialogs.h"

#include <QGuiApplication>
#include <QPrinter>

void CScriptedUserDialogs::showMessage(QWidget*, messageIcon icon, const QString& text, const QString& cause)
{
    messages << text;
    details << cause;
    icons << icon;
    busyAtMessage << (QGuiApplication::overrideCursor() != nullptr);
}

QString CScriptedUserDialogs::openFileName(QWidget*, const fileDialogRequest& request)
{
    openRequests.push_back(request);
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString CScriptedUserDialogs::saveFileName(QWidget*, const fileDialogRequest& request)
{
    saveRequests.push_back(request);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

bool CScriptedUserDialogs::choosePrinter(QWidget*, QPrinter& printer)
{
    ++printRequests;
    if (printAnswer.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printAnswer);
    return true;
}

bool CScriptedUserDialogs::showProgress(QWidget*, const QString& text, int done, int)
{
    progressTexts << text;
    // With cancelAt 3, done 2 goes on, while 3 and any later step return false.
    return cancelAt == 0 || done < cancelAt;
}

void CScriptedUserDialogs::endProgress()
{
    ++progressEnds;
}
