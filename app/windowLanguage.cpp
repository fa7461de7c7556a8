#include "app/windowLanguage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "model/ownWords.h"

void speakOwnLanguage(QApplication& app)
{
    // One translation of Qt's at a time, that of the language chosen last.
    static QTranslator qtWords;
    QCoreApplication::removeTranslator(&qtWords);
    const std::string language = ownWordsLanguage();
    if (!language.empty() && qtWords.load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtWords);
    app.setLayoutDirection(ownWordsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}
