#include "config/StationTypeColors.h"

#include "config/StationTypeStyles.h"
#include "platform/DialogResources.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

QColor StationTypeColor(int type)
{
    const StationTypeStyle* style = FindStationTypeStyle(type);
    if (!style || style->buttonFace)
        return QApplication::palette().color(QPalette::Button);
    return QColor::fromRgb(style->rgb);
}

void PaintStationType(QWidget* widget, int type)
{
    if (!widget)
        return;
    const QColor color = StationTypeColor(type);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    // The colours are light: text stays black whatever the desktop's scheme.
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->update();
}

void PaintStationLegend(const QWidget* host)
{
    for (const StationTypeStyle& style : kStationTypeStyles)
        PaintStationType(GetDlgItem(host, style.swatch), style.type);
}
