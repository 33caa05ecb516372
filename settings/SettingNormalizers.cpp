/*
 * Checks typed setting values against the bounds of their edit control and returns the text to
 * show. Each public function picks a Range by control id, from a table or from a switch that also
 * looks at the face, and Apply passes it to FormatInRange. The CT-1 current has its own function,
 * because its bounds depend on apply mode and station type as well.
 */
#include "settings/SettingNormalizers.h"

#include "model/CodeSpaces.h"
#include "model/NumberFormat.h"
#include "settings/SetTermFormState.h"
#include "settings/SettingScreens.h"

#include <algorithm>
#include <iterator>

namespace {

// Bounds are kept as text because their decimals matter too: FormatInRange gets no separate count,
// so both bounds of a row are written with the same number of decimals.
struct Range {
    int id;
    const char* minimum;
    const char* maximum;
};

// An id missing from the table gives empty bounds rather than an error.
Range Find(const Range* first, const Range* last, int id)
{
    const Range* row = std::find_if(first, last, [id](const Range& r) { return r.id == id; });
    return row == last ? Range{id, "", ""} : *row;
}

QString Apply(const Range& range, const QString& text, bool clamp)
{
    // FormatInRange takes the maximum before the minimum, the reverse of the order in Range.
    return FormatInRange(text, QString::fromLatin1(range.maximum), QString::fromLatin1(range.minimum), clamp);
}

bool IsQZ5PFace(int face) { return face == PanelFace::QZ5P; }
bool IsQZ9HOrQZ2EFace(int face) { return face == PanelFace::QZ9H || face == PanelFace::QZ2E; }

constexpr int kCt1Edit = 1639;
const QString kQZ6DFixedCt = QStringLiteral("50");

// CT-1: for all stations or a group the layout's largest current; for one
// QZ6C station by the face; for another model 1..4000, or for the QZ6D
// 100..950 with its fixed 50 A kept as it is.
QString NormalizeCt1(const QString& text, bool clamp, const NormalizeContext& context)
{
    // Face and station type play no part here, as the targets may be of several models.
    if (context.applyMode != ApplyMode::OneStation)
        return FormatInRange(text, QString::number(context.ct1Maximum), QStringLiteral("1"), clamp);
    const int type = context.stationType;
    if (type == StationType::QZ6C || type == StationType::QZ6CPulse)
        return FormatInRange(text, context.face == PanelFace::QZ6C ? QStringLiteral("4000") : QStringLiteral("999"),
                             QStringLiteral("1"), clamp);
    // Compared as exact text, before the range check that would refuse it on the QZ6D face. With
    // clamp, "50" stays "50" there, while "50.0" goes on to the 100..950 check and becomes "100".
    if (text == kQZ6DFixedCt)
        return text;
    const int face = context.face;
    if (face == PanelFace::QZ9H || face == PanelFace::QZ2E || face == PanelFace::QZ3T || face == PanelFace::QZ5P)
        return FormatInRange(text, QStringLiteral("4000"), QStringLiteral("1"), clamp);
    return FormatInRange(text, QStringLiteral("950"), QStringLiteral("100"), clamp);
}

// Some bounds follow the face. With clamp, "0.5" for 1643 stays as it is on the QZ5P face but
// becomes "1.0" on the others. Id 1639 has no case, since NormalizeItemValue sends it to
// NormalizeCt1 first.
Range ItemRange(int id, int face)
{
    const bool qz5p = IsQZ5PFace(face);
    switch (id) {
    case 1641: return {id, "1.00", "99.99"};
    case 1642: return {id, "1.0", "100.0"};
    case 1643: return {id, qz5p ? "0.1" : "1.0", "50.0"};
    case 1645: return {id, "0.00", IsQZ9HOrQZ2EFace(face) ? "999999.99" : "9999.99"};
    case 1646: return {id, qz5p ? "0.1" : "1.0", "100.0"};
    case 1648: return {id, "0.001", "100.000"};
    case 1651: return {id, "0", face == PanelFace::QZ2E ? "99999999" : "999999"};
    case 1652: return {id, "0", "99"};
    case 1656: return {id, qz5p ? "0.1" : "1.0", "100.0"};
    case 1657: return {id, "0", "9999"};
    case 1664: return {id, "0.0", "9999.9"};
    case 1665: return {id, "0.00", "1.00"};
    case 1666: return {id, "1", "100"};
    default: return {id, "", ""};
    }
}

constexpr Range kRates[] = {
    {1744, "0.000", "9.999"}, {1745, "0.000", "9.999"}, {1746, "0.00", "99.99"},
    {1747, "0.00", "99.99"},  {1748, "0.000", "9.999"},
};
constexpr Range kScaling[] = {
    {2222, "-999999", "999999"}, {2223, "-999999", "999999"}, {2224, "-999999", "999999"}, {2225, "-999999", "999999"},
};
constexpr Range kPrescales[] = {{2274, "0.001", "100.000"}, {2275, "0.001", "100.000"}};
constexpr Range kDemand[] = {{2293, "0.00", "999999.99"}, {2294, "0", "100"}, {2295, "1", "30"}};

constexpr int kJpyEdit = 1743;

}  // namespace

QString NormalizeItemValue(int id, const QString& text, bool clamp, const NormalizeContext& context)
{
    if (id == kCt1Edit)
        return NormalizeCt1(text, clamp, context);
    return Apply(ItemRange(id, context.face), text, clamp);
}

QString NormalizeRateValue(int id, const QString& text, bool clamp, int face)
{
    // 1743 has no row in kRates, because its decimals change with the face: two on QZ9H and QZ2E,
    // one elsewhere.
    if (id == kJpyEdit)
        return IsQZ9HOrQZ2EFace(face) ? Apply({id, "0.00", "99.99"}, text, clamp)
                                      : Apply({id, "0.0", "99.9"}, text, clamp);
    return Apply(Find(std::begin(kRates), std::end(kRates), id), text, clamp);
}

QString NormalizeScalingValue(int id, const QString& text, bool clamp)
{
    return Apply(Find(std::begin(kScaling), std::end(kScaling), id), text, clamp);
}

QString NormalizePrescaleValue(int id, const QString& text, bool clamp)
{
    return Apply(Find(std::begin(kPrescales), std::end(kPrescales), id), text, clamp);
}

QString NormalizeDemandValue(int id, const QString& text)
{
    // The fixed true means a number out of range is never blanked: "45" for 2295 becomes "30".
    return Apply(Find(std::begin(kDemand), std::end(kDemand), id), text, true);
}
