/*
 * Computes what a simulated load shows at a time t without keeping any running state. The
 * constructor hashes seed, station and unit into one key and draws the load's fixed traits from
 * it; nothing changes afterwards, so the order of queries does not matter. Counters are split into
 * a start value and an integral over time, while instantaneous derives powers and currents from
 * one power and power factor so that they agree.
 */
#include "tools/metersim/UnitPhysics.h"

#include <algorithm>
#include <cmath>

namespace metersim {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kPowerSwing = 0.25;        // +-25 % around the base power
constexpr double kPowerNoise = 0.02;
constexpr double kSqrt3 = 1.7320508075688772;

// Salts that keep the random streams of the profile apart.
enum Salt : uint64_t {
    // The numeric values feed the hash, so inserting or reordering entries changes the generated
    // loads. Voltage noise also uses SaltNoiseVolt plus 100 and plus 200, which new entries must
    // not reach.
    SaltPower = 1, SaltPhase, SaltPeriod, SaltPf, SaltLeading, SaltShare, SaltCount,
    SaltChannel0, SaltChannel1, SaltHz, SaltEnergy, SaltOn, SaltOff, SaltCountStart,
    SaltNoisePower, SaltNoiseVolt,
};

uint64_t splitmix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

double unitInterval(uint64_t x)
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result stays below 1.
    return static_cast<double>(x >> 11) / 9007199254740992.0;
}

} // namespace

bool isCounter(Quantity quantity)
{
    // Relies on the enum order: the counters are declared first and ChannelCount1 is the last of
    // them.
    return quantity <= Quantity::ChannelCount1;
}

// Station 7, unit 2 packs to 7 * 256 + 2 = 1794; pairs stay distinct while unit is below 256.
// m_key has to be set before the body, which draws from it through random.
UnitPhysics::UnitPhysics(uint64_t seed, int station, int unit, bool secondCircuit)
    : m_key(splitmix(splitmix(seed) ^ (static_cast<uint64_t>(station) << 8 | static_cast<uint64_t>(unit))))
    , m_secondCircuit(secondCircuit)
{
    m_basePowerKw = 0.5 + 10.0 * random(SaltPower, 0);
    m_phase = kTwoPi * random(SaltPhase, 0);
    m_periodSec = 600.0 + 600.0 * random(SaltPeriod, 0);
    // Lies between 0.85 and 0.98, so the divisions and the square root in counterIntegral stay
    // defined.
    m_pfMean = 0.85 + 0.13 * random(SaltPf, 0);
    m_leading = random(SaltLeading, 0) < 0.25;
    m_circuit2Share = 0.3 + 0.5 * random(SaltShare, 0);
    m_countRate = 0.2 + 2.0 * random(SaltCount, 0);
    m_channelRate[0] = 0.5 + random(SaltChannel0, 0);
    m_channelRate[1] = 0.1 + random(SaltChannel1, 0);
    m_nominalHz = random(SaltHz, 0) < 0.5 ? 50.0 : 60.0;
    m_initialEnergy = 30000.0 + 40000.0 * random(SaltEnergy, 0);
    m_initialOnHours = 1000.0 + 5000.0 * random(SaltOn, 0);
    m_initialOffHours = 10.0 + 500.0 * random(SaltOff, 0);
    m_initialCount = std::floor(100000.0 * random(SaltCountStart, 0));
}

double UnitPhysics::random(uint64_t salt, int64_t key) const
{
    // Multiplying the salt keeps the streams apart: a plain XOR would give salt 1 with key 2 and
    // salt 2 with key 1 the same input, 3.
    return unitInterval(splitmix(m_key ^ splitmix(salt * 0x100000001B3ULL ^ static_cast<uint64_t>(key))));
}

double UnitPhysics::noise(double t, uint64_t salt) const
{
    // Ranges from -1 to just below 1 and holds for a whole second: 12.3 and 12.9 both use key 12.
    return 2.0 * random(salt, static_cast<int64_t>(std::floor(t))) - 1.0;
}

double UnitPhysics::activeEnergyIntegral(double t) const
{
    const double omega = kTwoPi / m_periodSec;
    // Antiderivative of the swinging power without its noise; the difference between two times is
    // the energy between them. At 3.6 kW base, a full 600 s period gives 0.6 kWh because the
    // cosine terms cancel. The slope stays positive, so the result does not fall.
    return m_basePowerKw / kSecondsPerHour * (t - kPowerSwing / omega * std::cos(omega * t + m_phase));
}

double UnitPhysics::initialCounter(Quantity quantity) const
{
    switch (quantity) {
    case Quantity::ActiveEnergy:
    case Quantity::OptionalEnergy:
        return m_initialEnergy;
    case Quantity::ReactiveEnergy:
        return m_initialEnergy * 0.4;
    case Quantity::ApparentEnergy:
        return m_initialEnergy / m_pfMean;
    case Quantity::ActiveEnergy2:
        return m_secondCircuit ? m_initialEnergy * m_circuit2Share : 0.0;
    case Quantity::OnTime:
        return m_initialOnHours;
    case Quantity::OffTime:
        return m_initialOffHours;
    case Quantity::Count:
    case Quantity::ChannelCount0:
    case Quantity::ChannelCount1:
        return m_initialCount;
    default:
        return 0.0;
    }
}

