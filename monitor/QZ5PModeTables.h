#pragma once

#include <optional>
#include <span>

// The QZ5P screens depend on how the unit is wired (SYST 0: single-phase
// two-wire with two circuits, 1: single-phase three-wire, 2: three-phase
// three-wire): each quantity has screens for some wirings only. These tables
// bring a panel's screen into the set of its unit's wiring and step through
// it. A mode that a table does not list, and a SYST other than 0..2, leave
// the screen as it is.

struct ModeMapping
{
    int from;
    int to;
};

// The mapped mode, or nullopt when the table does not list the mode.
std::optional<int> MapMode(std::span<const ModeMapping> table, int mode);

// The quantity a screen belongs to, by its mode range.
enum class QZ5PQuantity
{
    None,
    Energy,        // 1..9
    Power,         // 10..18
    Current,       // 19..26
    Voltage,       // 27..34
    Charge,        // 35..37
    CO2,           // 38..40
    PowerFactor,   // 41..43
    Count,         // 45 and the input state 94
};

QZ5PQuantity QuantityOfMode(int mode);

// The quantity each panel of the one-station view's power-unit layout shows.
QZ5PQuantity QuantityOfPowerPanel(int panel);

// One-station view: a panel's screen brought into its wiring's set (a mode
// outside the panel's quantity stays).
int OneStationWiringMode(int panel, int syst, int mode);

// Group view: the slot's screen brought into its wiring's set.
int GroupWiringMode(int syst, int mode);

// Group view: the screen a slot starts on when a long press of MODE moves it
// to a power unit of that wiring.
int UnitStartMode(int syst, int mode);

// Long press of ITEM on a power unit: the next screen of the quantity
// (currents and voltages through their phases, circuits 1 and 2, the count
// and its input state).
std::optional<int> LongPressItemMode(QZ5PQuantity quantity, int syst, int mode);

// Long press of ITEM on a pulse-input unit: the count and its input state.
std::optional<int> LongPressPulseMode(int mode);

// Group view, ITEM on a power unit: the next quantity.
std::optional<int> NextQuantityMode(int syst, int mode);

// MODE: between the circuits' energy screens (SYST 0) or to the total's.
std::optional<int> ModeKeyMode(int syst, int mode);

// One-station view, ITEM: circuit 1 and 2 of a quantity, channel 0 and 1.
std::optional<int> CircuitToggleMode(int mode);

// Group view, ITEM on an analog or pulse-input unit: channel 0 and 1.
std::optional<int> ChannelToggleMode(int unitKind, int mode);
