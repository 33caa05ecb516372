#pragma once

#include "controls/chart/ChartRecords.h"

#include <QColor>
#include <QPen>

class QPalette;

// The drawing values of the interface in their system form (OLE colours,
// COLORREF, pen styles and widths), turned into Qt's.
class CGdiMapping
{
public:
    // Widths above this draw at this width: a pen cannot be wider than any
    // plot it would draw in.
    static constexpr int kMaxPenWidth = 256;

    // An OLE colour as COLORREF: an RGB value as it is, a system colour (high
    // byte 0x80, index in the low byte) from the palette as it is now, any
    // other form black.
    static ColorRef TranslateColor(OleColor color, const QPalette& palette);
    static ColorRef TranslateColor(OleColor color);

    static QColor ToQColor(ColorRef color);
    static OleColor ToOleColor(const QColor& color);

    // The pen a paint selects for a spec: width 0 is the one-pixel cosmetic
    // pen; a negative width counts as 0; a style the system has no pen for
    // draws solid, and so does any dashed or dotted style wider than 1.
    static QPen MakePen(const PenSpec& spec);
    static Qt::PenStyle PenStyle(int style);

    static QPen SolidPen(ColorRef color);
};
