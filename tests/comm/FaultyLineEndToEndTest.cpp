#include "SimulatorLine.h"

#include "comm/ZenalinkFrames.h"
#include "model/SettingRequests.h"
#include "tools/metersim/Fault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

// The polling thread logging meters against the simulator on lines that
// lose, cut, garble or delay answers, over TCP and a pseudo-terminal paced
// as a serial line. Every case runs until an outcome, never for a time:
// the values recorded are the meters' own for their requests, no station is
// left unrecorded, and a station is recorded again soon after its faults
// end. The limits only end a case that went wrong, so they leave a busy
// machine plenty of room.

using namespace std::chrono_literals;
using metersim::Fault;
using metersim::Model;

namespace {

struct Meter {
    int station;
    Model model;
    const char* units = "";
};

struct StationFault {
    int station;  // 0: every meter of the line
    const char* spec;
};

// The pace of the paced pseudo-terminal: a line at 19 200 baud with parity.
constexpr const char* kPacedWire = "19200:8O1";

// A line of meters logged every second, with the records it made.
class FaultyLine
{
public:
    FaultyLine(LinkKind link, int timeoutSec, int retry, const std::vector<Meter>& meters)
    {
        line.app.m_timeoutSec = timeoutSec;
        line.app.m_retryMax = retry;
        for (const Meter& m : meters) {
            line.AddMeter(m.station, m.model, m.units);
            stations.push_back(m.station);
            // Both demand-log slots: two reads alike in form, one after the other.
            if (m.model == Model::QZ2E)
                line.app.m_stationTable.Record(m.station, 0).demandView.kind = {1004, 1005};
        }
        if (link == LinkKind::Pty) {
            QString error;
            line.sim.setWireTiming(*metersim::WireTiming::parse(QString::fromLatin1(kPacedWire), &error));
        }
        line.Connect(link);
        line.engine.SetRecorder(&records);
    }
    ~FaultyLine() { line.Stop(); }

    void AddFaults(const std::vector<StationFault>& faults)
    {
        for (const StationFault& f : faults) {
            QString error;
            const std::optional<Fault> fault = Fault::parse(QString::fromLatin1(f.spec), &error);
            ASSERT_TRUE(fault) << error.toStdString();
            for (const int station : stations)
                if (f.station == 0 || f.station == station)
                    line.sim.addFault(station, *fault);
        }
    }
    void ReplaceFaults(int station, const std::vector<StationFault>& faults)
    {
        line.sim.clearFaults(station);
        std::vector<StationFault> own;
        for (const StationFault& f : faults)
            own.push_back({station, f.spec});
        AddFaults(own);
    }

    void StartLogging()
    {
        ::StartLogging(line, logView, 1);
        line.Start();
    }

