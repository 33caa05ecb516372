#include "settings/Qz5pPageLayouts.h"

namespace {

// clang-format off
constexpr RangeLabel kCommonRanges[] = {
    {1732, "A (1", "4000)"}, {1735, "% (0.1", "50.0)"}, {1739, "(0", "999999)"},
    {1736, "kW (0.00", "9999.99)"}, {1737, "% (0.1", "100.0)"}, {1741, "% (0.1", "100.0)"},
};
// The power page leaves the CT-1 range label as it is.
constexpr RangeLabel kPowerRanges[] = {
    {1735, "% (0.1", "50.0)"}, {1739, "(0", "999999)"}, {1736, "kW (0.00", "9999.99)"},
    {1737, "% (0.1", "100.0)"}, {1741, "% (0.1", "100.0)"},
};
// The scaling limits of both channels, without the leading blank of the form's own text.
constexpr RangeLabel kAnalogRanges[] = {
    {2235, "(-999999", "999999)"}, {2237, "(-999999", "999999)"},
    {2239, "(-999999", "999999)"}, {2241, "(-999999", "999999)"},
};
constexpr RangeLabel kPulseRanges[] = {{2277, "(0.001", "100.000)"}, {2279, "(0.001", "100.000)"}};
constexpr EditLimit kCt1Limit[] = {{1639, 4}};
// The JPY, $, EUR and CNY rows: a QZ5P keeps only the charge and CO2 rates.
constexpr int kCurrencyRows[] = {1749, 1743, 1755, 1750, 1744, 1756, 1751, 1745, 1757, 1752, 1746, 1758};

constexpr int kCt1Caption = 1583, kRateCaption = 1424;
constexpr int kCt1Maximum = 4000;
constexpr const char* kQZ5PFastSpeed = "50000Hz";

const Qz5pPageLayout kPages[] = {
    {kCt1Caption, kRateCaption, kCommonRanges, kCt1Limit, kCt1Maximum, kQZ5PFastSpeed, kCurrencyRows},
    {kCt1Caption, 0, kPowerRanges, kCt1Limit, kCt1Maximum, kQZ5PFastSpeed, {}},
    {0, 0, kAnalogRanges, {}, 0, nullptr, {}},
    {0, 0, kPulseRanges, {}, 0, nullptr, {}},
};
// clang-format on

}  // namespace

const Qz5pPageLayout& Qz5pPageLayoutOf(int page)
{
    return page >= 0 && page < static_cast<int>(std::size(kPages)) ? kPages[page] : kPages[0];
}
