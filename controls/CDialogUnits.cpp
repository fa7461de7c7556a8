#include "controls/CDialogUnits.h"

#include <QFontMetrics>

namespace {

// a * b / c rounded to nearest, for the non-negative values of a layout.
int mulDiv(int a, int b, int c)
{
    return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c);
}

} // namespace

CDialogUnits::CDialogUnits(const QFont& dialogFont)
{
    const QFontMetrics metrics(dialogFont);
    // The average width is taken over the 52 Latin letters and rounded.
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = qMax(1, (letters / 26 + 1) / 2);
    m_baseY = qMax(1, metrics.height());
}

int CDialogUnits::toPixelsX(int units) const
{
    return mulDiv(units, m_baseX, 4);
}

int CDialogUnits::toPixelsY(int units) const
{
    return mulDiv(units, m_baseY, 8);
}

QRect CDialogUnits::toPixels(int x, int y, int width, int height) const
{
    const int left = toPixelsX(x);
    const int top = toPixelsY(y);
    return QRect(left, top, toPixelsX(x + width) - left, toPixelsY(y + height) - top);
}
