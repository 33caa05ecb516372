#include "SimulatorLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace {

// One value of a record and what the meter's registers say it must be.
struct RecordedValue {
    const char* what;
    int station;
    int unit;  // -1: any unit of the station
    std::function<double(const LogRecordSnapshot&)> recorded;
    std::function<double(const AnsweredRegisters&)> meter;
};

// The first registers of today's daily demand-log entry and of this month's
// maximum, and the demand each holds (its double word at register 3 of 5).
constexpr int kDailyEntry = 310;
constexpr int kMonthlyEntry = 215;
std::function<double(const AnsweredRegisters&)> DemandEntry(int station, int first)
{
    return [=](const AnsweredRegisters& line) {
        const std::int32_t raw = line.Dw(station, first + 3);
        return raw < 0 || raw > 999999 ? 0 : raw / 100.0;
    };
}

std::vector<RecordedValue> ValuesOfEveryBlock()
{
    const auto dw = [](int s, int reg, double divisor) {
        return [=](const AnsweredRegisters& line) { return line.Dw(s, reg) / divisor; };
    };
    const auto w = [](int s, int reg, double divisor) {
        return [=](const AnsweredRegisters& line) { return line.W(s, reg) / divisor; };
    };
    const auto main = [](double StationRecord::*field) {
        return [=](const LogRecordSnapshot& r) { return r.stationRecord.*field; };
    };
    const auto unit = [](double StationRecord::*field) {
        return [=](const LogRecordSnapshot& r) { return r.unitRecord.*field; };
    };
    // One value of every block each model reads, the "#MG" set included.
    return {
        {"QZ6C active energy", 1, 0, main(&StationRecord::activeEnergy), dw(1, 100, 100)},
        {"QZ6C active power", 1, 0, main(&StationRecord::activePower), dw(1, 176, 100)},
        {"QZ6C dollar rate", 1, 0, [](const LogRecordSnapshot& r) { return r.stationRecord.rate[1]; },
         w(1, 51, 1000)},
        {"QZ2E active energy", 5, 0, main(&StationRecord::activeEnergy), dw(5, 100, 100)},
        {"QZ2E dollar rate", 5, 0, [](const LogRecordSnapshot& r) { return r.stationRecord.rate[1]; },
         w(5, 51, 1000)},
        {"QZ2E reactive energy", 5, 0, main(&StationRecord::reactiveEnergy), dw(5, 102, 100)},
        {"QZ2E pulse count", 5, 0, unit(&StationRecord::pulseCount), dw(5, 154, 1)},
        {"QZ2E reactive power", 5, 0, unit(&StationRecord::reactivePower), dw(5, 178, 100)},
        {"QZ2E present demand", 5, 0, main(&StationRecord::demandPresent),
         [](const AnsweredRegisters& line) {
             const std::int32_t raw = line.Dw(5, 200);
             return raw < 0 || raw > 999999 ? 0 : raw / 100.0;
         }},
        // Both demand-log slots: two reads of five registers each, one after
        // the other.
        {"QZ2E daily demand-log entry", 5, 0, main(&StationRecord::dailyLogDemand), DemandEntry(5, kDailyEntry)},
        {"QZ2E monthly maximum demand", 5, 0, main(&StationRecord::monthlyMaxDemand), DemandEntry(5, kMonthlyEntry)},
        {"QZ6C-P pulse count", 4, 0, main(&StationRecord::pulseCount), dw(4, 154, 1)},
        {"QZ6C-P pulse scale", 4, 0, main(&StationRecord::pulseScale), dw(4, 160, 1000)},
        {"QZ5P unit 0 active energy", 7, 0, unit(&StationRecord::activeEnergy), dw(7, 100, 100)},
        {"QZ5P unit 1 active energy", 7, 1, unit(&StationRecord::activeEnergy), dw(7, 200, 100)},
        {"QZ5P unit 1 frequency", 7, 1, unit(&StationRecord::frequency), w(7, 212, 10)},
        {"QZ5P unit 1 pulse count", 7, 1, unit(&StationRecord::pulseCount), dw(7, 254, 1)},
        {"QZ5P unit 1 active power", 7, 1, unit(&StationRecord::activePower), dw(7, 276, 100)},
    };
}

}  // namespace

int CheckEveryValueAgainstTheAnswers(const Line& line, const std::vector<LogRecordSnapshot>& records,
                                     const std::vector<qint64>& recordSimMs)
{
    // A pass that ends a poll may send the station's next frame before the
    // record of the poll is handed over.
    constexpr qint64 kPassGraceMs = 200;
    // The simulator's clock started a little before the line's own mark.
    constexpr qint64 kClockSkewMs = 1000;
    const bool windowed = recordSimMs.size() == records.size();
    const std::vector<RecordedValue> values = ValuesOfEveryBlock();
    const std::vector<AnsweredRegisters> answers = line.Answers();
    // What the meter answered to the requests that carry the value, on the
    // simulator's own log, to frames it got between the times given.
    const auto answeredFor = [&](const RecordedValue& v, qint64 fromMs, qint64 toMs) {
        std::vector<double> meter;
        for (const AnsweredRegisters& answer : answers) {
            if (answer.FrameMs() < fromMs || answer.FrameMs() > toMs)
                continue;
            const double value = v.meter(answer);
            if (!answer.TakeMissing())
                meter.push_back(value);
        }
        return meter;
    };
    std::map<std::pair<int, int>, qint64> previousRecordMs;
    int checked = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LogRecordSnapshot& record = records[i];
        qint64 fromMs = std::numeric_limits<qint64>::min();
        qint64 toMs = std::numeric_limits<qint64>::max();
        if (record.pollFailed)
            continue;
        if (windowed) {
            const auto key = std::make_pair(record.station, record.unit);
            if (const auto before = previousRecordMs.find(key); before != previousRecordMs.end())
                fromMs = before->second - kPassGraceMs;
            toMs = recordSimMs[i] + kClockSkewMs;
            previousRecordMs[key] = recordSimMs[i];
        }
        for (const RecordedValue& v : values) {
            if (v.station != record.station || (v.unit >= 0 && v.unit != record.unit))
                continue;
            const double recorded = v.recorded(record);
            const std::vector<double> meter = answeredFor(v, fromMs, toMs);
            const auto same = [&](double held) { return std::abs(held - recorded) <= 1e-9 * std::max(1.0, std::abs(held)); };
            EXPECT_TRUE(std::any_of(meter.begin(), meter.end(), same))
                << v.what << ": " << recorded << " is in no answer to its requests"
                << (windowed ? " since the record before" : "");
            ++checked;
        }
    }
    return checked;
}
