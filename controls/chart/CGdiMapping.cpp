#include "controls/chart/CGdiMapping.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>

namespace {

constexpr OleColor kSystemColourFlag = 0x80000000u;
constexpr OleColor kPaletteRgbFlag = 0x02000000u;
constexpr OleColor kColourTypeMask = 0xFF000000u;
constexpr OleColor kRgbMask = 0x00FFFFFFu;

// The system colours by their index, as roles of the palette.
constexpr std::array<QPalette::ColorRole, 31> kSystemColours = {
    QPalette::Button,          // scroll bar
    QPalette::Window,          // desktop
    QPalette::Highlight,       // active caption
    QPalette::Mid,             // inactive caption
    QPalette::Window,          // menu
    QPalette::Base,            // window
    QPalette::Shadow,          // window frame
    QPalette::WindowText,      // menu text
    QPalette::Text,            // window text
    QPalette::HighlightedText, // caption text
    QPalette::Window,          // active border
    QPalette::Window,          // inactive border
    QPalette::Mid,             // application workspace
    QPalette::Highlight,       // highlight
    QPalette::HighlightedText, // highlighted text
    QPalette::Button,          // button face
    QPalette::Dark,            // button shadow
    QPalette::PlaceholderText, // grey text
    QPalette::ButtonText,      // button text
    QPalette::WindowText,      // inactive caption text
    QPalette::Light,           // button highlight
    QPalette::Shadow,          // 3-D dark shadow
    QPalette::Midlight,        // 3-D light
    QPalette::ToolTipText,     // info text
    QPalette::ToolTipBase,     // info background
    QPalette::Button,          // (unused index)
    QPalette::Link,            // hot light
    QPalette::Highlight,       // gradient active caption
    QPalette::Mid,             // gradient inactive caption
    QPalette::Highlight,       // menu highlight
    QPalette::Window,          // menu bar
};

// Dash patterns of the system's pen styles 0..6: solid, dash, dot, dash-dot,
// dash-dot-dot, null, inside frame.
constexpr std::array<Qt::PenStyle, 7> kPenStyles = {
    Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine,
};

} // namespace

ColorRef CGdiMapping::TranslateColor(OleColor color, const QPalette& palette)
{
    const OleColor type = color & kColourTypeMask;
    if (type == 0 || type == kPaletteRgbFlag)
        return color & kRgbMask;
    if (type == kSystemColourFlag) {
        const OleColor index = color & kRgbMask;
        if (index < kSystemColours.size())
            return ToOleColor(palette.color(QPalette::Active, kSystemColours[index]));
    }
    return 0;
}

ColorRef CGdiMapping::TranslateColor(OleColor color) { return TranslateColor(color, QGuiApplication::palette()); }

QColor CGdiMapping::ToQColor(ColorRef color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

OleColor CGdiMapping::ToOleColor(const QColor& color)
{
    return Rgb(color.red(), color.green(), color.blue());
}

Qt::PenStyle CGdiMapping::PenStyle(int style)
{
    return style >= 0 && style < int(kPenStyles.size()) ? kPenStyles[size_t(style)] : Qt::SolidLine;
}

QPen CGdiMapping::MakePen(const PenSpec& spec)
{
    const int width = std::clamp(spec.width, 0, kMaxPenWidth);
    QPen pen(ToQColor(spec.color));
    // Dashes and dots are drawn by one-pixel pens only; wider ones draw solid.
    const Qt::PenStyle style = PenStyle(spec.style);
    pen.setStyle(width > 1 && style != Qt::NoPen ? Qt::SolidLine : style);
    pen.setWidth(width);
    // A wide pen ends its segments round and joins them round, as the
    // system's geometric pens do.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPen CGdiMapping::SolidPen(ColorRef color) { return QPen(ToQColor(color)); }
