#pragma once

#include "model/CodeSpaces.h"
#include "model/RegisterSpan.h"

#include <string_view>

// The code of a meter setting item. It selects the registers a setting request
// reads or writes, the decoding of its answer, the slot of the read-back
// values, and it is the row behind every project-file key. Code 24 and the
// codes 65..99 are not used.
namespace SettingItem {
enum Code : int {
    CT_Type = 0,
    Current_of_CT = 1,
    Voltage_range = 2,
    VT_Ratio = 3,
    Current_for_time_measurement = 4,
    Cutoff_current = 5,
    Unit_for_pulse_output = 6,
    Alarm_value = 7,
    Rate_JPY = 8,
    Rate_DOLLAR = 9,
    Rate_EURO = 10,
    Rate_CNY = 11,
    Rate_CHG = 12,
    Rate_CO2 = 13,
    Pre_scale = 14,
    Max_counting_speed = 15,
    Unit = 16,
    Preset_value = 17,
    Auto_off = 18,
    Calendar_MinuteSecond = 19,
    Calendar_DayHour = 20,
    Calendar_YearMonth = 21,
    Log = 22,
    Initialize_Unit_Memory = 23,
    Alarm_value_current = 25,
    Stand_by_current = 26,
    Stand_by_time = 27,
    File_Instantaneous_value = 28,
    File_Difference_value = 29,
    File_Instantaneous_detailed_value = 30,
    Phase_wire_system = 31,
    Number_to_average = 32,
    Simple_measurement = 33,
    Simple_voltage = 34,
    Simple_PF = 35,
    Expansion_unit_type = 36,
    Pulse_width = 37,
    CH0_Input_range = 38,
    CH1_Input_range = 39,
    CH0_Max_scaling_limit = 40,
    CH1_Max_scaling_limit = 41,
    CH0_Min_scaling_limit = 42,
    CH1_Min_scaling_limit = 43,
    CH0_Point_position = 44,
    CH1_Point_position = 45,
    CH0_Number_to_average = 46,
    CH1_Number_to_average = 47,
    CH0_Max_counting_speed = 48,
    CH1_Max_counting_speed = 49,
    CH0_Pre_scale = 50,
    CH1_Pre_scale = 51,
    Active_energy = 52,
    Reactive_energy = 53,
    Apparent_energy = 54,
    Optional_active_energy = 55,
    Load_on_time = 56,
    Load_off_time = 57,
    Count_value = 58,
    Active_energy_2 = 59,
    CH0_Pulse_count = 60,
    CH1_Pulse_count = 61,
    Demand_Targeted_value = 62,
    Demand_Hysteresis = 63,
    Demand_Start_time = 64,
    Read_expansion_config = 100,
    Read_model_code = 101,
};

// One read-back value and one value text per code 0..64.
inline constexpr int kValueSlots = 65;
// The measured values that the value reset view clears and presets.
inline constexpr int kFirstMeasuredValue = Active_energy;
inline constexpr int kLastMeasuredValue = CH1_Pulse_count;

// Whether an item exists once per station or once per QZ5P unit.
enum class Scope {
    Station,      // one value, whichever unit a request names
    Unit,         // one value per unit, addressed with its unit
    RequestUnit,  // a measured value of the unit the request names
};

// How the meter holds the item and how its answer is taken.
enum class Holding {
    Word,         // one unsigned 16-bit register
    DoubleWord,   // two registers, low word first, a signed 32-bit number
    UnitByte,     // the unit's byte of a register shared by a pair of units
    Calendar,     // two BCD fields of the meter's clock, kept as text
    HighestUnit,  // the QZ5P's highest expansion unit
    ModelCode,    // the four decimal digits of the model code
};

// Value = held integer / divisor, printed with `decimals` decimals;
// kNoText: the value has no text (it is kept as a number only).
inline constexpr int kNoText = -1;
struct Scale {
    int divisor = 1;
    int decimals = 0;
    constexpr bool operator==(const Scale&) const = default;
};

constexpr unsigned TypeBit(int stationType) { return 1u << stationType; }

// One row of the item table.
struct Info {
    int code = 0;
    std::string_view key;       // the item's name, its project-file key where it has one
    std::string_view mnemonic;  // what the meter's own display calls it; empty: none
    Scope scope = Scope::Station;
    Holding holding = Holding::Word;
    Scale scale;
    unsigned altTypes = 0;      // station types (TypeBit) that hold it with altScale
    Scale altScale;
    RegisterSpan registers;     // every model but those below, and requests to all stations
    RegisterSpan qz5pRegisters; // count 0: the QZ5P uses `registers`
    bool qz5pExpansionOnly = false;  // the QZ5P main unit uses `registers`
    int qz6dFirst = 0;          // 0: the QZ6D uses `registers`
    bool writable = true;
    bool projectKey = true;     // project files store it

