#include "controls/chart/CChartScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 4> kStepMantissas = {1.0, 2.0, 5.0, 10.0};

} // namespace

bool CChartScale::Drawable(double minimum, double maximum)
{
    return std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(maximum - minimum);
}

double CChartScale::DrawnInterval(double minimum, double maximum, double interval)
{
    if (interval > 0.0 && (maximum - minimum) / interval <= kMaxSteps)
        return interval;
    return ChosenInterval(std::fabs(maximum - minimum));
}

double CChartScale::ChosenInterval(double range)
{
    if (!(range > 0.0) || !std::isfinite(range))
        return 1.0;
    // Numbers run from the minimum up to half a step above the maximum, so
    // the last step may add one: two fewer intervals than numbers.
    const double least = range / (kMaxChosenLabels - 2);
    const double magnitude = std::pow(10.0, std::floor(std::log10(least)));
    for (double mantissa : kStepMantissas)
        if (mantissa * magnitude >= least)
            return mantissa * magnitude;
    return least;
}

std::optional<int> CChartScale::Offset(double value, double minimum, double maximum, int span)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // A huge value may overflow the product: its place is then far beyond
    // the plot's edge on that side, which the limit stands for.
    const double offset = (value - minimum) * span / (maximum - minimum);
    if (std::isnan(offset))
        return std::nullopt;
    return int(std::trunc(std::clamp(offset, -double(kMaxOffset), double(kMaxOffset))));
}
