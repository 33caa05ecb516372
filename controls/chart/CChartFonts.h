#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

// The chart's fonts: the default chart font that every font of the chart
// starts from, and a font's description as it is kept in saved properties.
class CChartFonts
{
public:
    static constexpr const char* kDefaultFace = "MS Sans Serif";
    static constexpr double kDefaultPoints = 10.0;
    static constexpr int kDefaultWeight = 700;
    static constexpr int kRegularWeight = 400;
    static constexpr double kMaxPoints = 1000.0;

    // Style flags as a saved font record keeps them.
    static constexpr uint8_t kItalic = 0x1;
    static constexpr uint8_t kUnderline = 0x2;
    static constexpr uint8_t kStrikeOut = 0x4;

    // The font as a saved font record holds it.
    struct Description
    {
        QString face;
        double points = kDefaultPoints;
        int weight = kRegularWeight;
        uint8_t style = 0;
    };

    static QFont DefaultChartFont();
    static QFont Make(const Description& description);
    static Description Describe(const QFont& font);
    // Face, size and weight, style and decoration alike.
    static bool SameFont(const QFont& a, const QFont& b);

    // "Tahoma,8.25,400", with a fourth field for the style flags when there
    // are any ("Arial,9,700,1" is bold italic). Sizes are in points with a
    // decimal point, whatever the user's locale.
    static QString ToText(const QFont& font);
    // The font a text describes; none when it is not such a description or
    // its size or weight is out of range.
    static std::optional<QFont> FromText(const QString& text);
};
