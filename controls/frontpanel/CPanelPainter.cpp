/*
 * Draws the fixed parts of a meter front into a QImage: housing, window frames, lettering and
 * keys. The functions share only constants and the font helper, and each works on the image it is
 * given, so the caller sets the order; the housing fills the whole image and has to come before
 * anything that should stay visible on it. DrawKey is different: it leaves the face alone and
 * returns a separate picture of the key.
 */
#include "controls/frontpanel/CPanelPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Width of the rim around a window, so a window needs this many pixels free on each side for its
// whole frame to show.
constexpr int kFrameWidth = 3;
const QString kMaker = QStringLiteral("VELTRA");
const QString kFontFamily = QStringLiteral("DejaVu Sans");

// Sizes are in pixels rather than points, so the lettering keeps its size whatever the resolution
// of the screen.
QFont labelFont(int pixelSize, bool bold)
{
    QFont font(kFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

CPanelPainter::Housing CPanelPainter::DarkHousing()
{
    return {QColor(78, 81, 87), QColor(44, 46, 51), QColor(226, 229, 233)};
}

CPanelPainter::Housing CPanelPainter::LightHousing()
{
    return {QColor(226, 227, 224), QColor(190, 192, 189), QColor(46, 50, 56)};
}

void CPanelPainter::DrawHousing(QImage& image, const Housing& housing)
{
    QPainter p(&image);
    const QRectF all(0, 0, image.width(), image.height());
    QLinearGradient body(all.topLeft(), all.bottomLeft());
    body.setColorAt(0, housing.top);
    body.setColorAt(1, housing.bottom);
    p.fillRect(all, body);
    // Moulded edge: light above and left, shadow below and right.
    p.setPen(housing.top.lighter(125));
    p.drawLine(0, 0, image.width() - 1, 0);
    p.drawLine(0, 0, 0, image.height() - 1);
    // The lower and right edges come after the light ones and so win the two corners where they
    // meet.
    p.setPen(housing.bottom.darker(160));
    p.drawLine(0, image.height() - 1, image.width() - 1, image.height() - 1);
    p.drawLine(image.width() - 1, 0, image.width() - 1, image.height() - 1);
    p.setPen(housing.bottom.darker(125));
    p.drawLine(1, image.height() - 2, image.width() - 2, image.height() - 2);
    p.drawLine(image.width() - 2, 1, image.width() - 2, image.height() - 2);
}

void CPanelPainter::DrawWindow(QImage& image, const QRect& window, QRgb border)
{
    QPainter p(&image);
    // Recessed frame: dark rim, deeper shadow above and left, a lit lip below.
    const QRect outer = window.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth);
    // Fills the window area too; the loop at the end replaces that part with the border colour,
    // leaving the rim.
    p.fillRect(outer, QColor(24, 25, 28));
    p.setPen(QColor(12, 12, 14));
    p.drawLine(outer.left() + 1, outer.top() + 1, outer.right() - 1, outer.top() + 1);
    p.drawLine(outer.left() + 1, outer.top() + 1, outer.left() + 1, outer.bottom() - 1);
    p.setPen(QColor(120, 124, 130));
    p.drawLine(outer.left(), outer.bottom(), outer.right(), outer.bottom());
    p.drawLine(outer.right(), outer.top(), outer.right(), outer.bottom());
    p.setPen(QColor(70, 73, 78));
    p.drawLine(outer.left() + 1, outer.bottom() - 1, outer.right() - 1, outer.bottom() - 1);
    p.drawLine(outer.right() - 1, outer.top() + 1, outer.right() - 1, outer.bottom() - 1);
    // The painter must let go of the image before PlotPixel writes to its pixels directly.
    p.end();
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x)
            PlotPixel(image, {x, y}, border);
}

// Points outside the image are skipped, so callers may draw cells that overhang an edge. Setting
// the alpha byte makes a colour given without alpha, such as 0x102030, come out as 0xFF102030.
void CPanelPainter::PlotPixel(QImage& image, QPoint p, QRgb colour)
{
    if (image.rect().contains(p))
        image.setPixel(p, colour | 0xFF000000u);
}

