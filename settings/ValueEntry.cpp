/*
 * Turns the value edits of the measured counters into display text: a preview while typing, the
 * text kept on leaving, the screens and banner on focus, and the display of a value read from a
 * meter. The functions work from their arguments and constant tables alone, so no order of calls
 * is needed. Edit ids pick the counter while typing, item codes pick it on read-back, and both
 * routes draw on the same screen lists. A phase/wire system that was read comes out as a number,
 * the same kind that the energy screens take as their wiring argument.
 */
#include "settings/ValueEntry.h"

#include "model/CodeSpaces.h"
#include "model/NumberFormat.h"
#include "model/SettingItem.h"

namespace ValueEntry {
namespace {

using SI = SettingItem::Code;
using F = PanelFace::Code;

constexpr double kWideDisplay = 1000000.0;
constexpr int kTwoDecimals = 2;
constexpr int kOneDecimal = 1;
constexpr int kEightCharacters = 8;

// QZ5P energy screens by the phase/wire system: 0 single-phase two-wire.
constexpr int kQZ5PKwh = 1;
constexpr int kQZ5PKwhSinglePhase = 4;

double Number(const QString& text)
{
    return ParseLeadingDouble(text);
}

int EnergyDecimals(int face, double value)
{
    if (face == F::QZ6D)
        return kOneDecimal;
    // These two faces give up a decimal once the value reaches 1000000: 999999.99 keeps two
    // decimals, 1000000 gets one.
    if (face == F::QZ9H || face == F::QZ2E)
        return value < kWideDisplay ? kTwoDecimals : kOneDecimal;
    return kTwoDecimals;
}

std::vector<FaceMode> EnergyScreens(int face, int wiring)
{
    // The fixed entries do not depend on wiring. The QZ5P entry is added only while that face is
    // shown, where wiring 0 picks mode 4 and any other value mode 1.
    std::vector<FaceMode> modes{{F::QZ6C, 7}, {F::QZ6D, 4}, {F::QZ9H, 1}, {F::QZ2E, 1}, {F::QZ3T, 1}};
    if (face == F::QZ5P)
        modes.push_back({F::QZ5P, wiring != 0 ? kQZ5PKwh : kQZ5PKwhSinglePhase});
    return modes;
}

// Focus and read-back both use these lists, so an edit and the value read for it lead to the same
// screens. A mode number changed here changes both.
const std::vector<FaceMode> kOnHours{{F::QZ6C, 22}, {F::QZ2E, 16}, {F::QZ3T, 18}};
const std::vector<FaceMode> kOffHours{{F::QZ6C, 23}, {F::QZ2E, 17}, {F::QZ3T, 19}};
const std::vector<FaceMode> kCount{{F::QZ6C, 24}, {F::QZ2E, 18}, {F::QZ3T, 20}, {F::QZ5P, 45}};

ReadBack Shown(std::vector<FaceMode> modes, int edit, const QString& text)
{
    ReadBack shown;
    shown.modes = std::move(modes);
    shown.edit = edit;
    shown.text = text;
    return shown;
}

}  // namespace

std::optional<QString> TypingPreview(int edit, const QString& text, int face)
{
    const double value = Number(text);
    switch (edit) {
    case 1804:
    case 1807:
    case 1813: return FormatTruncated(value, EnergyDecimals(face, value));
    case 1805:
    case 1806:
        if (face != F::QZ2E)
            return std::nullopt;
        return FormatTruncated(value, value < kWideDisplay ? kTwoDecimals : kOneDecimal);
    case 1808:
    case 1809: {
        const QString hours = FormatTruncated(value, kOneDecimal);
        // Four blanks go in front and the last eight characters are kept: 123.5 first becomes nine
        // characters, then loses one blank and fills the eight exactly.
        return face == F::QZ2E ? (QStringLiteral("    ") + hours).right(kEightCharacters) : hours;
    }
    case 1810:
    case 1811:
    case 1812:
    case 2292:
    case 2298: return FormatTruncated(value, 0);
    default: return std::nullopt;
    }
}

QString LeaveText(int edit, const QString& text, int stationType)
{
    // The maximum comes first, as in FormatInRange. Both bounds are plain strings, so swapped ones
    // would still compile. The decimals of the bounds differ per counter.
    const auto inRange = [&text](const char* maximum, const char* minimum) {
        return FormatInRange(text, QString::fromLatin1(maximum), QString::fromLatin1(minimum), true);
    };
    switch (edit) {
    case 1804:
    case 1807:
        if (stationType == StationType::QZ6D)
            return inRange("99999.9", "0.0");
        [[fallthrough]];
    case 1805:
    case 1806:
    case 1813: {
        if (Number(text) < kWideDisplay)
            return inRange("999999.99", "0.00");
        // The text is printed again from its parsed number with three decimals, one more than the
        // bounds have. With two, 1234567.996 would already be rounded up to 1234568.00 before
        // FormatInRange sees it.
        const QString wide = text.trimmed().isEmpty() ? text : QString::asprintf("%.3f", Number(text));
        return FormatInRange(wide, QStringLiteral("9999999.99"), QStringLiteral("0.00"), true);
    }
    case 1808:
    case 1809: return inRange("99999.9", "0.0");
    case 1810: return stationType == StationType::QZ2E ? inRange("99999999", "0") : inRange("999999", "0");
    default: return text;
    }
}

std::vector<FaceMode> FocusScreens(int edit, int face, int wiring)
{
    switch (edit) {
    case 1804:
    case 1807: return EnergyScreens(face, wiring);
    case 1805: return {{F::QZ2E, 2}};
    case 1806: return {{F::QZ2E, 3}};
    case 1808: return kOnHours;
    case 1809: return kOffHours;
    case 1810: return kCount;
    case 1813: return {{F::QZ5P, 7}};
    case 2292: return {{F::QZ5P, 48}};
    case 2298: return {{F::QZ5P, 49}};
    default: return {};
    }
}

QString FocusBanner(int edit, int face)
{
    if (face != F::QZ2E)
        return {};
    if (edit == 1808)
        return QStringLiteral("ON-H    ");
    if (edit == 1809)
        return QStringLiteral("OFFH    ");
    return {};
}

ReadBack DescribeReadBack(int code, double value, int face, int wiring)
{
    ReadBack shown;
    switch (code) {
    // A phase/wire system is no counter value: it fills only wiring and returns with no edit, text
    // or panel edit set.
    case SI::Phase_wire_system: shown.wiring = FormatTruncated(value, 0).toInt(); return shown;
    case SI::Active_energy:
        shown.modes = EnergyScreens(face, wiring);
        shown.edit = 1804;
        shown.text = FormatTruncated(value, face == F::QZ6D ? kOneDecimal : kTwoDecimals);
        break;
    case SI::Reactive_energy: shown = Shown({{F::QZ2E, 2}}, 1805, FormatTruncated(value, kTwoDecimals)); break;
    case SI::Apparent_energy: shown = Shown({{F::QZ2E, 3}}, 1806, FormatTruncated(value, kTwoDecimals)); break;
    case SI::Optional_active_energy:
        shown = Shown({{F::QZ2E, 1}}, 1807, FormatTruncated(value, kTwoDecimals));
        // This counter is not in the second switch below, so its panelEdit stays 0 and this flag
        // is what brings its text to the panel.
        shown.setPanelFirst = true;
        break;
    case SI::Load_on_time: shown = Shown(kOnHours, 1808, FormatTruncated(value, kOneDecimal)); break;
    case SI::Load_off_time: shown = Shown(kOffHours, 1809, FormatTruncated(value, kOneDecimal)); break;
    case SI::Count_value: shown = Shown(kCount, 1810, FormatTruncated(value, 0)); break;
    case SI::Active_energy_2:
        shown = Shown({{F::QZ5P, 7}}, 1813, FormatTruncated(value, kTwoDecimals));
        // Off the QZ5P face the edit is withdrawn and stop is set. The early return also leaves
        // panelEdit at 0, while modes and text stay filled in.
        if (face != F::QZ5P) {
            shown.edit = 0;
            shown.stop = true;
            return shown;
        }
        break;
    case SI::CH0_Pulse_count: shown = Shown({{F::QZ5P, 48}}, 2292, FormatTruncated(value, 0)); break;
    case SI::CH1_Pulse_count: shown = Shown({{F::QZ5P, 49}}, 2298, FormatTruncated(value, 0)); break;
    default: return shown;
    }
    // The panel shows the edit of the counter, where the face has it.
    const bool qz2e = face == F::QZ2E;
    // Runs after the first switch because it copies the edit chosen there. Reactive and apparent
    // energy reach the panel on a QZ2E face, the second active energy and the pulse counts on a
    // face other than QZ2E.
    switch (code) {
    case SI::Active_energy:
    case SI::Load_on_time:
    case SI::Load_off_time:
    case SI::Count_value: shown.panelEdit = shown.edit; break;
    case SI::Reactive_energy:
    case SI::Apparent_energy: shown.panelEdit = qz2e ? shown.edit : 0; break;
    case SI::Active_energy_2:
    case SI::CH0_Pulse_count:
    case SI::CH1_Pulse_count: shown.panelEdit = qz2e ? 0 : shown.edit; break;
    default: break;
    }
    return shown;
}

}  // namespace ValueEntry
