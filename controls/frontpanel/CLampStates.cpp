/*
 * Turns a mode number, or a unit number for QZ5P, into a 64-bit mask of the lamps to light, and
 * keeps no state between calls. Two routes lead to the result: some faces choose a fixed mask or a
 * single bit straight from the number, while QZ2E and QZ2ES first turn the mode into label flags
 * and then look up where their own face prints those labels. A mode that a function doesn't know
 * gives 0, so the face stays dark.
 */
#include "controls/frontpanel/CLampStates.h"

#include "controls/frontpanel/VeltraEnums.h"

#include <array>

namespace {

// Cluster masks: MODE with number box 1, 2 or 4.
constexpr uint64_t kModeBox1 = 0x3FC4;
// All three masks share bits 6 to 13; box 1 adds bit 2, box 2 adds bit 3 and box 4 adds bits 4 and
// 5.
constexpr uint64_t kModeBox2 = 0x3FC8;
constexpr uint64_t kModeBox4 = 0x3FF0;

constexpr int kQZ6DLamps = 12;
constexpr int kQZ5PUnits = 8;

constexpr uint64_t LedKwh = 1;
constexpr uint64_t LedKw = 2;
constexpr uint64_t LedA = 4;
constexpr uint64_t LedV = 8;

// The labels of the QZ2E lamp boxes, as flags.
enum Label : unsigned {
    kWh = 1u << 0, kvarh = 1u << 1, kVAh = 1u << 2, kW = 1u << 3, kvar = 1u << 4, kVA = 1u << 5,
    A = 1u << 6, V = 1u << 7, CHARGE = 1u << 8, COSPHI = 1u << 9, Hz = 1u << 10, TIME = 1u << 11,
    COUNT = 1u << 12, LOG = 1u << 13, DEMAND = 1u << 14,
};

// One label's place on a face. The mask counts from bit 0 of its own group, and labelMask moves it
// to the group's place in the result.
struct LabelAreas
{
    Label label;
    int group;
    uint64_t mask;
};

// Several bits in one mask are several areas that light together for one label. Groups start at 1,
// so the lowest 16 bits of a QZ2E result stay clear.
constexpr std::array<LabelAreas, 15> kQZ2EAreas = {{
    {kWh, 1, 0x200},     {kW, 1, 0x100},      {A, 1, 0xC0},       {COSPHI, 1, 0x3C},
    {LOG, 1, 0x3},       {kvarh, 2, 0x3800},  {kvar, 2, 0x600},   {V, 2, 0x100},
    {Hz, 2, 0x80},       {DEMAND, 2, 0x7F},   {kVAh, 3, 0xC000},  {kVA, 3, 0x3000},
    {CHARGE, 3, 0xFF0},  {TIME, 3, 0x8},      {COUNT, 3, 0x7},
}};

// The small face has one area a label, five to a group, in the same places.
constexpr std::array<LabelAreas, 15> kQZ2ESAreas = {{
    {LOG, 1, 1 << 0},    {COSPHI, 1, 1 << 1}, {A, 1, 1 << 2},     {kW, 1, 1 << 3},
    {kWh, 1, 1 << 4},    {DEMAND, 2, 1 << 0}, {Hz, 2, 1 << 1},    {V, 2, 1 << 2},
    {kvar, 2, 1 << 3},   {kvarh, 2, 1 << 4},  {COUNT, 3, 1 << 0}, {TIME, 3, 1 << 1},
    {CHARGE, 3, 1 << 2}, {kVA, 3, 1 << 3},    {kVAh, 3, 1 << 4},
}};

// Both QZ2E faces share this step, so a new mode needs a case here only, while a new label needs
// an entry in both area tables.
unsigned qz2eLabels(int mode, bool blinkPhase)
{
    switch (mode) {
    case QZ2E_KWH: return kWh;
    case QZ2E_KVARH: return kvarh;
    case QZ2E_KVAH: return kVAh;
    case QZ2E_KW: return kW;
    case QZ2E_KVAR: return kvar;
    case QZ2E_KVA: return kVA;
    case QZ2E_L1A: case QZ2E_L2A: case QZ2E_L3A: return A;
    case QZ2E_L1V: case QZ2E_L2V: case QZ2E_L3V: return V;
    case QZ2E_CHARGE: return CHARGE;
    case QZ2E_COS: return COSPHI;
    case QZ2E_Hz: return Hz;
    case QZ2E_TIME_ON: return TIME;
    // The label follows the blink phase, which tells this mode from QZ2E_TIME_ON, where it is
    // steady.
    case QZ2E_TIME_OFF: return blinkPhase ? TIME : 0u;
    case QZ2E_COUNT: return COUNT;
    case QZ2E_LOG: return LOG;
    case QZ2E_DEMAND: case QZ2E_DEMAND_SETR: return DEMAND;
    case QZ2E_DEMAND_PV: case QZ2E_DEMAND_EV: return kW | DEMAND | TIME;
    case QZ2E_DEMAND_SV: return kW | DEMAND;
    case QZ2E_DEMAND_LOG: case QZ2E_DEMAND_MON: case QZ2E_DEMAND_MONTM: return LOG | DEMAND;
    case QZ2E_DEMAND_LOGKW: case QZ2E_DEMAND_MONKW: return LOG | kW | DEMAND;
    default: return 0u;
    }
}

uint64_t labelMask(const std::array<LabelAreas, 15>& areas, unsigned labels)
{
    uint64_t mask = 0;
    // For example kW on the large face is 0x100 in group 1, which lands at 0x100 << 16 =
    // 0x1000000. Group 3 reaches bit 63, so the masks must stay 64 bits wide.
    for (const LabelAreas& a : areas)
        if (labels & a.label)
            mask |= a.mask << (a.group * CLampStates::kQZ2EGroupStride);
    return mask;
}

} // namespace

