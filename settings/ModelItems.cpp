/*
 * Decides which setting items a station type has, and filters a table of item texts down to them.
 * An item code is first turned into a view index through a fixed table, then the group state of
 * the model, or of the QZ5P pages, says whether that index is shown. Rates need a second test by
 * code, because all currencies share one index. The functions keep no state, so they can be called
 * in any order.
 */
#include "settings/ModelItems.h"

#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "settings/SetTermIds.h"
#include "settings/SettingGroups.h"

#include <algorithm>

namespace {

namespace Id = SetTermId;
using SI = SettingItem::Code;

constexpr int kRateIndex = 9;
constexpr int kPresetIndex = 13;
// No code maps to 21 or 22 in kCodeIndices; ModelOffersIndex turns them into 9 and 13 before it
// asks for a group state.
constexpr int kSharedRateIndex = 21;
constexpr int kSharedPresetIndex = 22;
// The QZ5P pages whose groups are the items of the main unit and the units
// (common; power measurement and pulse output); the channel pages follow the unit kind.
constexpr int kQZ5PItemPages[] = {0, 1};

constexpr int kRatesQZ6C[] = {SI::Rate_JPY, SI::Rate_DOLLAR, SI::Rate_EURO, SI::Rate_CNY, SI::Rate_CHG, SI::Rate_CO2};
constexpr int kRatesQZ6D[] = {SI::Rate_JPY, SI::Rate_DOLLAR, SI::Rate_EURO};
constexpr int kRatesQZ9H[] = {SI::Rate_JPY};
constexpr int kRatesQZ3T[] = {SI::Rate_CHG, SI::Rate_CO2};

// The view index of every item code that the form shows; -1 for none.
struct CodeIndex {
    int code;
    // Several codes may share an index, as the three calendar codes do with 15, so an index can't
    // be turned back into one code.
    int index;
};
// clang-format off
constexpr CodeIndex kCodeIndices[] = {
    {SI::CT_Type, 0}, {SI::Current_of_CT, 1}, {SI::Voltage_range, 2}, {SI::VT_Ratio, 3},
    {SI::Current_for_time_measurement, 4}, {SI::Cutoff_current, 5}, {SI::Unit_for_pulse_output, 6},
    {SI::Alarm_value, 7}, {SI::Rate_JPY, kRateIndex}, {SI::Rate_DOLLAR, kRateIndex}, {SI::Rate_EURO, kRateIndex},
    {SI::Rate_CNY, kRateIndex}, {SI::Rate_CHG, kRateIndex}, {SI::Rate_CO2, kRateIndex}, {SI::Pre_scale, 10},
    {SI::Max_counting_speed, 11}, {SI::Unit, 12}, {SI::Preset_value, kPresetIndex}, {SI::Auto_off, 14},
    {SI::Calendar_MinuteSecond, 15}, {SI::Calendar_DayHour, 15}, {SI::Calendar_YearMonth, 15}, {SI::Log, 16},
    {SI::Initialize_Unit_Memory, 20}, {SI::Alarm_value_current, 8}, {SI::Stand_by_current, 18},
    {SI::Stand_by_time, 19}, {SI::File_Instantaneous_value, 17}, {SI::File_Difference_value, 17},
    {SI::File_Instantaneous_detailed_value, 17}, {SI::Phase_wire_system, 23}, {SI::Number_to_average, 24},
    {SI::Simple_measurement, 25}, {SI::Simple_voltage, 26}, {SI::Simple_PF, 27}, {SI::Pulse_width, 28},
    {SI::CH0_Input_range, 30}, {SI::CH1_Input_range, 31}, {SI::CH0_Max_scaling_limit, 32},
    {SI::CH1_Max_scaling_limit, 33}, {SI::CH0_Min_scaling_limit, 34}, {SI::CH1_Min_scaling_limit, 35},
    {SI::CH0_Point_position, 36}, {SI::CH1_Point_position, 37}, {SI::CH0_Number_to_average, 38},
    {SI::CH1_Number_to_average, 39}, {SI::CH0_Max_counting_speed, 40}, {SI::CH1_Max_counting_speed, 41},
    {SI::CH0_Pre_scale, 42}, {SI::CH1_Pre_scale, 43}, {SI::Demand_Targeted_value, 44},
    {SI::Demand_Hysteresis, 45}, {SI::Demand_Start_time, 46},
};
// clang-format on

int IndexOfCode(int code)
{
    const auto row = std::ranges::find(kCodeIndices, code, &CodeIndex::code);
    return row == std::end(kCodeIndices) ? -1 : row->index;
}

// A QZ5P item is one that one of its pages lets the user set for the unit.
bool QZ5POffers(int index, int unit)
{
    // Channel items belong to the expansion units, so the main unit, 0, is refused before any page
    // is asked.
    if (Id::IsChannelIndex(index))
        return unit > 0;
    return std::ranges::any_of(kQZ5PItemPages, [index, unit](int page) {
        return QZ5PGroupState(page, unit == 0, index, true) == GroupState::Shown;
    });
}

}  // namespace

