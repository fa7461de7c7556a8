#pragma once

#include <QString>

// A text as the names filter compares it: case folded (Unicode's full
// folding for "ß" and "İ"), in its compatibility decomposition (NFKD),
// without the combining marks that carry accents. Two texts that differ only in case, accents or compatibility
// forms ("ﬁ", full-width letters) have the same key.
QString nameSearchKey(const QString& text);

// Whether a name holds what is typed into the filter, anywhere in it;
// spaces count as any other character. An empty filter holds in every name.
bool nameMatchesFilter(const QString& nameKey, const QString& filterKey);
