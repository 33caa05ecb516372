#pragma once

// The small integer code spaces that travel through the station table, the
// queues, the ini files and the frames. Each is an unscoped enum inside its
// own namespace, so that the codes read as StationType::QZ5P while the
// records keep plain ints (files and meters may hand us any number).

namespace StationType {
enum Code : int {
    QZ6C = 0,       // QZ6C, power measurement
    QZ6CPulse = 1,  // QZ6C, pulse measurement
    QZ6D = 2,
    QZ9H = 3,
    QZ2E = 4,
    QZ3T = 5,
    QZ5P = 6,
};
inline constexpr int kCount = 7;

// A type from a file or a record that is none of the seven counts as QZ6C.
constexpr int Normalized(int type)
{
    return type >= 0 && type < kCount ? type : QZ6C;
}
}  // namespace StationType

namespace ConnState {
enum Code : int {
    NotConnected = 0,
    Connected = 1,  // an answer was taken
    Failed = 2,     // a link failed to open or a request failed
};
}  // namespace ConnState

// The step of a station's poll chain: each state names the next frame.
namespace PollState {
enum Code : int {
    ReadHighestUnit = 0,   // QZ5P only
    ReadUnitKinds = 1,     // QZ5P only
    ClearMonitorSet = 2,
    RegisterMonitorSet = 3,
    ReadSyst = 4,
    ReadRates = 5,
    ReadEnergies = 6,
    ReadCount = 7,
    ReadPowers = 8,
    ReadDemand = 9,
    ReadDemandLogSlot0 = 10,
    ReadDemandLogSlot1 = 11,
    ReadInputStates = 12,  // QZ5P only
    // 13..99 name no step: nothing is sent and nothing changes.
    ReadMonitorSet = 100,  // "#MG", the last frame of a poll
    Failed = 101,          // the station's link failed; its polls are dropped
};
}  // namespace PollState

// Kind of a QZ5P unit as its main unit reports it, a character code.
namespace UnitKind {
enum Code : int {
    PowerB = 'B',   // power measurement, polled and logged like a main unit
    Analog = 'C',   // analog input unit
    Pulse = 'D',    // pulse input unit
    PowerE = 'E',   // power measurement
    // Units of any other kind get no monitor set.
};
constexpr bool IsPower(int kind) { return kind == PowerB || kind == PowerE; }
}  // namespace UnitKind

// The display code a monitor view puts into a demand-log slot.
namespace DemandLogKind {
enum Code : int {
    DailyLog = 1004,
    MonthlyMax = 1005,
    DailyLogDemand = 1006,
    MonthlyMaxDemand = 1007,
    MonthlyMaxTime = 1008,
    // Kinds 1004..1099 make the poll chain visit the demand-log steps.
    LastDemandScreen = 1099,
};
constexpr bool ReadsDailyEntry(int kind) { return kind == DailyLog || kind == DailyLogDemand; }
constexpr bool ReadsMonthlyMax(int kind)
{
    return kind == MonthlyMax || kind == MonthlyMaxDemand || kind == MonthlyMaxTime;
}
constexpr bool IsDemandScreen(int kind) { return kind >= DailyLog && kind <= LastDemandScreen; }
}  // namespace DemandLogKind

// Slot of StationRecord::rate that a logged charge uses.
namespace CurrencyIndex {
enum Code : int { JPY = 0, Dollar = 1, Euro = 2, Yuan = 3, Charge = 4, CO2 = 5 };
inline constexpr int kCount = 6;
}  // namespace CurrencyIndex

// [NETWORK] TYPE of CommSetting.ini and the kind of every channel. Other
// values stay as read and open or use no link at all.
namespace NetworkType {
enum Code : int { Rs232c = 0, Ethernet = 1, Usb = 2 };
// Serial and USB share channel 0, one line for every meter.
constexpr bool IsSerialLine(int type) { return type == Rs232c || type == Usb; }
}  // namespace NetworkType

// What the one request in flight is, which picks its decoding and its failure.
namespace RequestKind {
enum Code : int { PollStep = 0, Setting = 1, DeviceLog = 2 };
}  // namespace RequestKind

// The four digits a meter answers to a model-code read, and the types they name.
namespace ModelCode {
enum Code : int {
    QZ6C = 9911,
    QZ9H = 9912,
    QZ2E = 9913,
    QZ3T = 9914,
    QZ3TAlt = 9915,
    QZ2EAlt = 9916,
    QZ5P = 9940,
};

struct Mapping {
    int code;
    int stationType;
};
// The first row of a type is the code project files store for it.
inline constexpr Mapping kMappings[] = {
    {QZ6C, StationType::QZ6C}, {QZ9H, StationType::QZ9H},    {QZ2E, StationType::QZ2E},
    {QZ3T, StationType::QZ3T}, {QZ3TAlt, StationType::QZ3T}, {QZ2EAlt, StationType::QZ2E},
    {QZ5P, StationType::QZ5P},
};

// Any code the table does not know gives a QZ6C.
constexpr int ToStationType(int code)
{
    for (const Mapping& m : kMappings)
        if (m.code == code)
            return m.stationType;
    return StationType::QZ6C;
}

// The code a project file stores for a type: 0 for the types that have none.
constexpr int FromStationType(int type)
{
    for (const Mapping& m : kMappings)
        if (m.stationType == type)
            return m.code;
    return 0;
}
}  // namespace ModelCode
