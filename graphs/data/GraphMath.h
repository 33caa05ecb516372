#pragma once

#include <span>

// The stateless arithmetic of the graph series: gap filling, the power
// factor by wiring, rounding for display and reports, and the scale limits
// of a chart. Counter increases follow CCounterRule.

// How a gap filled by FillMissingValues takes its value from the first real
// value after it.
enum class GapFill {
    SpreadTotal,   // a counter increase covers the gap: it is shared out evenly
    CarryAverage,  // an average stands for its own slot: the gap takes it whole
};

// Gap fill, or the normalisation of markers, in place.
// fill off: with marker -1, every negative value becomes -1.
// fill on: a run that starts at a value equal to the marker ends at the next
// value above the marker; the run and that value take the value as `rule`
// says. A run that reaches the end keeps its markers. With marker -1 every
// negative value then becomes 0.
void FillMissingValues(std::span<double> series, bool fill, double marker, GapFill rule);

// The power factor from the active power (kW), the line currents (A) and
// voltages (V) and the wiring (LineType): P / S, at most 1; -1 when a
// needed value is missing, the apparent power is 0, the result is negative
// or the wiring is unknown.
double CalcPowerFactor(double p, double i1, double i2, double v1, double v2, double i3, double v3, int lineType);

// floor((x * 10^(n+1) + addend) / 10) / 10^n: addend 5 rounds half up to n
// decimals, 9 rounds up when the digit after the n-th is at least 1, 0
// rounds down.
double RoundValue(double value, int decimals, int addend);

// The mode of GetScaleLimit.
enum class ScaleLimit : int { Maximum = 0, Minimum = 1 };

// The start value callers pass for a minimum when nothing has been found.
inline constexpr double kNoMinimum = 9999999999.0;

// Maximum: the largest of start and every value (markers included).
// Minimum: the smallest of start and the values that are no marker (-1e10
// with analog markers, else -1); with analog markers a result above 0 gives
// 0, without them a result of kNoMinimum or below 0 gives 0.
// Any other mode gives start.
double GetScaleLimit(int mode, double start, bool analogMarkers, std::span<const double> series);

// The last value that is a real value (not -1e10 with analog markers, at
// least 0 without); 0 when there is none.
double GetLastValidValue(std::span<const double> series, bool analogMarkers);