    constexpr Info Alt(unsigned types, Scale other) const
    {
        Info row = *this;
        row.altTypes = types;
        row.altScale = other;
        return row;
    }
    constexpr Info QZ5P(RegisterSpan span, bool expansionOnly = false) const
    {
        Info row = *this;
        row.qz5pRegisters = span;
        row.qz5pExpansionOnly = expansionOnly;
        return row;
    }
    constexpr Info QZ6D(int first) const
    {
        Info row = *this;
        row.qz6dFirst = first;
        return row;
    }
    constexpr Info ReadOnly() const
    {
        Info row = *this;
        row.writable = false;
        return row;
    }
    constexpr Info NotInProjects() const
    {
        Info row = *this;
        row.projectKey = false;
        return row;
    }
};

namespace detail {
constexpr Info Row(int code, std::string_view key, std::string_view mnemonic, Scope scope, Holding holding,
                   Scale scale, RegisterSpan registers)
{
    Info row;
    row.code = code;
    row.key = key;
    row.mnemonic = mnemonic;
    row.scope = scope;
    row.holding = holding;
    row.scale = scale;
    row.registers = registers;
    return row;
}

using S = Scope;
using H = Holding;
using UO = UnitOffset;
inline constexpr unsigned kQZ9HQZ2E = TypeBit(StationType::QZ9H) | TypeBit(StationType::QZ2E);
inline constexpr unsigned kQZ6D = TypeBit(StationType::QZ6D);
inline constexpr Scale k0{1, 0};
inline constexpr Scale kNumberOnly{1, kNoText};

// clang-format off
inline constexpr Info kItemRows[] = {
    Row(CT_Type, "CT_Type", "CT-T", S::Unit, H::Word, k0, W(60)).QZ5P(W(20, UO::Unit)),
    Row(Current_of_CT, "Current_of_CT", "CT-1", S::Unit, H::Word, k0, W(63)).QZ5P(W(40, UO::Unit)).QZ6D(60),
    Row(Voltage_range, "Voltage_range", "VOLT", S::Station, H::Word, k0, W(70)),
    Row(VT_Ratio, "VT_Ratio", "VT", S::Station, H::Word, {100, 2}, W(66)),
    Row(Current_for_time_measurement, "Current_for_time_measurement", "HM-A", S::Station, H::Word, {10, 1}, W(67)),
    Row(Cutoff_current, "Cutoff_current", "CUTA", S::Unit, H::Word, {10, 1}, W(68)).QZ5P(W(30, UO::Unit)),
    Row(Unit_for_pulse_output, "Unit_for_pulse_output", "PL-P", S::Unit, H::DoubleWord, k0, D(61)).QZ5P(D(1027, UO::Hundreds), true),
    Row(Alarm_value, "Alarm_value", "AL-P", S::Unit, H::DoubleWord, {100, 2}, D(64)).QZ5P(D(1030, UO::Hundreds), true),
    Row(Rate_JPY, "Rate_JPY", "RATE", S::Station, H::Word, {10, 1}, W(50)).Alt(kQZ9HQZ2E, {100, 2}),
    Row(Rate_DOLLAR, "Rate_DOLLAR", "RATE", S::Station, H::Word, {1000, 3}, W(51)),
    Row(Rate_EURO, "Rate_EURO", "RATE", S::Station, H::Word, {1000, 3}, W(52)),
    Row(Rate_CNY, "Rate_CNY", "RATE", S::Station, H::Word, {100, 2}, W(53)),
    Row(Rate_CHG, "Rate_CHG", "RATE", S::Station, H::Word, {100, 2}, W(54)),
    Row(Rate_CO2, "Rate_CO2", "RATE", S::Station, H::Word, {1000, 3}, W(55)),
    Row(Pre_scale, "Pre_scale", "PSCL", S::Station, H::DoubleWord, {1000, 3}, D(160)),
    Row(Max_counting_speed, "Max_counting_speed", "Hz", S::Station, H::Word, k0, W(162)),
    Row(Unit, "Unit", "UNIT", S::Station, H::Word, k0, W(164)),
    Row(Preset_value, "Preset_value", "CNT", S::Station, H::DoubleWord, k0, D(158)),
    Row(Auto_off, "Auto_off", "OFF", S::Station, H::Word, k0, W(163)),
    Row(Calendar_MinuteSecond, "Calendar_MinuteSecond", "CAL", S::Station, H::Calendar, kNumberOnly, W(72)).NotInProjects(),
    Row(Calendar_DayHour, "Calendar_DayHour", "CAL", S::Station, H::Calendar, kNumberOnly, W(73)).NotInProjects(),
    Row(Calendar_YearMonth, "Calendar_YearMonth", "CAL", S::Station, H::Calendar, kNumberOnly, W(74)).NotInProjects(),
    Row(Log, "Log", "LOG", S::Station, H::Word, k0, W(76)),
    Row(Initialize_Unit_Memory, "Initialize_Unit_Memory", "S.FMT", S::Station, H::Word, k0, W(80)),
    Row(Alarm_value_current, "Alarm_value_current", "AL-C", S::Unit, H::Word, {10, 1}, W(69)).QZ5P(W(1032, UO::Hundreds), true),
    Row(Stand_by_current, "Stand_by_current", "AL-S1", S::Unit, H::Word, {10, 1}, W(77)).QZ5P(W(1033, UO::Hundreds), true),
    Row(Stand_by_time, "Stand_by_time", "AL-S2", S::Unit, H::Word, k0, W(78)).QZ5P(W(1034, UO::Hundreds), true),
    Row(File_Instantaneous_value, "File_Instantaneous_value", "FILE", S::Station, H::Word, k0, W(81)),
    Row(File_Difference_value, "File_Difference_value", "FILE", S::Station, H::Word, k0, W(82)),
    Row(File_Instantaneous_detailed_value, "File_Instantaneous_detailed_value", "FILE", S::Station, H::Word, k0, W(83)),
    Row(Phase_wire_system, "Phase_wire_system", "SYST", S::Station, H::Word, k0, W(10, UO::Unit)).NotInProjects(),
    Row(Number_to_average, "Number_to_average", "AVG", S::Unit, H::Word, k0, W(86, UO::HalfUnit)),
    Row(Simple_measurement, "Simple_measurement", "SIMP", S::Station, H::Word, k0, W(56)),
    Row(Simple_voltage, "Simple_voltage", "S.VLT", S::Station, H::DoubleWord, {10, 1}, D(57)),
    Row(Simple_PF, "Simple_PF", "S.PF", S::Station, H::Word, {100, 2}, W(59)),
    Row(Expansion_unit_type, "Expansion_unit_type", "", S::Unit, H::UnitByte, k0, W(6, UO::HalfUnit)).ReadOnly().NotInProjects(),
    Row(Pulse_width, "Pulse_width", "", S::Unit, H::Word, k0, W(198)).QZ5P(W(1029, UO::Hundreds), true),
    Row(CH0_Input_range, "CH0_Input_range", "0.IN", S::Unit, H::Word, k0, W(1022, UO::Hundreds)),
    Row(CH1_Input_range, "CH1_Input_range", "1.IN", S::Unit, H::Word, k0, W(1023, UO::Hundreds)),
    Row(CH0_Max_scaling_limit, "CH0_Max_scaling_limit", "0.SCMX", S::Unit, H::DoubleWord, k0, D(1010, UO::Hundreds)),
    Row(CH1_Max_scaling_limit, "CH1_Max_scaling_limit", "1.SCMX", S::Unit, H::DoubleWord, k0, D(1012, UO::Hundreds)),
    Row(CH0_Min_scaling_limit, "CH0_Min_scaling_limit", "0.SCMN", S::Unit, H::DoubleWord, k0, D(1014, UO::Hundreds)),
    Row(CH1_Min_scaling_limit, "CH1_Min_scaling_limit", "1.SCMN", S::Unit, H::DoubleWord, k0, D(1016, UO::Hundreds)),
    Row(CH0_Point_position, "CH0_Point_position", "0.PNT", S::Unit, H::DoubleWord, k0, D(1018, UO::Hundreds)),
    Row(CH1_Point_position, "CH1_Point_position", "1.PNT", S::Unit, H::DoubleWord, k0, D(1020, UO::Hundreds)),
    Row(CH0_Number_to_average, "CH0_Number_to_average", "0.AVG", S::Unit, H::Word, k0, W(1024, UO::Hundreds)),
    Row(CH1_Number_to_average, "CH1_Number_to_average", "1.AVG", S::Unit, H::Word, k0, W(1025, UO::Hundreds)),
    Row(CH0_Max_counting_speed, "CH0_Max_counting_speed", "0.Hz", S::Unit, H::Word, k0, W(1008, UO::Hundreds)),
    Row(CH1_Max_counting_speed, "CH1_Max_counting_speed", "", S::Unit, H::Word, k0, W(1009, UO::Hundreds)),
    Row(CH0_Pre_scale, "CH0_Pre_scale", "0.PSCL", S::Unit, H::DoubleWord, {1000, 3}, D(1004, UO::Hundreds)),
    Row(CH1_Pre_scale, "CH1_Pre_scale", "1.PSCL", S::Unit, H::DoubleWord, {1000, 3}, D(1006, UO::Hundreds)),
    // The measured values reach the value reset view as numbers only.
    Row(Active_energy, "Active_energy", "", S::RequestUnit, H::DoubleWord, {100, kNoText}, D(100)).QZ5P(D(100, UO::Hundreds)).Alt(kQZ6D, {10, kNoText}).NotInProjects(),
    Row(Reactive_energy, "Reactive_energy", "", S::RequestUnit, H::DoubleWord, {100, kNoText}, D(102)).NotInProjects(),
    Row(Apparent_energy, "Apparent_energy", "", S::RequestUnit, H::DoubleWord, {100, kNoText}, D(104)).NotInProjects(),
    Row(Optional_active_energy, "Optional_active_energy", "", S::RequestUnit, H::DoubleWord, {100, kNoText}, D(98)).NotInProjects(),
    Row(Load_on_time, "Load_on_time", "", S::RequestUnit, H::DoubleWord, {10, kNoText}, D(150)).NotInProjects(),
    Row(Load_off_time, "Load_off_time", "", S::RequestUnit, H::DoubleWord, {10, kNoText}, D(152)).NotInProjects(),
    Row(Count_value, "Count_value", "", S::RequestUnit, H::DoubleWord, kNumberOnly, D(154)).NotInProjects(),
    Row(Active_energy_2, "Active_energy_2", "", S::RequestUnit, H::DoubleWord, {100, kNoText}, D(122, UO::Hundreds)).NotInProjects(),
    Row(CH0_Pulse_count, "CH0_Pulse_count", "", S::RequestUnit, H::DoubleWord, kNumberOnly, D(194, UO::Hundreds)).NotInProjects(),
    Row(CH1_Pulse_count, "CH1_Pulse_count", "", S::RequestUnit, H::DoubleWord, kNumberOnly, D(196, UO::Hundreds)).NotInProjects(),
    Row(Demand_Targeted_value, "Demand_Targeted_value", "", S::Station, H::DoubleWord, {100, 2}, D(205)),
    Row(Demand_Hysteresis, "Demand_Hysteresis", "", S::Station, H::Word, k0, W(48)),
    Row(Demand_Start_time, "Demand_Start_time", "", S::Station, H::Word, k0, W(49)),
    Row(Read_expansion_config, "Read_expansion_config", "", S::Station, H::HighestUnit, kNumberOnly, W(98)).ReadOnly().NotInProjects(),
    Row(Read_model_code, "Read_model_code", "", S::Station, H::ModelCode, kNumberOnly, {}).ReadOnly().NotInProjects(),
};
// clang-format on
}  // namespace detail

// The item table: every code with its name, mnemonic, scope, holding,
// scale and registers.
inline constexpr const auto& kItems = detail::kItemRows;


// The row of a code; nullptr for a code without one (24, 65..99, ...).
constexpr const Info* Find(int code)
{
    for (const Info& row : kItems)
        if (row.code == code)
            return &row;
    return nullptr;
}

// The item exists once per QZ5P unit and is addressed with its own unit.
constexpr bool IsPerUnit(int code)
{
    for (const Info& row : kItems)
        if (row.code == code)
            return row.scope == Scope::Unit;
    return false;
}

// Divisor and decimals of the item as a meter of the type holds it.
constexpr Scale ScaleFor(const Info& row, int stationType)
{
    const int type = StationType::Normalized(stationType);
    return (row.altTypes & TypeBit(type)) != 0 ? row.altScale : row.scale;
}

// The registers of the item for a station of the type (-1: a request to all
// stations, which consults no record) and the unit.
constexpr RegisterSpan RegistersFor(const Info& row, int stationType, int unit)
{
    if (stationType == StationType::QZ5P && row.qz5pRegisters.count != 0 && (!row.qz5pExpansionOnly || unit != 0))
        return row.qz5pRegisters;
    if (stationType == StationType::QZ6D && row.qz6dFirst != 0)
        return {row.qz6dFirst, row.registers.count, UnitOffset::None};
    return row.registers;
}

// The key of a code, empty for a code that has none.
constexpr std::string_view KeyOf(int code)
{
    for (const Info& row : kItems)
        if (row.code == code)
            return row.key;
    return {};
}

// The code of a key (compared exactly), -1 for an unknown key.
constexpr int FromKey(std::string_view key)
{
    for (const Info& row : kItems)
        if (row.key == key)
            return row.code;
    return -1;
}

static_assert(KeyOf(CT_Type) == "CT_Type" && KeyOf(24).empty(), "one row per code, none for 24");
static_assert(IsPerUnit(Number_to_average) && !IsPerUnit(VT_Ratio) && !IsPerUnit(Active_energy));
}  // namespace SettingItem
