#pragma once

#include <QColor>

class QWidget;

// The station types' colours on screen, from the table of StationTypeStyles.h.

// The colour of a type; the system's button face for the QZ6C power
// measurement and for any type that is none of the seven.
QColor StationTypeColor(int type);

// Fills the widget's background with the type's colour, under black text;
// disabled, it has the system's disabled colours instead.
void PaintStationType(QWidget* widget, int type);

// Gives the legend swatches 1051..1057 of a dialog built from a template the
// colours of their types.
void PaintStationLegend(const QWidget* host);
