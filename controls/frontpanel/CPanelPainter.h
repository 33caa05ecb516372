#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// The printed and moulded parts of a meter front: the housing, the recessed
// display windows, the silk-screen lettering and the keys. None of it lies
// inside a display window except the window's own border colour.
class CPanelPainter
{
public:
    struct Housing
    {
        QColor top;
        QColor bottom;
        QColor print; // colour of the lettering on the housing
    };

    enum class KeyShape { Oval, Rubber };

    static Housing DarkHousing();
    static Housing LightHousing();

    static void DrawHousing(QImage& image, const Housing& housing);

    // A window of smoked glass filled with the display's border colour, with
    // its recessed frame drawn outside the rectangle.
    static void DrawWindow(QImage& image, const QRect& window, QRgb border);

    // Lettering centred in a box; pixelSize in pixels, bold when asked.
    static void DrawLabel(QImage& image, const QRect& box, const QString& text, int pixelSize, QColor colour,
                          bool bold = true, int flags = 0);

    // The maker's name and the model, across the top of a face.
    static void DrawMakerAndModel(QImage& image, const QRect& band, const QString& model, const Housing& housing);

    // A key drawn over what the face shows under it.
    static QImage DrawKey(const QImage& face, const QRect& key, KeyShape shape, const QString& caption,
                          bool pressed, int captionSize);

    // The largest lettering that fits every caption on keys of that width.
    static int CaptionSize(const QStringList& captions, int keyWidth);

    // One opaque pixel of exactly that colour, as the fills of the displays
    // compare them; nothing outside the picture.
    static void PlotPixel(QImage& image, QPoint p, QRgb colour);
};
