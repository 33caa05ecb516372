#include "controls/chart/CChartScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 4> kStepMantissas = {1.0, 2.0, 5.0, 10.0};

} // namespace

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
