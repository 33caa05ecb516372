/*
 * Turns one view index of the form into the setting requests for one station and unit. A read, or
 * an index that can only be read, takes its codes from CodesOfIndex and adds one request for each.
 * A write goes through the table of plain indices, where one text gives one value, or through a
 * method of its own for radios, rates, the clock and paired registers. Both ways append to the
 * same list, which Build moves out at the end, so a Builder serves a single index. An empty list
 * is a normal result: it means that the form holds nothing to send.
 */
#include "settings/ItemRequests.h"

#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "settings/ModelItems.h"
#include "settings/SetTermFormState.h"
#include "settings/SettingValueText.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

using SI = SettingItem::Code;
namespace Id = SetTermId;

// How the value of a plain index is taken from its text.
enum class Rule {
    Digits,   // scaled by the item's decimals
    Integer,  // the whole number; digits after a point are dropped
};

// An index with one item whose value is one text of the form.
struct PlainIndex {
    int index;
    int code;
    int edit;
    bool table;  // one-station mode takes the value table's text
    Rule rule = Rule::Digits;
};

// clang-format off
constexpr PlainIndex kPlainIndices[] = {
    {0, SI::CT_Type, 1638, true},
    {1, SI::Current_of_CT, 1639, true},
    {3, SI::VT_Ratio, 1641, false},
    {4, SI::Current_for_time_measurement, 1642, false},
    {5, SI::Cutoff_current, 1643, true},
    {6, SI::Unit_for_pulse_output, 1644, true},
    {7, SI::Alarm_value, 1645, true},
    {8, SI::Alarm_value_current, 1646, true},
    {10, SI::Pre_scale, 1648, false},
    {11, SI::Max_counting_speed, 1649, false},
    {12, SI::Unit, 1650, false},
    {13, SI::Preset_value, 1651, false},
    {14, SI::Auto_off, 1652, false},
    {18, SI::Stand_by_current, 1656, true},
    {19, SI::Stand_by_time, 1657, true},
    {26, SI::Simple_voltage, 1664, false},
    {27, SI::Simple_PF, 1665, false},
    {28, SI::Pulse_width, 1666, true},
    {30, SI::CH0_Input_range, 2220, true},
    {31, SI::CH1_Input_range, 2221, true},
    {32, SI::CH0_Max_scaling_limit, 2222, true},
    {33, SI::CH1_Max_scaling_limit, 2223, true},
    {34, SI::CH0_Min_scaling_limit, 2224, true},
    {35, SI::CH1_Min_scaling_limit, 2225, true},
    {40, SI::CH0_Max_counting_speed, 2272, true},
    {41, SI::CH1_Max_counting_speed, 2273, true},
    {42, SI::CH0_Pre_scale, 2274, true},
    {43, SI::CH1_Pre_scale, 2275, true},
    {44, SI::Demand_Targeted_value, 2293, true},
    {45, SI::Demand_Hysteresis, 2294, true},
    {46, SI::Demand_Start_time, 2295, true},
};
// clang-format on

const PlainIndex* FindPlainIndex(int index)
{
    // The indices without a row (2, 9, 15 to 17, 20 to 25, 29 and 36 to 39 within 0..46) give
    // null, which sends callers on to their own switch. The pointer goes into a static table, so
    // it stays valid.
    const auto row = std::ranges::find(kPlainIndices, index, &PlainIndex::index);
    return row == std::end(kPlainIndices) ? nullptr : &*row;
}

constexpr int kRateIndex = 9;
constexpr int kGroupRateIndex = 21;
constexpr int kCalendarIndex = 15;
constexpr int kLogIndex = 16;
constexpr int kFileIndex = 17;
constexpr int kMemoryInitIndex = 20;
constexpr int kGroupPresetIndex = 22;
constexpr int kWiringIndex = 23;
constexpr int kAverageIndex = 24;
constexpr int kSimpleIndex = 25;
constexpr int kVoltageIndex = 2;
constexpr int kStandByCurrentIndex = 18;
constexpr int kPointIndex0 = 36;
constexpr int kPointIndex1 = 37;
constexpr int kChannelAverageIndex0 = 38;
constexpr int kChannelAverageIndex1 = 39;

