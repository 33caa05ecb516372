// What ordinary faults cost a line whose answers are told apart by their
// order, and how a meter that turns late, comes back late after an outage or
// sits behind a converter that queues frames is recorded again: the engine's
// passes with a manual clock and meters that answer in the order they were
// asked.

#include "PollingTestKit.h"

#include "comm/AnswerLedger.h"
#include "comm/CPollingEngine.h"
#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

using ST = StationType::Code;
using SI = SettingItem::Code;
using Fault = ServedEngine::Fault;

// The whole-second time-out waits between its seconds and one more.
long TimeoutWaitMs(int timeoutSec)
{
    return (timeoutSec + 1) * 1000L;
}

// Every record of the QZ2E carries its own demand-log entries or none.
void ExpectOwnDemandEntries(const ServedEngine& f, int station, const std::string& what)
{
    for (const LogRecordSnapshot& record : f.recorder.records) {
        if (record.station != station || record.pollFailed)
            continue;
        const StationRecord& r = record.stationRecord;
        EXPECT_TRUE(r.dailyLogDemand == 0 || r.dailyLogDemand == kDailyDemand) << what << ": " << r.dailyLogDemand;
        EXPECT_TRUE(r.monthlyMaxDemand == 0 || r.monthlyMaxDemand == kMonthlyDemand) << what << ": " << r.monthlyMaxDemand;
    }
}

}  // namespace

// A fault of one frame or its answer, on a line of four meters answering in
// 50 to 500 ms and logged every second, costs the line what its time-outs
// say and no more: a lost frame its send's time-out and the answer time of
// the model-code read that brings the station back in step, plus 0.2 s; a
// cut answer, an answer with another station's number or with a wrong
// block check its resend; noise after every answer 0.2 s an answer. The
// other meters get no error line.
TEST(LossyLine, AFaultCostsItsTimeOutAndOneAnswerTimeAtMost)
{
    struct Case {
        const char* what;
        std::optional<Fault> fault;  // else noise after every answer of the station
        bool timesOut;               // a send of the request waits its time-out
    };
    const Case cases[] = {
        {"a lost frame", Fault::Lost, true},
        {"an answer cut before its CR", Fault::CutBeforeCr, false},
        {"another station's number", Fault::OtherStation, false},
        {"a wrong block check", Fault::BadBlockCheck, false},
        {"noise after every answer", std::nullopt, false},
    };
    for (const Case& c : cases) {
        for (const int retry : {0, 1, 2}) {
            for (const auto answerTime : {50ms, 500ms}) {
                const std::string what = std::string(c.what) + ", retry " + std::to_string(retry) + ", answers in "
                                         + std::to_string(answerTime.count()) + " ms";
                // Without a resend another station's number or a wrong
                // block check fail the poll at once; a lost frame, after
                // its time-out.
                ServedEngine f;
                f.app.m_retryMax = retry;
                for (const int station : {2, 3, 4, 5}) {
                    f.AddStation(station, ST::QZ6C);
                    f.lateStations[station] = answerTime;
                }
                f.StartLogging(2, 1);
                f.Serve(6s);
                f.recorder.calls.clear();
                if (c.fault) {
                    f.faultPrefix = "%03#MG";
                    f.stationFaults[3] = {*c.fault};
                } else {
                    f.noisyStations = {3};
                }
                const std::vector<TimedFrame> after = ServeAndTime(f, 15s);
                // What each frame to the station cost beyond its answer time and a pass.
                long extraMs = 0;
                int answers = 0;
                for (std::size_t i = 0; i + 1 < after.size(); ++i) {
                    if (!after[i].text.starts_with("%03"))
                        continue;
                    ++answers;
                    extraMs += std::max(0L, after[i + 1].atMs - after[i].atMs - answerTime.count() - 50);
                }
                ASSERT_GT(answers, 0) << what;
                const long boundMs = c.fault ? (c.timesOut ? TimeoutWaitMs(1) : 0) + answerTime.count() + 200
                                             : 200L * answers;
                EXPECT_LE(extraMs, boundMs) << what;
                for (const int station : {2, 4, 5})
                    EXPECT_EQ(f.recorder.calls.filter(QStringLiteral("%1/0/E").arg(station)).size(), 0) << what;
                EXPECT_EQ(f.app.m_lateAnswerMs[3], 0) << what;
            }
        }
    }
}

namespace {

// A QZ2E alone on its link that answers late by some time-outs, and how it
// turned so.
struct LateCase {
    int timeoutSec;
    int retry;
    double late;  // times the time-out
    enum How { AfterALostFrame, AfterAnOutage, WhileLogging } how;

