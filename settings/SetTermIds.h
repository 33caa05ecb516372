#pragma once

// Controls of the terminal settings form (dialog 335) and the view index by
// which its Read/Set buttons, the transfer and the front-panel settings
// screens name an item.
namespace SetTermId {

inline constexpr int kDialog = 335;
inline constexpr int kPanel = 1000;
inline constexpr int kClose = 2;
inline constexpr int kApplyBox = 1572;
inline constexpr int kApplyAll = 1573;
inline constexpr int kApplyGroup = 1574;
inline constexpr int kApplyOne = 1575;
inline constexpr int kDisplayMode = 1576;
inline constexpr int kSettingMode = 1577;
inline constexpr int kStationLabel = 1578;
inline constexpr int kStationCombo = 1579;
inline constexpr int kCommentLabel = 1580;
inline constexpr int kTransferAll = 1581;
inline constexpr int kTabs = 2105;
inline constexpr int kTabBack = 2107;
inline constexpr int kUnitLabel = 2136;
inline constexpr int kUnitCombo = 2137;

// Hidden value holders and rows of groups that the transfer reads.
inline constexpr int kFirstValueEdit = 1638;  // 1638 + view index, 0..28
inline constexpr int kLastValueEdit = 1666;
inline constexpr int kPulseText = 1383;       // the shown text of the PL-P choice
inline constexpr int kFirstFileText = 1384;   // 1384..1386: the three FILE switches
inline constexpr int kFirstRateEdit = 1743;   // JPY, $, EUR, CNY, CHG, CO2
inline constexpr int kFirstGroupRateEdit = 2080;  // the same six for all stations or a group
inline constexpr int kGroupRateQZ9H = 2086;   // the one rate of QZ9H and QZ2E, all stations or a group
inline constexpr int kYearEdit = 1772;
inline constexpr int kMonthEdit = 1773;
inline constexpr int kDayEdit = 1774;
inline constexpr int kHourEdit = 1775;
inline constexpr int kMinuteEdit = 1776;
inline constexpr int kGroupPresetEdit = 1719;      // QZ6C, QZ3T, QZ5P
inline constexpr int kGroupPresetQZ2EEdit = 1720;  // the other models

// Radio groups by their first id.
inline constexpr int kCtTypeRadios = 1667;      // 1667..1673
inline constexpr int kVoltageRadios = 1674;     // 1674..1675
inline constexpr int kPulseUnitRadios = 1676;   // 1676..1685
inline constexpr int kDemandRadio = 2314;       // PL-P "demand"
inline constexpr int kMaxSpeedRadios = 1686;    // 1686..1687
inline constexpr int kCountUnitRadios = 1688;   // 1688..1691
inline constexpr int kLogRadios = 1692;         // 1692..1697
inline constexpr int kFileRadios = 1698;        // 1698..1703, OFF and ON of each switch
inline constexpr int kMemoryInitRadios = 1704;  // 1704 OFF, 1705 ON
inline constexpr int kWiringRadios = 1706;      // 1706..1708
inline constexpr int kAverageRadios = 1709;     // 1709..1713
inline constexpr int kSimpleRadios = 1717;      // 1717 OFF, 1718 ON
inline constexpr int kInputRangeRadios0 = 2246; // 2246..2249; CH1 2250..2253
inline constexpr int kInputRangeRadios1 = 2250;
inline constexpr int kChannelAverageRadios0 = 2254;  // 2254..2258; CH1 2259..2263
inline constexpr int kChannelAverageRadios1 = 2259;
inline constexpr int kChannelSpeedRadios0 = 2280;    // 2280..2281; CH1 2282..2283
inline constexpr int kChannelSpeedRadios1 = 2282;
inline constexpr int kPointRadios0 = 2302;           // 2302..2307; CH1 2308..2313
inline constexpr int kPointRadios1 = 2308;
inline constexpr int kUnitKindLabels = 2141;         // 2141..2144, kinds 'B'..'E'

// --- View indices --------------------------------------------------------

inline constexpr int kViewIndices = 47;     // 0..46
inline constexpr int kGeneralIndices = 29;  // 0..28, the groups of boxes 1582..1609 and 1715
inline constexpr int kUnitKindIndex = 29;   // read only
inline constexpr int kFirstAnalogIndex = 30;
inline constexpr int kLastAnalogIndex = 39;
inline constexpr int kFirstPulseIndex = 40;
inline constexpr int kLastPulseIndex = 43;
inline constexpr int kFirstDemandIndex = 44;
inline constexpr int kLastDemandIndex = 46;
// The view's per-unit places: the indices a QZ5P transfers for every unit.
inline constexpr int kUnitItemPlaces = 30;

// The input channels of the QZ5P's analog and pulse input units, which its
// expansion units have and its main unit has not.
constexpr bool IsChannelIndex(int index)
{
    return index >= kFirstAnalogIndex && index <= kLastPulseIndex;
}

struct ViewIndexControls {
    int button = 0;
    int groupBox = 0;
    int valueEdit = 0;  // 0: none
};

constexpr ViewIndexControls ControlsOf(int index)
{
    if (index >= 0 && index <= 27)
        return {1610 + index, 1582 + index, kFirstValueEdit + index};
    if (index == 28)
        return {2140, 1715, 1666};
    if (index == kUnitKindIndex)
        return {1779, 2139, 0};
    if (index >= kFirstAnalogIndex && index <= kLastAnalogIndex)
        return {2180 + index, 2170 + index, 2190 + index};
    if (index >= kFirstPulseIndex && index <= kLastPulseIndex)
        return {2228 + index, 2224 + index, 2232 + index};
    if (index >= kFirstDemandIndex && index <= kLastDemandIndex)
        return {2252 + index, 2240 + index, 2249 + index};
    return {};
}

// The view index of a Read/Set button, -1 for any other control.
constexpr int ViewIndexOfButton(int id)
{
    if (id >= 1610 && id <= 1637)
        return id - 1610;
    if (id >= 2210 && id <= 2219)
        return id - 2180;
    if (id >= 2268 && id <= 2271)
        return id - 2228;
    if (id >= 2296 && id <= 2298)
        return id - 2252;
    if (id == 1779)
        return kUnitKindIndex;
    if (id == 2140)
        return 28;
    return -1;
}

static_assert(ViewIndexOfButton(ControlsOf(46).button) == 46 && ViewIndexOfButton(ControlsOf(28).button) == 28);
static_assert(ControlsOf(35).valueEdit == 2225 && ControlsOf(43).valueEdit == 2275 && ControlsOf(44).valueEdit == 2293);

}  // namespace SetTermId
