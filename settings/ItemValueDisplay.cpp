/*
 * Works out what the form and the panel show for one item's value and returns it as an
 * ItemDisplay; it changes no control itself. The entry is parsed once, then Describe drops rates
 * that the face lacks, looks up the screens, and fills in texts, radios and panel from a table row
 * or the item's own method. An empty entry means no value, which for most items clears the text
 * and the radios. Texts written during the call are remembered, so later steps see them before the
 * form does. Only the averaging counts and the unit kind last between calls, in the state that the
 * caller passes in.
 */
#include "settings/ItemValueDisplay.h"

#include "model/NumberFormat.h"
#include "model/SettingItem.h"
#include "settings/SetTermIds.h"
#include "settings/SettingValueText.h"

#include <QHash>
#include <algorithm>
#include <cstdint>
#include <span>

namespace {

using SI = SettingItem::Code;
namespace Id = SetTermId;
using Panel = ItemDisplay::Panel;

constexpr int F6C = PanelFace::QZ6C;
constexpr int F6D = PanelFace::QZ6D;
constexpr int F9H = PanelFace::QZ9H;
constexpr int F2E = PanelFace::QZ2E;
constexpr int F3T = PanelFace::QZ3T;
constexpr int F5P = PanelFace::QZ5P;

constexpr int kMaxModes = 4;

// The settings screens an item puts, whatever the face (the faces named
// are those whose mode property gets the screen).
struct ModeRow {
    // Only the first `count` modes are real; the rest of the array is zero-filled. A row whose
    // count is too high would put empty screens into the result, and one too low would lose
    // screens.
    int code;
    std::array<FaceMode, kMaxModes> modes;
    int count;
};

// clang-format off
constexpr ModeRow kModeRows[] = {
    {SI::CT_Type, {{{F6C, 15}, {F3T, 22}, {F5P, 51}}}, 3},
    {SI::Current_of_CT, {{{F6C, 16}, {F6D, 7}, {F3T, 23}, {F5P, 52}}}, 4},
    {SI::Voltage_range, {{{F3T, 24}}}, 1},
    {SI::VT_Ratio, {{{F6C, 19}, {F3T, 25}, {F5P, 53}}}, 3},
    {SI::Current_for_time_measurement, {{{F6C, 20}, {F3T, 26}, {F5P, 58}}}, 3},
    {SI::Cutoff_current, {{{F6C, 21}, {F3T, 27}, {F5P, 59}}}, 3},
    {SI::Unit_for_pulse_output, {{{F6C, 17}, {F6D, 8}, {F3T, 28}, {F5P, 60}}}, 4},
    {SI::Alarm_value, {{{F6C, 18}, {F3T, 29}, {F5P, 61}}}, 3},
    {SI::Rate_JPY, {{{F6C, 30}, {F6D, 1}}}, 2},
    {SI::Rate_DOLLAR, {{{F6C, 31}, {F6D, 2}}}, 2},
    {SI::Rate_EURO, {{{F6C, 32}, {F6D, 3}}}, 2},
    {SI::Rate_CNY, {{{F6C, 33}}}, 1},
    {SI::Rate_CHG, {{{F6C, 34}, {F3T, 33}, {F5P, 66}}}, 3},
    {SI::Rate_CO2, {{{F6C, 35}, {F3T, 34}, {F5P, 67}}}, 3},
    {SI::Max_counting_speed, {{{F6C, 27}, {F3T, 35}, {F5P, 68}}}, 3},
    {SI::Unit, {{{F6C, 29}}}, 1},
    {SI::Preset_value, {{{F6C, 25}, {F3T, 31}, {F5P, 65}}}, 3},
    {SI::Auto_off, {{{F6C, 28}, {F3T, 37}, {F5P, 70}}}, 3},
    {SI::Calendar_MinuteSecond, {{{F2E, 37}, {F3T, 42}}}, 2},
    {SI::Calendar_DayHour, {{{F2E, 35}, {F3T, 40}}}, 2},
    {SI::Calendar_YearMonth, {{{F2E, 33}, {F3T, 38}}}, 2},
    {SI::Log, {{{F2E, 38}, {F3T, 45}, {F5P, 92}}}, 3},
    {SI::Initialize_Unit_Memory, {{{F2E, 39}, {F3T, 43}}}, 2},
    {SI::Alarm_value_current, {{{F3T, 30}, {F5P, 62}}}, 2},
    {SI::Stand_by_current, {{{F3T, 32}, {F5P, 63}}}, 2},
    {SI::Stand_by_time, {{{F3T, 32}, {F5P, 64}}}, 2},
    {SI::File_Instantaneous_value, {{{F3T, 44}}}, 1},
    {SI::File_Difference_value, {{{F3T, 44}}}, 1},
    {SI::File_Instantaneous_detailed_value, {{{F3T, 44}}}, 1},
    {SI::Phase_wire_system, {{{F5P, 50}}}, 1},
    {SI::Number_to_average, {{{F5P, 54}}}, 1},
    {SI::Simple_measurement, {{{F5P, 55}}}, 1},
    {SI::Simple_voltage, {{{F5P, 56}}}, 1},
    {SI::Simple_PF, {{{F5P, 57}}}, 1},
    {SI::Pulse_width, {{{F5P, 93}}}, 1},
    {SI::CH0_Input_range, {{{F5P, 71}}}, 1},
    {SI::CH1_Input_range, {{{F5P, 72}}}, 1},
    {SI::CH0_Max_scaling_limit, {{{F5P, 73}}}, 1},
    {SI::CH1_Max_scaling_limit, {{{F5P, 74}}}, 1},
    {SI::CH0_Min_scaling_limit, {{{F5P, 75}}}, 1},
    {SI::CH1_Min_scaling_limit, {{{F5P, 76}}}, 1},
    {SI::CH0_Point_position, {{{F5P, 79}}}, 1},
    {SI::CH1_Point_position, {{{F5P, 80}}}, 1},
    {SI::CH0_Number_to_average, {{{F5P, 77}}}, 1},
    {SI::CH1_Number_to_average, {{{F5P, 78}}}, 1},
    {SI::CH0_Max_counting_speed, {{{F5P, 81}}}, 1},
    {SI::CH1_Max_counting_speed, {{{F5P, 82}}}, 1},
    {SI::CH0_Pre_scale, {{{F5P, 83}}}, 1},
    {SI::CH1_Pre_scale, {{{F5P, 84}}}, 1},
    {SI::Demand_Targeted_value, {{{F2E, 41}, {F3T, 46}}}, 2},
    {SI::Demand_Hysteresis, {{{F2E, 42}, {F3T, 47}}}, 2},
    {SI::Demand_Start_time, {{{F2E, 43}, {F3T, 48}}}, 2},
};
// clang-format on

// The pre-scale's screen differs on the QZ2E face.
constexpr FaceMode kPreScaleQZ2E = {F2E, 31};
// Used for every face but the QZ2E, so the list carries the screens of three faces at once.
constexpr FaceMode kPreScaleOthers[] = {{F6C, 26}, {F3T, 36}, {F5P, 69}};

// Items shown by a value edit alone: its text, decimals and panel rule.
enum class PanelRule {
    // The panel part of the result keeps its default.
    None,
    Plain,     // Value := the text just written
    Mnemonic,  // by MnemonicValue with the row's mnemonic
};

// An item with a row here is handled by DescribeEdit alone; DescribeItem then never reaches its
// switch. The mnemonic counts only with the Mnemonic rule, and an empty one leaves the text
// without a name before it.
struct EditRow {
    int code;
    int edit;
    int decimals;
    PanelRule panel;
    const char* mnemonic = "";
};

// clang-format off
constexpr EditRow kEditRows[] = {
    {SI::Current_of_CT, 1639, 0, PanelRule::Mnemonic, "CT-1"},
    {SI::VT_Ratio, 1641, 2, PanelRule::Mnemonic, "VT  "},
    {SI::Current_for_time_measurement, 1642, 1, PanelRule::Mnemonic, "HM-A"},
    {SI::Cutoff_current, 1643, 1, PanelRule::Mnemonic, "CUTA"},
    {SI::Auto_off, 1652, 0, PanelRule::Mnemonic, "OFF "},
    // The alarm current of the stand-by alarm has one decimal on every model.
    {SI::Stand_by_current, 1656, 1, PanelRule::None},
    {SI::Stand_by_time, 1657, 0, PanelRule::None},
    {SI::Simple_voltage, 1664, 1, PanelRule::Mnemonic},
    {SI::Simple_PF, 1665, 2, PanelRule::Mnemonic},
    {SI::Pulse_width, 1666, 0, PanelRule::None},
    {SI::CH0_Max_scaling_limit, 2222, 0, PanelRule::None},
    {SI::CH1_Max_scaling_limit, 2223, 0, PanelRule::None},
    {SI::CH0_Min_scaling_limit, 2224, 0, PanelRule::None},
    {SI::CH1_Min_scaling_limit, 2225, 0, PanelRule::None},
    {SI::CH0_Pre_scale, 2274, 3, PanelRule::None},
    {SI::CH1_Pre_scale, 2275, 3, PanelRule::None},
    {SI::Demand_Targeted_value, 2293, 2, PanelRule::None},
    {SI::Demand_Hysteresis, 2294, 0, PanelRule::None},
    {SI::Demand_Start_time, 2295, 0, PanelRule::None},
};
// clang-format on

// Items chosen by radio buttons: the values that select each radio in turn.
struct RadioRow {
    int code;
    int firstRadio;
    std::span<const std::int64_t> values;
};

// In these lists the place of a value is the offset of its radio, so the order must follow the
// radios on the form: 100 is at place 3 and selects the fourth CT radio.
constexpr std::int64_t kCtRatings[] = {1, 5, 50, 100, 250, 400, 600};
constexpr std::int64_t kOneTwo[] = {1, 2};
constexpr std::int64_t kZeroToThree[] = {0, 1, 2, 3};
constexpr std::int64_t kZeroToTwo[] = {0, 1, 2};
constexpr std::int64_t kZeroOne[] = {0, 1};
constexpr std::int64_t kZeroToFour[] = {0, 1, 2, 3, 4};
constexpr std::int64_t kLogMinutes[] = {1, 5, 10, 15, 30, 60};
constexpr std::int64_t kLogPeriods[] = {1, 2, 3, 4, 5, 6};
constexpr std::int64_t kDivisors[] = {1, 10, 100, 1000, 10000, 100000};
constexpr std::int64_t kChannelSpeeds[] = {30, 50000};
constexpr std::int64_t kAverageCounts[] = {0, 2, 4, 8, 16};

constexpr int kAverageRadioCount = 5;
constexpr int kBytePair = 256;
constexpr int kUnitsPerPair = 2;
constexpr int kMaxSpeedLow = 30;
constexpr int kMaxSpeedHigh = 2000;
constexpr int kMaxSpeedHighQZ5P = 50000;

// An empty entry and an entry of 0 both have the number 0; only `held` tells them apart. The
// fraction is kept for texts with decimals, the whole part for matching against radios and codes.
struct Value {
    bool held = false;  // the entry holds a value
    double v = 0;
    std::int64_t n = 0;
};

Value ParseEntry(const QString& entry)
{
    Value value;
    value.held = !entry.isEmpty();
    // An entry that is not empty but no plain decimal number counts as a held 0.
    if (value.held)
        value.v = PlainDecimalValue(entry).value_or(0);
    // The cast drops the fraction towards zero, so "5.9" is matched as 5.
    value.n = static_cast<std::int64_t>(value.v);
    return value;
}

// The position of n in the list, -1 when it is none of them.
int PositionOf(std::span<const std::int64_t> values, std::int64_t n)
{
    const auto it = std::ranges::find(values, n);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

class Describer
{
public:
    // Both references must stay valid until Describe returns. The state is written as well as
    // read.
    Describer(const ItemDisplayInput& input, ItemDisplayState& state)
        : m_in(input), m_state(state), m_value(ParseEntry(input.entry))
    {
    }

    ItemDisplay Describe()
    {
        // The test comes before anything is filled in, so a skipped result carries no screens,
        // texts or radios that the caller could apply.
        if (IsMissingRate()) {
            m_out.skipped = true;
            return m_out;
        }
        PutModes();
        DescribeItem();
        return m_out;
    }

private:
    bool FaceIs(std::initializer_list<int> faces) const { return std::ranges::find(faces, m_in.face) != faces.end(); }
    bool EightCharacters() const { return FaceIs({F9H, F2E}); }

    // Rates a face does not show leave everything but Online as it was.
    bool IsMissingRate() const
    {
        // The yen rate is not listed, since DescribeYenRate has a branch for each kind of face.
        // The QZ6D lacks only the CHG and CO2 rates; the eight-character faces lack all five named
        // here.
        switch (m_in.code) {
        case SI::Rate_DOLLAR:
        case SI::Rate_EURO:
        case SI::Rate_CNY: return EightCharacters();
        case SI::Rate_CHG:
        case SI::Rate_CO2: return FaceIs({F6D, F9H, F2E});
        default: return false;
        }
    }

    void PutModes()
    {
        // The one item whose screens depend on the current face. For the others the row is
        // returned whole, whichever face is in use.
        if (m_in.code == SI::Pre_scale) {
            if (m_in.face == F2E)
                m_out.modes.push_back(kPreScaleQZ2E);
            else
                m_out.modes.assign(std::begin(kPreScaleOthers), std::end(kPreScaleOthers));
            return;
        }
        const auto row = std::ranges::find(kModeRows, m_in.code, &ModeRow::code);
        // An item without a row, such as the expansion unit type, gets no screens.
        if (row != std::end(kModeRows))
            m_out.modes.assign(row->modes.begin(), row->modes.begin() + row->count);
    }

    // Without a value the text is empty and not "0", so writing it clears the control.
    QString Text(int decimals) const { return m_value.held ? FormatTruncated(m_value.v, decimals) : QString(); }

    void Write(int id, const QString& text)
    {
        // Recorded twice on purpose: the list keeps the order of the writes for the caller, and
        // the map lets Current find the latest text of a control.
        m_out.texts.emplace_back(id, text);
        m_written.insert(id, text);
    }
    QString Current(int id) const
    {
        // The form still has its old texts while the result is being built, so a text written in
        // this call must win, even an empty one. Without a controlText callback an unwritten
        // control reads as empty.
        if (m_written.contains(id))
            return m_written.value(id);
        return m_in.controlText ? m_in.controlText(id) : QString();
    }

    // Records the id of the edit and not its text, whereas Plain below stores the finished text
    // itself.
    void Mnemonic(const char* mnemonic, int edit) { m_out.panel = {Panel::Kind::Mnemonic, mnemonic, edit, {}}; }
    void Plain(const QString& text) { m_out.panel = {Panel::Kind::Text, {}, 0, text}; }

    // Clears the radios and selects the one whose value the entry holds; the
    // position selected, -1 for none.
    int SelectRadio(int firstRadio, std::span<const std::int64_t> values, int radios = -1)
    {
        // A negative `radios` means one radio for each value in the list.
        const int count = radios < 0 ? static_cast<int>(values.size()) : radios;
        for (int i = 0; i < count; ++i)
            m_out.cleared.push_back(firstRadio + i);
        // With CT ratings and a value of 100 the position is 3, so firstRadio + 3 is selected.
        // With no value, or one not in the list, all radios of the group are cleared and none is
        // selected.
        const int position = m_value.held ? PositionOf(values, m_value.n) : -1;
        if (position >= 0)
            m_out.selected = firstRadio + position;
        return position;
    }

    void DescribeItem()
    {
        // The table goes first, so a code present both here and in the switch would follow its
        // row.
        const auto edit = std::ranges::find(kEditRows, m_in.code, &EditRow::code);
        if (edit != std::end(kEditRows)) {
            DescribeEdit(*edit);
            return;
        }
        switch (m_in.code) {
        case SI::CT_Type: DescribeCtType(); break;
        case SI::Voltage_range: DescribeVoltage(); break;
        case SI::Unit_for_pulse_output: DescribePulseUnit(); break;
        // The last argument says whether the face shows a held value as plain text: both
        // eight-character faces for the alarm value, but only the QZ2E for the preset further
        // down.
        case SI::Alarm_value: DescribeChosenPlainOrEdit(1645, 2, EightCharacters()); break;
        case SI::Rate_JPY: DescribeYenRate(); break;
        case SI::Rate_DOLLAR: DescribeRate(1744, 3); break;
        case SI::Rate_EURO: DescribeRate(1745, 3); break;
        case SI::Rate_CNY: DescribeRate(1746, 2); break;
        case SI::Rate_CHG: DescribeRate(1747, 2); break;
        case SI::Rate_CO2: DescribeRate(1748, 3); break;
        case SI::Pre_scale: DescribePreScale(); break;
        case SI::Max_counting_speed: DescribeMaxSpeed(); break;
        case SI::Unit: DescribeCountUnit(); break;
        case SI::Preset_value: DescribeChosenPlainOrEdit(1651, 0, m_in.face == F2E); break;
        case SI::Calendar_MinuteSecond:
        case SI::Calendar_DayHour:
        case SI::Calendar_YearMonth: DescribeCalendar(); break;
        case SI::Log: DescribeLog(); break;
        case SI::Initialize_Unit_Memory: DescribeMemoryInit(); break;
        case SI::Alarm_value_current: DescribeAlarmCurrent(); break;
        case SI::File_Instantaneous_value:
        case SI::File_Difference_value:
        case SI::File_Instantaneous_detailed_value: DescribeFile(); break;
        case SI::Phase_wire_system: DescribeWiring(); break;
        case SI::Number_to_average: DescribeAverage(); break;
        case SI::Simple_measurement: DescribeSimple(); break;
        case SI::Expansion_unit_type: DescribeUnitKind(); break;
        case SI::CH0_Input_range:
        case SI::CH1_Input_range: DescribeInputRange(); break;
        case SI::CH0_Point_position:
        case SI::CH1_Point_position: DescribePointPosition(); break;
        case SI::CH0_Number_to_average:
        case SI::CH1_Number_to_average: DescribeChannelAverage(); break;
        case SI::CH0_Max_counting_speed:
        case SI::CH1_Max_counting_speed: DescribeChannelSpeed(); break;
        default: break;
        }
    }

    void DescribeEdit(const EditRow& row)
    {
        const QString text = Text(row.decimals);
        // An empty text is written too, so that the edit does not keep the value of an earlier
        // item or unit.
        Write(row.edit, text);
        if (row.panel == PanelRule::Mnemonic)
            Mnemonic(row.mnemonic, row.edit);
        else if (row.panel == PanelRule::Plain)
            Plain(text);
    }

    void DescribeCtType()
    {
        // A number that is no listed rating, such as 75, selects no radio and empties the edit
        // instead of being shown.
        const bool chosen = SelectRadio(Id::kCtTypeRadios, kCtRatings) >= 0;
        Write(1638, chosen ? Text(0) : QString());
        Mnemonic("CT-T", 1638);
    }

    void DescribeVoltage()
    {
        // The register holds codes: 1 stands for 400 V and 2 for 200 V, the reverse of AddVoltage
        // in ItemRequests.cpp. Any other value leaves the edit empty.
        const int position = SelectRadio(Id::kVoltageRadios, kOneTwo);
        Write(1640, position == 0 ? QStringLiteral("400") : position == 1 ? QStringLiteral("200") : QString());
        Mnemonic("VOLT", 1640);
    }

    // The meters with an eight-character display show a held value as it
    // is; otherwise, and without a value, the edit's text.
    void DescribeChosenPlainOrEdit(int edit, int decimals, bool plainFace)
    {
        const QString text = Text(decimals);
        Write(edit, text);
        // Without a value the panel goes by the edit even on a plain face, through an empty
        // mnemonic.
        if (plainFace && m_value.held)
            Plain(text);
        else
            Mnemonic("", edit);
    }

    void DescribeYenRate()
    {
        constexpr int kJpyEdit = 1743;
        constexpr int kChgEdit = 1747;
        constexpr int kRateShown = 1647;
        // The faces differ in decimals and in target. The eight-character ones show two decimals
        // behind "RATE"; the QZ3T and QZ5P put the value in the CHG edit and leave the panel and
        // the shown rate alone; the rest show one decimal.
        if (EightCharacters()) {
            const QString text = Text(2);
            Write(kJpyEdit, text);
            Write(kRateShown, text);
            // Keeps the last five characters after padding: "1.25" gives "RATE 1.25", while a text
            // longer than five loses its front.
            Plain(QStringLiteral("RATE") + (QStringLiteral("    ") + text).right(5));
        } else if (FaceIs({F3T, F5P})) {
            Write(kChgEdit, Text(2));
        } else {
            const QString text = Text(1);
            Write(kJpyEdit, text);
            Write(kRateShown, text);
            Plain(text);
        }
    }

    void DescribeRate(int edit, int decimals)
    {
        constexpr int kRateShown = 1647;
        const QString text = Text(decimals);
        Write(edit, text);
        // All rates share this one control, so it holds whichever rate was described last.
        Write(kRateShown, text);
        Plain(text);
    }

    void DescribePreScale()
    {
        const QString text = Text(3);
        Write(1648, text);
        if (m_in.face == F2E)
            Plain(text);
        else
            Mnemonic("PSCL", 1648);
    }

    void DescribeMaxSpeed()
    {
        // Both high speeds, 2000 and 50000, select the same radio, as 30 selects the other. Any
        // other speed selects none, and the edit is then emptied.
        m_out.cleared = {1686, 1687};
        if (m_value.held && m_value.n == kMaxSpeedLow)
            m_out.selected = 1686;
        else if (m_value.held && (m_value.n == kMaxSpeedHigh || m_value.n == kMaxSpeedHighQZ5P))
            m_out.selected = 1687;
        Write(1649, m_out.selected ? Text(0) : QString());
        Mnemonic("  Hz", 1649);
    }

    void DescribeCountUnit()
    {
        // The unit is a code 0..3 that equals the radio's position; the edit gets the code and not
        // the unit's name.
        const bool chosen = SelectRadio(Id::kCountUnitRadios, kZeroToThree) >= 0;
        Write(1650, chosen ? Text(0) : QString());
        Mnemonic("", 1650);
    }

    void DescribeCalendar()
    {
        constexpr int kCalendarShown = 1653;
        // The texts come from the calendar array and not from the entry: year, month, day, hour
        // and minute at places 0 to 4.
        const auto& cal = m_in.calendar;
        if (m_in.code == SI::Calendar_MinuteSecond) {
            Write(Id::kMinuteEdit, cal[4]);
            // Only the minute is written in this call, so the hour comes from the form's present
            // text: "09" and "30" give "0930". The month in the next branch is taken from the form
            // in the same way.
            Write(kCalendarShown, Current(Id::kHourEdit) + Current(Id::kMinuteEdit));
        } else if (m_in.code == SI::Calendar_DayHour) {
            Write(Id::kHourEdit, cal[3]);
            Write(Id::kDayEdit, cal[2]);
            Write(kCalendarShown, Current(Id::kMonthEdit) + Current(Id::kDayEdit));
        } else {
            Write(Id::kMonthEdit, cal[1]);
            Write(Id::kYearEdit, cal[0]);
            Write(kCalendarShown, Current(Id::kYearEdit));
        }
        Mnemonic(" CAL", kCalendarShown);
    }

    // A QZ5P holds the period in minutes, the other meters by its number.
    void DescribeLog()
    {
        constexpr int kLogShown = 1654;
        // The same number can mean different radios: 5 selects the second on a QZ5P, where it is
        // minutes, but the fifth on other meters, where it is a period number.
        const int position = SelectRadio(Id::kLogRadios, m_in.qz5p ? kLogMinutes : kLogPeriods);
        // A match marks the selection as a click and writes no text here; only a missing match
        // empties the shown text.
        if (position >= 0)
            m_out.selectedIsClick = true;
        else
            Write(kLogShown, QString());
        Mnemonic(" LOG", kLogShown);
    }

    void DescribeMemoryInit()
    {
        // 0 selects the OFF radio and 1 the ON radio, the same pairing that AddSwitch uses for
        // writing.
        const int position = SelectRadio(Id::kMemoryInitRadios, kZeroOne);
        Write(1658, position == 0 ? QStringLiteral(" OFF") : position == 1 ? QStringLiteral(" ON") : QString());
        Mnemonic("SFMT", 1658);
    }

    void DescribeAlarmCurrent()
    {
        const QString text = Text(1);
        Write(1646, text);
        // On the eight-character faces only the edit is written, and the panel part keeps its
        // default.
        if (!EightCharacters())
            Plain(text);
    }

    void DescribeFile()
    {
        // Counts on the three file codes being consecutive. The difference value has k = 1, so its
        // pair starts two radios further on, and a value of 1 selects the second of that pair.
        const int k = m_in.code - SI::File_Instantaneous_value;
        if (SelectRadio(Id::kFileRadios + 2 * k, kZeroOne) >= 0)
            m_out.selectedIsClick = true;
    }

    void DescribeWiring()
    {
        static const QString kCaptions[] = {QStringLiteral("1P2W"), QStringLiteral("1P3W"), QStringLiteral("3P3W")};
        const int position = SelectRadio(Id::kWiringRadios, kZeroToTwo);
        // The guard is needed because the position is -1 when nothing matches, which must not
        // index the captions.
        Write(1661, position >= 0 ? kCaptions[position] : QString());
        Mnemonic("SYST", 1661);
    }

    // One register holds the counts of a pair of units: the even unit's in
    // the high byte, the odd unit's in the low byte.
    void DescribeAverage()
    {
        // The unit indexes the kept counts directly, so one outside the range is moved to the
        // nearest end.
        const int unit = std::clamp(m_in.unit, 0, static_cast<int>(m_state.avgCount.size()) - 1);
        if (m_value.held) {
            for (int i = 0; i < kAverageRadioCount; ++i)
                m_out.cleared.push_back(Id::kAverageRadios + i);
            // Both halves are kept, so one reading serves two units. For unit 3 and the value
            // 1032, `even` is 2: unit 2 gets 4 and unit 3 gets 8, which selects the fourth radio.
            // The partner at even + 1 requires an even number of kept counts.
            const int even = unit - unit % kUnitsPerPair;
            m_state.avgCount[static_cast<std::size_t>(even)] = static_cast<int>(m_value.n / kBytePair);
            m_state.avgCount[static_cast<std::size_t>(even + 1)] = static_cast<int>(m_value.n % kBytePair);
            const int position = PositionOf(kAverageCounts, m_state.avgCount[static_cast<std::size_t>(unit)]);
            if (position >= 0)
                m_out.selected = Id::kAverageRadios + position;
        }
        // Without a held value the radios stay as they are and the text comes from the count kept
        // from an earlier reading of the pair. A count that has no radio is shown as empty.
        const int count = m_state.avgCount[static_cast<std::size_t>(unit)];
        Write(1662, PositionOf(kAverageCounts, count) >= 0 ? QString::number(count) : QString());
        Mnemonic("", 1662);
    }

    void DescribeSimple()
    {
        const int position = SelectRadio(Id::kSimpleRadios, kZeroOne);
        // The edit gets the caption of the selected radio as the form shows it, not the number 0
        // or 1.
        Write(1663, position >= 0 ? Current(Id::kSimpleRadios + position) : QString());
        Mnemonic("", 1663);
    }

    void DescribeUnitKind()
    {
        // Without a value the kind known so far stays, and no repaint is asked for.
        if (!m_value.held)
            return;
        m_state.unitKind = static_cast<int>(m_value.n);
        m_out.repaintUnitKinds = true;
    }

    int Channel() const
    {
        // Every code not listed counts as channel 0. A new item of channel 1 must be added here,
        // or its value would land in the controls of channel 0.
        switch (m_in.code) {
        case SI::CH1_Input_range:
        case SI::CH1_Point_position:
        case SI::CH1_Number_to_average:
        case SI::CH1_Max_counting_speed: return 1;
        default: return 0;
        }
    }

    void DescribeInputRange()
    {
        const int channel = Channel();
        const int first = channel == 0 ? Id::kInputRangeRadios0 : Id::kInputRangeRadios1;
        // As with the log period, a match is passed on as a click without a text; the edit is
        // written only to empty it.
        if (SelectRadio(first, kZeroToThree) >= 0)
            m_out.selectedIsClick = true;
        else
            Write(2220 + channel, QString());
    }

    void DescribePointPosition()
    {
        const int channel = Channel();
        // The register holds a divisor but the edit holds the radio's position: 1000 is written as
        // "3". AddPointPosition turns the position back into the divisor when writing.
        const int position = SelectRadio(channel == 0 ? Id::kPointRadios0 : Id::kPointRadios1, kDivisors);
        Write(2226 + channel, position >= 0 ? QString::number(position) : QString());
    }

    void DescribeChannelAverage()
    {
        const int channel = Channel();
        const int first = channel == 0 ? Id::kChannelAverageRadios0 : Id::kChannelAverageRadios1;
        // The value 0..4 is itself the position, and both the edit and the panel get that radio's
        // caption, which is the number of samples.
        const int position = SelectRadio(first, kZeroToFour);
        const QString text = position >= 0 ? Current(first + position) : QString();
        Write(2228 + channel, text);
        Plain(text);
    }

    void DescribeChannelSpeed()
    {
        const int channel = Channel();
        // Only 30 and 50000 have a radio; another speed empties both the edit and the panel text.
        const bool chosen =
            SelectRadio(channel == 0 ? Id::kChannelSpeedRadios0 : Id::kChannelSpeedRadios1, kChannelSpeeds) >= 0;
        const QString text = chosen ? Text(0) : QString();
        Write(2272 + channel, text);
        Plain(text);
    }

    // --- PL-P ---------------------------------------------------------------------------------

    struct PulseChoice {
        // Maps a register value to a radio. The radio cannot be worked out from a position, since
        // the two demand values 111 and 222 share one.
        std::int64_t value;
        int radio;
    };
    static constexpr PulseChoice kPulseChoices[] = {
        {1, 1676},   {10, 1677},  {100, 1678}, {1000, 1679}, {10000, 1680}, {100000, 1681},
        {999, 1682}, {777, 1683}, {333, 1684}, {555, 1685},  {111, 2314},   {222, 2314},
    };
    static constexpr int kPulseRadios = 10;
    static constexpr std::int64_t kDemandQZ2E = 111;
    static constexpr std::int64_t kDemandQZ3T = 222;
    static constexpr std::int64_t kStandByAlarm = 333;
    static constexpr std::int64_t kCounter = 555;
    static constexpr std::int64_t kCurrentAlarm = 777;
    static constexpr std::int64_t kPowerAlarm = 999;
    // The order must match the two text lists in DescribePulsePanel, which are indexed by the
    // position found here.
    static constexpr std::int64_t kUnitChoices[] = {1, 10, 100, 1000, 10000, 100000};

    void DescribePulseUnit()
    {
        for (int i = 0; i < kPulseRadios; ++i)
            m_out.cleared.push_back(Id::kPulseUnitRadios + i);
        // The demand radio is cleared by itself because the loop covers only the ten radios with
        // consecutive ids.
        m_out.cleared.push_back(Id::kDemandRadio);
        const std::int64_t n = m_value.n;
        const auto choice = std::ranges::find(kPulseChoices, n, &PulseChoice::value);
        // A value without a radio leaves all of them cleared, but its number is still written to
        // both texts below.
        if (m_value.held && choice != std::end(kPulseChoices))
            m_out.selected = choice->radio;
        const QString text = Text(0);
        Write(1644, text);
        Write(Id::kPulseText, text);
        // Without a value the panel part keeps its default; a 0 made up from an empty entry must
        // not be looked up.
        if (m_value.held)
            DescribePulsePanel(n);
    }

    void DescribePulsePanel(std::int64_t n)
    {
        const bool eight = EightCharacters();
        const bool rightSix = FaceIs({F3T, F5P});
        switch (n) {
        // Here only the QZ2E puts the mnemonic in front; for the other demand value below, both
        // eight-character faces do.
        case kDemandQZ2E: Plain(m_in.face == F2E ? QStringLiteral("PL-P DEM") : QStringLiteral("DEM")); return;
        case kDemandQZ3T:
            // Only the eight-character displays have room for the mnemonic in front.
            Plain(eight ? QStringLiteral("PL-P DEM") : QStringLiteral("DEM"));
            return;
        case kStandByAlarm: Plain(eight ? QStringLiteral("PL-PAL-S") : QStringLiteral("AL-S")); return;
        case kCounter: Plain(rightSix ? QStringLiteral("Cnt") : QStringLiteral("PL-P Cnt")); return;
        case kCurrentAlarm: Plain(eight ? QStringLiteral("PL-PAL-C") : QStringLiteral("AL-C")); return;
        case kPowerAlarm:
            if (eight)
                Plain(QStringLiteral("PL-PAL-P"));
            else if (rightSix)
                Plain(QStringLiteral("AL-P"));
            else
                Mnemonic("", 1644);
            return;
        default: break;
        }
        // The texts with a point are nine characters long, because the point takes no place of its
        // own on the display. The padding keeps the numbers right-aligned.
        static const QString kEightTexts[] = {QStringLiteral("PL-P0.001"), QStringLiteral("PL-P 0.01"),
                                              QStringLiteral("PL-P  0.1"), QStringLiteral("PL-P   1"),
                                              QStringLiteral("PL-P  10"),  QStringLiteral("PL-P 100")};
        static const QString kSixTexts[] = {QStringLiteral("0.001"), QStringLiteral("0.01"), QStringLiteral("0.1"),
                                            QStringLiteral("1"),     QStringLiteral("10"),   QStringLiteral("100")};
        // The register counts in steps of 0.001: 1 stands for "0.001", 10 for "0.01" and 1000 for
        // "1". A number that is not listed leaves the panel at its default.
        const int position = PositionOf(kUnitChoices, n);
        if (position >= 0)
            Plain(eight ? kEightTexts[position] : kSixTexts[position]);
    }

    const ItemDisplayInput& m_in;
    ItemDisplayState& m_state;
    const Value m_value;
    ItemDisplay m_out;
    // The latest text of each control written in this call, for Current alone; the caller gets the
    // texts from the result.
    QHash<int, QString> m_written;
};

}  // namespace

ItemDisplay DescribeItemValue(const ItemDisplayInput& input, ItemDisplayState& state)
{
    // A new Describer for each call keeps written texts and selections of one item from leaking
    // into the next.
    return Describer(input, state).Describe();
}

QString MnemonicValue(int face, const QString& mnemonic, const QString& text)
{
    if (face != PanelFace::QZ9H && face != PanelFace::QZ2E)
        return text;
    // A point adds a character but takes no place, hence five instead of four: "12.5" behind
    // "HM-A" gives "HM-A 12.5", and "250" behind "CT-1" gives "CT-1 250". A longer text loses its
    // first characters.
    const int places = text.contains(u'.') ? 5 : 4;
    return mnemonic + (QStringLiteral("    ") + text).right(places);
}
