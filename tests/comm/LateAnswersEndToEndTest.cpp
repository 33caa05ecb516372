#include "SimulatorLine.h"

#include "comm/CChannelLinks.h"
#include "comm/CPollingThread.h"
#include "comm/CommLinks.h"
#include "comm/CycleTiming.h"
#include "comm/FailedLinks.h"
#include "comm/ZenalinkFrames.h"
#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"
#include "model/WindowMessages.h"
#include "platform/CCommChannel.h"
#include "platform/CResources.h"
#include "tools/metersim/MeterSimulator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

// Late answers on a line against the meter simulator: minutes of real
// time waiting for answers that come after their time-outs, over a
// pseudo-terminal (a serial line) and over TCP.

using namespace std::chrono_literals;
using metersim::Fault;
using metersim::FaultKind;
using metersim::Model;

namespace {

struct LateCase {
    const char* name;
    LinkKind link;
    int wireBaud;  // the pace of the meters' answers on the line; 0: none
    int timeoutSec;
    int retry;
    double late;     // times the time-out
    bool slotsOnly;  // only the demand-log reads of the QZ2E's first poll come late; else every answer
};

class PollingLateMeter : public ::testing::TestWithParam<LateCase>
{
};

void PrintTo(const LateCase& c, std::ostream* out)
{
    *out << c.name;
}

// The QZ2E's first poll reads five blocks before its two demand-log slots.
constexpr int kReadsBeforeTheSlots = 5;

}  // namespace

// A meter that answers after the time-out on a line it shares with others,
// logged every second with the monitor on another meter. Its first requests
// time out as the time-outs say; their answers come after their requests
// ended, are dropped and teach the meter's answer time, which its later
// requests wait. So every value recorded is the meter's for its request,
// even where two answers have one length (the daily and the monthly demand-
// log entries), and once the meter is learned no meter gets an error line.
TEST_P(PollingLateMeter, EveryRecordedValueIsTheMetersForItsRequestAndNoMeterGetsAnErrorLineOnceLearned)
{
    const LateCase& c = GetParam();
    Line line;
    line.app.m_timeoutSec = c.timeoutSec;
    line.app.m_retryMax = c.retry;
    line.AddMeter(1, Model::QZ6C);
    line.AddMeter(5, Model::QZ2E);
    line.AddMeter(7, Model::QZ5P, "B");
    // The monitors show a daily entry and the monthly maximum.
    line.app.m_stationTable.Record(5, 0).demandView.kind = {1004, 1005};
    if (c.wireBaud > 0) {
        QString error;
        line.sim.setWireTiming(*metersim::WireTiming::parse(QStringLiteral("%1:8O1").arg(c.wireBaud), &error));
    }
    line.Connect(c.link);
    SnapshotRecorder records;
    line.engine.SetRecorder(&records);
    TimedView log;
    TimedView monitor;
    line.registry.Register(ViewRole::Log, &log, ViewReport{{}, 1, 0});
    line.Monitor(monitor, 1);
    Fault late(FaultKind::LateAnswer);
    late.delayMs = static_cast<int>(c.late * c.timeoutSec * 1000);
    late.count = metersim::kForever;
    if (c.slotsOnly) {
        late.command = "RD";
        late.skip = kReadsBeforeTheSlots;
        late.count = 2;
    }
    line.sim.addFault(5, late);
    {
        const auto lock = line.app.LockModel();
        line.app.m_logging = true;
        line.app.m_logViewOpen = true;
        line.app.m_logInterval = 1;
        line.app.m_monitorInterval = 5;
    }
    line.Start();
    const auto slotsRead = [&] {
        for (const LogRecordSnapshot& r : records.Records())
            if (r.station == 5 && !r.pollFailed && r.stationRecord.dailyLogDemand != 0
                && r.stationRecord.monthlyMaxDemand != 0)
                return true;
        return false;
    };
    const bool logged = line.SpinUntil([&] { return slotsRead() && records.Count(7, true) >= 2; }, 120s);
    // A meter late only at first answers in time again for a while, and is
    // waited for the set time-out again.
    const bool forgotten = !c.slotsOnly || line.SpinUntil([&] {
        const auto lock = line.app.LockModel();
        return line.app.m_lateAnswerMs[5] == 0;
    }, 60s);
    line.Stop();
    ASSERT_TRUE(logged);
    EXPECT_TRUE(forgotten);
    // Before the late meter was learned its own polls failed; after that no
    // meter's did.
    const std::vector<LogRecordSnapshot> all = records.Records();
    const auto learned = std::find_if(all.begin(), all.end(), [](const LogRecordSnapshot& r) { return r.station == 5 && !r.pollFailed; });
    for (auto r = all.begin(); r != all.end(); ++r)
        EXPECT_TRUE(!r->pollFailed || (r < learned && (r->station == 5 || c.link == LinkKind::Pty)))
            << r->station << "/" << r->unit;
    const int checked = CheckEveryValueAgainstTheAnswers(line, all);
    EXPECT_GT(checked, 0);
    EXPECT_GE(monitor.Count(WM_MONITOR_UPDATE), 1) << "the monitor had its turn";
    const long lateMs = std::lround(c.late * c.timeoutSec * 1000);
    const auto lock = line.app.LockModel();
    if (!c.slotsOnly) {
        EXPECT_NEAR(line.app.m_lateAnswerMs[5], lateMs, 500);
    }
}

