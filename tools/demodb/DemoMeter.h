#pragma once

#include "model/StationRecord.h"
#include "tools/metersim/StationImage.h"
#include "tools/metersim/StationSpec.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// One meter of the demonstration as the meter simulator plays it, looked at
// before the simulator starts. The simulator's own register image answers:
// its loads are the simulator's, and its counters are those of a meter
// that reaches its starting counters at the moment the simulator starts,
// so that the history runs on into the live readings without a step.
class DemoMeter
{
public:
    // seed: the simulator's seed; startMs: when the simulator starts (ms
    // since 1970).
    DemoMeter(const metersim::StationSpec& spec, std::uint64_t seed, qint64 startMs);

    // The station's record as the program logs it at a time: the values
    // that the program reads of the meter's model, the others left at 0.
    StationRecord RecordAt(qint64 ms) const;

private:
    // A measured value of unit 0 as the register image holds it, in its
    // engineering unit; 0 when the model does not have it.
    double ValueAt(metersim::Quantity quantity, qint64 ms) const;

    metersim::StationSpec m_spec;
    metersim::StationImage m_image;
    // The measured values of unit 0 as the simulator lays them out.
    std::vector<metersim::layout::LiveField> m_fields;
};
