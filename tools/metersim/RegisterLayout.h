#pragma once

#include "tools/metersim/Model.h"
#include "tools/metersim/UnitPhysics.h"

#include <QByteArrayView>
#include <cstdint>
#include <span>
#include <vector>

// Where each model keeps its settings and measured values. The register
// numbers are those the program reads and writes; values nobody reads are
// left out and read as 0.
namespace metersim::layout {

inline constexpr int kUnitStride = 100;               // QZ5P unit u: register + u * 100
inline constexpr int kUnitKinds = 6;                  // QZ5P: 6..9, two units per register
inline constexpr int kWiring = 10;                    // 10 + unit on a QZ5P
inline constexpr int kRateFirst = 50;
inline constexpr int kCalendarMinuteSecond = 72;
inline constexpr int kCalendarDayHour = 73;
inline constexpr int kCalendarYearMonth = 74;
inline constexpr int kLogPeriod = 76;
inline constexpr int kMemoryInit = 80;
inline constexpr int kQz3tWiringMirror = 85;          // QZ3T polls its wiring here
inline constexpr int kHighestUnit = 98;               // QZ5P
inline constexpr int kDemandTarget = 205;
inline constexpr int kMonthlyDemandFirst = 215;       // 13 entries of 5 registers
inline constexpr int kMonthlyDemandEntries = 13;
inline constexpr int kDailyDemandFirst = 310;         // 336 entries of 5 registers
inline constexpr int kDailyDemandEntries = 336;
inline constexpr int kDemandEntryWords = 5;
inline constexpr int kAnalogMax0 = 1010;              // + unit offset; 1012 CH1
inline constexpr int kAnalogMin0 = 1014;              // 1016 CH1
inline constexpr int kLogMemoryFirst = 20000;         // QZ2E log memory, record 1
inline constexpr int kLogRecordWords = 20;
inline constexpr int kLogRecords = 2160;
inline constexpr int kLogMemoryEnd = kLogMemoryFirst + kLogRecordWords * kLogRecords;

// A measured value held in one register (words 1) or two (low word first).
struct LiveField {
    int reg;
    Quantity quantity;
    int scale;
    int words;
};

struct SettingDefault {
    int reg;
    int32_t value;
    int words;
};

// Measured values of a meter other than a QZ5P (its unit 0).
std::vector<LiveField> liveFields(Model model);
// Measured values of a QZ5P unit of the given kind, before the unit offset.
std::vector<LiveField> unitLiveFields(char unitKind);
// The settings every register of which a fresh meter holds; kinds[0] is the
// QZ5P main unit, kinds[1..] its expansion units.
std::vector<SettingDefault> settingDefaults(Model model, QByteArrayView kinds);

// The QZ2E, QZ3T and QZ5P keep a calendar clock and log by it.
bool hasCalendar(Model model);
// The QZ2E and QZ3T measure demand and keep its monthly and daily maxima.
bool measuresDemand(Model model);

// Whether the register lies in the model's address space. A QZ5P has the
// areas of all eight units, fitted or not: the program writes some items to
// every unit of every QZ5P.
bool inAddressSpace(Model model, int reg);

} // namespace metersim::layout
