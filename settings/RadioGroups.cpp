/*
 * Describes the form's radio groups in one table and works out what a checked radio stands for.
 * FindRadioGroup leads from a radio's id to its group, and ChooseRadio then asks the caller's
 * callbacks which radio is checked and returns the value, its mirror text and whether to write at
 * all. A group is a run of consecutive ids, so the position within the run is what everything is
 * derived from. The table is built on first use and not changed afterwards, which keeps the
 * returned pointers valid.
 */
#include "settings/RadioGroups.h"

#include "model/SettingItem.h"
#include "settings/SetTermIds.h"

namespace {

using SI = SettingItem::Code;
namespace Id = SetTermId;

constexpr int F6C = PanelFace::QZ6C;
constexpr int F6D = PanelFace::QZ6D;
constexpr int F9H = PanelFace::QZ9H;
constexpr int F2E = PanelFace::QZ2E;
constexpr int F3T = PanelFace::QZ3T;
constexpr int F5P = PanelFace::QZ5P;

std::vector<QString> Texts(std::initializer_list<const char*> texts)
{
    std::vector<QString> list;
    for (const char* text : texts)
        list.push_back(QString::fromLatin1(text));
    return list;
}

RadioGroup Group(int first, int count, int code, RadioRows rows, int mirror, RadioValue value,
                 std::vector<FaceMode> screens)
{
    RadioGroup group;
    group.first = first;
    group.count = count;
    group.code = code;
    group.rows = rows;
    group.mirror = mirror;
    group.value = value;
    group.screens = std::move(screens);
    return group;
}

std::vector<RadioGroup> MakeGroups()
{
    std::vector<RadioGroup> groups;
    RadioGroup ct = Group(Id::kCtTypeRadios, 7, SI::CT_Type, RadioRows::Unit, 1638, RadioValue::Fixed,
                          {{F6C, 15}, {F9H, 9}, {F2E, 21}, {F3T, 22}, {F5P, 51}});
    // One value per radio by position, including the 1 A and 600 A options that some layouts grey
    // out. Leaving one out would shift the values of the radios after it.
    ct.values = Texts({"1", "5", "50", "100", "250", "400", "600"});
    groups.push_back(ct);

    RadioGroup volt = Group(Id::kVoltageRadios, 2, SI::Voltage_range, RadioRows::Unit, 1640, RadioValue::Fixed,
                            {{F3T, 24}});
    volt.values = Texts({"1", "2"});
    // The stored value and the shown text differ here: the first radio stores 1 and shows 400, the
    // second stores 2 and shows 200.
    volt.mirrorTexts = Texts({"400", "200"});
    volt.firstWins = true;
    groups.push_back(volt);

    groups.push_back(Group(Id::kPulseUnitRadios, 10, SI::Unit_for_pulse_output, RadioRows::Unit, 1644,
                           RadioValue::PulseUnit,
                           {{F6C, 17}, {F6D, 8}, {F9H, 13}, {F2E, 26}, {F3T, 28}, {F5P, 60}}));

    RadioGroup speed = Group(Id::kMaxSpeedRadios, 2, SI::Max_counting_speed, RadioRows::All, 1649,
                             RadioValue::CaptionValue, {{F6C, 27}, {F2E, 30}, {F3T, 35}, {F5P, 68}});
    speed.firstWins = true;
    groups.push_back(speed);

    RadioGroup unit = Group(Id::kCountUnitRadios, 4, SI::Unit, RadioRows::Unit, 1650, RadioValue::Fixed,
                            {{F6C, 29}});
    unit.values = Texts({"0", "1", "2", "3"});
    groups.push_back(unit);

    groups.push_back(Group(Id::kLogRadios, 6, SI::Log, RadioRows::All, 1654, RadioValue::LogPeriod,
                           {{F2E, 38}, {F3T, 45}, {F5P, 92}}));

    groups.push_back(Group(Id::kFileRadios, 6, SI::File_Instantaneous_value, RadioRows::All, Id::kFirstFileText,
                           RadioValue::FileSwitch, {{F3T, 44}, {F5P, 91}}));

    RadioGroup memory = Group(Id::kMemoryInitRadios, 2, SI::Initialize_Unit_Memory, RadioRows::All, 1658,
                              RadioValue::Fixed, {{F2E, 39}, {F3T, 43}, {F5P, 90}});
    memory.values = Texts({"0", "1"});
    memory.mirrorTexts = Texts({"OFF", " ON"});
    memory.noneWritesEmpty = false;
    groups.push_back(memory);

    // This item has no rule in the project file's table, so such files do not carry it.
    RadioGroup wiring = Group(Id::kWiringRadios, 3, SI::Phase_wire_system, RadioRows::Unit, 1661,
                              RadioValue::Caption, {{F5P, 50}});
    wiring.values = Texts({"0", "1", "2"});
    // With no radio checked, ChooseRadio then reports nothing to write instead of an empty value.
    wiring.noneWritesEmpty = false;
    groups.push_back(wiring);

    RadioGroup average = Group(Id::kAverageRadios, 5, SI::Number_to_average, RadioRows::UnitPair, 1662,
                               RadioValue::PairCount, {{F5P, 54}});
    average.noneWritesEmpty = false;
    groups.push_back(average);

    RadioGroup simple = Group(Id::kSimpleRadios, 2, SI::Simple_measurement, RadioRows::All, 1663,
                              RadioValue::Caption, {{F5P, 55}});
    simple.values = Texts({"0", "1"});
    simple.noneWritesEmpty = false;
    groups.push_back(simple);

    // Item codes, mirror ids and screen numbers are formed by adding the channel, so those of
    // channel 1 must directly follow those of channel 0. The radio ids are named separately and
    // need not.
    for (int channel = 0; channel < 2; ++channel) {
        RadioGroup range = Group(channel == 0 ? Id::kInputRangeRadios0 : Id::kInputRangeRadios1, 4,
                                 SI::CH0_Input_range + channel, RadioRows::Unit, 2220 + channel,
                                 RadioValue::Position, {{F5P, 71 + channel}});
        range.noneWritesEmpty = false;
        range.firstWins = true;
        groups.push_back(range);

        RadioGroup point = Group(channel == 0 ? Id::kPointRadios0 : Id::kPointRadios1, 6,
                                 SI::CH0_Point_position + channel, RadioRows::Unit, 2226 + channel,
                                 RadioValue::PowerOfTen, {{F5P, 79 + channel}});
        point.noneWritesEmpty = false;
        groups.push_back(point);

        RadioGroup channelAverage = Group(channel == 0 ? Id::kChannelAverageRadios0 : Id::kChannelAverageRadios1, 5,
                                          SI::CH0_Number_to_average + channel, RadioRows::Unit, 2228 + channel,
                                          RadioValue::Position, {{F5P, 77 + channel}});
        channelAverage.noneWritesEmpty = false;
        groups.push_back(channelAverage);

        RadioGroup channelSpeed = Group(channel == 0 ? Id::kChannelSpeedRadios0 : Id::kChannelSpeedRadios1, 2,
                                        SI::CH0_Max_counting_speed + channel, RadioRows::Unit, 2272 + channel,
                                        RadioValue::CaptionValue, {{F5P, 81 + channel}});
        channelSpeed.firstWins = true;
        groups.push_back(channelSpeed);
    }
    return groups;
}

const std::vector<RadioGroup>& Groups()
{
    static const std::vector<RadioGroup> groups = MakeGroups();
    return groups;
}

// The QZ5P's minutes by radio position. It needs as many entries as the log group has radios, six,
// since ChooseRadio indexes it without a check.
constexpr int kLogMinutes[] = {1, 5, 10, 15, 30, 60};

// The point groups have six radios, so exponents run from 0 to 5 and results from 1 to 100000. An
// int would overflow from exponent 10 on.
QString PowerOfTen(int exponent)
{
    int value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return QString::number(value);
}

}  // namespace

