#pragma once

#include <vector>

#include <QStringList>

#include "app/CUserDialogs.h"

// Answers the window's questions from a script and records them.
class CScriptedUserDialogs : public CUserDialogs {
public:
    void showMessage(QWidget* parent, const QString& text, const QString& detail = QString()) override;
    QString openFileName(QWidget* parent, const fileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const fileDialogRequest& request) override;

    // Answers handed out in order; an empty answer cancels, and so does a
    // dialog that finds no answer left.
    QStringList openAnswers;
    QStringList saveAnswers;

    // What was asked.
    QStringList messages;
    QStringList details; // one per message, empty where it had none
    std::vector<fileDialogRequest> openRequests;
    std::vector<fileDialogRequest> saveRequests;
};