// The order counts: the place in this list also picks the item's OFF/ON radio pair in AddFiles, so
// a code moved here would be written from another item's radios.
constexpr int kFileCodes[] = {SI::File_Instantaneous_value, SI::File_Difference_value,
                              SI::File_Instantaneous_detailed_value};
constexpr int kVoltage400 = 400;
constexpr int kVoltageCode400 = 1;
constexpr int kVoltageCode200 = 2;
constexpr int kLogRadioCount = 6;
constexpr int kWiringRadioCount = 3;
constexpr int kAverageRadioCount = 5;
constexpr int kPointRadioCount = 6;
constexpr int kChannelAverageRadioCount = 5;
constexpr int kBytePair = 256;
constexpr int kLastBcdField = 99;
// Stand-by current below this is left out on every form but the QZ5P's.
constexpr double kLeastStandByCurrent = 1.0;

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

int DecimalsOf(int model, int code)
{
    // A code without a table row counts as having no decimals, and a negative count is raised to
    // 0, so scaling never gets a negative number of places.
    const SettingItem::Info* row = SettingItem::Find(code);
    return row ? std::max(0, SettingItem::ScaleFor(*row, model).decimals) : 0;
}

// The index 0.. of the checked radio of a group, -1 when none is.
int CheckedPosition(const SetTermFormState& form, int firstRadio, int count)
{
    // If more than one radio of the group were checked, the first would win.
    for (int i = 0; i < count; ++i)
        if (form.IsChecked(firstRadio + i))
            return i;
    return -1;
}

// The codes of an index for a model, in request order.
std::vector<int> CodesOfIndex(const SetTermFormState& form, int index, int model)
{
    // The plain table is asked first, so the switch below is reached only by indices with several
    // codes or a way of writing of their own.
    if (const PlainIndex* plain = FindPlainIndex(index))
        return {plain->code};
    switch (index) {
    case kVoltageIndex: return {SI::Voltage_range};
    case kRateIndex:
    case kGroupRateIndex: {
        // Outside one-station mode the single-station rates have no codes at all, so a read of
        // them asks for nothing, just as AddRates writes nothing. The group rates have no such
        // condition.
        if (index == kRateIndex && !form.OneStation())
            return {};
        const std::span<const int> rates = RateCodesOf(model);
        return {rates.begin(), rates.end()};
    }
    case kCalendarIndex: return {SI::Calendar_MinuteSecond, SI::Calendar_DayHour, SI::Calendar_YearMonth};
    case kLogIndex: return {SI::Log};
    case kFileIndex: return {std::begin(kFileCodes), std::end(kFileCodes)};
    case kMemoryInitIndex: return {SI::Initialize_Unit_Memory};
    case kGroupPresetIndex: return {SI::Preset_value};
    case kWiringIndex: return {SI::Phase_wire_system};
    case kAverageIndex: return {SI::Number_to_average};
    case kSimpleIndex: return {SI::Simple_measurement};
    case Id::kUnitKindIndex: return {SI::Expansion_unit_type};
    case kPointIndex0:
    // Counts on the two channels having neighbouring codes: index 37 gives CH0_Point_position + 1.
    // The averaging codes below are formed the same way.
    case kPointIndex1: return {SI::CH0_Point_position + index - kPointIndex0};
    case kChannelAverageIndex0:
    case kChannelAverageIndex1: return {SI::CH0_Number_to_average + index - kChannelAverageIndex0};
    // For the two internal reads the view index is the item code itself.
    case SI::Read_expansion_config: return {SI::Read_expansion_config};
    case SI::Read_model_code: return {SI::Read_model_code};
    default: return {};
    }
}

// Collects the requests of one index.
class Builder
{
public:
    // The form is held by reference and read only while Build runs, so it must outlive the
    // builder.
    Builder(const SetTermFormState& form, int station, bool read, int unit, int model)
        : m_form(form), m_station(station), m_read(read), m_unit(unit), m_model(model)
    {
    }

