#include "settings/RateCalendarPreview.h"

#include "model/NumberFormat.h"
#include "settings/ItemPreview.h"
#include "settings/SettingValueText.h"


namespace {

namespace Face = PanelFace;

constexpr int kRates = 6;
constexpr int kCalendarFields = 5;
constexpr int kEightFaceDecimals = 2;
constexpr int kNone = 0;

// By rate (JPY, $, EUR, CNY, CHG, CO2): the settings screens of the QZ6C,
// QZ6D, QZ9H, QZ2E, QZ3T and QZ5P faces (0: the face has no screen for
// it), and the decimals of the six-character faces.
struct RateRow {
    std::array<int, 6> screens;
    int decimals;
};
// clang-format off
constexpr RateRow kRateRows[kRates] = {
    {{30, 1,     15,    29,    kNone, kNone}, 1},
    {{31, 2,     kNone, kNone, kNone, kNone}, 3},
    {{32, 3,     kNone, kNone, kNone, kNone}, 3},
    {{33, kNone, kNone, kNone, kNone, kNone}, 2},
    {{34, kNone, kNone, kNone, 33,    66},    2},
    {{35, kNone, kNone, kNone, 34,    67},    3},
};
// clang-format on
constexpr std::array<int, 6> kRateFaces = {Face::QZ6C, Face::QZ6D, Face::QZ9H, Face::QZ2E, Face::QZ3T, Face::QZ5P};

// The first calendar screen (year) of each face that keeps a clock; the
// other fields follow in order.
constexpr FaceMode kCalendarYearScreens[] = {{Face::QZ2E, 33}, {Face::QZ3T, 38}, {Face::QZ5P, 85}};

enum Field { Year, Month, Day, Hour, Minute };

const RateRow* RateRowOf(int rateEdit)
{
    const int row = rateEdit - kFirstRateEditId;
    return row >= 0 && row < kRates ? &kRateRows[row] : nullptr;
}


QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::vector<FaceMode> RateScreens(int rateEdit)
{
    std::vector<FaceMode> screens;
    const RateRow* row = RateRowOf(rateEdit);
    if (!row)
        return screens;
    for (std::size_t i = 0; i < kRateFaces.size(); ++i)
        if (row->screens[i] != kNone)
            screens.push_back({kRateFaces[i], row->screens[i]});
    return screens;
}

QString RatePreviewText(int rateEdit, const QString& typed, int face)
{
    const RateRow* row = RateRowOf(rateEdit);
    if (!row)
        return typed;
    const int decimals = ShowsMnemonics(face) ? kEightFaceDecimals : row->decimals;
    return FormatTruncated(PlainDecimalValue(typed).value_or(0.0), decimals);
}

std::vector<FaceMode> CalendarScreens(int field)
{
    std::vector<FaceMode> screens;
    if (field < 0 || field >= kCalendarFields)
        return screens;
    for (const FaceMode& year : kCalendarYearScreens)
        screens.push_back({year.face, year.mode + field});
    return screens;
}

// The QZ2E shows the date and the time as pairs (month and day, hour and
// minute); the QZ3T and QZ5P show one field at a time, the year with its
// century.
QString CalendarPreviewText(int field, int face, const std::array<QString, 5>& fields)
{
    if (field < 0 || field >= kCalendarFields)
        return {};
    const auto number = [&fields](int f) { return LeadingNumber(fields[static_cast<std::size_t>(f)]); };
    if (face == Face::QZ2E) {
        switch (field) {
        case Year: return TwoDigits(number(Year));
        case Month:
        case Day: return TwoDigits(number(Month)) + TwoDigits(number(Day));
        default: return TwoDigits(number(Hour)) + TwoDigits(number(Minute));
        }
    }
    if (face == Face::QZ3T || face == Face::QZ5P) {
        switch (field) {
        case Year: return QStringLiteral("20") + TwoDigits(number(Year));
        case Month:
        case Hour: return TwoDigits(number(field)) + QStringLiteral("  ");
        default: return TwoDigits(number(field));
        }
    }
    return {};
}
