#include "comm/SettingAnswerDecoder.h"

#include "comm/AnswerFields.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/NumberFormat.h"

#include <algorithm>
#include <array>

namespace {

using SI = SettingItem::Code;

enum class Data {
    Word,         // w 6
    DoubleWord,   // dw 6, signed 32 bits
    UnitByte,     // the byte of w 6 that belongs to the unit
    Calendar,     // two BCD texts of the meter's clock
    HighestUnit,  // the QZ5P expansion configuration
};

constexpr int kNoText = -1;
constexpr unsigned Bit(int type) { return 1u << type; }

struct CalendarField {
    int slot = -1;  // index of COrdovaApp::m_calendarText, -1 none
    int pos = 0;
};

struct ReadRow {
    int item;
    Data data;
    double divisor = 1;
    int decimals = 0;           // of the display text, kNoText for none
    unsigned altTypes = 0;      // models that use the values below instead
    double altDivisor = 1;
    int altDecimals = kNoText;
    std::array<CalendarField, 2> calendar{};
};

// Slots of the calendar texts.
constexpr int kYear = 0, kMonth = 1, kDay = 2, kHour = 3, kMinute = 4;

constexpr unsigned kQZ9HQZ2E = Bit(StationType::QZ9H) | Bit(StationType::QZ2E);
constexpr unsigned kQZ6D = Bit(StationType::QZ6D);

// clang-format off
constexpr ReadRow kReadRows[] = {
    {SI::CT_Type, Data::Word},
    {SI::Current_of_CT, Data::Word},
    {SI::Voltage_range, Data::Word},
    {SI::VT_Ratio, Data::Word, 100, 2},
    {SI::Current_for_time_measurement, Data::Word, 10, 1},
    {SI::Cutoff_current, Data::Word, 10, 1},
    {SI::Unit_for_pulse_output, Data::DoubleWord},
    {SI::Alarm_value, Data::DoubleWord, 100, 2},
    {SI::Rate_JPY, Data::Word, 10, 1, kQZ9HQZ2E, 100, 2},
    {SI::Rate_DOLLAR, Data::Word, 1000, 3},
    {SI::Rate_EURO, Data::Word, 1000, 3},
    {SI::Rate_CNY, Data::Word, 100, 2},
    {SI::Rate_CHG, Data::Word, 100, 2},
    {SI::Rate_CO2, Data::Word, 1000, 3},
    {SI::Pre_scale, Data::DoubleWord, 1000, 3},
    {SI::Max_counting_speed, Data::Word},
    {SI::Unit, Data::Word},
    {SI::Preset_value, Data::DoubleWord},
    {SI::Auto_off, Data::Word},
    {SI::Calendar_MinuteSecond, Data::Calendar, 1, kNoText, 0, 1, kNoText, {{{kMinute, 8}, {}}}},
    {SI::Calendar_DayHour, Data::Calendar, 1, kNoText, 0, 1, kNoText, {{{kHour, 6}, {kDay, 8}}}},
    {SI::Calendar_YearMonth, Data::Calendar, 1, kNoText, 0, 1, kNoText, {{{kMonth, 6}, {kYear, 8}}}},
    {SI::Log, Data::Word},
    {SI::Initialize_Unit_Memory, Data::Word},
    {SI::Alarm_value_current, Data::Word, 10, 1},
    {SI::Stand_by_current, Data::Word, 10, 1},
    {SI::Stand_by_time, Data::Word},
    {SI::File_Instantaneous_value, Data::Word},
    {SI::File_Difference_value, Data::Word},
    {SI::File_Instantaneous_detailed_value, Data::Word},
    {SI::Phase_wire_system, Data::Word},
    {SI::Number_to_average, Data::Word},
    {SI::Simple_measurement, Data::Word},
    {SI::Simple_voltage, Data::DoubleWord, 10, 1},
    {SI::Simple_PF, Data::Word, 100, 2},
    {SI::Expansion_unit_type, Data::UnitByte},
    {SI::Pulse_width, Data::Word},
    {SI::CH0_Input_range, Data::Word},
    {SI::CH1_Input_range, Data::Word},
    {SI::CH0_Max_scaling_limit, Data::DoubleWord},
    {SI::CH1_Max_scaling_limit, Data::DoubleWord},
    {SI::CH0_Min_scaling_limit, Data::DoubleWord},
    {SI::CH1_Min_scaling_limit, Data::DoubleWord},
    {SI::CH0_Point_position, Data::DoubleWord},
    {SI::CH1_Point_position, Data::DoubleWord},
    {SI::CH0_Number_to_average, Data::Word},
    {SI::CH1_Number_to_average, Data::Word},
    {SI::CH0_Max_counting_speed, Data::Word},
    {SI::CH1_Max_counting_speed, Data::Word},
    {SI::CH0_Pre_scale, Data::DoubleWord, 1000, 3},
    {SI::CH1_Pre_scale, Data::DoubleWord, 1000, 3},
    // The measured values reach the value reset view as numbers only.
    {SI::Active_energy, Data::DoubleWord, 100, kNoText, kQZ6D, 10, kNoText},
    {SI::Reactive_energy, Data::DoubleWord, 100, kNoText},
    {SI::Apparent_energy, Data::DoubleWord, 100, kNoText},
    {SI::Optional_active_energy, Data::DoubleWord, 100, kNoText},
    {SI::Load_on_time, Data::DoubleWord, 10, kNoText},
    {SI::Load_off_time, Data::DoubleWord, 10, kNoText},
    {SI::Count_value, Data::DoubleWord, 1, kNoText},
    {SI::Active_energy_2, Data::DoubleWord, 100, kNoText},
    {SI::CH0_Pulse_count, Data::DoubleWord, 1, kNoText},
    {SI::CH1_Pulse_count, Data::DoubleWord, 1, kNoText},
    {SI::Demand_Targeted_value, Data::DoubleWord, 100, 2},
    {SI::Demand_Hysteresis, Data::Word},
    {SI::Demand_Start_time, Data::Word},
    {SI::Read_expansion_config, Data::HighestUnit},
};
// clang-format on

const ReadRow* FindReadRow(int item)
{
    const auto row = std::ranges::find(kReadRows, item, &ReadRow::item);
    return row == std::end(kReadRows) ? nullptr : &*row;
}

std::optional<double> RawValue(Data data, int unit, std::string_view answer)
{
    std::optional<std::int32_t> raw;
    switch (data) {
    case Data::Word: raw = WordAt(answer, 6); break;
    case Data::DoubleWord: raw = DoubleWordAt(answer, 6); break;
    // Two units share the register: an even unit has the high byte, an odd one the low byte.
    case Data::UnitByte: raw = HexByteAt(answer, unit % 2 == 0 ? 8 : 6); break;
    default: raw = 0; break;
    }
    return raw ? std::optional<double>(*raw) : std::nullopt;
}

}  // namespace

