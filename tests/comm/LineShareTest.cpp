// How a late meter shares the line with the others: the engine's passes with
// a manual clock, six meters logged every second, one of them answering
// later than the time-out.

#include "PollingTestKit.h"

#include "comm/AnswerLedger.h"
#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

using ST = StationType::Code;
using SI = SettingItem::Code;

constexpr int kLateStation = 6;
constexpr int kHealthy[] = {1, 2, 3, 4, 5};

// Six meters logged every second; the sixth of the model given, answering
// that late (none: it answers at once).
struct Plant {
    ServedEngine f;

    Plant(int lateType, std::chrono::milliseconds lateness, std::string_view unitKinds = {})
    {
        for (const int station : kHealthy)
            f.AddStation(station, ST::QZ6C);
        f.AddStation(kLateStation, lateType, unitKinds);
        if (lateType == ST::QZ2E)
            LogDemandEntries(f, kLateStation);
        if (lateType == ST::QZ5P) {
            // Three power units behind the main unit.
            f.meter.registers[kLateStation][98] = 3;
            f.meter.registers[kLateStation][6] = 'B' << 8 | 'B';
            f.meter.registers[kLateStation][7] = 'B' << 8 | 'B';
        }
        if (lateness > 0ms)
            f.lateStations[kLateStation] = lateness;
        f.app.m_retryMax = 1;
        f.StartLogging(1, 1);
    }

    // When each record without error of the station came, while served for the span.
    std::map<int, std::vector<long>> Serve(std::chrono::milliseconds span)
    {
        std::map<int, std::vector<long>> records;
        const auto start = f.Elapsed();
        for (auto t = 0ms; t < span; t += 50ms) {
            const std::size_t before = f.recorder.records.size();
            f.Serve(50ms);
            for (std::size_t i = before; i < f.recorder.records.size(); ++i)
                if (!f.recorder.records[i].pollFailed && f.recorder.records[i].unit == 0)
                    records[f.recorder.records[i].station].push_back(static_cast<long>((f.Elapsed() - start).count()));
        }
        return records;
    }
};

long LongestGap(const std::vector<long>& times, long spanMs)
{
    long longest = times.empty() ? spanMs : times.front();
    for (std::size_t i = 1; i < times.size(); ++i)
        longest = std::max(longest, times[i] - times[i - 1]);
    return times.empty() ? longest : std::max(longest, spanMs - times.back());
}

}  // namespace

// One meter late by 5 s, or by twenty time-outs, among six logged every
// second: between its requests the others take their turns on the line for
// at least as long as its last one held it. Each healthy meter is recorded
// at least once every twice its cycle without the late meter and the late
// meter's wait; the late meter is still recorded every cycle of its own.
TEST(LineShare, HealthyMetersAreRecordedBesideALateOneAndTheLateOneEveryCycleOfItsOwn)
{
    struct Model {
        const char* name;
        int type;
        const char* unitKinds;
        int requestsPerPoll;  // of a later poll, its units' included
    };
    const Model models[] = {{"QZ6C", ST::QZ6C, "", 2}, {"QZ2E", ST::QZ2E, "", 8}, {"QZ5P", ST::QZ5P, "BBB", 16}};
    // The healthy meters' cycle without a late meter on the line.
    Plant alone(ST::QZ6C, 0ms);
    alone.Serve(20s);
    const auto aloneRecords = alone.Serve(60s);
    const long aloneCycleMs = LongestGap(aloneRecords.at(1), 60000);
    for (const Model& m : models) {
        for (const auto lateness : {5000ms, 20000ms}) {
            const std::string what = std::string(m.name) + ", " + std::to_string(lateness.count()) + " ms late";
            Plant plant(m.type, lateness, m.unitKinds);
            // Its first polls learn its answer time.
            plant.Serve(std::chrono::milliseconds(4 * m.requestsPerPoll * lateness.count() + 30000));
            const long lateMs = lateness.count();
            const long waitMs = lateMs + AnswerLedger::MarginOf(lateMs);
            const auto span = std::chrono::milliseconds(3 * 2 * m.requestsPerPoll * waitMs);
            plant.f.TakeSent();
            const auto records = plant.Serve(span);
            for (const int station : kHealthy) {
                ASSERT_TRUE(records.contains(station)) << what << ", station " << station;
                EXPECT_LE(LongestGap(records.at(station), span.count()), 2 * aloneCycleMs + waitMs)
                    << what << ", station " << station;
            }
            // Its own cycle: each of its requests its wait, and as long again for the others.
            ASSERT_TRUE(records.contains(kLateStation)) << what;
            EXPECT_LE(LongestGap(records.at(kLateStation), span.count()), 2 * m.requestsPerPoll * waitMs + 2000) << what;
            EXPECT_NEAR(plant.f.app.m_lateAnswerMs[kLateStation], lateMs, 100) << what;
        }
    }
}

// The time-out raised above the late meter's answer time, as the status bar
// advises: no answer of it comes later than the time-out now, but each still
// holds the line 5 s, and the others keep their turns between them.
TEST(LineShare, HealthyMetersKeepTheirTurnsOnceTheTimeoutIsRaisedAboveTheAnswerTime)
{
    Plant alone(ST::QZ6C, 0ms);
    alone.Serve(20s);
    const long aloneCycleMs = LongestGap(alone.Serve(60s).at(1), 60000);
    constexpr int kRaisedTimeoutSec = 6;
    Plant plant(ST::QZ2E, 5000ms);
    plant.f.app.m_timeoutSec = kRaisedTimeoutSec;
    plant.Serve(60s);
    const auto span = 120s;
    const auto records = plant.Serve(span);
    for (const int station : kHealthy) {
        ASSERT_TRUE(records.contains(station)) << "station " << station;
        EXPECT_LE(LongestGap(records.at(station), span.count()), 2 * aloneCycleMs + kRaisedTimeoutSec * 1000)
            << "station " << station;
    }
    EXPECT_TRUE(records.contains(kLateStation));
}

