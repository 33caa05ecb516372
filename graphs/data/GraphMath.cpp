/*
 * Works on whole series or single readings without keeping any state. Missing points travel
 * through the series as marker values, so each function first separates markers from real values,
 * and the caller has to name the marker that its series uses.
 */
#include "graphs/data/GraphMath.h"

#include "graphs/data/GraphCodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kWattsPerKilowatt = 1000.0;

// The apparent power in kVA by wiring; -1 for an unknown wiring.
double ApparentPower(double i1, double i2, double v1, double v2, double i3, double v3, int lineType)
{
    switch (lineType) {
    case LineType::SinglePhase2Wire:
        return v1 * i1 / kWattsPerKilowatt;
    case LineType::SinglePhase3Wire:
        return (v1 * i1 + v2 * i2) / kWattsPerKilowatt;
    case LineType::ThreePhase3Wire:
        return std::numbers::sqrt3 * (v1 * i1 + v2 * i2) / kWattsPerKilowatt * 0.5;
    case LineType::ThreePhase4Wire:
        return (v1 * i1 + v2 * i2 + v3 * i3) / kWattsPerKilowatt;
    default:
        return kMissingValue;
    }
}

} // namespace

void FillMissingValues(std::span<double> series, bool fill, double marker, GapFill rule)
{
    const bool energyMarker = marker == kMissingValue;
    if (fill) {
        for (size_t i = 0; i < series.size(); ++i) {
            if (series[i] != marker)
                continue;
            size_t end = i + 1;
            // Written as a negated comparison so that values below the marker, and NaN, stay part
            // of the run.
            while (end < series.size() && !(series[end] > marker))
                ++end;
            if (end == series.size())
                break;  // no value follows: the run keeps its markers
            const double value = series[end];
            // The divisor counts the gap and the value that ends it: two markers followed by 6
            // become 2, 2, 2, which keeps the total at 6.
            const double share = rule == GapFill::SpreadTotal ? value / static_cast<double>(end - i + 1) : value;
            std::fill(series.begin() + static_cast<std::ptrdiff_t>(i),
                      series.begin() + static_cast<std::ptrdiff_t>(end) + 1, share);
            // The loop's own increment then steps past the value that closed the run.
            i = end;
        }
    }
    if (!energyMarker)
        return;
    // With filling on, this also turns the markers of a run left open at the end into 0.
    const double negativeBecomes = fill ? 0.0 : kMissingValue;
    for (double& v : series)
        if (v < 0)
            v = negativeBecomes;
}

double CalcPowerFactor(double p, double i1, double i2, double v1, double v2, double i3, double v3, int lineType)
{
    if (p == kMissingValue || i1 == kMissingValue || v1 == kMissingValue)
        return kMissingValue;
    if (!LineType::IsValid(lineType))
        return kMissingValue;
    const double s = ApparentPower(i1, i2, v1, v2, i3, v3, lineType);
    // Must come before the division; a load without current has no power factor.
    if (s == 0)
        return kMissingValue;
    const double pf = p / s;
    if (pf > 1)
        return 1.0;
    return pf < 0 ? kMissingValue : pf;
}

double RoundValue(double value, int decimals, int addend)
{
    // One digit more than wanted is kept for the addend to act on: 1.25 with 1 decimal and addend
    // 5 gives 125 + 5 = 130, then 13, then 1.3.
    const double scale = std::pow(10.0, decimals + 1);
    // A value too large to scale has no decimals left to round (every double
    // from 2^53 on is whole): it stays as it is, never an infinity.
    if (!std::isfinite(value * scale))
        return value;
    return std::floor((value * scale + addend) / 10.0) / (scale / 10.0);
}

double GetScaleLimit(int mode, double start, bool analogMarkers, std::span<const double> series)
{
    if (mode == static_cast<int>(ScaleLimit::Maximum)) {
        double result = start;
        for (double v : series)
            result = std::max(result, v);
        return result;
    }
    if (mode != static_cast<int>(ScaleLimit::Minimum))
        return start;
    const double marker = analogMarkers ? kMissingAnalog : kMissingValue;
    double result = start;
    for (double v : series)
        if (v != marker)
            result = std::min(result, v);
    if (analogMarkers)
        return result > 0 ? 0.0 : result;
    // An untouched start value means that nothing was found, so the axis begins at 0 instead of at
    // that huge number.
    return result == kNoMinimum || result < 0 ? 0.0 : result;
}

double GetLastValidValue(std::span<const double> series, bool analogMarkers)
{
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        const bool valid = analogMarkers ? *it != kMissingAnalog : *it >= 0;
        if (valid)
            return *it;
    }
    return 0.0;
}