// The spans point at constants of static lifetime, so callers may keep them. A type without a case
// of its own gets the longest list, that of the QZ6C.
std::span<const int> RateCodesOf(int stationType)
{
    switch (StationType::Normalized(stationType)) {
    case StationType::QZ6D: return kRatesQZ6D;
    case StationType::QZ9H:
    case StationType::QZ2E: return kRatesQZ9H;
    case StationType::QZ3T:
    case StationType::QZ5P: return kRatesQZ3T;
    default: return kRatesQZ6C;
    }
}

// Expects a rate code: the edit is found by its distance from Rate_JPY, which itself gives the
// first edit. The edit ids must therefore run in the same order as the codes. On a QZ9H or QZ2E
// the shared group has a single edit, whatever the code.
int RateEditOf(int stationType, int code, bool shared)
{
    const int type = StationType::Normalized(stationType);
    if (shared && (type == StationType::QZ9H || type == StationType::QZ2E))
        return Id::kGroupRateQZ9H;
    return (shared ? Id::kFirstGroupRateEdit : Id::kFirstRateEdit) + code - SI::Rate_JPY;
}

// The unit matters only for a QZ5P; other types are judged by the index alone.
bool ModelOffersIndex(int stationType, int index, int unit)
{
    if (index == kSharedRateIndex)
        index = kRateIndex;
    else if (index == kSharedPresetIndex)
        index = kPresetIndex;
    if (index == Id::kUnitKindIndex || index < 0 || index > Id::kLastDemandIndex)
        return false;
    const int type = StationType::Normalized(stationType);
    if (type == StationType::QZ5P)
        return QZ5POffers(index, unit);
    return ModelGroupState(type, index, true) == GroupState::Shown;
}

bool ModelOffersItem(int stationType, int code, int unit)
{
    const int index = IndexOfCode(code);
    if (index < 0 || !ModelOffersIndex(stationType, index, unit))
        return false;
    // Index 9 only says that the model has some rate. On a QZ6D, Rate_CNY gets this far if the
    // rate group is shown, but is refused because its list holds only JPY, DOLLAR and EURO.
    if (index != kRateIndex)
        return true;
    const std::span<const int> rates = RateCodesOf(stationType);
    return std::ranges::find(rates, code) != rates.end();
}

ItemTextTable OnlyItemsOf(const ItemTextTable& table, int stationType)
{
    ItemTextTable kept;
    for (int unit = 0; unit < ItemTextTable::kRows; ++unit)
        for (int code = 0; code < ItemTextTable::kColumns; ++code) {
            // A station-wide item is the station's, whichever row holds it.
            const int owner = SettingItem::IsPerUnit(code) ? unit : 0;
            // A station-wide item in row 3 is tested as unit 0 but stays in row 3 of the result.
            // Cells that fail the test are left as a new table has them.
            if (ModelOffersItem(stationType, code, owner))
                kept.Set(unit, code, table.At(unit, code));
        }
    return kept;
}