// A Set all of 18 writes and a Read all of eight items to a meter 5 s late,
// while the six are logged every second: the healthy meters keep at least
// half their records, the transfer ends within twice its time with no
// logging, and every write and read is answered.
TEST(LineShare, ATransferToALateMeterLeavesTheOthersHalfTheLine)
{
    constexpr int kWrites = 18;
    const int readItems[] = {SI::CT_Type, SI::Current_of_CT, SI::VT_Ratio, SI::Cutoff_current,
                             SI::Voltage_range, SI::Rate_JPY, SI::Rate_DOLLAR, SI::Auto_off};
    const auto queueTransfer = [&](ServedEngine& f) {
        for (int i = 0; i < kWrites; ++i)
            f.app.m_settingQueue.AppendWatched({kLateStation, 0, SI::Auto_off, i % 10, false});
        for (const int item : readItems)
            f.app.m_settingQueue.AppendWatched({kLateStation, 0, item, -1, true});
    };
    const auto runTransfer = [&](Plant& plant, std::map<int, std::vector<long>>& records) {
        queueTransfer(plant.f);
        long spanMs = 0;
        while (!plant.f.app.m_settingQueue.IsEmpty() && spanMs < 1'000'000) {
            const auto step = plant.Serve(1000ms);
            for (const auto& [station, times] : step)
                for (const long at : times)
                    records[station].push_back(spanMs + at);
            spanMs += 1000;
        }
        return spanMs;
    };
    // Alone: no logging, the meter's answer time known.
    Plant alone(ST::QZ6C, 5000ms);
    alone.Serve(60s);
    alone.f.app.m_logging = false;
    alone.Serve(2s);
    std::map<int, std::vector<long>> unused;
    const long aloneMs = runTransfer(alone, unused);
    ASSERT_TRUE(alone.f.app.m_settingQueue.IsEmpty());

    Plant plant(ST::QZ6C, 5000ms);
    plant.Serve(60s);
    // What the healthy meters get without a transfer.
    const auto before = plant.Serve(60s);
    std::map<int, std::vector<long>> during;
    const long transferMs = runTransfer(plant, during);
    ASSERT_TRUE(plant.f.app.m_settingQueue.IsEmpty());
    const auto ended = plant.f.app.m_settingQueue.TakeEnded([](long) { return true; });
    EXPECT_EQ(ended.size(), static_cast<std::size_t>(kWrites + std::size(readItems)));
    for (const auto& end : ended)
        EXPECT_EQ(end.end, SettingRequestQueue::End::Answered) << "ticket " << end.ticket;
    EXPECT_LE(transferMs, 2 * aloneMs + 2000);
    for (const int station : kHealthy) {
        const double perMinuteBefore = static_cast<double>(before.at(station).size());
        const double perMinuteDuring = static_cast<double>(during[station].size()) * 60000.0 / static_cast<double>(transferMs);
        EXPECT_GE(perMinuteDuring, perMinuteBefore / 2) << "station " << station;
    }
}

// Two late meters among twenty: each shares the line with the other and the
// healthy ones, the healthy ones are recorded beside them, and every value
// is its own.
TEST(LineShare, TwoLateMetersAmongTwentyShareTheLine)
{
    ServedEngine f;
    f.app.m_retryMax = 1;
    for (int station = 1; station <= 20; ++station)
        f.AddStation(station, station == 7 ? ST::QZ2E : ST::QZ6C);
    LogDemandEntries(f, 7);
    f.lateStations[7] = 2600ms;
    f.lateStations[15] = 5000ms;
    f.StartLogging(1, 1);
    f.Serve(120s);
    f.recorder.calls.clear();
    f.TakeSent();
    f.Serve(120s);
    for (int station = 1; station <= 20; ++station) {
        const qsizetype ok = f.recorder.calls.filter(QStringLiteral("%1/0/ok").arg(station)).size();
        EXPECT_GE(ok, station == 7 || station == 15 ? 2 : 8) << "station " << station;
        EXPECT_EQ(f.recorder.calls.filter(QStringLiteral("%1/0/E").arg(station)).size(), 0) << "station " << station;
    }
    for (const LogRecordSnapshot& record : f.recorder.records) {
        if (record.station != 7 || record.pollFailed)
            continue;
        EXPECT_TRUE(record.stationRecord.dailyLogDemand == 0 || record.stationRecord.dailyLogDemand == kDailyDemand);
        EXPECT_TRUE(record.stationRecord.monthlyMaxDemand == 0 || record.stationRecord.monthlyMaxDemand == kMonthlyDemand);
    }
}

// With no late meter nothing changes: the polls go in the queue's order,
// one station's chain after the other.
TEST(LineShare, WithoutALateMeterThePollsGoInTheirOrder)
{
    Plant plant(ST::QZ6C, 0ms);
    plant.Serve(10s);
    plant.f.TakeSent();
    plant.Serve(3s);
    std::vector<int> stations;
    for (const std::string& text : plant.f.TakeSent())
        stations.push_back(std::stoi(text.substr(1, 2)));
    ASSERT_GE(stations.size(), 12u);
    // Each cycle: every station's rates and monitor values, in station order.
    for (std::size_t i = 0; i + 1 < stations.size(); i += 2) {
        EXPECT_EQ(stations[i], stations[i + 1]) << "frame " << i;
        if (i + 2 < stations.size()) {
            EXPECT_EQ(stations[i + 2], stations[i] % 6 + 1) << "frame " << i;
        }
    }
}
