#pragma once

// The code spaces and markers of the graph side: what graph is drawn, which
// quantity, over which slots, and how a point without data is marked.

namespace GraphKind {
enum Code : int { Daily = 0, Monthly = 1, Demand = 2, Historical = 3, PowerFactor = 4 };
}  // namespace GraphKind

// The quantity of a daily or monthly graph; 3..9 are served as "no data".
namespace GraphItem {
enum Code : int {
    ActiveEnergy = 0,
    ReactiveEnergy = 1,
    ApparentEnergy = 2,
    DigitalValue = 10,  // digital converted value of an analog input unit
    CountValue = 11,
};
}  // namespace GraphItem

// The wiring of a terminal.
namespace LineType {
enum Code : int { SinglePhase2Wire = 0, SinglePhase3Wire = 1, ThreePhase3Wire = 2, ThreePhase4Wire = 3 };
inline constexpr int kDefault = SinglePhase3Wire;
constexpr bool IsValid(int type) { return type >= SinglePhase2Wire && type <= ThreePhase4Wire; }
}  // namespace LineType

// The slot length of daily, historical and power-factor series.
namespace TimeUnit {
enum Code : int { HalfHour = 0, Hour = 1 };
}  // namespace TimeUnit

// The quantity of a historical series.
namespace HistoricalQuantity {
enum Code : int { Power = 0, Current = 1, Voltage = 2 };
}  // namespace HistoricalQuantity

// A point without data. Digital converted values may be negative, so their
// series mark a missing point far below any value a meter reports.
inline constexpr double kMissingValue = -1.0;
inline constexpr double kMissingAnalog = -1e10;

inline constexpr int kHalfHourSlots = 48;
inline constexpr int kHourSlots = 24;
inline constexpr int kMaxSlots = kHalfHourSlots;
inline constexpr int kDemandWindowMinutes = 30;
inline constexpr int kDemandPoints = kDemandWindowMinutes + 1;  // minutes 0..30
