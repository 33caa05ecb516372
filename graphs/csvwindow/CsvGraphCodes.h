#pragma once

#include <array>
#include <string_view>

// The code spaces of the CSV graph: the kinds of file it reads, the kinds of
// column it can graph and the time units of its slots, with the tables that
// go with them.

// The kind of CSV file, as the window's radio buttons choose it.
enum CsvLogKind : int {
    kCsvProgramLog = 0,  // this program's own logs, auto-saved or saved by hand
    kCsvDeviceLog = 1,   // a QZ2E log memory read out by this program
    kCsvDetailLog = 2,   // a detail log of a QZ3T or QZ5P, read like a device log
    kCsvRqxLog = 3,      // a file of the RQX data logger
};
inline constexpr int kCsvLogKindCount = 4;

// The range of the energy counters of a file, as far as the file tells
// which meter wrote it.
enum class CsvEnergyRange : int {
    Unknown,  // the file does not say: either range may hold its readings
    QZ6D,     // up to 99 999.9 kWh
    Large,    // up to 9 999 999.99 kWh, every other model
};

// The range and the fastest input of the count columns of a file, as far as
// the file tells which meter wrote it.
enum class CsvCountRange : int {
    Unknown,  // the file does not say: either range may hold its readings
    QZ2E,     // up to 99 999 999
    QZ5P,     // up to 999 999, its inputs the fastest
    Other,    // up to 999 999, every other model
};

// The kind of a CSV column.
enum CsvItemKind : int {
    kCsvNotGraphable = -1,
    kCsvPower = 0,     // instantaneous power; sub-kind 0 kW, 1 kvar, 2 kVA
    kCsvCurrent = 1,
    kCsvVoltage = 2,
    kCsvEnergy = 3,    // integrating energy counter; sub-kind 0 kWh, 1 kvarh, 2 kVAh
    kCsvCount = 4,     // pulse count; sub-kind = channel
    kCsvDigital = 5,   // digital converted value of an analog input; sub-kind = channel
};

// Counters sum their increases per slot; the other kinds are averaged.
constexpr bool IsCounterKind(int kind) { return kind == kCsvEnergy || kind == kCsvCount; }

// The time unit of the slots, as the window's radio buttons choose it.
enum CsvTimeUnit : int {
    kCsvSecond = 0,
    kCsvMinute = 1,
    kCsvFiveMinutes = 2,
    kCsvTenMinutes = 3,
    kCsvFifteenMinutes = 4,
    kCsvThirtyMinutes = 5,
    kCsvHour = 6,
    kCsvDay = 7,
    kCsvMonth = 8,
};
inline constexpr int kCsvTimeUnitCount = 9;

// Length of the fixed units in seconds; days and months follow the calendar.
inline constexpr std::array<int, kCsvTimeUnitCount> kCsvUnitSeconds{1, 60, 300, 600, 900, 1800, 3600, 0, 0};

constexpr bool IsCalendarUnit(int unit) { return unit == kCsvDay || unit == kCsvMonth; }

// The most slots one graph lays out; a longer range at a small unit asks the
// user for a larger unit instead (a month at one second would be 2.6 million).
inline constexpr int kCsvMaxSlots = 100'000;

// The chart holds 16 series; the window has three pen colours.
inline constexpr int kCsvMaxSeries = 16;
inline constexpr int kCsvPenCount = 3;

// Fields of an RQX line and columns of any file that the reader keeps.
inline constexpr int kCsvMaxFields = 100;

// The RQX register codes of the graphable columns: kind and sub-kind
// (-1: the sub-kind stays unset).
struct RqxRegisterCode {
    std::string_view code;
    int kind;
    int subKind;
};

inline constexpr std::array<RqxRegisterCode, 45> kRqxRegisterCodes{{
    {"DT100", kCsvEnergy, -1}, {"DT102", kCsvEnergy, -1}, {"DT104", kCsvEnergy, -1},
    {"DT107", kCsvCurrent, -1}, {"DT108", kCsvCurrent, -1}, {"DT109", kCsvCurrent, -1},
    {"DT170", kCsvVoltage, -1}, {"DT172", kCsvVoltage, -1}, {"DT174", kCsvVoltage, -1},
    {"DT176", kCsvPower, 0}, {"DT178", kCsvPower, 1}, {"DT180", kCsvPower, 2},
    {"DT154", kCsvCount, 0},
    {"DT190", kCsvDigital, 0}, {"DT290", kCsvDigital, 0}, {"DT390", kCsvDigital, 0}, {"DT490", kCsvDigital, 0},
    {"DT590", kCsvDigital, 0}, {"DT690", kCsvDigital, 0}, {"DT790", kCsvDigital, 0}, {"DT890", kCsvDigital, 0},
    {"DT192", kCsvDigital, 1}, {"DT292", kCsvDigital, 1}, {"DT392", kCsvDigital, 1}, {"DT492", kCsvDigital, 1},
    {"DT592", kCsvDigital, 1}, {"DT692", kCsvDigital, 1}, {"DT792", kCsvDigital, 1}, {"DT892", kCsvDigital, 1},
    {"DT194", kCsvCount, 0}, {"DT294", kCsvCount, 0}, {"DT394", kCsvCount, 0}, {"DT494", kCsvCount, 0},
    {"DT594", kCsvCount, 0}, {"DT694", kCsvCount, 0}, {"DT794", kCsvCount, 0}, {"DT894", kCsvCount, 0},
    {"DT196", kCsvCount, 1}, {"DT296", kCsvCount, 1}, {"DT396", kCsvCount, 1}, {"DT496", kCsvCount, 1},
    {"DT596", kCsvCount, 1}, {"DT696", kCsvCount, 1}, {"DT796", kCsvCount, 1}, {"DT896", kCsvCount, 1},
}};

// The apparent-power register: its presence makes every power column a series.
inline constexpr std::string_view kRqxApparentPowerCode = "DT180";
// Energy registers of reactive and apparent energy (sub-kinds 1 and 2).
inline constexpr std::string_view kRqxReactiveEnergyCode = "DT102";
inline constexpr std::string_view kRqxApparentEnergyCode = "DT104";
// Line 5 marks a column that already holds differences.
inline constexpr std::string_view kRqxDifferenceMark = "DIFFERENCE";

// The RQX lines with a role, counted from 1.
inline constexpr int kRqxTitleLine = 2;
inline constexpr int kRqxCodeLine = 4;
inline constexpr int kRqxDifferenceLine = 5;
inline constexpr int kRqxFirstDataLine = 8;
