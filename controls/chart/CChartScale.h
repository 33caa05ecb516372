#pragma once

#include <cmath>

// Value scales: whether an axis can be drawn, and the step it is drawn with.
class CChartScale
{
public:
    // A scale never takes more steps than this with the axis's own interval.
    static constexpr int kMaxSteps = 1000;
    // A step the control chooses gives at most this many numbers.
    static constexpr int kMaxChosenLabels = 20;
    // Offsets from the plot's bottom are kept within this many device units,
    // so that a huge value can never make a coordinate out of range.
    static constexpr int kMaxOffset = 1 << 24;

    // Whether the axis can be drawn at all: both ends and their distance are
    // finite numbers.
    static bool Drawable(double minimum, double maximum)
    {
        return std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(maximum - minimum);
    }

    // The interval of the axis when it is above 0 and takes at most kMaxSteps
    // steps from minimum to maximum; otherwise a step of 1, 2 or 5 times a
    // power of ten that gives at most kMaxChosenLabels numbers.
    static double DrawnInterval(double minimum, double maximum, double interval);
    static double ChosenInterval(double range);
};