    // Serves the views until the condition holds. The meters' values follow
    // the time that passes, so that two answers to one request differ.
    template <class Condition>
    bool RunUntil(Condition condition, std::chrono::milliseconds limit = 90s)
    {
        auto last = std::chrono::steady_clock::now();
        return line.SpinUntil(
            [&] {
                const auto now = std::chrono::steady_clock::now();
                line.sim.advanceClock(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
                last = now;
                return condition();
            },
            limit);
    }

    // Records of the station (and unit) from the index given on.
    int Good(int station, std::size_t since = 0, int unit = 0) const { return Count(station, unit, since, false); }
    int Failed(int station, std::size_t since = 0, int unit = 0) const { return Count(station, unit, since, true); }
    std::size_t RecordCount() const { return records.Records().size(); }

    // Frames the named fault hit.
    int Hits(const std::set<QString>& kinds, int station = 0) const
    {
        int hits = 0;
        for (const metersim::FrameRecord& f : line.sim.frames())
            hits += kinds.contains(f.fault) && (station == 0 || f.station == station) ? 1 : 0;
        return hits;
    }

    // Records of the station that failed after the meter's first answer
    // since the frame time given, before its first good record after it:
    // how many cycles it took to be recorded again once it answered. The
    // answer came answerMs after its frame.
    std::optional<int> FailuresAfterFirstAnswer(int station, qint64 sinceMs, qint64 answerMs = 0) const
    {
        qint64 answeredMs = -1;
        for (const metersim::FrameRecord& f : line.sim.frames()) {
            if (f.station == station && f.monotonicMs >= sinceMs && f.answer.endsWith('\r')) {
                answeredMs = f.monotonicMs + answerMs;
                break;
            }
        }
        if (answeredMs < 0)
            return std::nullopt;
        const std::vector<LogRecordSnapshot> all = records.Records();
        const std::vector<qint64> at = records.SimMs(line);
        int failed = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].station != station || all[i].unit != 0 || at[i] < answeredMs)
                continue;
            if (!all[i].pollFailed)
                return failed;
            ++failed;
        }
        return std::nullopt;
    }

    qint64 NowMs() const { return line.SimMs(std::chrono::steady_clock::now()); }

    // Stops logging, then checks every value recorded against the meters'
    // answers since the record before.
    void StopAndCheckValues()
    {
        StopPolling(line);
        EXPECT_GT(CheckEveryValueAgainstTheAnswers(line, records.Records(), records.SimMs(line)), 0);
    }

    Line line;
    SnapshotRecorder records;
    TimedView logView;
    std::vector<int> stations;

private:
    int Count(int station, int unit, std::size_t since, bool failed) const
    {
        const std::vector<LogRecordSnapshot> all = records.Records();
        int count = 0;
        for (std::size_t i = since; i < all.size(); ++i)
            count += all[i].station == station && all[i].unit == unit && all[i].pollFailed == failed ? 1 : 0;
        return count;
    }
};

const std::vector<Meter> kThreeMeters = {{1, Model::QZ6C}, {5, Model::QZ2E}, {7, Model::QZ5P, "B"}};

// --- Lossy and noisy lines -------------------------------------------------------------------

struct LossyCase {
    const char* name;
    LinkKind link;
    int retry;
    std::vector<StationFault> faults;
    std::set<QString> counted;  // the faults whose hits the case waits for
    // Each hit may fail the poll it hit; else no record fails.
    bool hitsMayFailPolls;
};

void PrintTo(const LossyCase& c, std::ostream* out)
{
    *out << c.name;
}

class LossyLineEndToEnd : public ::testing::TestWithParam<LossyCase>
{
};

// Meters answering in 50-500 ms, each fault after the ones before it.
std::vector<StationFault> Answering50To500(std::vector<StationFault> faults)
{
    faults.push_back({0, "late:delay=50-500:forever"});
    return faults;
}

const std::vector<StationFault> kLostFrames =
    Answering50To500({{0, "silence:chance=2:forever"}, {0, "lost-answer:chance=2:forever"}});
const std::vector<StationFault> kCutAnswers = Answering50To500({{0, "cut:chance=4:forever:delay=50-500"}});
const std::set<QString> kLosses = {"silence", "lost-answer"};

