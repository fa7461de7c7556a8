#include "CScriptedUserDialogs.h"

void CScriptedUserDialogs::showMessage(QWidget*, const QString& text, const QString& detail)
{
    messages << text;
    details << detail;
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