    std::vector<SettingRequest> Build(int index)
    {
        // A read-only index is read even when the caller asks for a write, so no value can be sent
        // to those items.
        if (IsReadOnlyIndex(index) || m_read) {
            for (const int code : CodesOfIndex(m_form, index, m_model))
                Add(code, SettingRequest::kReadValue, true);
            // The list is a member, so it must be moved out explicitly to avoid a copy. Afterwards
            // its content is unspecified, and Build must not be called again on the same object.
            return std::move(m_requests);
        }
        if (const PlainIndex* plain = FindPlainIndex(index))
            AddPlain(index, *plain);
        else
            AddSpecial(index);
        return std::move(m_requests);
    }

private:
    static bool IsReadOnlyIndex(int index)
    {
        return index == Id::kUnitKindIndex || index == SI::Read_expansion_config || index == SI::Read_model_code;
    }

    void Add(int code, int value, bool read)
    {
        // For a read the passed value is ignored and kReadValue stands in its place, so no read
        // request can carry a form value.
        m_requests.push_back({m_station, m_unit, code, read ? SettingRequest::kReadValue : value, read});
    }

    void AddWrite(int code, std::optional<std::int32_t> value)
    {
        // Text that does not parse arrives here as an empty optional and is dropped, so the
        // callers need no check of their own.
        if (value)
            Add(code, *value, false);
    }

    // The text of an item: the value table in one-station mode where the
    // index takes it from there, else the edit.
    QString TextOf(int code, int edit, bool table) const
    {
        // The condition is the table flag and one-station mode together. A row without the flag
        // takes the form's edit in both modes.
        return table && m_form.OneStation() ? m_form.itemText.At(m_unit, code) : m_form.Text(edit);
    }

    std::optional<std::int32_t> Digits(const QString& text, int code) const
    {
        // The decimals belong to the model and not only to the item, so the same text can give
        // different register values for two meters.
        return ScaledValue(text, DecimalsOf(m_model, code));
    }

    void AddPlain(int index, const PlainIndex& plain)
    {
        const QString text = TextOf(plain.code, plain.edit, plain.table);
        if (IsBlank(text))
            return;
        // On models other than the QZ5P a text such as "0.5" ends here without a request, while
        // "1" goes on. Text that is no number also passes this test and is left to the scaling
        // below.
        if (index == kStandByCurrentIndex && m_model != StationType::QZ5P) {
            const std::optional<double> number = PlainDecimalValue(text);
            if (number && *number < kLeastStandByCurrent)
                return;
        }
        AddWrite(plain.code, plain.rule == Rule::Digits ? Digits(text, plain.code) : ScaledValue(text, 0));
    }

    void AddSpecial(int index)
    {
        switch (index) {
        case kVoltageIndex: AddVoltage(); break;
        case kRateIndex: AddRates(false); break;
        case kGroupRateIndex: AddRates(true); break;
        case kCalendarIndex: AddCalendar(); break;
        case kLogIndex: AddLog(); break;
        case kFileIndex: AddFiles(); break;
        case kMemoryInitIndex: AddSwitch(SI::Initialize_Unit_Memory, 1658, Id::kMemoryInitRadios); break;
        case kGroupPresetIndex: AddGroupPreset(); break;
        case kWiringIndex: AddWiring(); break;
        case kAverageIndex: AddAverage(); break;
        case kSimpleIndex: AddSwitch(SI::Simple_measurement, 1663, Id::kSimpleRadios); break;
        case kPointIndex0:
        case kPointIndex1: AddPointPosition(index - kPointIndex0); break;
        case kChannelAverageIndex0:
        case kChannelAverageIndex1: AddChannelAverage(index - kChannelAverageIndex0); break;
        default: break;
        }
    }

    void AddVoltage()
    {
        const QString text = m_form.Text(1640);
        if (IsBlank(text))
            return;
        const std::optional<std::int32_t> volts = ScaledValue(text, 0);
        // The register takes a code and not the volts: "400" is sent as 1 and "200" as 2.
        // DescribeVoltage in ItemValueDisplay.cpp maps the codes back.
        Add(SI::Voltage_range, volts == kVoltage400 ? kVoltageCode400 : kVoltageCode200, false);
    }

    // Rates go in one-station mode only; a blank rate is left out, the
    // others of the group still go. Each model gets the rates it holds, from
    // the rows that the form shows it (a loaded project file holds them all).
    void AddRates(bool group)
    {
        if (!group && !m_form.OneStation())
            return;
        for (const int code : RateCodesOf(m_model)) {
            // The edit depends on the model and on whether the group's rates are meant, so the
            // text and the usable test below must both go by this same id.
            const int edit = RateEditOf(m_model, code, group);
            const QString text = m_form.Text(edit);
            if (!IsBlank(text) && (m_form.projectLoaded || m_form.IsUsable(edit)))
                AddWrite(code, Digits(text, code));
        }
    }