const LossyCase kLossyCases[] = {
    {"LostFramesRetry0Tcp", LinkKind::Tcp, 0, kLostFrames, kLosses, true},
    {"LostFramesRetry1Tcp", LinkKind::Tcp, 1, kLostFrames, kLosses, true},
    {"LostFramesRetry2Tcp", LinkKind::Tcp, 2, kLostFrames, kLosses, true},
    {"LostFramesRetry1PacedPty", LinkKind::Pty, 1, kLostFrames, kLosses, true},
    {"CutAnswersRetry0PacedPty", LinkKind::Pty, 0, kCutAnswers, {"cut"}, true},
    {"CutAnswersRetry1PacedPty", LinkKind::Pty, 1, kCutAnswers, {"cut"}, true},
    {"CutAnswersRetry2PacedPty", LinkKind::Pty, 2, kCutAnswers, {"cut"}, true},
    {"CutAnswersRetry1Tcp", LinkKind::Tcp, 1, kCutAnswers, {"cut"}, true},
    // Another station's number, then the resend answered right.
    {"AnotherStationsNumberTcp", LinkKind::Tcp, 1, {{0, "wrong-station:chance=4:forever"}}, {"wrong-station"}, true},
    {"AnotherStationsNumberPacedPty", LinkKind::Pty, 1, {{0, "wrong-station:chance=4:forever"}}, {"wrong-station"},
     true},
    // Random bytes after every answer cost nothing.
    {"NoiseAfterEveryAnswerTcp", LinkKind::Tcp, 1, {{0, "noise:forever"}}, {"noise"}, false},
    {"NoiseAfterEveryAnswerPacedPty", LinkKind::Pty, 0, {{0, "noise:forever"}}, {"noise"}, false},
};

}  // namespace

// The line loses or garbles a frame now and then: each fault costs at most
// the poll it hit, every station goes on being recorded, and every value
// recorded is the meter's answer to its own request.
TEST_P(LossyLineEndToEnd, EachFaultCostsAtMostItsPollAndEveryValueIsItsRequests)
{
    const LossyCase& c = GetParam();
    // The QZ5P without expansion units, so that a poll at RETRY 0 has a
    // fair chance of meeting no fault.
    FaultyLine f(c.link, 1, c.retry, {{1, Model::QZ6C}, {5, Model::QZ2E}, {7, Model::QZ5P}});
    f.AddFaults(c.faults);
    f.StartLogging();
    // Three hits at least, then two good records of every station.
    constexpr int kHits = 3;
    std::size_t afterHits = 0;
    const bool done = f.RunUntil(
        [&] {
            if (afterHits == 0 && f.Hits(c.counted) >= kHits)
                afterHits = f.RecordCount();
            return afterHits > 0 && f.Good(1, afterHits) >= 2 && f.Good(5, afterHits) >= 2 && f.Good(7, afterHits) >= 2;
        },
        180s);
    const int hits = f.Hits(c.counted);
    f.StopAndCheckValues();
    ASSERT_TRUE(done) << f.Hits(c.counted) << " hits; records of 1, 5, 7 since: " << f.Good(1, afterHits) << ", "
                      << f.Good(5, afterHits) << ", " << f.Good(7, afterHits);
    int failed = 0;
    for (const int station : f.stations)
        failed += f.Failed(station);
    // Without resends a loaded machine that reads an answer only after its
    // time-out fails that poll as well: there every station is recorded
    // again, as waited for, whatever the faults cost.
    if (!c.hitsMayFailPolls) {
        EXPECT_EQ(failed, 0);
    } else if (c.retry > 0) {
        EXPECT_LE(failed, f.Hits(c.counted)) << "of " << hits << " hits";
    }
}