void CPanelPainter::DrawLabel(QImage& image, const QRect& box, const QString& text, int pixelSize, QColor colour,
                              bool bold, int flags)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(labelFont(pixelSize, bold));
    p.setPen(colour);
    // Flags other than 0 replace the centring altogether, so they must name both the horizontal
    // and the vertical alignment wanted.
    p.drawText(box, flags == 0 ? int(Qt::AlignCenter) : flags, text);
}

// Both texts use the same band, one from each end, and nothing here keeps them apart, so the band
// must be wide enough for the two. A band of 12 pixels or more gets 10 pixel letters, a lower one
// 8.
void CPanelPainter::DrawMakerAndModel(QImage& image, const QRect& band, const QString& model,
                                      const Housing& housing)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont maker = labelFont(band.height() >= 12 ? 10 : 8, true);
    maker.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(maker);
    p.setPen(housing.print);
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, kMaker);
    p.setFont(labelFont(band.height() >= 12 ? 10 : 8, true));
    QColor accent(222, 120, 24);
    p.setPen(accent);
    p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, model);
}

// One size serves all the captions, so the longest line decides for the whole set of keys. Sizes 7
// and 6 are measured; 5 is the floor and is returned without a check, even if a line is still too
// wide.
int CPanelPainter::CaptionSize(const QStringList& captions, int keyWidth)
{
    constexpr int kLargest = 7;
    constexpr int kSmallest = 5;
    int size = kLargest;
    for (; size > kSmallest; --size) {
        const QFontMetrics metrics(labelFont(size, true));
        bool fits = true;
        // Each line of a caption is measured alone, with a pixel left free on both sides: on a key
        // 30 pixels wide a line may take 28.
        for (const QString& caption : captions)
            for (const QString& line : caption.split(u'\n'))
                fits = fits && metrics.horizontalAdvance(line) <= keyWidth - 2;
        if (fits)
            break;
    }
    return size;
}

QImage CPanelPainter::DrawKey(const QImage& face, const QRect& key, KeyShape shape, const QString& caption,
                              bool pressed, int captionSize)
{
    // Starting from the face under the key lets the housing show through outside the rounded
    // corners. From here on coordinates count from the key's own corner, not the face's.
    QImage image = face.copy(key).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the one-pixel outline on pixel centres, so that antialiasing doesn't
    // smear it over two rows.
    const QRectF body = QRectF(0.5, 0.5, key.width() - 1, key.height() - 1);
    QPainterPath path;
    // A radius of half the width gives a key that is taller than wide fully round ends.
    if (shape == KeyShape::Oval)
        path.addRoundedRect(body, body.width() / 2, body.width() / 2);
    else
        path.addRoundedRect(body, 4, 4);
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    if (shape == KeyShape::Oval) {
        // A raised key is lighter at the top; pressing it turns the shading round, here from 236
        // over 160 to 150 over 196, so it looks pushed in.
        shade.setColorAt(0, pressed ? QColor(150, 152, 156) : QColor(236, 237, 239));
        shade.setColorAt(1, pressed ? QColor(196, 198, 202) : QColor(160, 163, 168));
    } else {
        shade.setColorAt(0, pressed ? QColor(52, 55, 60) : QColor(104, 108, 115));
        shade.setColorAt(1, pressed ? QColor(82, 86, 92) : QColor(58, 61, 66));
    }
    p.fillPath(path, shade);
    p.setPen(QPen(QColor(18, 19, 21), 1));
    p.drawPath(path);
    // A highlight along the upper edge of the key top.
    p.setPen(QPen(pressed ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 90), 1));
    const QRectF top = body.adjusted(2, 1.5, -2, -body.height() / 2);
    p.drawLine(top.topLeft(), top.topRight());
    if (!caption.isEmpty()) {
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(labelFont(captionSize, true));
        p.setPen(QColor(236, 238, 241));
        // The caption moves with the key top, half a pixel right and one down.
        const QRectF textBox = body.translated(pressed ? 0.5 : 0, pressed ? 1 : 0);
        p.drawText(textBox, Qt::AlignCenter, caption);
    }
    return image;
}
