#pragma once

#include <array>

#include <QList>
#include <QString>
#include <QStringList>

// The sizes offered for a scalable font.
inline constexpr std::array<int, 16> standardFontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The size list never grows past this many items.
inline constexpr int maxFontSizeItems = 100;

// The items of the font size list: the sixteen standard sizes for a
// scalable font, otherwise the sizes the font reports, in their order and
// with any repeats.
QStringList fontSizeItems(bool scalable, const QList<int>& reportedSizes);

// The items for a font by name, from the font database. A name that no
// installed font has is looked up as the font that would draw it, so that a
// name such as Calibri still gets the sizes of its stand-in.
QStringList fontSizeItemsFor(const QString& faceName);