uint64_t CLampStates::QZ6C(int mode, bool online)
{
    if (!online)
        return 0;
    if ((mode >= QZ6C_CT && mode <= QZ6C_CUTA) || (mode >= QZ6C_SJPY && mode <= QZ6C_SCO2))
        return kModeBox1;
    if (mode == QZ6C_PSCL || mode == QZ6C_Hz || mode == QZ6C_UNIT)
        return kModeBox2;
    if (mode == QZ6C_OFF)
        return kModeBox4;
    return 0;
}

uint64_t CLampStates::QZ6D(int mode, bool online)
{
    // Modes count from 1, so mode 1 gives bit 0 and mode 12 bit 11. The range test must come
    // before the shift, as a negative shift count is undefined.
    if (!online || mode < 1 || mode > kQZ6DLamps)
        return 0;
    return uint64_t(1) << (mode - 1);
}

// Takes no online flag, so the result follows the mode and the blink phase alone.
uint64_t CLampStates::QZ9H(int mode, bool blinkPhase)
{
    switch (mode) {
    case QZ9H_KWH: return LedKwh;
    case QZ9H_KW: return LedKw;
    case QZ9H_L1A: case QZ9H_L2A: return LedA;
    case QZ9H_L1V: case QZ9H_L2V: return LedV;
    case QZ9H_RATE: return blinkPhase ? LedV : 0;
    default: return 0;
    }
}

uint64_t CLampStates::QZ2E(int mode, bool online, bool blinkPhase)
{
    return online ? labelMask(kQZ2EAreas, qz2eLabels(mode, blinkPhase)) : 0;
}

uint64_t CLampStates::QZ2ES(int mode, bool online, bool blinkPhase)
{
    return online ? labelMask(kQZ2ESAreas, qz2eLabels(mode, blinkPhase)) : 0;
}

uint64_t CLampStates::QZ3T(int mode, bool online)
{
    if (!online)
        return 0;
    if ((mode >= QZ3T_S_CTT && mode <= QZ3T_S_CO2) || (mode >= QZ3T_S_DEM1 && mode <= QZ3T_S_DEM3))
        return kModeBox1;
    if (mode == QZ3T_S_Hz || mode == QZ3T_S_PSCL)
        return kModeBox2;
    if (mode >= QZ3T_S_OFF && mode <= QZ3T_S_LOG)
        return kModeBox4;
    return 0;
}

// Unit numbers count from 0, unlike the QZ6D modes: unit 0 gives bit 0 and unit 7 bit 7.
uint64_t CLampStates::QZ5P(int unitNo, bool online)
{
    if (!online || unitNo < 0 || unitNo >= kQZ5PUnits)
        return 0;
    return uint64_t(1) << unitNo;
}
