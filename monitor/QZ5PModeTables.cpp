/*
 * Steps a QZ5P panel from one screen mode to another through constant from/to tables, so the
 * wiring rules and key steps are data. The functions pick a table by quantity, SYST or unit kind
 * and look the mode up once; the result is not mapped again. Functions that bring a screen into
 * its wiring's set return the old mode when nothing matches, while those that answer a key return
 * nullopt, so the caller can tell that there is no step. No state is kept between calls.
 */
#include "monitor/QZ5PModeTables.h"

#include "model/CodeSpaces.h"

#include <array>

namespace {

using M = ModeMapping;
using Table = std::span<const ModeMapping>;

constexpr int kWirings = 3;  // SYST 0, 1, 2
using WiringTables = std::array<Table, kWirings>;

std::optional<int> MapByWiring(const WiringTables& tables, int syst, int mode)
{
    // The check must precede the cast, which would turn a negative SYST into a huge index. An
    // unknown SYST and an unlisted mode give the same nullopt.
    if (syst < 0 || syst >= kWirings)
        return std::nullopt;
    return MapMode(tables[static_cast<std::size_t>(syst)], mode);
}

// --- The one-station view's wiring, per quantity -------------------------------------

constexpr M kEnergy0[] = {{1, 4}, {2, 5}, {3, 6}};
// Shared by SYST 1 and 2. The circuits' screens fold into the total's: 1, 4 and 7 lead to 1. The
// targets are listed too and map to themselves, so a second pass changes nothing.
constexpr M kEnergy12[] = {{1, 1}, {4, 1}, {7, 1}, {2, 2}, {5, 2}, {8, 2}, {3, 3}, {6, 3}, {9, 3}};
constexpr M kPower0[] = {{10, 13}, {11, 14}, {12, 15}};
constexpr M kPower12[] = {{10, 10}, {13, 10}, {16, 10}, {11, 11}, {14, 11}, {17, 11}, {12, 12}, {15, 12}, {18, 12}};
// Mode 20 is not listed and so stays: 19 and 20 both belong to SYST 0, and a long press of ITEM
// switches between them. The voltage table leaves out 28 for the same reason.
constexpr M kCurrent0[] = {{19, 19}, {21, 19}, {22, 19}, {23, 19}, {24, 19}, {25, 19}, {26, 19}};
// The groups follow the reading: 19, 21 and 24 show the first current, 22 and 25 the second, 20,
// 23 and 26 the third. The panel moves to 21, 22 or 23 and still shows the same current.
constexpr M kCurrent1[] = {{19, 21}, {21, 21}, {24, 21}, {22, 22}, {25, 22}, {20, 23}, {23, 23}, {26, 23}};
constexpr M kCurrent2[] = {{19, 24}, {21, 24}, {24, 24}, {22, 25}, {25, 25}, {20, 26}, {23, 26}, {26, 26}};
constexpr M kVoltage0[] = {{27, 27}, {29, 27}, {30, 27}, {31, 27}, {32, 27}, {33, 27}, {34, 27}};
constexpr M kVoltage1[] = {{27, 29}, {29, 29}, {32, 29}, {30, 30}, {33, 30}, {28, 31}, {31, 31}, {34, 31}};
constexpr M kVoltage2[] = {{27, 32}, {29, 32}, {32, 32}, {30, 33}, {33, 33}, {28, 34}, {31, 34}, {34, 34}};
// Mode 37 is the second circuit's screen, so it is left out and stays; the table for SYST 1 and 2
// folds it into 35.
constexpr M kCharge0[] = {{35, 36}, {36, 36}};
constexpr M kCharge12[] = {{35, 35}, {36, 35}, {37, 35}};
constexpr M kCO20[] = {{38, 39}, {39, 39}};
constexpr M kCO212[] = {{38, 38}, {39, 38}, {40, 38}};
constexpr M kPf0[] = {{41, 42}, {42, 42}};
constexpr M kPf12[] = {{41, 41}, {42, 41}, {43, 41}};

struct QuantityWiring
{
    QZ5PQuantity quantity;
    WiringTables tables;
};

// Count has no row, because its screens do not depend on the wiring: TablesOf returns null and
// OneStationWiringMode keeps the mode.
constexpr QuantityWiring kOneStationWiring[] = {
    {QZ5PQuantity::Energy, {kEnergy0, kEnergy12, kEnergy12}},
    {QZ5PQuantity::Power, {kPower0, kPower12, kPower12}},
    {QZ5PQuantity::Current, {kCurrent0, kCurrent1, kCurrent2}},
    {QZ5PQuantity::Voltage, {kVoltage0, kVoltage1, kVoltage2}},
    {QZ5PQuantity::Charge, {kCharge0, kCharge12, kCharge12}},
    {QZ5PQuantity::CO2, {kCO20, kCO212, kCO212}},
    {QZ5PQuantity::PowerFactor, {kPf0, kPf12, kPf12}},
};

// --- The group view's wiring (W) and the start screen of a unit (U) ------------------

constexpr M kGroupWiring0[] = {{1, 4},   {2, 5},   {3, 6},   {10, 13}, {11, 14}, {12, 15}, {21, 19}, {22, 19},
                               {24, 19}, {25, 19}, {23, 20}, {26, 20}, {29, 27}, {30, 27}, {32, 27}, {33, 27},
                               {31, 28}, {34, 28}, {35, 36}, {38, 39}, {41, 42}};
// Lists just the modes that must change; 1 to 3, 10 to 12 and 21 to 23 already fit SYST 1 and are
// left to value_or in GroupWiringMode. No target is also a source, so mapping twice equals mapping
// once.
constexpr M kGroupWiring1[] = {{4, 1},   {7, 1},   {5, 2},   {8, 2},   {6, 3},   {9, 3},   {13, 10}, {16, 10},
                               {14, 11}, {17, 11}, {15, 12}, {18, 12}, {19, 21}, {24, 21}, {25, 22}, {20, 23},
                               {26, 23}, {27, 29}, {32, 29}, {33, 30}, {28, 31}, {34, 31}, {36, 35}, {37, 35},
                               {39, 38}, {40, 38}, {42, 41}, {43, 41}};
// Differs from the SYST 1 table in the currents, which go to 24 to 26, and the voltages, which go
// to 32 to 34.
constexpr M kGroupWiring2[] = {{4, 1},   {7, 1},   {5, 2},   {8, 2},   {6, 3},   {9, 3},   {13, 10}, {16, 10},
                               {14, 11}, {17, 11}, {15, 12}, {18, 12}, {19, 24}, {21, 24}, {22, 25}, {20, 26},
                               {23, 26}, {27, 32}, {29, 32}, {30, 33}, {28, 34}, {31, 34}, {36, 35}, {37, 35},
                               {39, 38}, {40, 38}, {42, 41}, {43, 41}};
// The SYST 0 table here sends 23 and 26 to 20, and 31 and 34 to 28, so a third current or voltage
// stays the third. The one-station tables send these modes to 19 and 27 instead.
constexpr WiringTables kGroupWiring{kGroupWiring0, kGroupWiring1, kGroupWiring2};

// A slot that comes from an analog or pulse-input screen starts on the
// energy screen of its wiring: circuit 1 under SYST 0, the total otherwise.
constexpr M kUnitStart0[] = {{1, 4},   {10, 13}, {11, 14}, {12, 15}, {21, 19}, {22, 19}, {24, 19}, {25, 19},
                             {23, 20}, {26, 20}, {29, 27}, {30, 27}, {32, 27}, {33, 27}, {31, 28}, {34, 28},
                             {35, 36}, {38, 39}, {41, 42}, {46, 4},  {47, 4},  {48, 4},  {49, 4}};
// Not simply kGroupWiring1 with 46 to 49 added: 5, 6, 8 and 9 have no entry here and stay as they
// are.
constexpr M kUnitStart1[] = {{4, 1},   {7, 1},   {13, 10}, {16, 10}, {14, 11}, {17, 11}, {15, 12}, {18, 12},
                             {19, 21}, {24, 21}, {25, 22}, {20, 23}, {26, 23}, {27, 29}, {32, 29}, {33, 30},
                             {28, 31}, {34, 31}, {36, 35}, {37, 35}, {39, 38}, {40, 38}, {42, 41}, {43, 41},
                             {46, 1},  {47, 1},  {48, 1},  {49, 1}};
constexpr M kUnitStart2[] = {{4, 1},   {7, 1},   {13, 10}, {16, 10}, {14, 11}, {17, 11}, {15, 12}, {18, 12},
                             {19, 24}, {21, 24}, {22, 25}, {20, 26}, {23, 26}, {27, 32}, {29, 32}, {30, 33},
                             {28, 34}, {31, 34}, {36, 35}, {37, 35}, {39, 38}, {40, 38}, {42, 41}, {43, 41},
                             {46, 1},  {47, 1},  {48, 1},  {49, 1}};
constexpr WiringTables kUnitStart{kUnitStart0, kUnitStart1, kUnitStart2};

// --- Long press of ITEM (L) ----------------------------------------------------------

constexpr M kLongPower0[] = {{10, 14}, {11, 15}, {12, 13}, {13, 14}, {14, 15},
                             {15, 13}, {16, 17}, {17, 18}, {18, 16}};
// One press both folds the screen into this wiring and steps on. The round is 10, 11, 12 and back
// to 10; 13 counts as 10 and so leads to 11.
constexpr M kLongPower12[] = {{10, 11}, {13, 11}, {16, 11}, {11, 12}, {14, 12},
                              {17, 12}, {12, 10}, {15, 10}, {18, 10}};
// The press swaps 19 and 20. A mode of another wiring moves as its counterpart does: 22 goes to 20
// like 19, and 23 goes to 19 like 20.
constexpr M kLongCurrent0[] = {{19, 20}, {21, 20}, {22, 20}, {24, 20}, {25, 20}, {20, 19}, {23, 19}, {26, 19}};
// The round is 21, 22, 23 and back to 21. Mode 19 reads the same current as 21 and also goes to
// 22; 20 reads the same as 23 and goes to 21.
constexpr M kLongCurrent1[] = {{19, 22}, {20, 21}, {21, 22}, {22, 23}, {23, 21}, {24, 22}, {25, 23}, {26, 21}};
constexpr M kLongCurrent2[] = {{19, 25}, {20, 24}, {21, 25}, {22, 26}, {23, 24}, {24, 25}, {25, 26}, {26, 24}};
constexpr M kLongVoltage0[] = {{27, 28}, {29, 28}, {30, 28}, {32, 28}, {33, 28}, {28, 27}, {31, 27}, {34, 27}};
constexpr M kLongVoltage1[] = {{27, 30}, {28, 29}, {29, 30}, {30, 31}, {31, 29}, {32, 30}, {33, 31}, {34, 29}};
constexpr M kLongVoltage2[] = {{27, 33}, {28, 32}, {29, 33}, {30, 34}, {31, 32}, {32, 33}, {33, 34}, {34, 32}};
// The circuits' screens 36 and 37 swap; 35 counts as 36 and so leads to 37.
constexpr M kLongCharge0[] = {{35, 37}, {36, 37}, {37, 36}};
constexpr M kLongCO20[] = {{38, 40}, {39, 40}, {40, 39}};
constexpr M kLongPf0[] = {{41, 43}, {42, 43}, {43, 42}};
constexpr M kLongCount[] = {{45, 94}, {94, 45}};

// Charge, CO2 and power factor have a single screen under SYST 1 and 2, so the wiring tables serve
// again: a press on 35 returns 35, not nullopt. Energy has no row and gives nullopt.
constexpr QuantityWiring kLongPressItem[] = {
    {QZ5PQuantity::Power, {kLongPower0, kLongPower12, kLongPower12}},
    {QZ5PQuantity::Current, {kLongCurrent0, kLongCurrent1, kLongCurrent2}},
    {QZ5PQuantity::Voltage, {kLongVoltage0, kLongVoltage1, kLongVoltage2}},
    {QZ5PQuantity::Charge, {kLongCharge0, kCharge12, kCharge12}},
    {QZ5PQuantity::CO2, {kLongCO20, kCO212, kCO212}},
    {QZ5PQuantity::PowerFactor, {kLongPf0, kPf12, kPf12}},
    {QZ5PQuantity::Count, {kLongCount, kLongCount, kLongCount}},
};

// Each pair keeps its channel: 48 and 95 are count and state of channel 0, 49 and 96 those of
// channel 1.
constexpr M kLongPulse[] = {{48, 95}, {49, 96}, {95, 48}, {96, 49}};

// --- ITEM of the group view (I) ------------------------------------------------------

constexpr M kNextQuantity0[] = {{1, 7},   {3, 9},   {4, 7},   {5, 8},   {6, 9},   {7, 13},  {8, 13},
                                {13, 16}, {14, 17}, {15, 18}, {16, 19}, {17, 19}, {18, 20}, {19, 27},
                                {20, 28}, {27, 36}, {28, 36}, {36, 37}, {37, 39}, {39, 40}, {40, 42},
                                {42, 43}, {43, 44}, {44, 45}, {45, 4},  {94, 1}};
// The round is 1, 10, 21, 29, 35, 38, 41, 44, 45 and back to 1. Between power, current and voltage
// the position is kept, so 11 leads to 22 and then 30. Modes of other wirings are listed as
// sources too, which lets such a panel join the round.
constexpr M kNextQuantity1[] = {{1, 10},  {2, 10},  {3, 10},  {4, 10},  {7, 10},  {10, 21}, {13, 21}, {16, 21},
                                {11, 22}, {14, 22}, {17, 22}, {12, 23}, {15, 23}, {18, 23}, {19, 29}, {21, 29},
                                {24, 29}, {22, 30}, {25, 30}, {20, 31}, {23, 31}, {26, 31}, {27, 35}, {28, 35},
                                {29, 35}, {30, 35}, {31, 35}, {32, 35}, {33, 35}, {34, 35}, {35, 38}, {36, 38},
                                {37, 38}, {38, 41}, {39, 41}, {40, 41}, {41, 44}, {42, 44}, {43, 44}, {44, 45},
                                {45, 1},  {94, 1}};
constexpr M kNextQuantity2[] = {{1, 10},  {2, 10},  {3, 10},  {4, 10},  {7, 10},  {10, 24}, {13, 24}, {16, 24},
                                {11, 25}, {14, 25}, {17, 25}, {12, 26}, {15, 26}, {18, 26}, {19, 32}, {21, 32},
                                {24, 32}, {22, 33}, {25, 33}, {20, 34}, {23, 34}, {26, 34}, {27, 35}, {28, 35},
                                {29, 35}, {30, 35}, {31, 35}, {32, 35}, {33, 35}, {34, 35}, {35, 38}, {36, 38},
                                {37, 38}, {38, 41}, {39, 41}, {40, 41}, {41, 44}, {42, 44}, {43, 44}, {44, 45},
                                {45, 1},  {94, 1}};
// SYST 0 shows both circuits before it moves on: 4, 7, 13, 16, 19, 27, 36, 37, 39, 40, 42, 43, 44,
// 45 and back to 4.
constexpr WiringTables kNextQuantity{kNextQuantity0, kNextQuantity1, kNextQuantity2};

// --- MODE, and the ITEM toggles --------------------------------------------------------

constexpr M kModeKey0[] = {{1, 5}, {2, 4}, {4, 5}, {5, 4}, {7, 8}, {8, 7}};
constexpr M kModeKey12[] = {{1, 2}, {2, 1}, {4, 2}, {5, 1}, {7, 2}, {8, 1}};
// Under SYST 0 the key stays within a circuit, swapping 4 with 5 and 7 with 8. Under SYST 1 and 2
// it swaps 1 and 2, and a circuit's screen moves as its total would, so 4 leads to 2.
constexpr WiringTables kModeKey{kModeKey0, kModeKey12, kModeKey12};

// The entries come in pairs that undo each other. No SYST is needed, because total screens such as
// 1 and 35 are not listed and give nullopt.
constexpr M kCircuitToggle[] = {{4, 7},   {7, 4},   {5, 8},   {8, 5},   {13, 16}, {16, 13}, {14, 17}, {17, 14},
                                {15, 18}, {18, 15}, {36, 37}, {37, 36}, {39, 40}, {40, 39}, {42, 43}, {43, 42},
                                {46, 47}, {47, 46}, {48, 49}, {49, 48}, {95, 96}, {96, 95}};
constexpr M kAnalogToggle[] = {{46, 47}, {47, 46}};
constexpr M kPulseToggle[] = {{48, 49}, {49, 48}, {95, 96}, {96, 95}};

struct ModeRange
{
    int first;
    int last;
    QZ5PQuantity quantity;
};

// Both ends belong to a range. Modes in the gaps, such as 44 and 46 to 49, give None. Count takes
// two rows because 45 and 94 are not adjacent.
constexpr ModeRange kQuantityRanges[] = {
    {1, 9, QZ5PQuantity::Energy},     {10, 18, QZ5PQuantity::Power},  {19, 26, QZ5PQuantity::Current},
    {27, 34, QZ5PQuantity::Voltage},  {35, 37, QZ5PQuantity::Charge}, {38, 40, QZ5PQuantity::CO2},
    {41, 43, QZ5PQuantity::PowerFactor}, {45, 45, QZ5PQuantity::Count}, {94, 94, QZ5PQuantity::Count},
};

// Panels 0..8 of the power-unit layout: energy, current, charge, CO2, power
// factor, power, voltage, frequency, count.
constexpr QZ5PQuantity kPowerPanels[] = {
    QZ5PQuantity::Energy, QZ5PQuantity::Current, QZ5PQuantity::Charge,
    QZ5PQuantity::CO2,    QZ5PQuantity::PowerFactor, QZ5PQuantity::Power,
    QZ5PQuantity::Voltage, QZ5PQuantity::None,   QZ5PQuantity::Count,
};

const WiringTables* TablesOf(std::span<const QuantityWiring> rows, QZ5PQuantity quantity)
{
    // The pointer leads into a constant table, so it stays valid after the call; a quantity
    // without a row gives null, which callers must test.
    for (const QuantityWiring& row : rows)
        if (row.quantity == quantity)
            return &row.tables;
    return nullptr;
}

} // namespace

