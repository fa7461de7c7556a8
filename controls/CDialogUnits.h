#pragma once

#include <QFont>
#include <QRect>

// Converts dialog units to pixels for one dialog font, by the rule of
// dialog templates: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its character height.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& dialogFont);

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;

    // A rectangle given as x, y, width and height in dialog units. The edges
    // are converted, so adjacent rectangles stay adjacent.
    QRect toPixels(int x, int y, int width, int height) const;

private:
    int m_baseX;
    int m_baseY;
};
