/*
 * Rebuilds what a logging poll would have read from one simulated meter at a chosen moment. The
 * constructor prepares a register image and the list of live fields for the station's model.
 * RecordAt walks a table that says which quantities are logged for which models, and ValueAt looks
 * each one up in the field list, reads its registers from the image and scales them. The table
 * thus decides what is logged, while the field list decides where and in what form it is stored.
 */
#include "tools/demodb/DemoMeter.h"

#include "model/CodeSpaces.h"
#include "tools/metersim/RegisterLayout.h"

#include <array>

namespace {

using metersim::Model;
using metersim::Quantity;

// The shift count is the enumerator's number, so a model needs a number below the width of
// unsigned int to have a bit.
constexpr unsigned Bit(Model model) { return 1u << static_cast<int>(model); }
constexpr unsigned kPowerMeters = Bit(Model::QZ6C) | Bit(Model::QZ9H) | Bit(Model::QZ2E) | Bit(Model::QZ3T) | Bit(Model::QZ5P);
constexpr unsigned kEnergyMeters = kPowerMeters | Bit(Model::QZ6D);
constexpr unsigned kTimeMeters = Bit(Model::QZ6C) | Bit(Model::QZ9H) | Bit(Model::QZ2E) | Bit(Model::QZ3T);
constexpr unsigned kThreeCurrents = Bit(Model::QZ2E) | Bit(Model::QZ3T) | Bit(Model::QZ5P);
constexpr unsigned kCountMeters = Bit(Model::QZ6CPulse) | Bit(Model::QZ2E) | Bit(Model::QZ3T) | Bit(Model::QZ5P);
constexpr unsigned kPowerTriples = Bit(Model::QZ2E) | Bit(Model::QZ5P);
constexpr unsigned kEnergyTriples = Bit(Model::QZ2E) | Bit(Model::QZ3T);

// Which measured values the program reads of each model in a logging poll,
// and where they go in the station's record.
struct LoggedValue {
    unsigned models;
    Quantity quantity;
    // The captureless lambdas below convert to this plain function pointer, which lets the table
    // be constexpr. They return references, so that RecordAt can assign through them.
    double& (*target)(StationRecord&);
};

// clang-format off
constexpr LoggedValue kLoggedValues[] = {
    {kPowerMeters,   Quantity::ActivePower,    [](StationRecord& r) -> double& { return r.activePower; }},
    {kPowerTriples,  Quantity::ReactivePower,  [](StationRecord& r) -> double& { return r.reactivePower; }},
    {kPowerTriples,  Quantity::ApparentPower,  [](StationRecord& r) -> double& { return r.apparentPower; }},
    {kEnergyMeters,  Quantity::ActiveEnergy,   [](StationRecord& r) -> double& { return r.activeEnergy; }},
    {kEnergyTriples, Quantity::ReactiveEnergy, [](StationRecord& r) -> double& { return r.reactiveEnergy; }},
    {kEnergyTriples, Quantity::ApparentEnergy, [](StationRecord& r) -> double& { return r.apparentEnergy; }},
    {kEnergyMeters,  Quantity::Current1,       [](StationRecord& r) -> double& { return r.current[0]; }},
    {kPowerMeters,   Quantity::Current2,       [](StationRecord& r) -> double& { return r.current[1]; }},
    {kThreeCurrents, Quantity::Current3,       [](StationRecord& r) -> double& { return r.current[2]; }},
    {kEnergyMeters,  Quantity::Voltage1,       [](StationRecord& r) -> double& { return r.voltage[0]; }},
    {kPowerMeters,   Quantity::Voltage2,       [](StationRecord& r) -> double& { return r.voltage[1]; }},
    {kPowerMeters,   Quantity::Voltage3,       [](StationRecord& r) -> double& { return r.voltage[2]; }},
    {kTimeMeters,    Quantity::OnTime,         [](StationRecord& r) -> double& { return r.onTime; }},
    {kTimeMeters,    Quantity::OffTime,        [](StationRecord& r) -> double& { return r.offTime; }},
    {kCountMeters,   Quantity::Count,          [](StationRecord& r) -> double& { return r.pulseCount; }},
};
// clang-format on

} // namespace

DemoMeter::DemoMeter(const metersim::StationSpec& spec, std::uint64_t seed, qint64 startMs)
    : m_spec(spec)
    , m_image(spec, seed, startMs)
    , m_fields(metersim::layout::liveFields(spec.model))
{
}

double DemoMeter::ValueAt(Quantity quantity, qint64 ms) const
{
    for (const metersim::layout::LiveField& field : m_fields) {
        if (field.quantity != quantity)
            continue;
        const std::uint16_t low = m_image.read(field.reg, ms);
        // A single register is signed: 0xFFF6 with a scale of 10 is taken as -10 and gives -1.0.
        if (field.words == 1)
            return static_cast<std::int16_t>(low) / static_cast<double>(field.scale);
        const std::uint16_t high = m_image.read(field.reg + 1, ms);
        // The lower register holds the low word: low 0x86A0 and high 0x0001 make 100000, or 1000.0
        // at a scale of 100. The halves are joined unsigned, and only the whole is read as signed.
        const auto raw = static_cast<std::int32_t>(static_cast<std::uint32_t>(high) << 16 | low);
        return raw / static_cast<double>(field.scale);
    }
    return 0.0;
}

StationRecord DemoMeter::RecordAt(qint64 ms) const
{
    StationRecord record;
    record.registered = true;
    record.type = static_cast<int>(m_spec.model);
    // A QZ6D, for instance, gets only active energy, the first current and the first voltage, and
    // a QZ6CPulse only its count.
    for (const LoggedValue& value : kLoggedValues)
        if (value.models & Bit(m_spec.model))
            value.target(record) = ValueAt(value.quantity, ms);
    return record;
}
