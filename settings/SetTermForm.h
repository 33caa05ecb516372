#pragma once

#include "model/SettingItem.h"
#include "platform/DialogResources.h"
#include "settings/SetTermIds.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <iterator>

// What the parts of the terminal settings view (CFrmSetTermView*.cpp) share:
// the texts of its transfer buttons, the value edits with their items, and
// small helpers over the controls of its form.
namespace SetTermForm {

namespace Id = SetTermId;
using SI = SettingItem::Code;

inline constexpr int kShowText = 3038;          // "表示", + 1 "設定"
inline constexpr int kShowAllText = 3702;       // "すべて表示", + 1 "すべて設定"
inline constexpr int kRateRows = 6;

// The value edits the user types into, with their item; the validation
// stores their text in the selected unit's row or in all rows.
struct EditItem {
    int edit;
    int code;
    bool unitRow;
};
// clang-format off
inline constexpr EditItem kEditItems[] = {
    {1639, SI::Current_of_CT, true}, {1641, SI::VT_Ratio, false}, {1642, SI::Current_for_time_measurement, false},
    {1643, SI::Cutoff_current, true}, {1645, SI::Alarm_value, true}, {1646, SI::Alarm_value_current, true},
    {1648, SI::Pre_scale, false}, {1651, SI::Preset_value, false}, {1652, SI::Auto_off, false},
    {1656, SI::Stand_by_current, true}, {1657, SI::Stand_by_time, true}, {1664, SI::Simple_voltage, false},
    {1665, SI::Simple_PF, false}, {1666, SI::Pulse_width, true},
    {1743, SI::Rate_JPY, false}, {1744, SI::Rate_DOLLAR, false}, {1745, SI::Rate_EURO, false},
    {1746, SI::Rate_CNY, false}, {1747, SI::Rate_CHG, false}, {1748, SI::Rate_CO2, false},
    {2222, SI::CH0_Max_scaling_limit, true}, {2223, SI::CH1_Max_scaling_limit, true},
    {2224, SI::CH0_Min_scaling_limit, true}, {2225, SI::CH1_Min_scaling_limit, true},
    {2274, SI::CH0_Pre_scale, true}, {2275, SI::CH1_Pre_scale, true},
    {2293, SI::Demand_Targeted_value, true}, {2294, SI::Demand_Hysteresis, true},
    {2295, SI::Demand_Start_time, true},
};
// clang-format on

inline const EditItem* FindEditItem(int id)
{
    const auto row = std::ranges::find(kEditItems, id, &EditItem::edit);
    return row == std::end(kEditItems) ? nullptr : &*row;
}

// The calendar fields and the rates for all stations or a group are
// checked on leaving as well, but are no item of the value table.
inline constexpr int kFirstCalendarEdit = 1772;
inline constexpr int kLastCalendarEdit = 1776;
inline constexpr int kFirstGroupRateEdit = 2080;
inline constexpr int kLastGroupRateEdit = 2086;

inline bool IsCheckedOnlyEdit(int id)
{
    return (id >= kFirstCalendarEdit && id <= kLastCalendarEdit)
        || (id >= kFirstGroupRateEdit && id <= kLastGroupRateEdit);
}

inline void ShowDlgItem(const QWidget* host, int id, bool shown)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setVisible(shown);
}

inline void EnableDlgItem(const QWidget* host, int id, bool enabled)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setEnabled(enabled);
}

// Shown as far as the form goes, whether the form itself is shown yet or not.
inline bool IsDlgItemVisible(const QWidget* host, int id)
{
    const QWidget* item = GetDlgItem(host, id);
    return item && !item->isHidden();
}

inline int ComboSelection(const QWidget* host, int id)
{
    const auto* combo = GetDlgItemAs<QComboBox>(host, id);
    return combo ? combo->currentIndex() : -1;
}

inline int ComboCount(const QWidget* host, int id)
{
    const auto* combo = GetDlgItemAs<QComboBox>(host, id);
    return combo ? combo->count() : 0;
}

// Selects without running the selector's handler; an index outside the list selects none.
inline void SelectComboItem(const QWidget* host, int id, int index)
{
    auto* combo = GetDlgItemAs<QComboBox>(host, id);
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace SetTermForm
