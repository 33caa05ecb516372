#pragma once

#include <QPoint>
#include <QString>

#include <vector>

// The small pixel lettering of the lamp legends: five pixels high, one pixel
// between characters, crisp at the sizes the faces print them.
class CPixelFont
{
public:
    static constexpr int kHeight = 5;

    static int TextWidth(const QString& text);

    // Width of one character; 0 for a character the font lacks.
    static int GlyphWidth(QChar c);

    // The pixels of text with its top left corner at origin.
    static std::vector<QPoint> Pixels(const QString& text, QPoint origin);
};
