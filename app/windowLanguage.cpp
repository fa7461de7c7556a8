#include "app/windowLanguage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "model/ownWords.h"

void speakOwnLanguage(QApplication& app)
{
    const std::string language = ownWordsLanguage();
    if (!language.empty()) {
        auto* qtWords = new QTranslator(&app);
        if (qtWords->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtWords);
    }
    QGuiApplication::setLayoutDirection(ownWordsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}
