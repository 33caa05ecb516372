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
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, color);
        palette.setColor(group, QPalette::Button, color);
        // The colours are light: text stays black whatever the desktop's scheme.
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    // A station that cannot be picked looks like any disabled control, so
    // that it does not pass for one of its type that can.
    const QPalette& system = QApplication::palette();
    palette.setColor(QPalette::Disabled, QPalette::Window, system.color(QPalette::Disabled, QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Button, system.color(QPalette::Disabled, QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, system.color(QPalette::Disabled, QPalette::WindowText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, system.color(QPalette::Disabled, QPalette::ButtonText));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->update();
}

void PaintStationLegend(const QWidget* host)
{
    for (const StationTypeStyle& style : kStationTypeStyles)
        PaintStationType(GetDlgItem(host, style.swatch), style.type);
}