    static std::optional<int> Field(const QString& text)
    {
        // A blank field counts as 0, while a number outside 0..99 or unreadable text gives no
        // value. AddCalendar relies on this difference.
        if (IsBlank(text))
            return 0;
        const std::optional<std::int32_t> value = ScaledValue(text, 0);
        if (!value || *value < 0 || *value > kLastBcdField)
            return std::nullopt;
        return *value;
    }

    // Puts the tens in the upper four bits and the units in the lower: 45 becomes 0x45, which is
    // 69. It holds for 0..99 only, the range that Field lets through.
    static int Bcd(int value) { return (value / 10) << 4 | value % 10; }
    // The first value lands in the high byte: 12 and 34 give 0x1234.
    static int BcdPair(int high, int low) { return Bcd(high) << 8 | Bcd(low); }

    // The clock as three BCD words; a blank hour or month, or a field that
    // is no two-digit number, leaves out all three.
    void AddCalendar()
    {
        // These two need a test of their own, because Field would turn a blank into 0. A blank
        // minute, day or year does go out as 0.
        if (IsBlank(m_form.Text(Id::kHourEdit)) || IsBlank(m_form.Text(Id::kMonthEdit)))
            return;
        const std::optional<int> minute = Field(m_form.Text(Id::kMinuteEdit));
        const std::optional<int> day = Field(m_form.Text(Id::kDayEdit));
        const std::optional<int> hour = Field(m_form.Text(Id::kHourEdit));
        const std::optional<int> year = Field(m_form.Text(Id::kYearEdit));
        const std::optional<int> month = Field(m_form.Text(Id::kMonthEdit));
        if (!minute || !day || !hour || !year || !month)
            return;
        // Nothing is added until all five fields have passed, so the clock is never sent in part.
        // The seconds are always written as 0: minute 30 gives 0x3000.
        Add(SI::Calendar_MinuteSecond, BcdPair(*minute, 0), false);
        Add(SI::Calendar_DayHour, BcdPair(*day, *hour), false);
        Add(SI::Calendar_YearMonth, BcdPair(*year, *month), false);
    }

    void AddLog()
    {
        const QString text = TextOf(SI::Log, 1654, true);
        if (IsBlank(text))
            return;
        // The radios decide only whether a period is set at all. With none checked 0 is written;
        // otherwise the number comes from the text and not from the radio's position.
        if (CheckedPosition(m_form, Id::kLogRadios, kLogRadioCount) < 0)
            Add(SI::Log, 0, false);
        else
            AddWrite(SI::Log, Digits(text, SI::Log));
    }

    // A switch that the form shows with neither OFF nor ON chosen (a meter
    // not read yet) is left as the meter has it.
    void AddFiles()
    {
        // Each item owns two neighbouring radios, OFF first: for k = 1 they are the group's third
        // and fourth. OFF gives 0 and ON gives 1.
        for (int k = 0; k < static_cast<int>(std::size(kFileCodes)); ++k) {
            const int off = Id::kFileRadios + 2 * k;
            if (m_form.IsChecked(off) || m_form.IsChecked(off + 1))
                Add(kFileCodes[k], m_form.IsChecked(off) ? 0 : 1, false);
        }
    }

    // An OFF/ON pair: 1 when ON is checked, else 0.
    void AddSwitch(int code, int holder, int offRadio)
    {
        // The holder's text is never sent. It only tells whether the form has a value for the
        // switch, and a blank one leaves the meter's setting alone.
        if (IsBlank(m_form.Text(holder)))
            return;
        Add(code, m_form.IsChecked(offRadio + 1) ? 1 : 0, false);
    }

