#pragma once

#include <QString>
#include <cstdint>
#include <optional>

struct StationRecord;

// What one front panel shows of a station: the text of its main display for
// the panel's face and display mode, already cut to the decimals, scaled and
// labelled the way the meter shows the quantity. The control only paints it.
struct PanelText
{
    QString value;
    // The QZ6C pulse count also sets the panel's pulse unit, before the value.
    std::optional<short> unit;
};

// The text of a panel showing face/mode for a station: main is the station's
// own record, unitRecord the record of the QZ5P unit shown (the main record
// for every other model). A station that does not answer shows an empty
// text, whatever the face. nullopt: the face and mode have no live value
// (setting screens, the MWh screens, an analog divisor the meter never
// uses), and the panel keeps what it shows.
std::optional<PanelText> PanelValueText(int face, int mode, const StationRecord& main, const StationRecord& unitRecord);

// A calendar time in local time by a pattern of %Y, %m, %d, %H and %M, every
// other character copied; empty when the time cannot be converted.
QString FormatPanelTime(std::int64_t time, const char* pattern);