    long LateMs() const { return std::lround(late * timeoutSec * 1000); }
    std::string What() const
    {
        static const char* kHow[] = {"after a lost frame", "after an outage", "while logging"};
        return std::to_string(timeoutSec) + " s, retry " + std::to_string(retry) + ", " + std::to_string(late)
               + " time-outs late " + kHow[how];
    }
};

// Requests of a later poll of a QZ2E whose monitors show both demand-log
// slots: five blocks, the two slots and the monitor values.
constexpr long kRequestsPerPoll = 8;

// When the station's records without error came while the engine was
// served for the span, since the serving began.
std::vector<long> ServeAndRecord(ServedEngine& f, int station, std::chrono::milliseconds span)
{
    std::vector<long> records;
    const auto start = f.Elapsed();
    const QString ok = QStringLiteral("%1/0/ok").arg(station);
    for (auto t = 0ms; t < span; t += 50ms) {
        const qsizetype before = f.recorder.calls.size();
        f.Serve(50ms);
        for (qsizetype i = before; i < f.recorder.calls.size(); ++i)
            if (f.recorder.calls[i] == ok)
                records.push_back(static_cast<long>((f.Elapsed() - start).count()));
    }
    return records;
}

}  // namespace

// A meter alone on its link that answers steadily late, by 1.1 to 20 times
// the time-out, whether it turned so after a lost frame, came back so after
// an outage or turned so while logging runs: it is recorded again within two
// of its cycles after its first late answer and then every cycle, with its
// own values (its two demand-log slots answer alike in form), and its
// answer time is known.
TEST(SteadilyLateMeter, IsRecordedAgainWithinTwoCyclesOfItsFirstAnswer)
{
    std::vector<LateCase> cases;
    for (const double late : {1.1, 2.04, 2.38, 3.06, 3.74, 4.08, 4.42, 10.0, 20.0})
        for (const auto how : {LateCase::AfterALostFrame, LateCase::AfterAnOutage, LateCase::WhileLogging})
            cases.push_back({1, how == LateCase::AfterALostFrame ? 1 : 0, late, how});
    for (const double late : {1.53, 1.87, 5.0, 20.0})
        cases.push_back({2, 2, late, LateCase::AfterAnOutage});
    for (const LateCase& c : cases) {
        const std::string what = c.What();
        const long lateMs = c.LateMs();
        ServedEngine f;
        f.app.m_timeoutSec = c.timeoutSec;
        f.app.m_retryMax = c.retry;
        f.AddStation(3, ST::QZ2E);
        LogDemandEntries(f, 3);
        f.StartLogging(3, 1);
        f.Serve(5s);
        if (c.how == LateCase::AfterALostFrame) {
            f.faultPrefix = "%03#MG";
            f.stationFaults[3] = {Fault::Lost};
        } else if (c.how == LateCase::AfterAnOutage) {
            f.silentStations = {3};
            f.Serve(30s);
            f.silentStations.clear();
        }
        f.lateStations[3] = std::chrono::milliseconds(lateMs);
        const auto turnedAt = f.Elapsed();
        // Long enough for several of its cycles.
        const std::vector<long> records =
            ServeAndRecord(f, 3, std::chrono::milliseconds(6 * kRequestsPerPoll * lateMs + 60000));
        const auto& answered = f.answeredAt[3];
        const auto first = std::find_if(answered.begin(), answered.end(), [&](auto at) { return at > turnedAt; });
        ASSERT_NE(first, answered.end()) << what;
        const long firstAnswerMs = static_cast<long>((*first - turnedAt).count());
        ASSERT_GE(records.size(), 4u) << what;
        // Its cycle, as it runs once learned: the gap between its last
        // records, each request its answer time and a pass or two.
        const long cycleMs = records.back() - records[records.size() - 2];
        EXPECT_LE(cycleMs, kRequestsPerPoll * (lateMs + 150)) << what;
        const auto firstRecord = std::find_if(records.begin(), records.end(), [&](long at) { return at > firstAnswerMs; });
        ASSERT_NE(firstRecord, records.end()) << what;
        EXPECT_LE(*firstRecord - firstAnswerMs, 2 * cycleMs) << what;
        for (auto it = firstRecord + 1; it != records.end(); ++it)
            EXPECT_LE(*it - *(it - 1), cycleMs + 1000) << what << ", record at " << *it;
        ExpectOwnDemandEntries(f, 3, what);
        EXPECT_NEAR(f.app.m_lateAnswerMs[3], lateMs, 100) << what;
    }
}

