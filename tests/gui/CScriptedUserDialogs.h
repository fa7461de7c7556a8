#pragma once

#include <vector>

#include <QStringList>

#include "app/CUserDialogs.h"

// Answers the window's questions from a script and records them.
class CScriptedUserDialogs : public CUserDialogs {
public:
    void showMessage(QWidget* parent, messageIcon icon, const QString& text, const QString& cause = QString()) override;
    QString openFileName(QWidget* parent, const fileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const fileDialogRequest& request) override;
    // Answers with printAnswer: an empty path cancels, any other has the
    // printer print to that PDF file.
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    // Records the texts; cancels once done reaches cancelAt (never when 0).
    bool showProgress(QWidget* parent, const QString& text, int done, int total) override;
    void endProgress() override;

    // Answers handed out in order; an empty answer cancels, and so does a
    // dialog that finds no answer left.
    QStringList openAnswers;
    QStringList saveAnswers;
    QString printAnswer;
    int printRequests = 0;
    int cancelAt = 0;
    QStringList progressTexts;
    int progressEnds = 0;

    // What was asked.
    QStringList messages;
    QStringList details; // the cause under each message, empty where it had none
    QList<messageIcon> icons;
    QList<bool> busyAtMessage; // whether the wait cursor was up as each box came
    std::vector<fileDialogRequest> openRequests;
    std::vector<fileDialogRequest> saveRequests;
};