const RadioGroup* FindRadioGroup(int radioId)
{
    // The demand radio is answered with the pulse unit group, by way of that group's first id.
    if (radioId == Id::kDemandRadio)
        radioId = Id::kPulseUnitRadios;
    for (const RadioGroup& group : Groups())
        if (radioId >= group.first && radioId < group.first + group.count)
            return &group;
    return nullptr;
}

RadioChoice ChooseRadio(const RadioGroup& group, const std::function<bool(int id)>& checked,
                        const std::function<QString(int id)>& caption, bool qz5p)
{
    int position = -1;
    // More than one radio may report as checked. With firstWins the lowest position counts,
    // otherwise the highest: if both voltage radios are checked, the first is taken and the value
    // is 1.
    for (int i = 0; i < group.count; ++i) {
        if (!checked(group.first + i))
            continue;
        position = i;
        if (group.firstWins)
            break;
    }
    RadioChoice choice;
    if (position < 0) {
        // Separates writing an empty value from writing nothing; value and mirror stay empty in
        // both cases.
        choice.write = group.noneWritesEmpty;
        return choice;
    }
    choice.write = true;
    const auto at = [position](const std::vector<QString>& list) {
        // A position beyond the list gives an empty text instead of reading out of bounds.
        return position < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(position)] : QString();
    };
    switch (group.value) {
    case RadioValue::CaptionValue:
        // The caption is the source of the value, so what a layout puts on the radio decides what
        // is stored: "50000Hz" gives 50000 and "2000Hz" gives 2000.
        choice.value = caption(group.first + position).remove(QStringLiteral("Hz")).trimmed();
        choice.mirror = choice.value;
        break;
    case RadioValue::Caption:
        choice.value = at(group.values);
        choice.mirror = caption(group.first + position);
        break;
    case RadioValue::LogPeriod:
        // The third radio gives 10 minutes on a QZ5P and index 3 on the other models. The 0 that a
        // project file also accepts does not come from a radio.
        choice.value = qz5p ? QString::number(kLogMinutes[position]) : QString::number(position + 1);
        choice.mirror = choice.value;
        break;
    case RadioValue::PowerOfTen:
        // The value is the factor and the mirror its exponent: the fourth radio gives 1000 and 3.
        choice.value = PowerOfTen(position);
        choice.mirror = QString::number(position);
        break;
    case RadioValue::Position:
        choice.value = QString::number(position);
        choice.mirror = choice.value;
        break;
    // Fixed groups take their texts from the lists, and the value serves as mirror text where no
    // separate list is given. PulseUnit, FileSwitch and PairCount groups also arrive here; they
    // have no lists, so their result carries write set with both texts empty.
    default:
        choice.value = at(group.values);
        choice.mirror = group.mirrorTexts.empty() ? choice.value : at(group.mirrorTexts);
        break;
    }
    return choice;
}