// A meter that turns 5 s late while logging runs every second at a time-out
// of 1 s, and gets a Set all of 18 writes as soon as its lateness shows:
// every write goes out and is confirmed, and the logging polls between them
// wait the meter's answer time, whatever their command.
TEST(SteadilyLateMeter, ASetAllOnceItTurnedLateSendsAndConfirmsEveryWrite)
{
    ServedEngine f;
    f.app.m_retryMax = 1;
    for (const int station : {2, 3, 4})
        f.AddStation(station, ST::QZ6C);
    f.StartLogging(2, 1);
    f.Serve(5s);
    f.lateStations[3] = 5000ms;
    for (int step = 0; step < 2000 && f.app.m_lateAnswerMs[3] == 0; ++step)
        f.Serve(50ms);
    ASSERT_GT(f.app.m_lateAnswerMs[3], 0);
    constexpr int kWrites = 18;
    std::vector<long> tickets;
    for (int i = 0; i < kWrites; ++i)
        tickets.push_back(f.app.m_settingQueue.AppendWatched({3, 0, SI::Auto_off, i % 10, false}));
    for (int step = 0; step < 12000 && !f.app.m_settingQueue.IsEmpty(); ++step)
        f.Serve(50ms);
    ASSERT_TRUE(f.app.m_settingQueue.IsEmpty());
    const auto ended = f.app.m_settingQueue.TakeEnded([](long) { return true; });
    ASSERT_EQ(ended.size(), tickets.size());
    for (const auto& end : ended)
        EXPECT_EQ(end.end, SettingRequestQueue::End::Answered) << "ticket " << end.ticket;
    EXPECT_NEAR(f.app.m_lateAnswerMs[3], 5000, 100);
}

// A meter whose answer time varies across the time-out, from 0.3 to 1.5
// times it, and that loses a frame in forty, logged every second beside two
// healthy meters without resends: its answers in time are taken, its late
// ones dropped, every value recorded is its own, no frame holds the line
// longer than the longest the meter takes and its margin, and the line keeps
// recording it.
TEST(VaryingMeter, HoldsTheLineNoLongerThanItTakesAndIsRecordedOnward)
{
    for (const int timeoutSec : {1, 2}) {
        const std::string what = std::to_string(timeoutSec) + " s";
        ServedEngine f;
        f.app.m_timeoutSec = timeoutSec;
        f.app.m_retryMax = 0;
        for (const int station : {2, 3, 4})
            f.AddStation(station, station == 3 ? ST::QZ2E : ST::QZ6C);
        LogDemandEntries(f, 3);
        const auto longest = std::chrono::milliseconds(1500 * timeoutSec);
        f.lateRanges[3] = {std::chrono::milliseconds(300 * timeoutSec), longest};
        f.lossPerMille[3] = 25;
        f.StartLogging(2, 1);
        const std::vector<TimedFrame> frames = ServeAndTime(f, 600s);
        const long boundMs = std::max(TimeoutWaitMs(timeoutSec), longest.count() + AnswerLedger::MarginOf(longest.count()))
                             + 500;
        for (std::size_t i = 0; i + 1 < frames.size(); ++i)
            EXPECT_LE(frames[i + 1].atMs - frames[i].atMs, boundMs) << what << ", " << frames[i].text << " at " << frames[i].atMs;
        // The others take their turns between its requests, and its records
        // keep coming between its late answers.
        const auto okOf = [&](int station) { return f.recorder.calls.filter(QStringLiteral("%1/0/ok").arg(station)).size(); };
        for (const int station : {2, 4})
            EXPECT_GE(okOf(station), 60) << what << ", station " << station;
        EXPECT_GE(okOf(3), 20) << what;
        ExpectOwnDemandEntries(f, 3, what);
    }
}

// A converter that queues frames and passes each on a while after the
// answer before, and stays so after faults (a lost frame, an outage): every
// station behind it is recorded within two cycles, every value its own.
TEST(QueueingConverter, StaysAndEveryStationBehindItIsRecordedEveryTwoCycles)
{
    for (const auto period : {1500ms, 2500ms}) {
        for (const int retry : {0, 1}) {
            const std::string what = std::to_string(period.count()) + " ms, retry " + std::to_string(retry);
            ServedEngine f;
            f.app.m_retryMax = retry;
            f.queuePeriod = period;
            for (const int station : {3, 5})
                f.AddStation(station, station == 3 ? ST::QZ2E : ST::QZ6C);
            LogDemandEntries(f, 3);
            f.StartLogging(3, 1);
            f.Serve(40s);
            f.faultPrefix = "%05#MG";
            f.stationFaults[5] = {Fault::Lost};
            f.Serve(40s);
            f.silentStations = {3};
            f.Serve(20s);
            f.silentStations.clear();
            const std::vector<long> records3 = ServeAndRecord(f, 3, 240s);
            // A cycle: the QZ2E's poll and the QZ6C's, each request a period.
            const long cycleMs = (kRequestsPerPoll + 2) * (period.count() + 150);
            ASSERT_FALSE(records3.empty()) << what;
            EXPECT_LE(records3.front(), 3 * cycleMs) << what << ": back after the outage";
            for (std::size_t i = 1; i < records3.size(); ++i)
                EXPECT_LE(records3[i] - records3[i - 1], 2 * cycleMs) << what << ", record at " << records3[i];
            EXPECT_FALSE(f.recorder.calls.filter(QStringLiteral("5/0/ok")).isEmpty()) << what;
            ExpectOwnDemandEntries(f, 3, what);
        }
    }
}
