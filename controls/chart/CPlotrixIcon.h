#pragma once

#include <QPixmap>

// The control's picture: a small bar chart with a line over it, drawn for
// the size asked (32 for the About box, 16 for lists).
class CPlotrixIcon
{
public:
    static QPixmap Pixmap(int size);
};
