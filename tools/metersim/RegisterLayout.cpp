/*
 * Tells for each model which registers show measured values, which settings a fresh meter holds
 * and which register numbers exist. The answers are put together from constant tables, so nothing
 * here keeps state. A two-word entry covers its register and the next one. For a QZ5P the unit
 * tables are written as for unit 0, and u * 100 is added per unit: settingDefaults() does so
 * itself, while unitLiveFields() leaves it to the caller.
 */
#include "tools/metersim/RegisterLayout.h"

#include <array>

namespace metersim::layout {

namespace {

using Q = Quantity;

// What every power-measuring unit shows, wherever it sits.
constexpr std::array kPowerFields{
    LiveField{100, Q::ActiveEnergy, 100, 2},
    LiveField{102, Q::ReactiveEnergy, 100, 2},
    LiveField{104, Q::ApparentEnergy, 100, 2},
    LiveField{111, Q::PowerFactor, 100, 1},
    LiveField{112, Q::Frequency, 10, 1},
    LiveField{122, Q::ActiveEnergy2, 100, 2},
    LiveField{150, Q::OnTime, 10, 2},
    LiveField{152, Q::OffTime, 10, 2},
    LiveField{154, Q::Count, 1, 2},
    LiveField{170, Q::Voltage1, 10, 2},
    LiveField{172, Q::Voltage2, 10, 2},
    LiveField{174, Q::Voltage3, 10, 2},
    LiveField{176, Q::ActivePower, 100, 2},
    LiveField{178, Q::ReactivePower, 100, 2},
    LiveField{180, Q::ApparentPower, 100, 2},
    LiveField{182, Q::ActivePower2, 100, 2},
    LiveField{184, Q::ReactivePower2, 100, 2},
    LiveField{186, Q::ApparentPower2, 100, 2},
};

// The single meters keep currents in tenths, one word each.
constexpr std::array kMeterExtraFields{
    LiveField{98, Q::OptionalEnergy, 100, 2},
    LiveField{107, Q::Current1, 10, 1},
    LiveField{108, Q::Current2, 10, 1},
    LiveField{109, Q::Current3, 10, 1},
};

// A QZ5P power unit keeps currents in thousandths, and its input states.
constexpr std::array kQz5pPowerExtraFields{
    LiveField{113, Q::PowerFactor2, 100, 1},
    LiveField{134, Q::Current1, 1000, 2},
    LiveField{136, Q::Current2, 1000, 2},
    LiveField{138, Q::Current3, 1000, 2},
    LiveField{188, Q::InputState0, 1, 1},
    LiveField{189, Q::InputState1, 1, 1},
};

// The demand meters add present and expected demand to the power fields.
constexpr std::array kDemandFields{
    LiveField{200, Q::DemandPresent, 100, 2},
    LiveField{203, Q::DemandExpected, 100, 2},
};

// The count sits at the same register and scale as in the power fields, and is the one live value
// here.
constexpr std::array kPulseMeterFields{
    LiveField{154, Q::Count, 1, 2},
};

// The QZ6D keeps its energy in tenths and voltage and current in one word each.
constexpr std::array kQz6dFields{
    LiveField{100, Q::ActiveEnergy, 10, 2},
    LiveField{104, Q::Voltage1, 10, 1},
    LiveField{107, Q::Current1, 10, 1},
};

// Analog values are digital values between the unit's scaling limits.
constexpr std::array kQz5pAnalogUnitFields{
    LiveField{190, Q::Analog0, 1, 2},
    LiveField{192, Q::Analog1, 1, 2},
};

// The input states share registers 188 and 189 with the power units; the two counts take 194 to
// 197.
constexpr std::array kQz5pPulseUnitFields{
    LiveField{188, Q::InputState0, 1, 1},
    LiveField{189, Q::InputState1, 1, 1},
    LiveField{194, Q::ChannelCount0, 1, 2},
    LiveField{196, Q::ChannelCount1, 1, 2},
};

// Settings of every model (register, value, words).
constexpr std::array kCommonSettings{
    SettingDefault{kWiring, 2, 1},
    SettingDefault{51, 123, 1},      // 0.123 $
    SettingDefault{52, 110, 1},      // 0.110 EUR
    SettingDefault{53, 150, 1},      // 1.50 CNY
    SettingDefault{54, 2200, 1},     // 22.00 CHG
    SettingDefault{55, 555, 1},      // 0.555 CO2
    SettingDefault{56, 0, 1},
    SettingDefault{57, 2000, 2},     // 200.0 V
    SettingDefault{59, 100, 1},      // 1.00
    SettingDefault{60, 5, 1},        // CT-T 5 A
    SettingDefault{61, 1000, 2},
    SettingDefault{63, 100, 1},
    SettingDefault{64, 50000, 2},    // 500.00 kW
    SettingDefault{66, 100, 1},      // VT 1.00
    SettingDefault{67, 50, 1},       // 5.0 %
    SettingDefault{68, 10, 1},       // 1.0 %
    SettingDefault{69, 1000, 1},
    SettingDefault{70, 2, 1},
    SettingDefault{77, 50, 1},
    SettingDefault{78, 10, 1},
    SettingDefault{158, 0, 2},
    SettingDefault{160, 1000, 2},    // prescale 1.000
    SettingDefault{162, 30, 1},
    SettingDefault{163, 5, 1},
    SettingDefault{164, 0, 1},
};

// Goes to the models with a calendar, the QZ5P included; there kQz5pMainSettings follows and
// replaces the log period.
constexpr std::array kLoggingSettings{
    SettingDefault{kLogPeriod, 3, 1},   // the third period, 10 minutes
    SettingDefault{kMemoryInit, 0, 1},
    SettingDefault{81, 1, 1},
    SettingDefault{82, 0, 1},
    SettingDefault{83, 0, 1},
};

// Goes to the models that measure demand. Their demand target is not here, because StationImage
// derives it from the unit's base power.
constexpr std::array kDemandSettings{
    SettingDefault{48, 5, 1},
    SettingDefault{49, 10, 1},
    SettingDefault{208, 1000, 2},
};

// Appended after the common and logging settings, so its log period of 10 is the one that stays.
constexpr std::array kQz5pMainSettings{
    SettingDefault{kLogPeriod, 10, 1},  // the QZ5P holds minutes
    SettingDefault{86, 0x0202, 1},
    SettingDefault{87, 0x0202, 1},
    SettingDefault{88, 0x0202, 1},
    SettingDefault{89, 0x0202, 1},
    SettingDefault{198, 10, 1},
};

// Per unit u, before adding u * 100.
constexpr std::array kQz5pPowerUnitSettings{
    SettingDefault{1027, 1000, 2},
    SettingDefault{1029, 10, 1},
    SettingDefault{1030, 50000, 2},
    SettingDefault{1032, 1000, 1},
    SettingDefault{1033, 50, 1},
    SettingDefault{1034, 10, 1},
};

// The limits at 1010 to 1017 scale the analog values: channel 0 runs from 0 to 10000, channel 1
// from -5000 to 5000. A negative limit is stored as two's complement over two words, so -5000
// becomes 0xEC78 and then 0xFFFF.
constexpr std::array kQz5pAnalogUnitSettings{
    SettingDefault{1010, 10000, 2},
    SettingDefault{1012, 5000, 2},
    SettingDefault{1014, 0, 2},
    SettingDefault{1016, -5000, 2},
    SettingDefault{1018, 10, 2},
    SettingDefault{1020, 100, 2},
    SettingDefault{1022, 3, 1},
    SettingDefault{1023, 1, 1},
    SettingDefault{1024, 2, 1},
    SettingDefault{1025, 0, 1},
};

// The 50000 fits one unsigned word (0xC350) but not a signed one, so this register must not be
// read back as int16_t.
constexpr std::array kQz5pPulseUnitSettings{
    SettingDefault{1004, 1000, 2},
    SettingDefault{1006, 2500, 2},
    SettingDefault{1008, 30, 1},
    SettingDefault{1009, 50000, 1},
};

// This and the next limit are exclusive: registers 0 to 299 exist.
constexpr int kSmallMeterSpace = 300;
// Must stay above the end of the daily demand log, 310 + 336 * 5 = 1990, or its last entries would
// fall outside.
constexpr int kDemandMeterSpace = 2000;
constexpr int kUnitAreaFirst = 100;
constexpr int kUnitSettingsFirst = 1000;

// Copies the tables one after the other into a vector the caller owns. The spans need to live only
// for the call.
std::vector<LiveField> join(std::initializer_list<std::span<const LiveField>> tables)
{
    std::vector<LiveField> out;
    for (std::span<const LiveField> table : tables)
        out.insert(out.end(), table.begin(), table.end());
    return out;
}

// A template because arrays of different lengths are different types. The offset moves the
// register alone; value and word count stay as in the table.
template <typename Table>
void append(std::vector<SettingDefault>& out, const Table& table, int offset = 0)
{
    for (const SettingDefault& s : table)
        out.push_back({s.reg + offset, s.value, s.words});
}

} // namespace

// Decides in settingDefaults() who gets the logging settings, and in StationImage whether
// registers 72 to 74 are a clock or plain storage.
bool hasCalendar(Model model)
{
    return model == Model::QZ2E || model == Model::QZ3T || model == Model::QZ5P;
}

// Each model named here must also be in hasCalendar(), as the demand log is dated by the meter's
// clock.
bool measuresDemand(Model model)
{
    return model == Model::QZ2E || model == Model::QZ3T;
}

std::vector<LiveField> liveFields(Model model)
{
    // Without a default case, a compiler that warns about unhandled enum values can point out a
    // new model here.
    switch (model) {
    case Model::QZ6C:
    case Model::QZ9H:
        return join({kPowerFields, kMeterExtraFields});
    case Model::QZ2E:
    case Model::QZ3T:
        return join({kPowerFields, kMeterExtraFields, kDemandFields});
    case Model::QZ6CPulse:
        return join({kPulseMeterFields});
    case Model::QZ6D:
        return join({kQz6dFields});
    // Covers the main unit alone; the fields of expansion units come from unitLiveFields(), called
    // per unit.
    case Model::QZ5P:
        return unitLiveFields(kPowerUnit);
    }
    return {};
}

// An analog unit fitted as unit 3 shows its first value at 190 + 300 = 490 once the caller has
// added the offset. A kind that none of the tests matches gives an empty list.
std::vector<LiveField> unitLiveFields(char unitKind)
{
    if (measuresPower(unitKind))
        return join({kPowerFields, kQz5pPowerExtraFields});
    if (unitKind == kAnalogUnit)
        return join({kQz5pAnalogUnitFields});
    if (unitKind == kPulseInputUnit)
        return join({kQz5pPulseUnitFields});
    return {};
}

// The order of the entries counts: a register may appear twice, and the caller stores them in
// sequence so that the last one stays. Register 60 of a QZ6D is first 5 and then 100. Put a
// model's exception after the table it departs from.
std::vector<SettingDefault> settingDefaults(Model model, QByteArrayView kinds)
{
    std::vector<SettingDefault> out;
    append(out, kCommonSettings);
    // The two-decimal JPY rate of the QZ9H and QZ2E, the one-decimal one of the others.
    const bool finerRate = model == Model::QZ9H || model == Model::QZ2E;
    // Both numbers mean the same rate: 2450 with two decimals and 245 with one are 24.5.
    out.push_back({kRateFirst, finerRate ? 2450 : 245, 1});
    if (model == Model::QZ6D)
        out.push_back({60, 100, 1});   // the QZ6D keeps its CT primary current where others keep CT-T
    if (hasCalendar(model))
        append(out, kLoggingSettings);
    if (measuresDemand(model))
        append(out, kDemandSettings);
    // The other models are complete here, and kinds has no effect on them.
    if (model != Model::QZ5P)
        return out;
    append(out, kQz5pMainSettings);
    for (int u = 0; u < kinds.size(); ++u) {
        const int offset = u * kUnitStride;
        // These four settings are spaced by 1 per unit, not by 100: unit 3 has them at 13, 23, 33
        // and 43.
        out.push_back({kWiring + u, u == 0 ? 2 : 1, 1});
        out.push_back({20 + u, 5, 1});
        out.push_back({30 + u, 10, 1});
        out.push_back({40 + u, 100, 1});
        const char kind = kinds[u];
        // Unit 0 is left out, so a main unit gets no power settings in the 1000 area. For the
        // others the offset applies: an analog unit 2 has its first limit at 1010 + 200 = 1210.
        if (measuresPower(kind) && u > 0)
            append(out, kQz5pPowerUnitSettings, offset);
        else if (kind == kAnalogUnit)
            append(out, kQz5pAnalogUnitSettings, offset);
        else if (kind == kPulseInputUnit)
            append(out, kQz5pPulseUnitSettings, offset);
    }
    return out;
}

bool inAddressSpace(Model model, int reg)
{
    // Needed because the checks below test mostly upper limits, which a negative number would
    // pass.
    if (reg < 0)
        return false;
    switch (model) {
    case Model::QZ6C:
    case Model::QZ6CPulse:
    case Model::QZ6D:
    case Model::QZ9H:
        return reg < kSmallMeterSpace;
    case Model::QZ3T:
        return reg < kDemandMeterSpace;
    case Model::QZ2E:
        // The log memory is a second, separate range: 20000 + 20 * 2160 gives 63200 as its
        // exclusive end, and the registers from 2000 to 19999 do not exist.
        return reg < kDemandMeterSpace || (reg >= kLogMemoryFirst && reg < kLogMemoryEnd);
    // Falls to the two ranges below. With eight units they are 0 to 899 and 1000 to 1799, so 900
    // to 999 lies outside.
    case Model::QZ5P:
        break;
    }
    // The main unit's own registers, then the units' areas back to back.
    return reg < kUnitAreaFirst + kMaxUnits * kUnitStride
        || (reg >= kUnitSettingsFirst && reg < kUnitSettingsFirst + kMaxUnits * kUnitStride);
}

} // namespace metersim::layout
