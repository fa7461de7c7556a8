/*
 * Turns a face name into the texts of a size list: the name is resolved to a family, and whether
 * that is scalable decides between the standard sizes and its reported ones.
 */
#include "app/fontSizeList.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

QStringList fontSizeItems(bool scalable, const QList<int>& reportedSizes)
{
    QStringList items;
    if (scalable) {
        for (int size : standardFontSizes)
            items << QString::number(size);
        return items;
    }
    for (int size : reportedSizes) {
        // Of 120 reported sizes the first 100 are kept.
        if (items.size() >= maxFontSizeItems)
            break;
        items << QString::number(size);
    }
    return items;
}

QStringList fontSizeItemsFor(const QString& faceName)
{
    if (faceName.isEmpty())
        return {};
    const QString family = QFontDatabase::hasFamily(faceName) ? faceName : QFontInfo(QFont(faceName)).family();
    return fontSizeItems(QFontDatabase::isScalable(family), QFontDatabase::pointSizes(family));
}
