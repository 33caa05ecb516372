#pragma once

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

// One read-back value per code 0..64.
inline constexpr int kValueSlots = 65;
// The measured values that the value reset view clears and presets.
inline constexpr int kFirstMeasuredValue = Active_energy;
inline constexpr int kLastMeasuredValue = CH1_Pulse_count;

struct KeyName {
    int code;
    std::string_view key;
};

// The project-file key of every code that has one.
inline constexpr KeyName kKeys[] = {
    {CT_Type, "CT_Type"},
    {Current_of_CT, "Current_of_CT"},
    {Voltage_range, "Voltage_range"},
    {VT_Ratio, "VT_Ratio"},
    {Current_for_time_measurement, "Current_for_time_measurement"},
    {Cutoff_current, "Cutoff_current"},
    {Unit_for_pulse_output, "Unit_for_pulse_output"},
    {Alarm_value, "Alarm_value"},
    {Rate_JPY, "Rate_JPY"},
    {Rate_DOLLAR, "Rate_DOLLAR"},
    {Rate_EURO, "Rate_EURO"},
    {Rate_CNY, "Rate_CNY"},
    {Rate_CHG, "Rate_CHG"},
    {Rate_CO2, "Rate_CO2"},
    {Pre_scale, "Pre_scale"},
    {Max_counting_speed, "Max_counting_speed"},
    {Unit, "Unit"},
    {Preset_value, "Preset_value"},
    {Auto_off, "Auto_off"},
    {Calendar_MinuteSecond, "Calendar_MinuteSecond"},
    {Calendar_DayHour, "Calendar_DayHour"},
    {Calendar_YearMonth, "Calendar_YearMonth"},
    {Log, "Log"},
    {Initialize_Unit_Memory, "Initialize_Unit_Memory"},
    {Alarm_value_current, "Alarm_value_current"},
    {Stand_by_current, "Stand_by_current"},
    {Stand_by_time, "Stand_by_time"},
    {File_Instantaneous_value, "File_Instantaneous_value"},
    {File_Difference_value, "File_Difference_value"},
    {File_Instantaneous_detailed_value, "File_Instantaneous_detailed_value"},
    {Phase_wire_system, "Phase_wire_system"},
    {Number_to_average, "Number_to_average"},
    {Simple_measurement, "Simple_measurement"},
    {Simple_voltage, "Simple_voltage"},
    {Simple_PF, "Simple_PF"},
    {Expansion_unit_type, "Expansion_unit_type"},
    {Pulse_width, "Pulse_width"},
    {CH0_Input_range, "CH0_Input_range"},
    {CH1_Input_range, "CH1_Input_range"},
    {CH0_Max_scaling_limit, "CH0_Max_scaling_limit"},
    {CH1_Max_scaling_limit, "CH1_Max_scaling_limit"},
    {CH0_Min_scaling_limit, "CH0_Min_scaling_limit"},
    {CH1_Min_scaling_limit, "CH1_Min_scaling_limit"},
    {CH0_Point_position, "CH0_Point_position"},
    {CH1_Point_position, "CH1_Point_position"},
    {CH0_Number_to_average, "CH0_Number_to_average"},
    {CH1_Number_to_average, "CH1_Number_to_average"},
    {CH0_Max_counting_speed, "CH0_Max_counting_speed"},
    {CH1_Max_counting_speed, "CH1_Max_counting_speed"},
    {CH0_Pre_scale, "CH0_Pre_scale"},
    {CH1_Pre_scale, "CH1_Pre_scale"},
    {Active_energy, "Active_energy"},
    {Reactive_energy, "Reactive_energy"},
    {Apparent_energy, "Apparent_energy"},
    {Optional_active_energy, "Optional_active_energy"},
    {Load_on_time, "Load_on_time"},
    {Load_off_time, "Load_off_time"},
    {Count_value, "Count_value"},
    {Active_energy_2, "Active_energy_2"},
    {CH0_Pulse_count, "CH0_Pulse_count"},
    {CH1_Pulse_count, "CH1_Pulse_count"},
    {Demand_Targeted_value, "Demand_Targeted_value"},
    {Demand_Hysteresis, "Demand_Hysteresis"},
    {Demand_Start_time, "Demand_Start_time"},
    {Read_expansion_config, "Read_expansion_config"},
    {Read_model_code, "Read_model_code"},
};

// The key of a code, empty for a code that has none.
constexpr std::string_view KeyOf(int code)
{
    for (const KeyName& k : kKeys)
        if (k.code == code)
            return k.key;
    return {};
}

// The code of a key (compared exactly), -1 for an unknown key.
constexpr int FromKey(std::string_view key)
{
    for (const KeyName& k : kKeys)
        if (k.key == key)
            return k.code;
    return -1;
}
}  // namespace SettingItem