    void AddGroupPreset()
    {
        const int model = m_model;
        // Four models take the preset from one edit and the others from the QZ2E edit. The value
        // table is not asked, unlike for plain index 13 in neither mode, although both write
        // Preset_value.
        const bool sixDigits = model == StationType::QZ6C || model == StationType::QZ6CPulse
                               || model == StationType::QZ3T || model == StationType::QZ5P;
        const QString text = m_form.Text(sixDigits ? Id::kGroupPresetEdit : Id::kGroupPresetQZ2EEdit);
        if (!IsBlank(text))
            AddWrite(SI::Preset_value, ScaledValue(text, 0));
    }

    void AddWiring()
    {
        if (IsBlank(m_form.Text(1661)))
            return;
        // The radio's position is the register value. With text in the holder but no radio
        // checked, the -1 is raised to 0, so the first system is sent.
        Add(SI::Phase_wire_system, std::max(0, CheckedPosition(m_form, Id::kWiringRadios, kWiringRadioCount)), false);
    }

    // One station writes the register as the value table holds it; the
    // other modes give every unit of a pair the count of the checked radio.
    void AddAverage()
    {
        // The table text already holds both units' counts in one number, so it must go out
        // unsplit: 1032 stands for 4 in the high byte and 8 in the low byte.
        if (m_form.OneStation()) {
            const QString text = m_form.itemText.At(m_unit, SI::Number_to_average);
            if (!IsBlank(text))
                AddWrite(SI::Number_to_average, ScaledValue(text, 0));
            return;
        }
        const int position = CheckedPosition(m_form, Id::kAverageRadios, kAverageRadioCount);
        const QString caption = position < 0 ? m_form.Text(1662) : m_form.Text(Id::kAverageRadios + position);
        if (IsBlank(caption))
            return;
        // The count is read from the radio's caption and put in both bytes: caption "4" gives 4 *
        // 256 + 4 = 1028. Without a checked radio, text in the holder still leads to a write, of
        // 0.
        const int count = position < 0 ? 0 : ScaledValue(caption, 0).value_or(0);
        Add(SI::Number_to_average, count * kBytePair + count, false);
    }

    // The register holds the divisor 1, 10 .. 100000. The hidden edit of
    // the other modes holds the radio's position, which is no divisor: the
    // value comes from the checked radio.
    void AddPointPosition(int channel)
    {
        const int code = SI::CH0_Point_position + channel;
        if (m_form.OneStation()) {
            const QString text = m_form.itemText.At(m_unit, code);
            if (!IsBlank(text))
                AddWrite(code, ScaledValue(text, 0));
            return;
        }
        const int first = channel == 0 ? Id::kPointRadios0 : Id::kPointRadios1;
        const int position = CheckedPosition(m_form, first, kPointRadioCount);
        if (position < 0)
            return;
        // Ten to the power of the position: the first radio gives 1 and the fourth gives 1000.
        // With no radio checked the method has already returned.
        int divisor = 1;
        for (int i = 0; i < position; ++i)
            divisor *= 10;
        Add(code, divisor, false);
    }

    // The register holds 0..4 for 0, 2, 4, 8, 16 samples: the other modes
    // take the checked radio's position.
    void AddChannelAverage(int channel)
    {
        const int code = SI::CH0_Number_to_average + channel;
        if (m_form.OneStation()) {
            const QString text = m_form.itemText.At(m_unit, code);
            if (!IsBlank(text))
                AddWrite(code, Digits(text, code));
            return;
        }
        const int first = channel == 0 ? Id::kChannelAverageRadios0 : Id::kChannelAverageRadios1;
        const int position = CheckedPosition(m_form, first, kChannelAverageRadioCount);
        // Position 2, the radio for 4 samples, writes 2. This differs from AddAverage, which sends
        // the count itself.
        if (position >= 0)
            Add(code, position, false);
    }

    const SetTermFormState& m_form;
    const int m_station;
    const bool m_read;
    const int m_unit;
    const int m_model;
    std::vector<SettingRequest> m_requests;
};

}  // namespace

std::vector<int> CodesOfViewIndex(const SetTermFormState& form, int index)
{
    // The form's own model decides which rates are listed here; the other indices do not depend on
    // it.
    return CodesOfIndex(form, index, form.formModel);
}

std::vector<SettingRequest> ItemRequests(const SetTermFormState& form, int index, int station, bool read, int unit,
                                         int model)
{
    return Builder(form, station, read, unit, model == kFormModel ? form.formModel : model).Build(index);
}
