/*
 * Paints the picture on a transparent 32 by 32 canvas and scales the finished image to the size
 * asked, so the coordinates here are canvas pixels whatever that size is.
 */
#include "controls/chart/CPlotrixIcon.h"

#include <QImage>
#include <QPainter>

#include <array>

namespace {

constexpr int kDesignSize = 32;

struct Bar
{
    int left;
    int top;
    // The alpha byte is left at zero; QColor's QRgb constructor ignores it, so the bars come out
    // opaque.
    QRgb colour;
};

constexpr std::array<Bar, 3> kBars = {{
    {7, 16, 0x0000FF},
    {15, 10, 0xFF0000},
    {23, 20, 0x008000},
}};
constexpr int kBarWidth = 6;
constexpr int kBaseLine = 27;

} // namespace

QPixmap CPlotrixIcon::Pixmap(int size)
{
    QImage image(kDesignSize, kDesignSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(1, 1, 30, 30), QColor(0xC8, 0xC8, 0xC8));
    p.setPen(Qt::black);
    p.drawRect(QRect(1, 1, 29, 29));
    p.drawLine(4, kBaseLine, 28, kBaseLine);
    p.drawLine(4, 4, 4, kBaseLine);
    // A bar with top 16 is 27 - 16 = 11 pixels tall and fills rows 16 to 26, leaving the axis on
    // row 27 uncovered.
    for (const Bar& bar : kBars)
        p.fillRect(QRect(bar.left, bar.top, kBarWidth, kBaseLine - bar.top), QColor(bar.colour));
    p.setPen(QPen(QColor(0x80, 0x00, 0x80), 2));
    p.drawPolyline(QPolygon({QPoint(6, 22), QPoint(12, 12), QPoint(19, 17), QPoint(27, 6)}));
    p.end();
    return QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
