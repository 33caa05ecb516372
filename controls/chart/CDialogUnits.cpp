/*
 * Turns dialog units into pixels, using the base units measured once from the font given at
 * construction.
 */
#include "controls/chart/CDialogUnits.h"

#include <QFontMetrics>

namespace {

const QString kAverageSample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
constexpr int kUnitsPerBaseX = 4;
constexpr int kUnitsPerBaseY = 8;

// Adding half the divisor rounds to the nearest pixel: 50 units at base 7 give (350 + 2) / 4 = 88.
int scaled(int units, int base, int per) { return (units * base + per / 2) / per; }

} // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average width of the letters, rounded.
    const int sample = metrics.horizontalAdvance(kAverageSample);
    // 52 letters divided by 26 is twice the average, so 338 pixels give 13, then 7.
    m_baseX = qMax(1, (sample / 26 + 1) / 2);
    m_baseY = qMax(1, metrics.height());
}

QRect CDialogUnits::ToPixels(int x, int y, int width, int height) const
{
    return QRect(scaled(x, m_baseX, kUnitsPerBaseX), scaled(y, m_baseY, kUnitsPerBaseY),
                 scaled(width, m_baseX, kUnitsPerBaseX), scaled(height, m_baseY, kUnitsPerBaseY));
}

QSize CDialogUnits::ToPixels(int width, int height) const { return ToPixels(0, 0, width, height).size(); }
