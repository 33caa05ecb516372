/*
 * Converts between a QFont, a plain Description and the comma-separated text of saved properties.
 * Reading goes from the text's fields through a Description to Make; writing and comparing start
 * from what Describe finds in the font. Numbers are read and written the C way, so a text does not
 * depend on the locale it was saved under.
 */
#include "controls/chart/CChartFonts.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int kMinWeight = 1;
constexpr int kMaxWeight = 1000;

std::optional<double> pointsOf(const QString& field)
{
    bool ok = false;
    const double points = QLocale::c().toDouble(field.trimmed(), &ok);
    // Written as a negated comparison so that NaN is refused too; it would slip through a test for
    // points <= 0.
    if (!ok || !(points > 0.0) || points > CChartFonts::kMaxPoints)
        return std::nullopt;
    return points;
}

std::optional<int> wholeNumber(const QString& field, int low, int high)
{
    bool ok = false;
    const int n = field.trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

// A weight of 0 asks for the regular one, as the system's fonts do.
std::optional<int> weightOf(const QString& field)
{
    const std::optional<int> weight = wholeNumber(field, 0, kMaxWeight);
    if (weight && *weight == 0)
        return CChartFonts::kRegularWeight;
    return weight;
}

// The face is what stands before the numeric fields, commas and all.
std::optional<QFont> fromFields(const QStringList& parts, int numeric)
{
    // At least one part must be left for the face.
    if (parts.size() <= numeric)
        return std::nullopt;
    const qsizetype first = parts.size() - numeric;
    const std::optional<double> points = pointsOf(parts[first]);
    const std::optional<int> weight = weightOf(parts[first + 1]);
    // Stays 0 for the form without a style field; the three flags together allow up to 7.
    std::optional<int> style = 0;
    if (numeric == 3)
        style = wholeNumber(parts[first + 2], 0, CChartFonts::kItalic | CChartFonts::kUnderline | CChartFonts::kStrikeOut);
    // Puts back commas that belong to the face: "A,B,9,400" read with two numeric fields has the
    // face "A,B".
    const QString face = parts.mid(0, first).join(u',').trimmed();
    if (!points || !weight || !style || face.isEmpty())
        return std::nullopt;
    return CChartFonts::Make({face, *points, *weight, uint8_t(*style)});
}

} // namespace

QFont CChartFonts::DefaultChartFont()
{
    return Make({QString::fromLatin1(kDefaultFace), kDefaultPoints, kDefaultWeight, 0});
}

QFont CChartFonts::Make(const Description& d)
{
    QFont font(d.face);
    font.setPointSizeF(d.points);
    font.setWeight(QFont::Weight(std::clamp(d.weight, kMinWeight, kMaxWeight)));
    font.setItalic(d.style & kItalic);
    font.setUnderline(d.style & kUnderline);
    font.setStrikeOut(d.style & kStrikeOut);
    return font;
}

CChartFonts::Description CChartFonts::Describe(const QFont& font)
{
    Description d;
    d.face = font.family();
    // A font sized in pixels reports -1 points and is described with the default size.
    d.points = font.pointSizeF() > 0 ? font.pointSizeF() : kDefaultPoints;
    d.weight = int(font.weight());
    d.style = uint8_t((font.italic() ? kItalic : 0) | (font.underline() ? kUnderline : 0)
                      | (font.strikeOut() ? kStrikeOut : 0));
    return d;
}

bool CChartFonts::SameFont(const QFont& a, const QFont& b)
{
    const Description da = Describe(a);
    const Description db = Describe(b);
    return da.face == db.face && da.points == db.points && da.weight == db.weight && da.style == db.style;
}

QString CChartFonts::ToText(const QFont& font)
{
    const Description d = Describe(font);
    QString text = QStringLiteral("%1,%2,%3").arg(d.face, QLocale::c().toString(d.points, 'g', 10)).arg(d.weight);
    if (d.style != 0)
        text += QStringLiteral(",%1").arg(d.style);
    return text;
}

std::optional<QFont> CChartFonts::FromText(const QString& text)
{
    const QStringList parts = text.split(u',');
    // The longer form has to be tried first. Read with two numeric fields, "Arial,9,700,1" would
    // also pass, as the face "Arial,9" at 700 points and weight 1.
    if (std::optional<QFont> font = fromFields(parts, 3))
        return font;
    return fromFields(parts, 2);
}