double UnitPhysics::counterIntegral(Quantity quantity, double t) const
{
    switch (quantity) {
    case Quantity::ActiveEnergy:
    case Quantity::OptionalEnergy:
        return activeEnergyIntegral(t);
    case Quantity::ReactiveEnergy:
        // Uses the mean power factor, not the varying one, to stay in closed form; at 0.9 the
        // ratio is about 0.484.
        return activeEnergyIntegral(t) * std::sqrt(1.0 - m_pfMean * m_pfMean) / m_pfMean;
    case Quantity::ApparentEnergy:
        return activeEnergyIntegral(t) / m_pfMean;
    case Quantity::ActiveEnergy2:
        return m_secondCircuit ? activeEnergyIntegral(t) * m_circuit2Share : 0.0;
    case Quantity::OnTime:
        return t / kSecondsPerHour;
    case Quantity::Count:
        return m_countRate * t;
    case Quantity::ChannelCount0:
        return m_channelRate[0] * t;
    case Quantity::ChannelCount1:
        return m_channelRate[1] * t;
    default:
        return 0.0;
    }
}

double UnitPhysics::activePower(double t) const
{
    const double omega = kTwoPi / m_periodSec;
    return m_basePowerKw * (1.0 + kPowerSwing * std::sin(omega * t + m_phase))
        * (1.0 + kPowerNoise * noise(t, SaltNoisePower));
}

double UnitPhysics::powerFactor(double t) const
{
    const double omega = kTwoPi / m_periodSec;
    // The limits apply to the magnitude; the sign added afterwards marks a leading load.
    const double pf = std::clamp(m_pfMean + 0.02 * std::sin(omega * t / 2.0 + m_phase), 0.5, 1.0);
    return m_leading ? -pf : pf;
}

double UnitPhysics::voltage(int line, double t, Wiring wiring) const
{
    double nominal = 100.0;
    if (wiring == Wiring::ThreePhase3Wire)
        nominal = 200.0;
    else if (wiring == Wiring::SinglePhase3Wire && line == 1)
        nominal = 200.0;   // the outer-to-outer voltage of a single-phase three-wire line
    const double swing = 0.005 * std::sin(t / 53.0 + m_phase + line);
    return nominal * (1.0 + swing + 0.002 * noise(t, SaltNoiseVolt + static_cast<uint64_t>(line) * 100));
}

double UnitPhysics::instantaneous(Quantity quantity, double t, Wiring wiring) const
{
    const double p = activePower(t);
    const double pf = powerFactor(t);
    const double s = p / std::abs(pf);
    // max catches a tiny negative difference from rounding when the power factor is near 1. With
    // 4.5 kW at 0.9, s is 5 and q about 2.18.
    const double q = std::sqrt(std::max(0.0, s * s - p * p)) * (m_leading ? -1.0 : 1.0);
    const double share = m_secondCircuit ? m_circuit2Share : 0.0;
    // Nominal volts, not the varying ones from voltage; three-phase power carries the factor root
    // 3. For 5 kVA the current is about 14.4 A three-phase, 25 A single-phase three-wire and 50 A
    // two-wire.
    const double lineVolts = wiring == Wiring::ThreePhase3Wire ? 200.0 * kSqrt3 : (wiring == Wiring::SinglePhase3Wire ? 200.0 : 100.0);
    const double lineAmps = s * 1000.0 / lineVolts;
    switch (quantity) {
    case Quantity::ActivePower:
        return p;
    case Quantity::ReactivePower:
        return q;
    case Quantity::ApparentPower:
        return s;
    case Quantity::ActivePower2:
        return p * share;
    case Quantity::ReactivePower2:
        return q * share;
    case Quantity::ApparentPower2:
        return s * share;
    case Quantity::PowerFactor:
        return pf;
    case Quantity::PowerFactor2:
        return m_secondCircuit ? std::abs(pf) : 0.0;
    case Quantity::Frequency:
        return m_nominalHz + 0.05 * std::sin(t / 37.0 + m_phase);
    case Quantity::Voltage1:
        return voltage(0, t, wiring);
    case Quantity::Voltage2:
        return wiring == Wiring::SinglePhase2Wire ? 0.0 : voltage(1, t, wiring);
    case Quantity::Voltage3:
        return voltage(2, t, wiring);
    case Quantity::Current1:
        return lineAmps;
    case Quantity::Current2:
        return wiring == Wiring::SinglePhase2Wire ? 0.0 : lineAmps * 0.97;
    case Quantity::Current3:
        // Two-circuit wiring: the third current is the second circuit's.
        if (wiring == Wiring::SinglePhase2Wire)
            return s * share * 1000.0 / lineVolts;
        return lineAmps * 1.02;
    case Quantity::InputState0:
        // Flips every 7 s; abs turns the remainder -1 of a negative odd step into 1.
        return std::abs(static_cast<int64_t>(std::floor(t / 7.0)) % 2);
    case Quantity::InputState1:
        return std::abs(static_cast<int64_t>(std::floor(t / 11.0)) % 2);
    case Quantity::Analog0:
        return 0.5 + 0.4 * std::sin(kTwoPi * t / 120.0 + m_phase);
    case Quantity::Analog1:
        return 0.5 + 0.4 * std::sin(kTwoPi * t / 180.0 + m_phase + 1.0);
    default:
        return 0.0;
    }
}

} // namespace metersim
