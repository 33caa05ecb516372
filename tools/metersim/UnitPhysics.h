#pragma once

#include <cstdint>

namespace metersim {

// What a measuring unit shows. Counters rise with time and take presets;
// the others are read-only instantaneous values.
enum class Quantity {
    ActiveEnergy,
    ReactiveEnergy,
    ApparentEnergy,
    OptionalEnergy,
    ActiveEnergy2,
    OnTime,
    OffTime,
    Count,
    ChannelCount0,
    ChannelCount1,
    Current1,
    Current2,
    Current3,
    Voltage1,
    Voltage2,
    Voltage3,
    ActivePower,
    ReactivePower,
    ApparentPower,
    ActivePower2,
    ReactivePower2,
    ApparentPower2,
    PowerFactor,
    PowerFactor2,
    Frequency,
    InputState0,
    InputState1,
    Analog0,
    Analog1,
    DemandPresent,
    DemandExpected,
};

bool isCounter(Quantity quantity);

// Phase/wire systems as the meters number them.
enum class Wiring { SinglePhase2Wire = 0, SinglePhase3Wire = 1, ThreePhase3Wire = 2 };

// The load behind one measuring unit: a deterministic function of a seed,
// the station and the unit, and of time. Time t is in seconds on the
// simulator's time line. Power swings slowly around a base value with a
// little noise; the counters are closed-form integrals, so that their
// values do not depend on how often anybody reads them.
class UnitPhysics {
public:
    UnitPhysics(uint64_t seed, int station, int unit, bool secondCircuit);

    double basePowerKw() const { return m_basePowerKw; }
    // Start values of the counters, in their own units (kWh, h, counts).
    double initialCounter(Quantity quantity) const;
    // Amount the counter gains from time 0 to t; counters that never
    // move (OFF time: the simulated loads never switch off) give 0.
    double counterIntegral(Quantity quantity, double t) const;
    // Instantaneous values in engineering units (kW, A, V, Hz, 0/1, fraction 0..1).
    double instantaneous(Quantity quantity, double t, Wiring wiring) const;
    // Active energy gained from time 0 to t, in kWh.
    double activeEnergyIntegral(double t) const;

    // A pseudo-random number in [0, 1) for a key; used for log entries.
    double random(uint64_t salt, int64_t key) const;

private:
    double activePower(double t) const;
    double powerFactor(double t) const;
    double voltage(int line, double t, Wiring wiring) const;
    double noise(double t, uint64_t salt) const;

    uint64_t m_key;
    bool m_secondCircuit;
    double m_basePowerKw;
    double m_phase;
    double m_periodSec;
    double m_pfMean;
    bool m_leading;
    double m_circuit2Share;
    double m_countRate;
    double m_channelRate[2];
    double m_nominalHz;
    double m_initialEnergy;
    double m_initialOnHours;
    double m_initialOffHours;
    double m_initialCount;
};

} // namespace metersim