std::optional<int> MapMode(std::span<const ModeMapping> table, int mode)
{
    // The first entry for a mode wins, and its target is final even if the table also lists that
    // target as a source.
    for (const ModeMapping& m : table)
        if (m.from == mode)
            return m.to;
    return std::nullopt;
}

QZ5PQuantity QuantityOfMode(int mode)
{
    for (const ModeRange& range : kQuantityRanges)
        if (mode >= range.first && mode <= range.last)
            return range.quantity;
    return QZ5PQuantity::None;
}

QZ5PQuantity QuantityOfPowerPanel(int panel)
{
    // Panel 7 is within the range and still gives None, since frequency is not one of the
    // quantities.
    if (panel < 0 || panel >= static_cast<int>(std::size(kPowerPanels)))
        return QZ5PQuantity::None;
    return kPowerPanels[panel];
}

int OneStationWiringMode(int panel, int syst, int mode)
{
    const QZ5PQuantity quantity = QuantityOfPowerPanel(panel);
    // Panel 0 is Energy: with SYST 0, mode 1 becomes 4, while mode 10 is Power and comes back
    // unchanged. Panel 7 in mode 44 compares None with None, goes on and finds no tables, so 44
    // stays.
    if (QuantityOfMode(mode) != quantity)
        return mode;
    const WiringTables* tables = TablesOf(kOneStationWiring, quantity);
    return tables ? MapByWiring(*tables, syst, mode).value_or(mode) : mode;
}

