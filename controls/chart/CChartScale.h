#pragma once

#include <optional>

// Value scales: the step a value axis is drawn with, and where a value lies
// between the plot's bottom and top edges.
class CChartScale
{
public:
    // A scale never takes more steps than this with the axis's own interval.
    static constexpr int kMaxSteps = 1000;
    // A step the control chooses gives at most this many numbers.
    static constexpr int kMaxChosenLabels = 20;
    // Offsets are kept within this many device units of the plot, so that a
    // huge value can never make a coordinate out of range.
    static constexpr int kMaxOffset = 1 << 24;

    // Whether the axis can be drawn at all: both ends and their distance are
    // finite numbers.
    static bool Drawable(double minimum, double maximum);

    // The interval of the axis when it is above 0 and takes at most kMaxSteps
    // steps from minimum to maximum; otherwise a step of 1, 2 or 5 times a
    // power of ten that gives at most kMaxChosenLabels numbers.
    static double DrawnInterval(double minimum, double maximum, double interval);
    static double ChosenInterval(double range);

    // trunc((value - minimum) * span / (maximum - minimum)), limited to
    // ±kMaxOffset; none when the value is not a finite number. The caller
    // makes sure that both ends are finite and differ.
    static std::optional<int> Offset(double value, double minimum, double maximum, int span);
};