INSTANTIATE_TEST_SUITE_P(, LossyLineEndToEnd, ::testing::ValuesIn(kLossyCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class FaultyLineOn : public ::testing::TestWithParam<LinkKind>
{
};

}  // namespace

// A meter whose answer time varies across the time-out (0.3 to 1.5 times
// it) and that loses frames loses the requests it answers too late, as the
// time-outs say, and is still recorded; its values and those of the meters
// beside it stay their own. Over TCP the others lose nothing. On a serial
// line an answer that comes after its time-out may run into another
// meter's answer, as on a real bus, and that request fails: the others
// lose only such polls, few of theirs.
TEST_P(FaultyLineOn, AMeterAnsweringAcrossTheTimeOutCostsTheOthersFewPolls)
{
    FaultyLine f(GetParam(), 1, 0, kThreeMeters);
    f.AddFaults({{1, "silence:chance=2.5:forever"}, {1, "late:delay=300-1500:forever"}});
    f.StartLogging();
    const bool done = f.RunUntil([&] { return f.Good(1) >= 4 && f.Good(5) >= 8; }, 150s);
    f.StopAndCheckValues();
    ASSERT_TRUE(done) << f.Good(1) << " good records of 1, " << f.Good(5) << " of 5";
    for (const int station : {5, 7}) {
        if (GetParam() == LinkKind::Tcp)
            EXPECT_EQ(f.Failed(station), 0) << "station " << station;
        else
            EXPECT_GT(f.Good(station), 2 * f.Failed(station)) << "station " << station;
    }
}

// A converter that queues frames stays in place while its meters lose
// frames: once the losses end, every station behind it is recorded again
// within two cycles of its first answer.
TEST_P(FaultyLineOn, StationsBehindAQueueingConverterAreRecordedAgainOnceTheLossesEnd)
{
    const std::vector<StationFault> queue = {{0, "queue:delay=300:forever"}};
    FaultyLine f(GetParam(), 1, 1, {{1, Model::QZ6C}, {5, Model::QZ2E}});
    f.AddFaults({{0, "silence:chance=5:forever"}});
    f.AddFaults(queue);
    f.StartLogging();
    ASSERT_TRUE(f.RunUntil([&] { return f.Hits({"silence"}) >= 3; }));
    for (const int station : f.stations)
        f.ReplaceFaults(station, queue);
    const qint64 lossesEnded = f.NowMs();
    const std::size_t since = f.RecordCount();
    const bool done = f.RunUntil([&] { return f.Good(1, since) >= 3 && f.Good(5, since) >= 3; });
    f.StopAndCheckValues();
    ASSERT_TRUE(done);
    for (const int station : f.stations) {
        const std::optional<int> failed = f.FailuresAfterFirstAnswer(station, lossesEnded);
        ASSERT_TRUE(failed) << "station " << station;
        EXPECT_LE(*failed, 2) << "station " << station;
    }
}

// --- A late meter alone on its link ----------------------------------------------------------

namespace {

struct AloneCase {
    const char* name;
    LinkKind link;
    double late;  // times the time-out
};

void PrintTo(const AloneCase& c, std::ostream* out)
{
    *out << c.name;
}

class LateMeterAlone : public ::testing::TestWithParam<AloneCase>
{
};

const AloneCase kAloneCases[] = {
    {"OnePointOneTimeOutsTcp", LinkKind::Tcp, 1.1},
    {"TwoPointTwoTimeOutsTcp", LinkKind::Tcp, 2.2},
    {"FourPointTwoTimeOutsTcp", LinkKind::Tcp, 4.2},
    {"FourPointTwoTimeOutsPacedPty", LinkKind::Pty, 4.2},
    {"TenTimeOutsTcp", LinkKind::Tcp, 10},
};

// About six minutes: run by hand with --gtest_also_run_disabled_tests.
const AloneCase kAloneCasesTooLongForEveryRun[] = {
    {"TwentyTimeOutsTcp", LinkKind::Tcp, 20},
};

}  // namespace

// A meter alone on its link answers steadily late. After a lost frame, and
// after an outage from which it comes back as late, it is recorded again
// within two cycles of its first answer, and its values are its own.
TEST_P(LateMeterAlone, IsRecordedAgainWithinTwoCyclesAfterALostFrameAndAfterAnOutage)
{
    const AloneCase& c = GetParam();
    constexpr int kTimeoutSec = 1;
    const int lateMs = static_cast<int>(c.late * kTimeoutSec * 1000);
    const std::string lateSpec = "late:forever:delay=" + std::to_string(lateMs);
    // A QZ6C set to pulse measurement polls one frame a cycle once it is set up.
    constexpr int s = 4;
    const std::vector<StationFault> late = {{s, lateSpec.c_str()}};
    FaultyLine f(c.link, kTimeoutSec, 1, {{s, Model::QZ6CPulse}});
    f.AddFaults(late);
    f.StartLogging();
    const auto limit = std::chrono::milliseconds(static_cast<long>(60'000 + 12 * c.late * kTimeoutSec * 1000));
    ASSERT_TRUE(f.RunUntil([&] { return f.Good(s) >= 2; }, limit)) << "learned";

    // One lost frame.
    f.ReplaceFaults(s, {{s, "silence"}, {s, lateSpec.c_str()}});
    const qint64 lost = f.NowMs();
    ASSERT_TRUE(f.RunUntil([&] { return f.Hits({"silence"}) == 1; }, limit));
    std::size_t since = f.RecordCount();
    ASSERT_TRUE(f.RunUntil([&] { return f.Good(s, since) >= 2; }, limit)) << "after the lost frame";
    const std::optional<int> afterLoss = f.FailuresAfterFirstAnswer(s, lost, lateMs);
    ASSERT_TRUE(afterLoss);
    EXPECT_LE(*afterLoss, 2) << "cycles failed after its first answer since the lost frame";

    // An outage of a few cycles, then back as late as before.
    f.ReplaceFaults(s, {{s, "silence:forever"}});
    since = f.RecordCount();
    ASSERT_TRUE(f.RunUntil([&] { return f.Failed(s, since) >= 2; }, limit)) << "the outage seen";
    f.ReplaceFaults(s, late);
    const qint64 back = f.NowMs();
    since = f.RecordCount();
    ASSERT_TRUE(f.RunUntil([&] { return f.Good(s, since) >= 2; }, limit)) << "after the outage";
    const std::optional<int> afterOutage = f.FailuresAfterFirstAnswer(s, back, lateMs);
    f.StopAndCheckValues();
    ASSERT_TRUE(afterOutage);
    EXPECT_LE(*afterOutage, 2) << "cycles failed after its first answer since the outage";
}

INSTANTIATE_TEST_SUITE_P(, LateMeterAlone, ::testing::ValuesIn(kAloneCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(DISABLED_LongLate, LateMeterAlone, ::testing::ValuesIn(kAloneCasesTooLongForEveryRun),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A late meter among others ------------------------------------------------------------------

// Six meters of every kind, the QZ5P with three expansion units, one of
// them 5 s late at a time-out of 1 s: the healthy ones keep being recorded
// every cycle of the late one, without a failed record, and the late one
// is recorded too.
TEST_P(FaultyLineOn, HealthyMetersBesideALateOneKeepBeingRecorded)
{
    FaultyLine f(GetParam(), 1, 1,
                 {{1, Model::QZ6C}, {2, Model::QZ6D}, {3, Model::QZ9H}, {5, Model::QZ2E}, {6, Model::QZ3T},
                  {7, Model::QZ5P, "BCD"}});
    f.AddFaults({{1, "late:forever:delay=5000"}});
    f.StartLogging();
    ASSERT_TRUE(f.RunUntil([&] { return f.Good(1) >= 1; })) << "the late meter learned";
    const std::size_t since = f.RecordCount();
    const bool done = f.RunUntil([&] { return f.Good(1, since) >= 2; });
    f.StopAndCheckValues();
    ASSERT_TRUE(done);
    for (const int station : {2, 3, 5, 6, 7}) {
        EXPECT_GE(f.Good(station, since), 2) << "station " << station;
        EXPECT_EQ(f.Failed(station, since), 0) << "station " << station;
    }
    for (int unit = 1; unit <= 3; ++unit)
        EXPECT_GE(f.Good(7, since, unit), 2) << "unit " << unit;
}

INSTANTIATE_TEST_SUITE_P(, FaultyLineOn, ::testing::Values(LinkKind::Tcp, LinkKind::Pty),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

namespace {

class SetAllToALateMeter : public ::testing::TestWithParam<int>
{
};

}  // namespace

// A meter turns late (by 2.5 time-outs) while it is logged every second,
// and gets a Set all of 18 items as soon as the line has found it late:
// every item is sent and confirmed, the meter is recorded again, and the
// others go on being recorded meanwhile. Each item holds the line for the
// meter's lateness and gives the others as long again, so a later meter
// only makes the case longer.
TEST_P(SetAllToALateMeter, SendsAndConfirmsEveryItemWhileTheOthersAreRecorded)
{
    using SI = SettingItem::Code;
    struct Item {
        int code;
        int reg;
    };
    const Item items[] = {
        {SI::CT_Type, 60},   {SI::Current_of_CT, 63}, {SI::Voltage_range, 70}, {SI::VT_Ratio, 66},
        {SI::Cutoff_current, 68}, {SI::Rate_JPY, 50},   {SI::Rate_DOLLAR, 51},   {SI::Rate_EURO, 52},
        {SI::Rate_CNY, 53},  {SI::Rate_CHG, 54},      {SI::Rate_CO2, 55},      {SI::Current_for_time_measurement, 67},
        {SI::Auto_off, 163}, {SI::Unit, 164},         {SI::Max_counting_speed, 162}, {SI::Demand_Hysteresis, 48},
        {SI::Demand_Start_time, 49}, {SI::Simple_PF, 59},
    };
    const int retry = GetParam();
    {
        FaultyLine f(LinkKind::Tcp, 1, retry, kThreeMeters);
        f.StartLogging();
        ASSERT_TRUE(f.RunUntil([&] { return f.Good(1) >= 2 && f.Good(5) >= 2 && f.Good(7) >= 2; }));
        f.AddFaults({{1, "late:forever:delay=2500"}});
        // Once the line knows the meter is late.
        ASSERT_TRUE(f.RunUntil([&] {
            const auto lock = f.line.app.LockModel();
            return f.line.app.m_lateAnswerMs[1] > 0;
        }));
        std::vector<long> tickets;
        std::vector<std::string> frames;
        {
            const auto lock = f.line.app.LockModel();
            BeginSettingTransfer(f.line.app);
            for (const Item& item : items) {
                const SettingRequest request{1, 0, item.code, f.line.W(1, item.reg), false};
                tickets.push_back(QueueWatchedSettingRequest(f.line.app, request));
                ASSERT_NE(tickets.back(), 0) << item.code;
                frames.push_back(BuildSettingRequest(f.line.app, request)->text);
            }
        }
        std::vector<SettingRequestQueue::Ended> ended;
        const auto mine = [&](long ticket) { return std::find(tickets.begin(), tickets.end(), ticket) != tickets.end(); };
        const bool transferred = f.RunUntil(
            [&] {
                const auto lock = f.line.app.LockModel();
                for (const auto& e : f.line.app.m_settingQueue.TakeEnded(mine))
                    ended.push_back(e);
                return ended.size() == tickets.size();
            },
            240s);
        const std::size_t since = f.RecordCount();
        const bool recorded = transferred && f.RunUntil([&] { return f.Good(1, since) >= 1 && f.Good(5, since) >= 1; });
        f.StopAndCheckValues();
        ASSERT_TRUE(transferred) << "retry " << retry << ": " << ended.size() << " of " << tickets.size() << " ended";
        EXPECT_TRUE(recorded) << "retry " << retry;
        for (const auto& e : ended)
            EXPECT_EQ(e.end, SettingRequestQueue::End::Answered) << "retry " << retry << ", ticket " << e.ticket;

        // Each write reached the meter and was answered.
        for (const std::string& frame : frames) {
            int confirmed = 0;
            for (const metersim::FrameRecord& r : f.line.sim.frames())
                confirmed += r.frame.startsWith(QByteArray::fromStdString(frame)) && r.answer.contains("$WD") ? 1 : 0;
            EXPECT_GE(confirmed, 1) << "retry " << retry << ": " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, SetAllToALateMeter, ::testing::Values(0, 1),
                         [](const auto& info) { return "Retry" + std::to_string(info.param); });