namespace {

const LateCase kLateCases[] = {
    {"TcpTwoAndAHalfTimeOutsLateWithAResend", LinkKind::Tcp, 0, 1, 1, 2.5, true},
    {"TcpThreeAndAHalfTimeOutsLateWithoutResends", LinkKind::Tcp, 0, 2, 0, 3.5, true},
    {"TcpTenTimeOutsLate", LinkKind::Tcp, 0, 1, 0, 10, true},
    {"PtyAt9600TwoAndAHalfTimeOutsLate", LinkKind::Pty, 9600, 1, 0, 2.5, true},
    {"PtyAt19200EveryAnswerOnePointTwoTimeOutsLateWithAResend", LinkKind::Pty, 19200, 1, 1, 1.2, false},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(, PollingLateMeter, ::testing::ValuesIn(kLateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers that come long after their requests, where one answer of the
// same length as another would be taken for it: a QZ2E alone on its link,
// logged every second with both demand-log slots, silent for a while and
// then back answering 2.6 s after each frame; and the same meter with
// another behind a converter that queues frames (each answered 1.5 s after
// the one before). Over TCP and a paced pseudo-terminal, every value
// recorded is in the meter's answer to a request that carries it, and the
// meter is recorded again.
struct StrayCase {
    const char* what;
    LinkKind link;
    bool queueing;
};

class PollingStrays : public ::testing::TestWithParam<StrayCase>
{
};

TEST_P(PollingStrays, AMeterBackLateAfterAnOutageAndAQueueingConverterGiveNoWrongValue)
{
    const StrayCase& c = GetParam();
    {
        Line line;
        line.app.m_timeoutSec = 1;
        line.app.m_retryMax = 1;
        line.AddMeter(5, Model::QZ2E);
        if (c.queueing)
            line.AddMeter(1, Model::QZ6C);
        line.app.m_stationTable.Record(5, 0).demandView.kind = {1004, 1005};
        if (c.link == LinkKind::Pty) {
            QString error;
            line.sim.setWireTiming(*metersim::WireTiming::parse(QStringLiteral("9600:8O1"), &error));
        }
        line.Connect(c.link);
        SnapshotRecorder records;
        line.engine.SetRecorder(&records);
        TimedView log;
        line.registry.Register(ViewRole::Log, &log, ViewReport{{}, 5, 0});
        {
            const auto lock = line.app.LockModel();
            line.app.m_logging = true;
            line.app.m_logViewOpen = true;
            line.app.m_logInterval = 1;
        }
        Fault fault(c.queueing ? FaultKind::QueueFrames : FaultKind::Silence);
        fault.count = metersim::kForever;
        fault.delayMs = 1500;
        for (const int station : c.queueing ? std::vector<int>{1, 5} : std::vector<int>{5})
            line.sim.addFault(station, fault);
        line.Start();
        if (!c.queueing) {
            line.SpinUntil([] { return false; }, 12s);
            line.sim.clearFaults(5);
            Fault late(FaultKind::LateAnswer);
            late.count = metersim::kForever;
            late.delayMs = 2600;
            line.sim.addFault(5, late);
        }
        const std::size_t before = records.Records().size();
        const auto goodOf5 = [&] {
            int good = 0;
            const std::vector<LogRecordSnapshot> all = records.Records();
            for (std::size_t i = before; i < all.size(); ++i)
                good += all[i].station == 5 && !all[i].pollFailed && all[i].stationRecord.dailyLogDemand != 0 ? 1 : 0;
            return good;
        };
        const bool logged = line.SpinUntil([&] { return goodOf5() >= 2; }, 150s);
        line.Stop();
        EXPECT_TRUE(logged) << c.what;
        EXPECT_GT(CheckEveryValueAgainstTheAnswers(line, records.Records()), 0) << c.what;
    }
}

const StrayCase kStrayCases[] = {
    {"BackLateAfterAnOutageTcp", LinkKind::Tcp, false},
    {"BackLateAfterAnOutagePacedPty", LinkKind::Pty, false},
    {"QueueingConverterTcp", LinkKind::Tcp, true},
    {"QueueingConverterPacedPty", LinkKind::Pty, true},
};

INSTANTIATE_TEST_SUITE_P(, PollingStrays, ::testing::ValuesIn(kStrayCases),
                         [](const auto& info) { return std::string(info.param.what); });

