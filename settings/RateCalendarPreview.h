#pragma once

#include "settings/SettingScreens.h"

#include <QString>
#include <array>
#include <vector>

// The front panel while a rate (edits 1743..1748: JPY, $, EUR, CNY, CHG,
// CO2) or a calendar field (edits 1772..1776: year, month, day, hour,
// minute) of the terminal settings form is being edited: the meter's
// settings screen of the field, and the text of the hidden edit that the
// panel shows for it (1647 for the rates, 1653 for the calendar).

inline constexpr int kRateHolder = 1647;      // the rate the panel shows
inline constexpr int kCalendarHolder = 1653;  // the calendar text the panel shows
inline constexpr int kFirstRateEditId = 1743;
inline constexpr int kLastRateEditId = 1748;
inline constexpr int kFirstCalendarEditId = 1772;  // year; then month, day, hour, minute
inline constexpr int kLastCalendarEditId = 1776;

constexpr bool IsRateEdit(int id)
{
    return id >= kFirstRateEditId && id <= kLastRateEditId;
}

constexpr bool IsCalendarEdit(int id)
{
    return id >= kFirstCalendarEditId && id <= kLastCalendarEditId;
}

// The settings screens of a rate edit; none for another id.
std::vector<FaceMode> RateScreens(int rateEdit);

// The rate as the meter shows it while it is typed: the typed number (none
// counts as 0) cut to the decimals the face shows for that rate.
QString RatePreviewText(int rateEdit, const QString& typed, int face);

// The settings screens of a calendar field 0..4 on the three faces that
// keep a clock.
std::vector<FaceMode> CalendarScreens(int field);

// The calendar text the panel shows for field 0..4 from the five fields as
// typed (each read by its leading digits, none giving 0); empty on a face
// without a clock.
QString CalendarPreviewText(int field, int face, const std::array<QString, 5>& fields);
