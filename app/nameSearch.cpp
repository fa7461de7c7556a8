#include "app/nameSearch.h"

QString nameSearchKey(const QString& text)
{
    // Qt folds one character to one; the full folding also makes "ß" and
    // "ẞ" into "ss", and "İ" into "i" with a dot above, which goes with the
    // accents below.
    QString folded = text.toCaseFolded();
    folded.replace(QChar(0x00DF), QStringLiteral("ss"));
    folded.replace(QChar(0x0130), QStringLiteral("i\u0307"));
    const QString decomposed = folded.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            key += c;
    }
    // Decomposing can give letters that fold again (a full-width "Ｒ").
    return key.toCaseFolded();
}

bool nameMatchesFilter(const QString& nameKey, const QString& filterKey)
{
    return nameKey.contains(filterKey);
}