int GroupWiringMode(int syst, int mode)
{
    // A missing entry means that the screen already fits, so the mode itself is the answer.
    return MapByWiring(kGroupWiring, syst, mode).value_or(mode);
}

int UnitStartMode(int syst, int mode)
{
    return MapByWiring(kUnitStart, syst, mode).value_or(mode);
}

std::optional<int> LongPressItemMode(QZ5PQuantity quantity, int syst, int mode)
{
    // The mode must belong to the quantity the caller names: Current with mode 10 ends here,
    // before a table is chosen.
    if (QuantityOfMode(mode) != quantity)
        return std::nullopt;
    const WiringTables* tables = TablesOf(kLongPressItem, quantity);
    return tables ? MapByWiring(*tables, syst, mode) : std::nullopt;
}

std::optional<int> LongPressPulseMode(int mode)
{
    return MapMode(kLongPulse, mode);
}

std::optional<int> NextQuantityMode(int syst, int mode)
{
    return MapByWiring(kNextQuantity, syst, mode);
}

std::optional<int> ModeKeyMode(int syst, int mode)
{
    // The tables hold energy screens, so mode 10, for example, gives nullopt and the key has no
    // step there.
    return MapByWiring(kModeKey, syst, mode);
}

std::optional<int> CircuitToggleMode(int mode)
{
    return MapMode(kCircuitToggle, mode);
}

std::optional<int> ChannelToggleMode(int unitKind, int mode)
{
    // The unit kind decides before the mode: an analog unit in mode 48 gets nullopt, although
    // CircuitToggleMode would answer 49.
    if (unitKind == UnitKind::Analog)
        return MapMode(kAnalogToggle, mode);
    if (unitKind == UnitKind::Pulse)
        return MapMode(kPulseToggle, mode);
    return std::nullopt;
}
