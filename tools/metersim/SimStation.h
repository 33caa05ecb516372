#pragma once

#include "tools/metersim/Fault.h"
#include "tools/metersim/StationImage.h"

#include <QtGlobal>
#include <map>

namespace metersim {

// A meter with what happens to its answers.
struct SimStation {
    StationImage image;
    FaultPlan faults;
    int badBlockChecks = 0;
    qint64 busyUntilMs = 0;   // monotonic time until which the meter answers nothing
    qint64 queuedAnswerMs = 0; // monotonic time of the last answer a queueing converter gave
    qint64 lateAnswerDueMs = 0; // monotonic time of the last late answer: none goes before it

    SimStation(const StationSpec& spec, uint64_t seed, qint64 clockMs)
        : image(spec, seed, clockMs)
        , faults(seed ^ (static_cast<uint64_t>(spec.number) << 32))
    {
    }
};

using StationMap = std::map<int, SimStation>;

} // namespace metersim
