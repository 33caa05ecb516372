#pragma once

#include "model/SettingItem.h"
#include "tools/metersim/Model.h"

#include <utility>

// The inputs of the terminal settings form as a user makes them, one for
// each setting item: a radio to click or a text to type. Shared by the tests
// that fill the form and look at what its writes send.

namespace FormInputs {

constexpr unsigned Bit(metersim::Model model)
{
    return 1u << static_cast<int>(model);
}

// Models that an input serves; 0 for the model of the form, whatever it is.
inline constexpr unsigned kAnyModel = 0;
// The rows of the rates for all stations or a group: box 1387 of the QZ5P,
// QZ3T, QZ6C and QZ6D and box 1388 of the QZ9H and QZ2E, each row for the
// models that hold its rate.
inline constexpr unsigned kJpy = Bit(metersim::Model::QZ6C) | Bit(metersim::Model::QZ6D);
inline constexpr unsigned kDollar = Bit(metersim::Model::QZ6C) | Bit(metersim::Model::QZ6D);
inline constexpr unsigned kCny = Bit(metersim::Model::QZ6C);
inline constexpr unsigned kCharge =
    Bit(metersim::Model::QZ6C) | Bit(metersim::Model::QZ3T) | Bit(metersim::Model::QZ5P);
inline constexpr unsigned kSingleRate = Bit(metersim::Model::QZ9H) | Bit(metersim::Model::QZ2E);
// The presets for all stations or a group: the QZ6C, QZ3T and QZ5P edit and the QZ2E one.
inline constexpr unsigned kSixDigitPreset = kCharge;
inline constexpr unsigned kQZ2EPreset = Bit(metersim::Model::QZ2E);

// The value that a write of an input carries, where it is not a plain number.
inline constexpr int kShownDigits = -1;  // the text the edit shows after leaving it, without its point
inline constexpr int kCaptionHz = -2;    // the radio's caption without "Hz"
inline constexpr int kLogPeriod = -3;    // 10 minutes: the QZ5P's minutes, the third period of the others
inline constexpr int kPairCount = -4;    // a count of 4 in the unit's byte of its pair's register

struct Input {
    int index;  // the setting group
    int control;
    const char* typed;  // nullptr for a radio
    int code;
    // The text the meter then holds where it does not depend on the model;
    // nullptr: the text the form keeps for it.
    const char* held;
    int written;
    unsigned models = kAnyModel;
};

using SI = SettingItem::Code;

// clang-format off
inline constexpr Input kInputs[] = {
    {0, 1671, nullptr, SI::CT_Type, "250", 250},
    {1, 1639, "120", SI::Current_of_CT, "120", kShownDigits},
    {2, 1675, nullptr, SI::Voltage_range, "2", 2},
    {3, 1641, "12.5", SI::VT_Ratio, "12.50", kShownDigits},
    {4, 1642, "12.5", SI::Current_for_time_measurement, "12.5", kShownDigits},
    {5, 1643, "2.5", SI::Cutoff_current, "2.5", kShownDigits},
    {6, 1678, nullptr, SI::Unit_for_pulse_output, "100", 100},
    {7, 1645, "123.45", SI::Alarm_value, nullptr, kShownDigits},
    {8, 1646, "45.5", SI::Alarm_value_current, "45.5", kShownDigits},
    {9, 1743, "12.3", SI::Rate_JPY, nullptr, kShownDigits},
    {9, 1744, "1.234", SI::Rate_DOLLAR, nullptr, kShownDigits},
    {9, 1745, "2.345", SI::Rate_EURO, nullptr, kShownDigits},
    {9, 1746, "3.45", SI::Rate_CNY, nullptr, kShownDigits},
    {9, 1747, "4.56", SI::Rate_CHG, nullptr, kShownDigits},
    {9, 1748, "0.555", SI::Rate_CO2, nullptr, kShownDigits},
    {10, 1648, "2.5", SI::Pre_scale, "2.500", kShownDigits},
    {11, 1687, nullptr, SI::Max_counting_speed, nullptr, kCaptionHz},
    {12, 1690, nullptr, SI::Unit, "2", 2},
    {13, 1651, "1234", SI::Preset_value, "1234", kShownDigits},
    {14, 1652, "15", SI::Auto_off, "15", kShownDigits},
    {16, 1694, nullptr, SI::Log, nullptr, kLogPeriod},
    {17, 1699, nullptr, SI::File_Instantaneous_value, "1", 1},
    {17, 1700, nullptr, SI::File_Difference_value, "0", 0},
    {17, 1703, nullptr, SI::File_Instantaneous_detailed_value, "1", 1},
    {18, 1656, "25.5", SI::Stand_by_current, "25.5", kShownDigits},
    {19, 1657, "30", SI::Stand_by_time, "30", kShownDigits},
    {21, 2080, "11.1", SI::Rate_JPY, nullptr, kShownDigits, kJpy},
    {21, 2081, "1.111", SI::Rate_DOLLAR, nullptr, kShownDigits, kDollar},
    {21, 2082, "2.222", SI::Rate_EURO, nullptr, kShownDigits, kDollar},
    {21, 2083, "33.33", SI::Rate_CNY, nullptr, kShownDigits, kCny},
    {21, 2084, "44.44", SI::Rate_CHG, nullptr, kShownDigits, kCharge},
    {21, 2085, "0.777", SI::Rate_CO2, nullptr, kShownDigits, kCharge},
    {21, 2086, "22.22", SI::Rate_JPY, nullptr, kShownDigits, kSingleRate},
    {22, 1719, "4321", SI::Preset_value, nullptr, kShownDigits, kSixDigitPreset},
    {22, 1720, "12345678", SI::Preset_value, nullptr, kShownDigits, kQZ2EPreset},
    // The main unit's count in the high byte of its pair's register, beside
    // the count that the form holds for unit 1.
    {24, 1711, nullptr, SI::Number_to_average, nullptr, kPairCount},
    {25, 1718, nullptr, SI::Simple_measurement, "1", 1},
    {26, 1664, "123.4", SI::Simple_voltage, "123.4", kShownDigits},
    {27, 1665, "0.85", SI::Simple_PF, "0.85", kShownDigits},
    {28, 1666, "50", SI::Pulse_width, "50", kShownDigits},
    {30, 2248, nullptr, SI::CH0_Input_range, nullptr, 2},
    {31, 2251, nullptr, SI::CH1_Input_range, nullptr, 1},
    {32, 2222, "1000", SI::CH0_Max_scaling_limit, nullptr, kShownDigits},
    {33, 2223, "2000", SI::CH1_Max_scaling_limit, nullptr, kShownDigits},
    {34, 2224, "-100", SI::CH0_Min_scaling_limit, nullptr, kShownDigits},
    {35, 2225, "-200", SI::CH1_Min_scaling_limit, nullptr, kShownDigits},
    {36, 2304, nullptr, SI::CH0_Point_position, nullptr, 100},
    {37, 2310, nullptr, SI::CH1_Point_position, nullptr, 100},
    {38, 2256, nullptr, SI::CH0_Number_to_average, nullptr, 2},
    {39, 2262, nullptr, SI::CH1_Number_to_average, nullptr, 3},
    {40, 2281, nullptr, SI::CH0_Max_counting_speed, nullptr, 50000},
    {41, 2282, nullptr, SI::CH1_Max_counting_speed, nullptr, 30},
    {42, 2274, "1.5", SI::CH0_Pre_scale, nullptr, kShownDigits},
    {43, 2275, "2.5", SI::CH1_Pre_scale, nullptr, kShownDigits},
    {44, 2293, "12.5", SI::Demand_Targeted_value, nullptr, kShownDigits},
    {45, 2294, "10", SI::Demand_Hysteresis, nullptr, kShownDigits},
    {46, 2295, "15", SI::Demand_Start_time, nullptr, kShownDigits},
};
// clang-format on

// The calendar and the memory initialisation are actions of the meter: what
// it received is in its frames. 31 December 2024 13:45 goes as minute and
// second, day and hour, year and month, each a pair of BCD digits.
inline constexpr int kCalendarIndex = 15;
inline constexpr int kMemoryInitIndex = 20;
inline constexpr int kMemoryInitOn = 1705;
inline constexpr std::pair<int, const char*> kCalendar[] = {
    {1772, "24"}, {1773, "12"}, {1774, "31"}, {1775, "13"}, {1776, "45"}};
inline constexpr std::pair<int, unsigned> kCalendarWords[] = {
    {SI::Calendar_MinuteSecond, 0x4500}, {SI::Calendar_DayHour, 0x3113}, {SI::Calendar_YearMonth, 0x2412}};

}  // namespace FormInputs