SettingReadOutcome DecodeSettingRead(COrdovaApp& app, int station, int unit, int item, std::string_view answer)
{
    SettingReadOutcome outcome;
    const ReadRow* row = FindReadRow(item);
    if (!row)
        return outcome;
    switch (row->data) {
    case Data::Calendar:
        // The digits are kept as text, but only digits are taken.
        for (const CalendarField& field : row->calendar)
            if (field.slot >= 0 && !HexByteAt(answer, field.pos))
                outcome.refused = true;
        for (const CalendarField& field : row->calendar)
            if (field.slot >= 0 && !outcome.refused)
                app.m_calendarText[static_cast<std::size_t>(field.slot)] =
                    QString::fromLatin1(TextAt(answer, field.pos, 2));
        return outcome;
    case Data::HighestUnit: {
        const std::optional<std::int32_t> highest = WordAt(answer, 6);
        if (!highest || *highest > StationTable::kLastUnit) {
            outcome.refused = true;
            return outcome;
        }
        app.m_stationTable.Record(station, 0).highestUnit = *highest;
        app.m_expansionReadDone = ReadDoneState::Done;
        return outcome;
    }
    default: break;
    }
    const std::optional<double> raw = RawValue(row->data, unit, answer);
    if (!raw) {
        outcome.refused = true;
        return outcome;
    }
    const int type = StationType::Normalized(app.m_stationTable.Record(station, 0).type);
    const bool alt = (row->altTypes & Bit(type)) != 0;
    const double value = *raw / (alt ? row->altDivisor : row->divisor);
    app.m_readValue[static_cast<std::size_t>(item)] = value;
    const int decimals = alt ? row->altDecimals : row->decimals;
    if (decimals != kNoText)
        outcome.text = FormatTruncated(value, decimals);
    return outcome;
}

bool DecodeModelCode(COrdovaApp& app, std::string_view answer)
{
    constexpr int kCodePos = 6;
    constexpr int kCodeDigits = 4;
    if (!HexAt(answer, kCodePos, kCodeDigits))
        return false;
    // Hexadecimal digits that are no decimal code name no model the program knows.
    app.m_projectStationType = ModelCode::ToStationType(DecimalAt(answer, kCodePos, kCodeDigits).value_or(0));
    app.m_modelReadDone = ReadDoneState::Done;
    return true;
}
