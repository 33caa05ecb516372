#include "PollingTestKit.h"

#include "comm/AwaitedStation.h"
#include "comm/CommLinks.h"
#include "comm/CycleTiming.h"
#include "comm/SettingAnswerDecoder.h"
#include "comm/ZenalinkFrames.h"
#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"
#include "model/WindowMessages.h"
#include "platform/CCommChannel.h"
#include "platform/CResourceSet.h"
#include "platform/CResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>


using namespace std::chrono_literals;

namespace {

using ST = StationType::Code;
using PS = PollState::Code;
using SI = SettingItem::Code;

class Scheduler : public ::testing::Test, public ServedEngine
{
};

const std::string kPowerRegistration =
    "%07#MDD00100D00101D00107D00109D00150D00151D00152D00153D00170D00171D00172D00173D00176D00177D00174D00175";

}  // namespace

TEST_F(Scheduler, FirstPollRegistersTheMonitorSetAndLaterPollsReadOnlyWhatChanges)
{
    AddStation(7, ST::QZ6C);
    OpenView(ViewRole::Monitor);
    StartMonitor(7);
    Serve(1500ms);
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{"%07#MDFFFFFF", kPowerRegistration, "%07#RDD0005000055", "%07#MG"}));
    EXPECT_EQ(TakeViewLog(), QStringList{"monitor:100:0"});
    EXPECT_EQ(app.m_stationTable.Record(7, 0).connState, ConnState::Connected);
    EXPECT_EQ(app.m_stationTable.Record(7, 0).pollState, PS::ReadSyst);
    Serve(5000ms);
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{"%07#RDD0005000055", "%07#MG"}));
    EXPECT_EQ(TakeViewLog(), QStringList{"monitor:100:0"});
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
}

TEST_F(Scheduler, GroupMonitorHearsWhichQZ5PUnitEachPollRead)
{
    AddStation(9, ST::QZ5P);
    meter.registers[9][98] = 2;
    meter.registers[9][6] = 'B' << 8 | 'B';
    OpenView(ViewRole::GroupMonitor);
    app.m_groupMonitoring = true;
    app.m_groupMonitorInterval = 5;
    app.m_groupMonitorStations[0] = 9;
    Serve(4000ms);
    // The view is told after the queue has moved on, so the notice names the unit.
    EXPECT_EQ(TakeViewLog().mid(0, 3), (QStringList{"group:101:0", "group:101:1", "group:101:2"}));
}

TEST_F(Scheduler, QZ5PQueuesItsUnitsBehindTheMainUnitAndEachUnitRegistersItsOwnSet)
{
    AddStation(9, ST::QZ5P);
    meter.registers[9][98] = 3;
    meter.registers[9][6] = 'B' << 8 | 'C';
    meter.registers[9][7] = 'D' << 8 | 'B';
    StartMonitor(9, 2);
    OpenView(ViewRole::Monitor);
    clock.Advance(950ms);
    Pass();  // the cycle reference
    Serve(100ms);
    ASSERT_EQ(app.m_pollQueue.Count(), 4);
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ(app.m_pollQueue.At(unit).unit, unit);
    // A second answer of the highest unit while the units wait queues none again.
    app.m_stationTable.Record(9, 0).pollState = PS::ReadHighestUnit;
    app.m_awaitingAnswer = false;
    Serve(100ms);
    EXPECT_EQ(Tags(), std::vector<std::string>(4, "M"));
    EXPECT_EQ(app.m_pollQueue.Count(), 4);
    Serve(3000ms);
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
    EXPECT_EQ(app.m_stationTable.Record(9, 0).pollState, PS::ClearMonitorSet);
    // Each unit cleared and registered its set; only the shown unit 2 notified the view.
    const std::vector<std::string> sent = TakeSent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "%09#MDFFFFFF"), 4);
    // Unit 1 is an analog input unit.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "%09#MDD00290D00291D00292D00293D01118D01119D01120D01121"), 1);
    const QStringList log = TakeViewLog();
    EXPECT_FALSE(log.filter("StoreUnitKinds:9:BCDB").isEmpty());
    EXPECT_EQ(log.filter("monitor:100").size(), 1);
}

TEST_F(Scheduler, AnUnansweredPollIsSentOncePlusItsRetriesThenTheStationFails)
{
    AddStation(7, ST::QZ6C);
    app.m_stationTable.Record(7, 0).pollState = PS::ReadMonitorSet;
    OpenView(ViewRole::Monitor);
    StartMonitor(7);
    silent = true;
    std::vector<SystemTime> sentAt;
    // After the last send, its late answer is waited for through the hold.
    for (int i = 0; i < 600 && app.m_stationTable.Record(7, 0).connState != ConnState::Failed; ++i) {
        const std::size_t before = links.sent.size();
        Serve(50ms);
        if (links.sent.size() > before)
            sentAt.push_back(clock.Now());
    }
    ASSERT_EQ(sentAt.size(), 3u);  // TIMEOUT 1, RETRY 2
    for (std::size_t i = 1; i < sentAt.size(); ++i) {
        const long gap = sentAt[i].MillisecondsOfDay() - sentAt[i - 1].MillisecondsOfDay();
        EXPECT_GE(gap, 1000);
        EXPECT_LE(gap, 2050);
    }
    EXPECT_TRUE(app.m_stationTable.Record(7, 0).errorFlag);
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
    EXPECT_EQ(TakeViewLog(), QStringList{"monitor:100:0"});
}

TEST_F(Scheduler, MemoryInitialisationGetsThreeRoundsOfResendsBeforeTheQueueFails)
{
    AddStation(7, ST::QZ2E);
    OpenView(ViewRole::SetTerm);
    BeginSettingTransfer(app);
    ASSERT_TRUE(QueueSettingRequest(app, {7, 0, SI::Initialize_Unit_Memory, 1, false}));
    ASSERT_TRUE(QueueSettingRequest(app, {7, 0, SI::Read_model_code, -1, true}));
    silent = true;
    Serve(40s);
    const std::vector<std::string> sent = TakeSent();
    EXPECT_EQ(sent, std::vector<std::string>(9, "%07#WDD00080000800100"));
    EXPECT_TRUE(app.m_settingQueue.IsEmpty());
    EXPECT_EQ(app.m_stationTable.Record(7, 0).connState, ConnState::Failed);
    EXPECT_EQ(app.m_modelReadDone, ReadDoneState::Failed);  // emptied with the queue
    EXPECT_TRUE(TakeViewLog().isEmpty());
}

TEST_F(Scheduler, SettingRequestsPauseAfterAnAnswerAndDeviceLogReadsDoNot)
{
    AddStation(3, ST::QZ2E);
    app.m_answerTime = clock.Now();
    clock.Advance(40ms);
    ASSERT_TRUE(QueueSettingRequest(app, {3, 0, SI::VT_Ratio, -1, true}));
    for (const auto step : {10ms, 50ms}) {
        clock.Advance(step);
        Pass();
        EXPECT_TRUE(TakeSent().empty()) << "100 ms have not passed";
    }
    clock.Advance(10ms);
    Pass();
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%03#RDD0006600066"});

    AnswerWith(Answer(3, "RD", Word(100)));
    ASSERT_TRUE(app.m_settingQueue.IsEmpty());
    app.m_answerTime = clock.Now();
    app.m_readoutBusy = true;
    app.m_readoutNextRecord = 1;
    app.m_deviceLogQueue.Append(3);
    Pass();
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%03#RDD2000020019"});
    EXPECT_EQ(links.sent.back().second, "%03#RDD2000020019**\r");
}

TEST_F(Scheduler, APassSendsOneRequestTheDeviceLogFirstThenTheSettingAfterItsPauseThenThePoll)
{
    AddStation(3, ST::QZ2E);
    app.m_stationTable.Record(3, 0).pollState = PS::ReadMonitorSet;
    app.m_pollQueue.Append(3, 0, PollTag::Monitor);
    app.m_monitoring = true;
    app.m_monitorInterval = 30;
    app.m_monitorStation = 3;
    ASSERT_TRUE(QueueSettingRequest(app, {3, 0, SI::VT_Ratio, -1, true}));
    app.m_readoutBusy = true;
    app.m_readoutNextRecord = 1;
    app.m_deviceLogQueue.Append(3);
    Pass();
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%03#RDD2000020019"});
    // Right after an answer the setting request waits, and the poll waits
    // behind it: a poll would take the line before it ever rested.
    AnswerWith(Answer(3, "RD", std::string(80, '0')));
    EXPECT_TRUE(TakeSent().empty());
    clock.Advance(50ms);
    Pass();
    EXPECT_TRUE(TakeSent().empty());
    clock.Advance(50ms);
    Pass();
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%03#RDD0006600066"});
    AnswerWith(Answer(3, "RD", Word(100)));
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%03#MG"});
    AnswerWith(Answer(3, "MG", MonitorData(std::string(64, '0'))));
    EXPECT_TRUE(TakeSent().empty());

    // With the pause over, the setting request goes before the poll, once
    // the line is quiet after an answer that nothing asked for.
    AnswerWith(Answer(3, "RD", Word(100)));
    app.m_pollQueue.Append(3, 0, PollTag::Monitor);
    ASSERT_TRUE(QueueSettingRequest(app, {3, 0, SI::VT_Ratio, -1, true}));
    clock.Advance(200ms);
    Pass();
    EXPECT_TRUE(TakeSent().empty()) << "the stray answer was read just now";
    clock.Advance(std::chrono::milliseconds(CPollingEngine::kQuietGuardMs));
    Pass();
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%03#RDD0006600066"});
}

TEST_F(Scheduler, ARequestSentBeforeMidnightTimesOutAfterIt)
{
    AddStation(3, ST::QZ2E);
    app.m_retryMax = 1;
    clock.Set(23, 59, 59, 500);
    ASSERT_TRUE(QueueSettingRequest(app, {3, 0, SI::VT_Ratio, -1, true}));
    Pass();
    ASSERT_EQ(TakeSent().size(), 1u);
    clock.Set(0, 0, 0, 900);  // one whole second later
    Pass();
    EXPECT_TRUE(TakeSent().empty());
    clock.Set(0, 0, 1, 0);
    Pass();
    EXPECT_EQ(TakeSent().size(), 1u) << "timed out: sent again";
    // The resend times out like the first send; no hold for a late answer follows.
    clock.Set(0, 0, 2, 900);
    Pass();
    EXPECT_TRUE(app.m_awaitingAnswer);
    clock.Set(0, 0, 3, 0);
    Pass();
    EXPECT_FALSE(app.m_awaitingAnswer);
    EXPECT_EQ(app.m_stationTable.Record(3, 0).connState, ConnState::Failed);
}

TEST_F(Scheduler, UpdateNowAddsNothingWhileAMonitorPollIsQueued)
{
    AddStation(7, ST::QZ6C);
    StartMonitor(7);
    app.m_pollQueue.Append(7, 0, PollTag::Monitor);
    app.m_monitorUpdateNow = true;
    app.m_stationTable.Record(7, 0).pollState = 50;  // a state that sends nothing
    Pass();
    EXPECT_EQ(app.m_pollQueue.Count(), 1);
    EXPECT_FALSE(app.m_monitorUpdateNow);
}

TEST_F(Scheduler, AGroupCycleTagsOnlyItsLastEntry)
{
    struct Case {
        std::vector<int> types;
        std::vector<std::string> tags;
    };
    const Case cases[] = {
        {{ST::QZ6C, ST::QZ2E, ST::QZ6D, ST::QZ3T, ST::QZ9H}, {"", "", "", "", "G"}},
        // A QZ5P's units keep "G" but the last, unless the QZ5P ends the cycle.
        {{ST::QZ6C, ST::QZ5P, ST::QZ6C}, {"G", "G", "G", "", "G"}},
        {{ST::QZ6C, ST::QZ5P}, {"G", "G", "G", "G"}},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.app.m_groupMonitoring = true;
        f.app.m_groupMonitorInterval = 5;
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            const int station = static_cast<int>(i) + 1;
            f.AddStation(station, c.types[i]);
            f.app.m_stationTable.Record(station, 0).highestUnit = 2;
            f.app.m_stationTable.Record(station, 0).pollState = 50;  // sends nothing
            f.app.m_groupMonitorStations[i] = station;
        }
        f.app.m_groupMonitorUpdateNow = true;
        f.Pass();
        std::vector<std::string> tags;
        for (int i = 0; i < f.app.m_pollQueue.Count(); ++i)
            tags.push_back(f.app.m_pollQueue.At(i).tag);
        EXPECT_EQ(tags, c.tags);
    }
}

TEST_F(Scheduler, StoppingLoggingCancelsItsPollInFlightButNoSettingRequest)
{
    AddStation(1, ST::QZ6C);
    AddStation(2, ST::QZ6C);
    app.m_logging = true;
    app.m_logInterval = 10;
    silent = true;
    Serve(1100ms);
    ASSERT_EQ(Tags(), (std::vector<std::string>{"LD", "LD"}));
    ASSERT_TRUE(app.m_awaitingAnswer);
    app.m_logging = false;
    Pass();
    EXPECT_FALSE(app.m_awaitingAnswer);
    EXPECT_EQ(app.m_pollQueue.Count(), 1);
    Pass();
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
    // The cancelled poll's answer may still come: nothing goes out until it
    // could no longer.
    Serve(12s);

    // A setting request in flight is no poll of the stopped view.
    app.m_logging = true;
    Pass();
    app.m_pollQueue.Append(1, 0, PollTag::Logging);
    QueueSettingRequest(app, {2, 0, SI::VT_Ratio, -1, true});
    clock.Advance(200ms);
    Pass();
    ASSERT_EQ(app.m_requestKind, RequestKind::Setting);
    app.m_logging = false;
    Pass();
    EXPECT_TRUE(app.m_awaitingAnswer);
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
}

TEST_F(Scheduler, ANewLoggingCycleDoesNotOvertakeTheEntriesOfThePreviousOne)
{
    for (const int station : {3, 7, 12})
        AddStation(station, ST::QZ6C);
    app.m_pollQueue.Append(7, 0, PollTag::Logging);
    EXPECT_FALSE(engine.IsLogCycleFree(3));
    EXPECT_TRUE(engine.IsLogCycleFree(7));
    app.m_pollQueue.PopHead();
    app.m_pollQueue.Append(12, 0, PollTag::Logging);
    EXPECT_TRUE(engine.IsLogCycleFree(3));
}

TEST_F(Scheduler, ALateAnswerToAnEarlierRequestIsNeverTakenForTheNextOne)
{
    AddStation(7, ST::QZ6C);
    app.m_stationTable.Record(7, 0).pollState = PS::ReadMonitorSet;
    StartMonitor(7);
    silent = true;
    links.input[0].push_back(Answer(7, "MG", MonitorData(std::string(64, '1'))));
    Serve(1200ms);
    // Sent once the line was quiet after the stale line: the request still waits.
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%07#MG"});
    EXPECT_TRUE(app.m_awaitingAnswer);
    EXPECT_EQ(links.discards, 1);
    // Only the link of the request is read.
    links.input[3].push_back(Answer(7, "MG", MonitorData(std::string(64, '0'))));
    Receive();
    EXPECT_FALSE(app.m_responseComplete);
}

TEST_F(Scheduler, AnswersThatDoNotBelongToTheRequestAreDiscardedOrEndIt)
{
    struct Case {
        const char* what;
        std::string answer;
        bool stillAwaiting;
        int queued;      // poll entries left
        int pollState;
        bool errorFlag;
        std::vector<std::string> sentAfter;  // by the pass that took the answer
    };
    std::string rates;
    for (int reg = 0; reg < 6; ++reg)
        rates += Word(100);
    std::string badCheck = Answer(7, "RD", rates);
    badCheck[badCheck.size() - 2] ^= 1;
    std::string garbledDigit = Answer(7, "RD", rates);
    garbledDigit[7] = '5';
    const std::vector<std::string> resent = {"%07#RDD0005000055"};
    const std::vector<std::string> none;
    const Case cases[] = {
        // The meter answered, but nothing can be taken: sent again at once,
        // not after the time-out.
        {"a wrong block check", badCheck, true, 1, PS::ReadRates, false, resent},
        {"a digit garbled on the line", garbledDigit, true, 1, PS::ReadRates, false, resent},
        {"a field that is no number", Answer(7, "RD", "00-1" + rates.substr(4)), true, 1, PS::ReadRates, false,
         resent},
        {"a word short", Answer(7, "RD", rates.substr(4)), true, 1, PS::ReadRates, false, resent},
        {"another echo", Answer(7, "WD"), true, 1, PS::ReadRates, false, resent},
        {"neither $ nor !", AppendBlockCheck("%07#RD0000"), true, 1, PS::ReadRates, false, resent},
        // Taken: the next step of the poll is in flight.
        {"no check", "%07$RD" + rates + "**\r", true, 1, PS::ReadMonitorSet, false, {"%07#MG"}},
        // Another meter's late answer says nothing of this request: it waits on.
        {"another station", Answer(6, "RD", Word(1)), true, 1, PS::ReadRates, false, none},
        {"no %", AppendBlockCheck("#07$RD" + rates), false, 0, PS::ReadRates, false, none},
        {"error 62", ErrorAnswer(7, "62"), false, 0, PS::ReadHighestUnit, false, none},
        {"other error", ErrorAnswer(7, "10"), false, 0, PS::ReadRates, true, none},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.AddStation(7, ST::QZ6C);
        f.app.m_stationTable.Record(7, 0).pollState = PS::ReadRates;
        f.app.m_monitoring = true;
        f.app.m_pollQueue.Append(7, 0, PollTag::Monitor);
        f.Pass();
        ASSERT_EQ(f.TakeSent(), std::vector<std::string>{"%07#RDD0005000055"});
        f.AnswerWith(c.answer);
        const StationRecord& record = f.app.m_stationTable.Record(7, 0);
        EXPECT_EQ(f.app.m_awaitingAnswer, c.stillAwaiting) << c.what;
        EXPECT_EQ(f.app.m_pollQueue.Count(), c.queued) << c.what;
        EXPECT_EQ(record.pollState, c.pollState) << c.what;
        EXPECT_EQ(record.errorFlag, c.errorFlag) << c.what;
        EXPECT_TRUE(f.app.m_responseText.empty()) << c.what;
        EXPECT_EQ(f.TakeSent(), c.sentAfter) << c.what;
    }
}

TEST_F(Scheduler, AnAnswerThatDoesNotFitCostsAnAttemptAndTheLastOneFailsThePoll)
{
    AddStation(7, ST::QZ6C);
    OpenView(ViewRole::Log, 7);
    app.m_logging = true;
    app.m_logViewOpen = true;
    app.m_retryMax = 1;
    app.m_stationTable.Record(7, 0).pollState = PS::ReadRates;
    app.m_pollQueue.Append(7, 0, PollTag::Logging);
    Pass();
    ASSERT_EQ(TakeSent(), std::vector<std::string>{"%07#RDD0005000055"});
    // Another register block of the same meter, late for an earlier request.
    AnswerWith(Answer(7, "RD", Word(1)));
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%07#RDD0005000055"});
    EXPECT_TRUE(recorder.calls.isEmpty());
    AnswerWith(Answer(7, "RD", Word(1)));
    // The resend used up, the poll failed: an error line, never the block's values.
    EXPECT_EQ(recorder.calls, QStringList{"7/0/E"});
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
    EXPECT_EQ(app.m_stationTable.Record(7, 0).connState, ConnState::Failed);
}

TEST_F(Scheduler, AnErrorAnswerToALoggingPollWritesItsErrorLineAndTellsOnlyTheViewShowingTheStation)
{
    struct Case {
        const char* what;
        bool logView;
        int shownStation;
        QStringList calls;
        QStringList viewLog;
    };
    const Case cases[] = {
        {"the station shown", true, 7, {"7/0/E"}, {"log:104:7"}},
        {"another station shown", true, 3, {"7/0/E"}, {}},
        {"no logging view", false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.AddStation(7, ST::QZ6C);
        if (c.logView)
            f.OpenView(ViewRole::Log, c.shownStation);
        f.app.m_logging = true;
        f.app.m_logInterval = 60;
        f.app.m_stationTable.Record(7, 0).pollState = PS::ReadRates;
        f.app.m_pollQueue.Append(7, 0, PollTag::Logging);
        f.Pass();
        f.AnswerWith(ErrorAnswer(7, "10"));
        EXPECT_EQ(f.recorder.calls, c.calls) << c.what;
        EXPECT_EQ(f.TakeViewLog(), c.viewLog) << c.what;
        EXPECT_TRUE(f.app.m_pollQueue.IsEmpty()) << c.what;
        EXPECT_TRUE(f.app.m_stationTable.Record(7, 0).errorFlag) << c.what;
    }
}

TEST_F(Scheduler, AQZ5PUnitThatLeavesBeforeItsMonitorAnswerSendsTheNextUnitToItsOwnRegistration)
{
    AddStation(9, ST::QZ5P, "BBB");
    app.m_stationTable.Record(9, 0).highestUnit = 2;
    app.m_stationTable.Record(9, 0).pollState = PS::ReadMonitorSet;
    app.m_retryMax = 0;
    StartMonitor(9);
    silent = true;
    Serve(1100ms);
    ASSERT_EQ(app.m_pollQueue.Count(), 3);
    // The unit-0 entry times out and its late answer is waited for; the
    // other units' entries go with it.
    Serve(12100ms);
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
    EXPECT_EQ(app.m_stationTable.Record(9, 0).pollState, PS::ClearMonitorSet);
    // The next poll, after the read that a failed station is tried with
    // (a model-code read, or a read of a form its lost tries have not),
    // starts with a registration of its own.
    silent = false;
    TakeSent();
    Serve(5100ms);
    const std::vector<std::string> sent = TakeSent();
    ASSERT_GE(sent.size(), 2u);
    const auto reads = BuildStepReads(ZenalinkRequest{"%09#MDFFFFFF", 0, 9});
    EXPECT_TRUE(std::any_of(reads.begin(), reads.end(), [&](const ZenalinkRequest& r) { return r.text == sent[0]; }))
        << sent[0];
    EXPECT_EQ(sent[1], "%09#MDFFFFFF");
}

TEST_F(Scheduler, AMonitorSetThatNeverFitsFailsAfterThreeRestarts)
{
    AddStation(7, ST::QZ6C);
    meter.monitorLengthOverride[7] = 20;
    OpenView(ViewRole::Monitor);
    StartMonitor(7);
    Serve(3000ms);
    const std::vector<std::string> sent = TakeSent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "%07#MG"), CPollingEngine::kRestartLimit);
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
    EXPECT_EQ(app.m_stationTable.Record(7, 0).connState, ConnState::Failed);
    EXPECT_EQ(TakeViewLog(), QStringList{"monitor:100:0"});
    // Recovery once the meter answers with its set again.
    meter.monitorLengthOverride.clear();
    Serve(5000ms);
    EXPECT_EQ(app.m_stationTable.Record(7, 0).connState, ConnState::Connected);
    EXPECT_FALSE(app.m_stationTable.Record(7, 0).errorFlag);
}

TEST_F(Scheduler, SettingReadsHandTheirValueToTheViewsInOrderAndOtherAnswersSendNothing)
{
    AddStation(4, ST::QZ2E);
    OpenView(ViewRole::SetValue);
    OpenView(ViewRole::SetTerm);
    meter.registers[4][66] = 300;
    QueueSettingRequest(app, {4, 0, SI::VT_Ratio, -1, true});
    QueueSettingRequest(app, {4, 0, SI::VT_Ratio, 250, false});
    QueueSettingRequest(app, {4, 0, SI::Read_model_code, -1, true});
    QueueSettingRequest(app, {4, 0, SI::Read_expansion_config, -1, true});
    Serve(1000ms);
    EXPECT_TRUE(app.m_settingQueue.IsEmpty());
    EXPECT_DOUBLE_EQ(app.m_readValue[SI::VT_Ratio], 3.0);
    EXPECT_EQ(app.m_projectStationType, ST::QZ2E);
    EXPECT_EQ(app.m_modelReadDone, ReadDoneState::Done);
    EXPECT_EQ(app.m_expansionReadDone, ReadDoneState::Done);
    EXPECT_EQ(TakeViewLog(), (QStringList{"setterm:StoreItemValue:0:3:3.00", "setvalue:103:3", "setterm:102:3",
                                          "setvalue:103:100", "setterm:102:100"}));
    EXPECT_EQ(app.m_stationTable.Record(4, 0).connState, ConnState::Connected);
}

TEST_F(Scheduler, ASettingAnswerAfterTheQueueWasEmptiedIsDropped)
{
    AddStation(4, ST::QZ2E);
    OpenView(ViewRole::SetTerm);
    QueueSettingRequest(app, {4, 0, SI::VT_Ratio, -1, true});
    Pass();
    ASSERT_TRUE(app.m_awaitingAnswer);
    app.ClearRequestQueues();
    QueueSettingRequest(app, {4, 0, SI::Rate_JPY, -1, true});  // another request took the head
    AnswerWith(Answer(4, "RD", Word(300)));
    EXPECT_EQ(app.m_readValue[SI::VT_Ratio], 0);
    EXPECT_EQ(app.m_readValue[SI::Rate_JPY], 0);
    EXPECT_EQ(app.m_settingQueue.Count(), 1);
    EXPECT_TRUE(TakeViewLog().isEmpty());
}

TEST_F(Scheduler, ReadsThatEndWithoutValueReleaseTheViewWaitingForThem)
{
    struct Case {
        const char* what;
        std::string answer;  // empty: no answer
        ReadDoneState done;
        int station = 4;
    };
    const Case cases[] = {
        {"answered", Answer(4, "RD", Word(2)), ReadDoneState::Done},
        {"error answer", ErrorAnswer(4, "10"), ReadDoneState::Failed},
        {"answer without %", AppendBlockCheck("?04$RD0200"), ReadDoneState::Failed},
        {"no answer", "", ReadDoneState::Failed},
        {"highest unit above 7", Answer(4, "RD", Word(8)), ReadDoneState::Failed},
        {"to all stations, answered by none", "", ReadDoneState::Failed, SettingRequest::kAllStations},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.AddStation(4, ST::QZ5P);
        f.app.m_retryMax = 0;
        // A logging poll waits behind the request: its failure must not touch it.
        f.OpenView(ViewRole::Log, 4);
        f.app.m_logging = true;
        f.app.m_stationTable.Record(4, 0).pollState = 50;
        f.app.m_pollQueue.Append(4, 0, PollTag::Logging);
        ASSERT_TRUE(QueueSettingRequest(f.app, {c.station, 0, SI::Read_expansion_config, -1, true}));
        EXPECT_EQ(f.app.m_expansionReadDone, ReadDoneState::Pending);
        f.Pass();
        if (!c.answer.empty())
            f.AnswerWith(c.answer);
        f.RunFor(13s);
        EXPECT_EQ(f.app.m_expansionReadDone, c.done) << c.what;
        EXPECT_EQ(f.app.m_pollQueue.Count(), 1) << c.what;
        EXPECT_TRUE(f.recorder.calls.isEmpty()) << c.what;
        EXPECT_TRUE(f.TakeViewLog().isEmpty()) << c.what;
    }
}

TEST_F(Scheduler, SettingRequestsFollowTheViewsAppendRule)
{
    AddStation(4, ST::QZ5P);
    AddStation(5, ST::QZ2E);
    app.m_stationTable.Record(5, 0).pollState = PS::Failed;
    EXPECT_FALSE(QueueSettingRequest(app, {5, 0, SI::Read_model_code, -1, true}));
    EXPECT_EQ(app.m_modelReadDone, ReadDoneState::Failed);
    // The first request of an empty queue clears its station's error flag;
    // a request to all stations clears none.
    app.m_stationTable.Record(4, 0).errorFlag = true;
    EXPECT_TRUE(QueueSettingRequest(app, {SettingRequest::kAllStations, 0, SI::VT_Ratio, 100, false}));
    EXPECT_TRUE(app.m_stationTable.Record(4, 0).errorFlag);
    app.m_settingQueue.Clear();
    EXPECT_TRUE(QueueSettingRequest(app, {4, 0, SI::VT_Ratio, 100, false}));
    EXPECT_FALSE(app.m_stationTable.Record(4, 0).errorFlag);
}

TEST_F(Scheduler, DeviceLogBlocksReachTheReadOutViewAndAFailureStallsTheReadOut)
{
    AddStation(3, ST::QZ2E);
    OpenView(ViewRole::Log2E);
    app.m_readoutBusy = true;
    app.m_readoutNextRecord = 1;
    app.m_deviceLogQueue.Append(3);
    Pass();
    std::string block = "%03$RD" + std::string("08231512304") + "5" + std::string(68, '0');
    AnswerWith(AppendBlockCheck(block));
    const QStringList log = TakeViewLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("log2e:AppendRecord:23/08/12 15:45:30,0.00")) << log[0].toStdString();
    EXPECT_TRUE(app.m_deviceLogQueue.IsEmpty());
    EXPECT_EQ(app.m_stationTable.Record(3, 0).connState, ConnState::Connected);

    app.m_deviceLogQueue.Append(3);
    Pass();
    AnswerWith(ErrorAnswer(3, "10"));
    EXPECT_TRUE(app.m_deviceLogQueue.IsEmpty());
    EXPECT_TRUE(app.m_stationTable.Record(3, 0).errorFlag);
    EXPECT_TRUE(app.m_readoutBusy);
    EXPECT_TRUE(TakeViewLog().isEmpty());
}

TEST_F(Scheduler, AnUnansweredDeviceLogReadFailsItsStationAndAFailedStationsReadsLeaveUnsent)
{
    AddStation(3, ST::QZ2E);
    app.m_readoutBusy = true;
    app.m_readoutNextRecord = 1;
    app.m_deviceLogQueue.Append(3);
    RunFor(18s);
    EXPECT_EQ(TakeSent(), std::vector<std::string>(3, "%03#RDD2000020019"));  // TIMEOUT 1, RETRY 2
    EXPECT_TRUE(app.m_deviceLogQueue.IsEmpty());
    EXPECT_EQ(app.m_stationTable.Record(3, 0).connState, ConnState::Failed);
    EXPECT_TRUE(app.m_stationTable.Record(3, 0).errorFlag);
    EXPECT_FALSE(app.m_awaitingAnswer);

    // Neither the reads of a station whose error flag is set nor a setting
    // no meter knows go out, and neither holds up the request behind it.
    constexpr int kUnknownItem = 9999;
    AddStation(4, ST::QZ2E);
    AddStation(5, ST::QZ2E);
    app.m_deviceLogQueue.Append(3);
    ASSERT_TRUE(QueueSettingRequest(app, {4, 0, SI::Read_model_code, -1, true}));
    app.m_stationTable.Record(4, 0).errorFlag = true;
    ASSERT_TRUE(QueueSettingRequest(app, {5, 0, kUnknownItem, -1, true}));
    ASSERT_TRUE(QueueSettingRequest(app, {5, 0, SI::VT_Ratio, -1, true}));
    RunFor(500ms);
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%05#RDD0006600066"});
    EXPECT_TRUE(app.m_deviceLogQueue.IsEmpty());
    EXPECT_EQ(app.m_modelReadDone, ReadDoneState::Failed);
    EXPECT_EQ(app.m_settingQueue.Count(), 1);
}

// Stations 2 and 6 on a link that is open, station 5 on one that cannot be
// opened.
void PutStationFiveBehindADeadLink(COrdovaApp& app, FakeLinks& links)
{
    app.m_netType = NetworkType::Ethernet;
    app.m_groups[0].channel = 1;
    app.m_groups[1].channel = 2;
    for (const int station : {2, 6})
        app.m_stationTable.Record(station, 0).group = 0;
    app.m_stationTable.Record(5, 0).group = 1;
    links.open[2] = false;
    links.openResult[2] = 125;
}

TEST_F(Scheduler, LoggingWritesARecordPerPollAndErrorRecordsForFailedStations)
{
    AddStation(2, ST::QZ6C);
    AddStation(5, ST::QZ5P);
    app.m_stationTable.Record(5, 0).pollState = PS::Failed;
    AddStation(6, ST::QZ2E);
    PutStationFiveBehindADeadLink(app, links);
    OpenView(ViewRole::Log, 2);
    app.m_logging = true;
    app.m_logInterval = 60;
    app.m_logStation = 5;
    Serve(2500ms);
    EXPECT_EQ(recorder.calls, (QStringList{"5/0/E", "5/1/E", "5/2/E", "5/3/E", "5/4/E", "5/5/E", "5/6/E", "5/7/E",
                                           "2/0/ok", "6/0/ok"}));
    // ShowNewRecord only while nothing was queued yet; WM_LOG_UPDATE for the shown station only.
    EXPECT_EQ(TakeViewLog(), (QStringList{"log:104:2"}));

    // A failed logging poll: an error line and WM_LOG_UPDATE for any station.
    recorder.calls.clear();
    silent = true;
    app.m_retryMax = 0;
    Serve(80s);
    EXPECT_TRUE(recorder.calls.contains("6/0/E"));
    EXPECT_TRUE(TakeViewLog().contains("log:104:6"));
}

TEST_F(Scheduler, AFailedStationShownInTheLoggingViewGetsItsNewRecordShown)
{
    AddStation(5, ST::QZ6C);
    app.m_stationTable.Record(5, 0).pollState = PS::Failed;
    PutStationFiveBehindADeadLink(app, links);
    OpenView(ViewRole::Log, 5);
    app.m_logging = true;
    app.m_logInterval = 60;
    app.m_logStation = 5;
    Serve(1100ms);
    EXPECT_EQ(recorder.calls, QStringList{"5/0/E"});
    EXPECT_EQ(TakeViewLog(), QStringList{"log:ShowNewRecord:5"});
}

TEST_F(Scheduler, AFailedQZ5PWhoseUnitsAreKnownGetsErrorLinesForThoseUnitsOnly)
{
    AddStation(5, ST::QZ5P);
    app.m_stationTable.Record(5, 0).pollState = PS::Failed;
    app.m_stationTable.Record(5, 0).highestUnit = 2;
    PutStationFiveBehindADeadLink(app, links);
    OpenView(ViewRole::Log, 5);
    app.m_logging = true;
    app.m_logInterval = 60;
    Serve(1100ms);
    EXPECT_EQ(recorder.calls, (QStringList{"5/0/E", "5/1/E", "5/2/E"}));
}

// The stop's final auto-save has been made by then: a line of a poll that
// ends in the pass that notices the stop would become a CSV file of its own.
TEST_F(Scheduler, ALoggingPollThatEndsAfterLoggingStoppedMakesNoRecord)
{
    AddStation(2, ST::QZ6C);
    OpenView(ViewRole::Log, 2);
    app.m_logging = true;
    app.m_logInterval = 60;
    app.m_retryMax = 0;
    silent = true;
    Serve(1100ms);
    ASSERT_TRUE(app.m_awaitingAnswer);
    app.m_logging = false;
    clock.Advance(5s);
    Pass();  // the poll times out, and the pass sees that logging stopped
    EXPECT_FALSE(app.m_awaitingAnswer);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// A view that restarts a chain while an answer is on its way (a monitor
// started, the connection-status window's reset): the answer is not taken
// for the step now due, so a QZ5P's input states never become its number
// of units, and its units keep their polls.
TEST_F(Scheduler, AnAnswerToAStepOfARestartedChainIsNotTakenForTheStepNowDue)
{
    AddStation(7, ST::QZ5P, "BBBBB");
    StationRecord& record = app.m_stationTable.Record(7, 0);
    record.highestUnit = 4;
    record.pollState = PS::ReadInputStates;
    app.m_pollQueue.Append(7, 2, PollTag::Logging);
    app.m_logging = true;
    app.m_logInterval = 3600;
    Pass();
    ASSERT_EQ(TakeSent().size(), 1u);  // the input states of unit 2
    record.pollState = PS::ReadHighestUnit;
    AnswerWith(Answer(7, "RD", Word(0) + Word(0)));
    EXPECT_EQ(record.highestUnit, 4);
    EXPECT_EQ(TakeSent().size(), 1u);  // the step now due went out
    EXPECT_EQ(record.pollState, PS::ReadHighestUnit);
    AnswerWith(Answer(7, "RD", Word(4)));
    EXPECT_EQ(record.highestUnit, 4);
    EXPECT_EQ(record.pollState, PS::ReadUnitKinds);
}

// A QZ5P that never answered is polled through its main unit while its
// units are unknown; each failed cycle still logs all eight of them.
// A unit's records never share a second: a record stamped while the unit's
// last one holds the next second would be two seconds ahead of the clock.
TEST_F(Scheduler, ACycleWaitsForTheClockWhileALastRecordHoldsTheNextSecond)
{
    AddStation(7, ST::QZ6C);
    clock.Set(10, 0, 0, 300);
    StartLogging(7, 1);
    Pass();  // the cycle reference
    clock.Set(10, 0, 1, 300);
    const SystemTime now = clock.Now();
    app.m_stationTable.Record(7, 0).lastRecordTime = now.ToEpochSeconds() + 1;
    EXPECT_EQ(engine.MillisecondsUntilDue(now), 700);
    Pass();
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
    clock.Set(10, 0, 2, 0);
    EXPECT_EQ(engine.MillisecondsUntilDue(clock.Now()), 0);
    Pass();
    EXPECT_EQ(TakeSent().size(), 1U);

    // One held further ahead was stamped before the clock was set back: not waited for.
    Serve(1000ms);
    app.m_stationTable.Record(7, 0).lastRecordTime = clock.Now().ToEpochSeconds() + 60;
    TakeSent();
    Serve(1000ms);
    EXPECT_FALSE(TakeSent().empty());
}

TEST_F(Scheduler, ANeverAnsweredQZ5PGetsEightErrorLinesACycle)
{
    AddStation(5, ST::QZ5P);
    StartLogging(5, 10);
    app.m_retryMax = 0;
    silent = true;
    Serve(12s);
    const QStringList eight = {"5/0/E", "5/1/E", "5/2/E", "5/3/E", "5/4/E", "5/5/E", "5/6/E", "5/7/E"};
    EXPECT_EQ(recorder.calls, eight);
    Serve(10s);
    EXPECT_EQ(recorder.calls, eight + eight);
}

// Logging stopped while the pass waited for a link to connect: the records
// the pass made before go nowhere.
TEST_F(Scheduler, AStopWhileALinkConnectsHandsNoRecordOfThatPassOver)
{
    PutStationFiveBehindADeadLink(app, links);
    AddStation(5, ST::QZ6C);
    app.m_stationTable.Record(5, 0).pollState = PS::Failed;
    AddStation(6, ST::QZ6C);
    links.open[1] = false;  // station 6's link, which accepts late
    links.whileOpening = [&] {
        if (links.opens == 2)
            app.m_logging = false;
    };
    StartLogging(6, 60);
    Serve(1100ms);
    EXPECT_EQ(links.opens, 2);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// A link that has gone silent costs one time-out a cycle, not one per
// station behind it, once each station that had answered has had its own
// try; it is used again when it answers.
TEST_F(Scheduler, ASilentLinkCostsOneTimeOutACycleAndIsUsedAgainWhenBack)
{
    for (const int station : {2, 3, 4, 5})
        AddStation(station, ST::QZ6C);
    StartLogging(2, 1);
    app.m_retryMax = 0;
    Serve(3s);
    ASSERT_GE(recorder.calls.count(), 4);
    recorder.calls.clear();
    TakeSent();
    silent = true;
    Serve(30s);
    const std::vector<std::string> silentSends = TakeSent();
    const auto cycles = recorder.calls.filter(QStringLiteral("2/0/")).count();
    ASSERT_GE(cycles, 3);
    for (const int station : {3, 4, 5})
        EXPECT_GE(recorder.calls.filter(QStringLiteral("%1/0/").arg(station)).count(), cycles - 1) << station;
    for (const QString& call : recorder.calls)
        EXPECT_TRUE(call.endsWith(QStringLiteral("/E"))) << call.toStdString();
    // In the cycle it fell silent each station that had answered got its own
    // try; after that one try a cycle (the cycle under way may have made its try).
    const auto begun = cycles + (app.m_awaitingAnswer ? 1 : 0);
    EXPECT_LE(static_cast<long>(silentSends.size()), begun + 3);
    silent = false;
    recorder.calls.clear();
    // The probe of the line finds it back, and every station answers again.
    Serve(8s);
    for (const int station : {2, 3, 4, 5})
        EXPECT_TRUE(recorder.calls.contains(QStringLiteral("%1/0/ok").arg(station))) << station;
    EXPECT_EQ(app.m_stationTable.Record(5, 0).connState, ConnState::Connected);
}

// Each attempt to open a dead link may take the whole connection time-out,
// while the stations of the other links wait: a pass tries it once, however
// many of its failed stations it would retry.
TEST_F(Scheduler, APassTriesADeadLinkOnceForAllTheFailedStationsBehindIt)
{
    AddStation(2, ST::QZ6C);
    for (const int station : {3, 4, 5}) {
        AddStation(station, ST::QZ6C);
        app.m_stationTable.Record(station, 0).pollState = PS::Failed;
    }
    PutStationFiveBehindADeadLink(app, links);
    for (const int station : {3, 4})
        app.m_stationTable.Record(station, 0).group = 1;
    OpenView(ViewRole::Log, 2);
    app.m_logging = true;
    app.m_logInterval = 60;
    Serve(2500ms);
    EXPECT_EQ(recorder.calls, (QStringList{"3/0/E", "4/0/E", "5/0/E", "2/0/ok"}));
    EXPECT_EQ(links.opens, 1);  // only the dead link is closed
    // The next cycle tries it again.
    Serve(60s);
    EXPECT_EQ(links.opens, 2);
}

TEST_F(Scheduler, AStationWhoseLinkCannotBeOpenedFailsAndItsEntriesLeaveUnsent)
{
    app.m_netType = NetworkType::Ethernet;
    AddStation(7, ST::QZ6C);
    links.open.fill(false);
    links.openResult[0] = 125;
    StartMonitor(7);
    Serve(1100ms);
    const StationRecord& record = app.m_stationTable.Record(7, 0);
    EXPECT_EQ(record.pollState, PS::Failed);
    EXPECT_EQ(record.connState, ConnState::Failed);
    EXPECT_TRUE(app.m_pollQueue.IsEmpty());
    EXPECT_TRUE(TakeSent().empty());
    // Reopened at the next open: the next start polls again.
    links.openResult[0] = 0;
    app.m_stationTable.Record(7, 0).pollState = PS::ReadHighestUnit;
    Serve(5500ms);
    EXPECT_EQ(record.connState, ConnState::Connected);
}

// A monitored station whose link failed is tried again every few seconds
// by itself (its interval is 30 s), the monitor and the connection-status
// window hear of the failure and of the return, and a station that had
// failed is sent its request once, without resends.
TEST_F(Scheduler, AFailedMonitoredStationIsTriedAgainByItselfAndTheWindowsHearOfIt)
{
    app.m_netType = NetworkType::Ethernet;
    AddStation(7, ST::QZ6C);
    links.open.fill(false);
    links.openResult[0] = 125;
    OpenView(ViewRole::Monitor);
    OpenView(ViewRole::ConnStatus);
    StartMonitor(7);
    app.m_monitorInterval = 30;
    Serve(1100ms);
    const StationRecord& record = app.m_stationTable.Record(7, 0);
    ASSERT_EQ(record.pollState, PS::Failed);
    // The window hears that a job needs the links, then of the failure.
    EXPECT_EQ(TakeViewLog(), (QStringList{"connstatus:105:0", "monitor:100:0", "connstatus:105:0"}));
    const int opensBefore = links.opens;
    Serve(6s);
    EXPECT_GT(links.opens, opensBefore);  // tried again well before 30 s
    EXPECT_EQ(record.connState, ConnState::Failed);

    // The link opens again, but the meter is silent: one send a try every
    // few seconds, no resends (with two resends a try would send three
    // frames) and no hold for a late answer.
    links.openResult[0] = 0;
    silent = true;
    app.m_retryMax = 2;
    TakeSent();
    TakeViewLog();
    Serve(24s);
    const std::size_t sends = TakeSent().size();
    EXPECT_GE(sends, 3u);
    EXPECT_LE(sends, 24 / (CPollingEngine::kFailedRetryMs / 1000) + 1);
    EXPECT_EQ(record.connState, ConnState::Failed);
    // It answers again: connected, and both windows hear of it. Its first
    // answer looks like one to the try before, which may still come: it is
    // taken once no second answer has followed it as late as that one.
    silent = false;
    TakeViewLog();
    Serve(13s);
    EXPECT_EQ(record.connState, ConnState::Connected);
    const QStringList heard = TakeViewLog();
    EXPECT_TRUE(heard.contains("monitor:100:0"));
    EXPECT_TRUE(heard.contains("connstatus:105:0"));
}

TEST_F(Scheduler, WhatChangedWhileALinkConnectedDecidesWhatThePassDoesNext)
{
    // The pass lets go of the model while a link connects; the user may
    // change the groups or stop a view meanwhile.
    AddStationsOnTwoLinks(3, 4);
    links.openResult[1] = 125;
    auto passLock = app.LockModel();
    engine.SetPassLock(&passLock);

    // The station moved to another group while its old link failed to open:
    // that failure is not its own.
    StartMonitor(3);
    app.m_monitorUpdateNow = true;
    links.whileOpening = [&] { app.m_stationTable.Record(3, 0).group = 1; };
    Pass();
    EXPECT_EQ(links.opens, 1);
    EXPECT_NE(app.m_stationTable.Record(3, 0).pollState, PS::Failed);
    app.m_monitoring = false;
    while (!app.m_pollQueue.IsEmpty())
        app.m_pollQueue.PopHead();
    app.m_awaitingAnswer = false;

    // Logging stopped, or a station was unregistered, while a link connected:
    // nothing more is queued for it.
    app.m_stationTable.Record(3, 0).group = 0;
    app.m_logging = true;
    app.m_logInterval = 60;
    links.openResult[1] = 0;
    links.whileOpening = [&] { app.m_stationTable.Record(3, 0).registered = false; };
    Pass();  // the cycle falls due at the next second
    clock.Advance(1100ms);
    Pass();
    std::vector<int> queued;
    for (int i = 0; i < app.m_pollQueue.Count(); ++i)
        queued.push_back(app.m_pollQueue.At(i).station);
    EXPECT_EQ(queued, std::vector<int>{4});
    engine.SetPassLock(nullptr);
}

// The pass lets go of the model while a link connects; a Stop pressed
// meanwhile has made logging's final save, so the lines the pass made before
// (of a station whose link failed) are not handed over: they would start a
// log of their own.
TEST_F(Scheduler, AStopWhileALinkConnectsHandsOverNoRecordOfThatPass)
{
    AddStationsOnTwoLinks(2, 5);
    links.openResult[1] = 126;  // station 2's converter refuses
    MarkLinkFailed(app.m_stationTable.Record(2, 0));
    OpenView(ViewRole::Log, 2);
    app.m_logging = true;
    app.m_logViewOpen = true;
    app.m_logInterval = 1;
    auto passLock = app.LockModel();
    engine.SetPassLock(&passLock);
    Pass();  // the cycle falls due at the next second
    clock.Advance(1100ms);
    // Station 5's converter accepts late; Stop comes meanwhile.
    links.whileOpening = [&] {
        if (links.opens == 2)
            app.m_logging = false;
    };
    Pass();
    EXPECT_EQ(links.opens, 2);
    EXPECT_TRUE(recorder.calls.isEmpty()) << recorder.calls.join(u' ').toStdString();
    engine.SetPassLock(nullptr);
}

TEST_F(Scheduler, StoppingEveryViewOfAStationRestartsItsChainAndOnlyTheRightViewIsNotified)
{
    // The views are told apart by their titles.
    struct Titles {
        Titles()
        {
            CResources::SetCurrent(CResourceSet::FromPacked(
                R"({"format":"ordova-resources","version":1,"language":"ja",)"
                R"("strings":{"3006":"モニタ","3007":"グループモニタ"}})"));
        }
        ~Titles() { CResources::UseBuiltIn(); }
    } titles;
    ASSERT_EQ(LoadResString(3007), QStringLiteral("グループモニタ"));
    AddStation(7, ST::QZ6C);
    TestView& impostor = OpenView(ViewRole::GroupMonitor);
    // A monitor view whose window text is not the monitor's hears nothing.
    registry.UpdateReport(ViewRole::GroupMonitor, &impostor, ViewReport{"other", 0, 0});
    OpenView(ViewRole::Monitor);
    StartMonitor(7);
    app.m_groupMonitoring = true;
    app.m_groupMonitorInterval = 5;
    app.m_groupMonitorStations[0] = 7;
    Serve(2000ms);
    EXPECT_EQ(TakeViewLog(), QStringList{"monitor:100:0"});
    EXPECT_EQ(app.m_stationTable.Record(7, 0).answeredKinds, 3);
    app.m_monitoring = false;
    Serve(100ms);
    EXPECT_EQ(app.m_stationTable.Record(7, 0).answeredKinds, 2);
    EXPECT_EQ(app.m_stationTable.Record(7, 0).pollState, PS::ReadSyst);
    app.m_groupMonitoring = false;
    Serve(100ms);
    EXPECT_EQ(app.m_stationTable.Record(7, 0).pollState, PS::ReadHighestUnit);
}

// --- Late answers, silent stations, lines that come back -------------------------------

namespace {

// Setting items of a QZ6C that each read one register: a "Read all" asks
// for them one after the other, and their answers all have one length.
struct ReadItem {
    int item;
    int reg;
};
constexpr ReadItem kOneWordItems[] = {
    {SI::CT_Type, 60},  {SI::Current_of_CT, 63}, {SI::VT_Ratio, 66},  {SI::Current_for_time_measurement, 67},
    {SI::Cutoff_current, 68}, {SI::Voltage_range, 70}, {SI::Rate_JPY, 50}, {SI::Rate_DOLLAR, 51},
};

// A meter late by some time-outs, at a time-out and a number of resends.
struct LatenessCase {
    int timeoutSec;
    int retry;
    double late;  // times the time-out

    long LateMs() const { return std::lround(late * timeoutSec * 1000); }
    std::string What() const
    {
        return std::to_string(timeoutSec) + " s, retry " + std::to_string(retry) + ", " + std::to_string(late)
               + " times late";
    }
};

// What the terminal settings view must be shown for a read of the item.
QString ExpectedItemText(int item, unsigned value)
{
    COrdovaApp reference;
    reference.m_stationTable.Record(3, 0).type = ST::QZ6C;
    return DecodeSettingRead(reference, 3, 0, item, Answer(3, "RD", Word(value))).text.value_or(QString());
}

}  // namespace

// Meters that answer later than the time-out, or through a converter that
// queues frames (each answered 2.5 s after the one before), where one answer
// of the same length as another would pass the fit check. Every value the
// views are shown or the recorder gets is the one the meter served for that
// item. Before the line has learned how late the meters are their requests
// time out, and the answers that come after are dropped; once it has, a
// Read all shows every item and no record is an error line.
TEST(LateMeter, EveryValueShownOrRecordedIsTheOneServedForItsItemOrNone)
{
    std::vector<LatenessCase> cases;
    for (const int timeout : {1, 2})
        for (const int retry : {0, 1})
            for (const double late : {1.2, 2.5, 10.0})
                cases.push_back({timeout, retry, late});
    cases.push_back({1, 0, 12.0});
    cases.push_back({1, 1, 20.0});
    cases.push_back({1, 1, 0.0});  // through the converter
    cases.push_back({1, 0, 0.0});
    int recorded = 0;
    for (const LatenessCase& c : cases) {
        const std::string what = c.late > 0 ? c.What() : c.What() + " (queued)";
        ServedEngine f;
        f.app.m_timeoutSec = c.timeoutSec;
        f.app.m_retryMax = c.retry;
        f.lateness = std::chrono::milliseconds(c.LateMs());
        if (c.late == 0)
            f.queuePeriod = 2500ms;
        f.AddStation(3, ST::QZ6C);
        f.AddStation(5, ST::QZ2E);
        for (const ReadItem& r : kOneWordItems)
            f.meter.registers[3][r.reg] = 1000 + static_cast<unsigned>(r.reg);
        PutDemandEntry(f.meter, 5, kDailyEntry, 11111);
        PutDemandEntry(f.meter, 5, kMonthlyEntry, 22222);
        // The monitors show a daily entry and the monthly maximum.
        f.app.m_stationTable.Record(5, 0).demandView.kind = {1004, 1005};
        f.OpenView(ViewRole::SetTerm);
        f.StartLogging(5, 1);
        const auto learned = [&] {
            return f.recorder.calls.filter(QStringLiteral("3/0/ok")).size() >= 2
                   && f.recorder.calls.filter(QStringLiteral("5/0/ok")).size() >= 2;
        };
        // Two late meters share the line step by step: each chain takes
        // twice its own time.
        for (int step = 0; step < 24000 && !learned(); ++step)
            f.Serve(50ms);
        ASSERT_TRUE(learned()) << what;
        const qsizetype learnedAt = f.recorder.calls.size();
        BeginSettingTransfer(f.app);
        for (const ReadItem& r : kOneWordItems)
            ASSERT_TRUE(QueueSettingRequest(f.app, {3, 0, r.item, -1, true}));
        f.Serve(c.late >= 10 ? 400s : 120s);
        int shown = 0;
        for (const QString& entry : f.TakeViewLog().filter(QStringLiteral("setterm:StoreItemValue:"))) {
            const QStringList parts = entry.split(u':');
            const int item = parts.value(3).toInt();
            const auto read = std::find_if(std::begin(kOneWordItems), std::end(kOneWordItems),
                                           [&](const ReadItem& r) { return r.item == item; });
            ASSERT_NE(read, std::end(kOneWordItems)) << what;
            EXPECT_EQ(parts.mid(4).join(u':'), ExpectedItemText(item, 1000 + static_cast<unsigned>(read->reg)))
                << what << ", item " << item;
            ++shown;
        }
        EXPECT_EQ(shown, static_cast<int>(std::size(kOneWordItems))) << what;
        EXPECT_FALSE(f.recorder.calls.mid(learnedAt).join(u' ').contains(QStringLiteral("/E"))) << what;
        for (const LogRecordSnapshot& record : f.recorder.records) {
            if (record.pollFailed)
                continue;
            const StationRecord& r = record.stationRecord;
            EXPECT_TRUE(r.dailyLogDemand == 0 || r.dailyLogDemand == kDailyDemand) << what << ": " << r.dailyLogDemand;
            EXPECT_TRUE(r.monthlyMaxDemand == 0 || r.monthlyMaxDemand == kMonthlyDemand)
                << what << ": " << r.monthlyMaxDemand;
            recorded += r.dailyLogDemand == kDailyDemand && r.monthlyMaxDemand == kMonthlyDemand ? 1 : 0;
        }
    }
    EXPECT_GT(recorded, 0);
}

namespace {

std::vector<std::string> Texts(const std::vector<TimedFrame>& frames)
{
    std::vector<std::string> texts;
    for (const TimedFrame& f : frames)
        texts.push_back(f.text);
    return texts;
}

}  // namespace

// A meter alone on its link, logged every second with both demand-log
// slots (whose answers look alike), silent for fifty seconds, then back
// answering 2.6 s after each frame (or at once). A late answer comes after
// its request ended, often while the next request of the same form waits:
// it is never taken for that one. It teaches the meter's answer time, and
// from then on the meter's requests wait that long and every cycle is
// recorded, every value its own request's.
TEST(StrayAnswer, IsNeverTakenForAnotherRequestAndTeachesTheAnswerTime)
{
    for (const int retry : {0, 1}) {
        for (const auto lateness : {2600ms, 0ms}) {
            const std::string what = "retry " + std::to_string(retry) + ", late " + std::to_string(lateness.count());
            ServedEngine f;
            f.app.m_retryMax = retry;
            f.AddStation(3, ST::QZ2E);
            LogDemandEntries(f, 3);
            f.StartLogging(3, 1);
            f.Serve(5s);
            f.silentStations = {3};
            f.Serve(50s);
            f.silentStations.clear();
            f.lateStations[3] = lateness;
            // Frames lost in the silence may be taken for late ones at
            // first, and the answer time learned too long, until they count
            // as lost.
            f.Serve(60s);
            const qsizetype settled = f.recorder.calls.size();
            f.Serve(60s);
            for (const LogRecordSnapshot& record : f.recorder.records) {
                if (record.pollFailed)
                    continue;
                const StationRecord& r = record.stationRecord;
                EXPECT_EQ(r.dailyLogDemand, kDailyDemand) << what;
                EXPECT_EQ(r.monthlyMaxDemand, kMonthlyDemand) << what;
            }
            const QStringList calls = f.recorder.calls.mid(settled);
            // Late, a cycle takes its eight or so requests' answer times.
            EXPECT_GE(calls.size(), lateness > 0ms ? 2 : 50) << what;
            EXPECT_EQ(calls.filter(QStringLiteral("/E")).size(), 0) << what;
            EXPECT_NEAR(f.app.m_lateAnswerMs[3], lateness.count(), 100) << what;
        }
    }
}

// A first send lost on the way: its resend is answered at once, and the
// next request, another station's, goes at once: no line is held for the
// first send's answer, which may still come. The station answers in time.
TEST(LateAnswer, ALostFrameCostsTheLineOnlyTheWaitForTheOtherSendsAnswer)
{
    ServedEngine f;
    f.AddStation(7, ST::QZ6C);
    f.AddStation(8, ST::QZ6C);
    f.app.m_retryMax = 1;
    f.app.m_stationTable.Record(7, 0).pollState = PS::ReadMonitorSet;
    f.StartMonitor(7, 0, 3600);
    f.app.m_pollQueue.Append(7, 0, PollTag::Monitor);
    f.silentStations = {7};
    std::vector<TimedFrame> frames = ServeAndTime(f, 50ms);
    f.silentStations.clear();
    ASSERT_TRUE(QueueSettingRequest(f.app, {8, 0, SI::VT_Ratio, -1, true}));
    const std::vector<TimedFrame> later = ServeAndTime(f, 6s);
    frames.insert(frames.end(), later.begin(), later.end());
    ASSERT_GE(frames.size(), 3u);
    frames.resize(3);
    ASSERT_EQ(Texts(frames), (std::vector<std::string>{"%07#MG", "%07#MG", "%08#RDD0006600066"}));
    const long spread = frames[1].atMs - frames[0].atMs;
    EXPECT_LE(frames[2].atMs - frames[1].atMs, spread + AnswerLedger::kMarginMs + 150);
    EXPECT_EQ(f.app.m_lateAnswerMs[7], 0);
}

// A late meter among healthy ones, logged every second: once it has been
// heard late, each of its requests waits its own answer time and no more
// (no resend, no time-out), so the line loses its lateness per request and
// nothing else. The healthy meters keep nearly every record that such a
// line allows and never get an error line; every value recorded is the one
// served for its request.
TEST(LateMeter, CostsTheLineItsOwnLatenessPerRequestAndTheOthersNoRecord)
{
    std::vector<LatenessCase> cases;
    for (const double late : {1.2, 2.5, 3.5, 5.0, 10.0})
        cases.push_back({1, late < 3 ? 1 : 0, late});
    cases.push_back({2, 1, 1.2});
    cases.push_back({2, 0, 10.0});
    for (const LatenessCase& c : cases) {
        const std::string what = c.What();
        const long lateMs = c.LateMs();
        ServedEngine f;
        f.app.m_timeoutSec = c.timeoutSec;
        f.app.m_retryMax = c.retry;
        for (const int station : {2, 3, 4})
            f.AddStation(station, station == 3 ? ST::QZ2E : ST::QZ6C);
        LogDemandEntries(f, 3);
        f.lateStations[3] = std::chrono::milliseconds(lateMs);
        f.StartLogging(2, 1);
        // The first cycles teach the line the meter's answer time: its
        // requests time out until their answers have come as strays.
        const auto lateRecords = [&] { return f.recorder.calls.filter(QStringLiteral("3/0/ok")).size(); };
        for (int step = 0; step < 40000 && lateRecords() < 2; ++step)
            f.Serve(50ms);
        ASSERT_EQ(lateRecords(), 2) << what;
        const std::size_t firstFrame = f.links.sent.size();
        const qsizetype firstRecord = f.recorder.calls.size();
        const auto start = f.Elapsed();
        for (int step = 0; step < 40000 && lateRecords() < 5; ++step)
            f.Serve(50ms);
        const long spanMs = static_cast<long>((f.Elapsed() - start).count());
        // What the line allowed: each request to the late meter its answer
        // time, each to a healthy one the pass it takes.
        long lateRequests = 0;
        long otherRequests = 0;
        long resends = 0;
        std::string lastToLate;
        for (std::size_t i = firstFrame; i < f.links.sent.size(); ++i) {
            const std::string& frame = f.links.sent[i].second;
            if (!frame.starts_with("%03")) {
                ++otherRequests;
                continue;
            }
            (frame == lastToLate ? resends : lateRequests) += 1;
            lastToLate = frame;
        }
        EXPECT_EQ(resends, 0) << what;
        const double allowedMs = static_cast<double>(lateRequests * lateMs + otherRequests * 50);
        EXPECT_GE(allowedMs / static_cast<double>(spanMs), 0.95) << what;
        const QStringList records = f.recorder.calls.mid(firstRecord);
        for (const int station : {2, 4})
            EXPECT_GE(records.filter(QStringLiteral("%1/0/ok").arg(station)).size(), 3) << what << ", station " << station;
        // Before the meter was learned, only its own polls failed.
        for (const QString& call : f.recorder.calls)
            EXPECT_TRUE(call.endsWith(QStringLiteral("/ok")) || call.startsWith(QStringLiteral("3/"))) << what << ": " << call.toStdString();
        for (const QString& call : records)
            EXPECT_TRUE(call.endsWith(QStringLiteral("/ok"))) << what << ": " << call.toStdString();
        for (const LogRecordSnapshot& record : f.recorder.records) {
            const StationRecord& r = record.stationRecord;
            if (record.station != 3 || record.pollFailed)
                continue;
            EXPECT_TRUE(r.dailyLogDemand == 0 || r.dailyLogDemand == kDailyDemand) << what << ": " << r.dailyLogDemand;
            EXPECT_TRUE(r.monthlyMaxDemand == 0 || r.monthlyMaxDemand == kMonthlyDemand) << what;
        }
        EXPECT_NEAR(f.app.m_lateAnswerMs[3], lateMs, 100) << what;
    }
}

// A meter that falls silent costs the line its sends' time-outs, as the
// time-outs and resends say, and nothing more: its first poll its two sends,
// each after 1 to 2 s; then, known failed, one send a cycle.
TEST(SilentMeter, CostsItsSendsTimeOutsAndNoHold)
{
    ServedEngine f;
    f.app.m_timeoutSec = 1;
    f.app.m_retryMax = 1;
    for (const int station : {2, 3, 4})
        f.AddStation(station, ST::QZ6C);
    f.StartLogging(2, 1);
    f.Serve(3s);
    f.silentStations = {3};
    f.recorder.calls.clear();
    const std::vector<TimedFrame> frames = ServeAndTime(f, 40s);
    std::vector<long> costs;  // of each frame to the silent meter: until the next frame
    for (std::size_t i = 0; i + 1 < frames.size(); ++i)
        if (frames[i].text.starts_with("%03"))
            costs.push_back(frames[i + 1].atMs - frames[i].atMs);
    ASSERT_GE(costs.size(), 10u);
    for (std::size_t i = 0; i < costs.size(); ++i)
        EXPECT_LE(costs[i], 2000 + CPollingEngine::kQuietGuardMs + 50) << "send " << i;
    const auto first = std::find_if(frames.begin(), frames.end(), [](const TimedFrame& t) { return t.text.starts_with("%03"); });
    ASSERT_NE(first, frames.end());
    EXPECT_EQ(first->text, (first + 1)->text) << "resent once";
    for (const int station : {2, 4})
        EXPECT_EQ(f.recorder.calls.filter(QStringLiteral("%1/0/E").arg(station)).size(), 0) << station;
    f.silentStations.clear();
    f.Serve(5s);
    EXPECT_EQ(f.app.m_stationTable.Record(3, 0).connState, ConnState::Connected);
}

// A meter switched off for a while, then back late: while it was off it was
// tried once a cycle, and its first late lines fit every one of those tries.
// A frame to it holds the line for its answer time and the wait for an
// older try's answer that might follow, whatever the outage's length, never
// for the age of the first try; it is recorded again, with its own values.
TEST(SilentMeter, BackLateHoldsTheLineForItsAnswerTimeNotForTheOutage)
{
    for (const auto outage : {30s, 45s}) {
        for (const long lateMs : {2600L, 3500L, 5000L}) {
            const std::string what = std::to_string(outage.count()) + " s off, then " + std::to_string(lateMs) + " ms late";
            ServedEngine f;
            f.app.m_timeoutSec = 2;
            f.app.m_retryMax = 1;
            for (const int station : {2, 3, 4})
                f.AddStation(station, station == 3 ? ST::QZ2E : ST::QZ6C);
            LogDemandEntries(f, 3);
            f.StartLogging(2, 1);
            f.Serve(4s);
            f.silentStations = {3};
            f.Serve(outage);
            f.silentStations.clear();
            f.lateStations[3] = std::chrono::milliseconds(lateMs);
            f.recorder.calls.clear();
            f.recorder.records.clear();
            const std::vector<TimedFrame> frames = ServeAndTime(f, 150s);
            long longestHoldMs = 0;
            for (std::size_t i = 0; i + 1 < frames.size(); ++i)
                if (frames[i].text.starts_with("%03"))
                    longestHoldMs = std::max(longestHoldMs, frames[i + 1].atMs - frames[i].atMs);
            EXPECT_LE(longestHoldMs, 3 * (lateMs + AnswerLedger::MarginOf(lateMs))) << what;
            EXPECT_GE(f.recorder.calls.filter(QStringLiteral("3/0/ok")).size(), 1) << what;
            EXPECT_NEAR(f.app.m_lateAnswerMs[3], lateMs, 100) << what;
            for (const LogRecordSnapshot& record : f.recorder.records) {
                const StationRecord& r = record.stationRecord;
                if (record.station != 3 || record.pollFailed)
                    continue;
                EXPECT_EQ(r.dailyLogDemand, kDailyDemand) << what;
                EXPECT_EQ(r.monthlyMaxDemand, kMonthlyDemand) << what;
            }
        }
    }
}

// A fault of one frame or its answer on a line shared by three meters logged
// every second: a lost frame, an answer cut before its CR, an answer naming
// another station, a wrong block check. It costs the line its sends' time-
// outs (each 1 to 2 s) and at most half a second more, never a hold, and the
// other meters no record.
TEST(FaultCost, AFaultCostsTheLineItsSendsTimeOutsAndNoMore)
{
    using Fault = ServedEngine::Fault;
    struct Case {
        const char* what;
        Fault fault;
        int retry;
        int timedOutSends;  // sends of the request that end in their time-out
        bool cutLineFails = false;  // the link hands the cut answer out as a failed read
    };
    const Case cases[] = {
        {"a lost frame", Fault::Lost, 0, 1},
        {"a lost frame, resent", Fault::Lost, 1, 1},
        {"an answer cut before its CR", Fault::CutBeforeCr, 0, 1},
        {"an answer cut before its CR, resent", Fault::CutBeforeCr, 1, 1},
        {"an answer cut before its CR, given up by the link, resent", Fault::CutBeforeCr, 1, 1, true},
        {"another station's number", Fault::OtherStation, 0, 1},
        {"another station's number, resent", Fault::OtherStation, 1, 1},
        // Read whole and refused: sent again at once, or failed at once.
        {"a wrong block check", Fault::BadBlockCheck, 0, 0},
        {"a wrong block check, resent", Fault::BadBlockCheck, 1, 0},
    };
    for (const Case& c : cases) {
        for (const std::string hit : {"%03#RDD", "%03#MG"}) {
            const std::string what = std::string(c.what) + " on " + hit;
            ServedEngine f;
            f.app.m_retryMax = c.retry;
            f.links.cutLinesFail = c.cutLineFails;
            for (const int station : {2, 3, 4})
                f.AddStation(station, ST::QZ6C);
            f.StartLogging(2, 1);
            f.Serve(4s);
            // The fault hits the station's next request of that command.
            f.recorder.calls.clear();
            f.faultPrefix = hit;
            f.stationFaults[3] = {c.fault};
            const std::vector<TimedFrame> after = ServeAndTime(f, 12s);
            long extraMs = 0;
            int toStation = 0;
            for (std::size_t i = 0; i + 1 < after.size(); ++i) {
                if (!after[i].text.starts_with("%03"))
                    continue;
                ++toStation;
                extraMs += std::max(0L, after[i + 1].atMs - after[i].atMs - 50);
            }
            ASSERT_GT(toStation, 0) << what;
            // After a resend its other send may still be answered: the
            // station's next request of the form waits for a read that
            // brings it back in step, one answer more.
            EXPECT_LE(extraMs, c.timedOutSends * 2000L + CPollingEngine::kQuietGuardMs + 500) << what;
            for (const int station : {2, 4})
                EXPECT_EQ(f.recorder.calls.filter(QStringLiteral("%1/0/E").arg(station)).size(), 0) << what;
            EXPECT_EQ(f.app.m_lateAnswerMs[3], 0) << what;
        }
    }
}

// The example of the time-outs: TIMEOUT 1 and RETRY 2, a meter that never
// answers gets its request three times, each after 1 to 2 s, and then it is
// marked failed and its poll entry is dropped; no hold follows.
TEST(FaultCost, ThreeSendsEachAfterItsTimeOutThenFailed)
{
    ServedEngine f;
    f.app.m_retryMax = 2;
    f.AddStation(7, ST::QZ6C);
    f.app.m_stationTable.Record(7, 0).pollState = PS::ReadMonitorSet;
    f.StartMonitor(7, 0, 3600);
    f.app.m_pollQueue.Append(7, 0, PollTag::Monitor);
    f.silent = true;
    const std::vector<TimedFrame> frames = ServeAndTime(f, 8s);
    ASSERT_EQ(Texts(frames), (std::vector<std::string>{"%07#MG", "%07#MG", "%07#MG"}));
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i].atMs - frames[i - 1].atMs, 1000);
        EXPECT_LE(frames[i].atMs - frames[i - 1].atMs, 2050);
    }
    EXPECT_EQ(f.app.m_stationTable.Record(7, 0).connState, ConnState::Failed);
    EXPECT_TRUE(f.app.m_pollQueue.IsEmpty());
}

// A meter late on "#MG" only (2.5 s), among meters logged every second: once
// learned, its "#MG" waits its answer time and is not resent, whatever its
// prompt answers to the other commands; so it costs the line its lateness a
// cycle, not more.
TEST(LateMeter, LateOnOneCommandOnlyCostsItsLatenessACycle)
{
    ServedEngine f;
    f.app.m_retryMax = 1;
    for (const int station : {2, 3, 4})
        f.AddStation(station, ST::QZ6C);
    f.lateCommands[3] = {"MG", 2500ms};
    f.StartLogging(2, 1);
    f.Serve(20s);
    f.recorder.calls.clear();
    const std::vector<TimedFrame> frames = ServeAndTime(f, 30s);
    long mgCost = 0;
    int mgs = 0;
    int resends = 0;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        if (frames[i].text != "%03#MG")
            continue;
        ++mgs;
        mgCost += frames[i + 1].atMs - frames[i].atMs;
        resends += frames[i + 1].text == frames[i].text ? 1 : 0;
    }
    ASSERT_GE(mgs, 5);
    EXPECT_EQ(resends, 0);
    EXPECT_LE(mgCost / mgs, 2500 + 150);
    EXPECT_FALSE(f.recorder.calls.join(u' ').contains(QStringLiteral("/E")));
    EXPECT_NEAR(f.app.m_lateAnswerMs[3], 2500, 100);
}

// A Set all to a meter that answers 2.5 s late, while the others are logged
// every second: after each of its writes a poll has its turn, so the others
// are still recorded during the transfer; every write is confirmed.
TEST(LateMeter, ASetAllToItLetsTheOthersPollsTakeTurns)
{
    ServedEngine f;
    for (const int station : {2, 3, 4})
        f.AddStation(station, ST::QZ6C);
    f.lateStations[3] = 2500ms;
    f.StartLogging(2, 1);
    f.Serve(30s);
    ASSERT_NEAR(f.app.m_lateAnswerMs[3], 2500, 100);
    constexpr int kWrites = 12;
    for (int i = 0; i < kWrites; ++i)
        ASSERT_TRUE(QueueSettingRequest(f.app, {3, 0, SI::Auto_off, i % 10, false}));
    f.recorder.calls.clear();
    int served = 0;
    while (!f.app.m_settingQueue.IsEmpty() && served < 1200) {
        f.Serve(50ms);
        ++served;
    }
    EXPECT_TRUE(f.app.m_settingQueue.IsEmpty());
    const int writes = static_cast<int>(std::count_if(f.links.sent.begin(), f.links.sent.end(),
                                                      [](const auto& s) { return s.second.starts_with("%03#WDD"); }));
    EXPECT_EQ(writes, kWrites) << "each write once, confirmed";
    // A poll step had its turn after each write: a cycle of the three
    // meters is six steps (two of them the late meter's own), so the others
    // were recorded twice during the twelve writes.
    for (const int station : {2, 4})
        EXPECT_GE(f.recorder.calls.filter(QStringLiteral("%1/0/ok").arg(station)).size(), kWrites / 6) << station;
}

// A station that answers in time again waits the set time-out again: when
// it then falls silent, its request times out after the time-out, not
// after the answer time it had been waited for.
TEST(LateMeter, ThatAnswersInTimeAgainIsWaitedForTheSetTimeOut)
{
    ServedEngine f;
    f.app.m_retryMax = 1;
    f.AddStation(7, ST::QZ6C);
    f.StartMonitor(7, 0, 5);
    f.lateStations[7] = 3000ms;
    f.Serve(20s);
    ASSERT_NEAR(f.app.m_lateAnswerMs[7], 3000, 100);
    f.lateStations.clear();
    f.Serve(25s);
    EXPECT_EQ(f.app.m_lateAnswerMs[7], 0);
    f.silentStations = {7};
    const std::vector<TimedFrame> frames = ServeAndTime(f, 6s);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].text, frames[1].text) << "resent";
    EXPECT_LE(frames[1].atMs - frames[0].atMs, 2050);
}

// Bytes that come while no request waits answer nothing: they are dropped,
// and no frame goes out while they are still coming; the next frame goes
// once the line has been quiet for the guard.
TEST_F(Scheduler, BytesThatComeWithNoRequestWaitingAreDroppedAndHoldTheNextFrameUntilTheLineIsQuiet)
{
    AddStation(7, ST::QZ6C);
    app.m_stationTable.Record(7, 0).pollState = PS::ReadMonitorSet;
    StartMonitor(7, 0, 3600);
    app.m_pollQueue.Append(7, 0, PollTag::Monitor);
    for (int piece = 0; piece < 4; ++piece) {
        links.input[0].push_back("%05$RD00");  // a piece of a line, still coming
        clock.Advance(50ms);
        Pass();
        EXPECT_TRUE(TakeSent().empty()) << "piece " << piece;
    }
    links.input[0].push_back("00\r");
    clock.Advance(50ms);
    Pass();
    EXPECT_TRUE(TakeSent().empty());
    clock.Advance(std::chrono::milliseconds(CPollingEngine::kQuietGuardMs));
    Pass();
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%07#MG"});
    AnswerWith(Answer(7, "MG", MonitorData(std::string(64, '0'))));
    EXPECT_TRUE(app.m_pollQueue.IsEmpty()) << "its own answer is taken";
}

// A real link keeps the start of a line back until its CR comes. The line
// is not quiet while such bytes keep coming; once none has come for the
// guard, CR or not, the frame goes and the bytes left are dropped.
TEST_F(Scheduler, AFrameWaitsUntilTheGuardAfterTheLastByteWhetherItsLineEndedOrNot)
{
    AddStation(7, ST::QZ6C);
    app.m_stationTable.Record(7, 0).pollState = PS::ReadMonitorSet;
    StartMonitor(7, 0, 3600);
    app.m_pollQueue.Append(7, 0, PollTag::Monitor);
    links.held[0] = "%05$RD";
    for (int step = 0; step < 5; ++step) {
        clock.Advance(std::chrono::milliseconds(CPollingEngine::kQuietGuardMs - 10));
        links.held[0] += "0";
        Pass();
        EXPECT_TRUE(TakeSent().empty()) << "step " << step;
    }
    clock.Advance(std::chrono::milliseconds(CPollingEngine::kQuietGuardMs - 10));
    Pass();
    EXPECT_TRUE(TakeSent().empty());
    clock.Advance(10ms);
    Pass();
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%07#MG"});
    EXPECT_TRUE(links.held[0].empty()) << "dropped before the frame went";
}

// The connection-status window names below its cells the links that cannot
// be used and the stations that answer late, while a job needs the links:
// it hears when what it names changes, though no station's state does.
TEST_F(Scheduler, TheConnectionStatusWindowHearsWhenWhatItNamesBelowItsCellsChanges)
{
    AddStation(7, ST::QZ6C);
    app.m_stationTable.Record(7, 0).pollState = 50;  // a state that sends nothing
    OpenView(ViewRole::ConnStatus);
    StartMonitor(7, 0, 3600);
    const QStringList told{"connstatus:105:0"};
    Pass();
    EXPECT_EQ(TakeViewLog(), told) << "a job needs the links";
    Pass();
    EXPECT_TRUE(TakeViewLog().isEmpty());
    struct Change {
        const char* what;
        std::function<void()> make;
        bool told;
    };
    const Change changes[] = {
        {"a link fails", [&] { app.m_channels[0]->CloseAsFailed(kCommTcpConnectTimeout); }, true},
        {"its reason changes", [&] { app.m_channels[0]->CloseAsFailed(kCommTcpConnectFailed); }, true},
        {"a station is late", [&] { app.m_lateAnswerMs[7] = 2500; }, true},
        {"by the same tenth of a second", [&] { app.m_lateAnswerMs[7] = 2520; }, false},
        {"the job stops", [&] { app.m_monitoring = false; }, true},
    };
    for (const Change& c : changes) {
        c.make();
        Pass();
        EXPECT_EQ(TakeViewLog(), c.told ? told : QStringList{}) << c.what;
    }
    // Whatever else is due, the window's change makes a pass due.
    app.m_monitoring = true;
    Pass();
    TakeViewLog();
    app.m_monitoring = false;
    app.m_wasMonitoring = false;
    EXPECT_EQ(engine.MillisecondsUntilDue(), 0);
    Pass();
    EXPECT_EQ(TakeViewLog(), told);
    EXPECT_EQ(engine.MillisecondsUntilDue(), std::nullopt);
}

// Knowing that a line is dead may spare the stations that have not answered
// since the time-outs that made it so, never the try of a station that
// answered when it was last asked.
TEST_F(Scheduler, AHealthyStationGetsAnErrorLineOnlyWhenItsOwnRequestFailed)
{
    struct Case {
        const char* what;
        std::set<int> silentFromStart;
        std::set<int> silencedLater;
    };
    const Case cases[] = {
        {"two meters absent at an unattended start", {2, 3}, {}},
        {"two meters silenced together on a line of five", {}, {3, 4}},
    };
    for (const Case& c : cases) {
        ServedEngine f;
        for (const int station : {2, 3, 4, 5, 6})
            f.AddStation(station, ST::QZ6C);
        f.app.m_retryMax = 0;
        f.StartLogging(2, 1);
        f.silentStations = c.silentFromStart;
        f.Serve(4s);
        f.silentStations.insert(c.silencedLater.begin(), c.silencedLater.end());
        // Each silent meter is waited for through one hold before it is known silent.
        f.Serve(40s);
        std::set<int> silent = c.silentFromStart;
        silent.insert(c.silencedLater.begin(), c.silencedLater.end());
        for (const QString& call : f.recorder.calls) {
            const int station = call.section(u'/', 0, 0).toInt();
            if (!silent.contains(station)) {
                EXPECT_TRUE(call.endsWith(QStringLiteral("/ok"))) << c.what << ": " << call.toStdString();
            }
        }
        for (const int station : {2, 3, 4, 5, 6})
            EXPECT_GE(f.recorder.calls.filter(QStringLiteral("%1/0/").arg(station)).count(), 3) << c.what << station;
    }
}

// An answer to the monitor's "#MG" of a station that was restarted while it
// was on its way (a reset from the connection-status window) is no answer
// to the step now due.
TEST_F(Scheduler, AMonitorAnswerForAChainRestartedMeanwhileIsNotTaken)
{
    AddStation(7, ST::QZ6C);
    StationRecord& record = app.m_stationTable.Record(7, 0);
    record.pollState = PS::ReadMonitorSet;
    OpenView(ViewRole::Monitor);
    StartMonitor(7, 0, 3600);
    app.m_pollQueue.Append(7, 0, PollTag::Monitor);
    Pass();
    ASSERT_EQ(TakeSent(), std::vector<std::string>{"%07#MG"});
    record.pollState = PS::ReadHighestUnit;
    AnswerWith(Answer(7, "MG", MonitorData(DoubleWord(123456) + std::string(56, '0'))));
    EXPECT_EQ(record.activeEnergy, 0);
    EXPECT_EQ(record.connState, ConnState::NotConnected);
    EXPECT_EQ(app.m_pollQueue.Count(), 1) << "the poll goes on from where its chain now stands";
    EXPECT_TRUE(TakeViewLog().isEmpty());
    EXPECT_EQ(TakeSent(), std::vector<std::string>{"%07#MDFFFFFF"});
}

// A failed station that logging tries every few seconds is left to logging:
// the monitor that shows it (every 30 s, with its own retry every 5 s) adds
// no tries of its own.
TEST_F(Scheduler, AFailedStationThatLoggingTriesIsNotTriedAgainByTheMonitor)
{
    AddStation(7, ST::QZ6C);
    AddStation(8, ST::QZ6C);
    app.m_retryMax = 0;
    OpenView(ViewRole::Monitor);
    StartMonitor(7, 0, 30);
    StartLogging(8, 5);
    Serve(3s);
    silentStations = {7};
    TakeSent();
    Serve(41s);
    const std::vector<std::string> sent = TakeSent();
    const auto toSeven = std::count_if(sent.begin(), sent.end(), [](const std::string& f) { return f.starts_with("%07"); });
    const auto cycles = recorder.calls.filter(QStringLiteral("8/0/ok")).count();
    ASSERT_GE(cycles, 7);
    // One try a logging cycle, and the monitor's own poll when it failed.
    EXPECT_LE(toSeven, cycles + 1);
}

// A serial line that closed under the program (a hung-up line, an unplugged
// converter) is opened again by the next poll that needs it, as a TCP link
// is, and used at once.
TEST_F(Scheduler, ASerialLineThatClosedIsOpenedAgainAtTheNextCycleAndUsedAtOnce)
{
    app.m_netType = NetworkType::Usb;
    AddStation(2, ST::QZ6C);
    AddStation(3, ST::QZ6C);
    app.m_retryMax = 0;
    OpenView(ViewRole::Monitor);
    StartMonitor(3, 0, 30);
    StartLogging(2, 1);
    Serve(3s);
    ASSERT_TRUE(recorder.calls.contains(QStringLiteral("3/0/ok")));
    links.open[0] = false;
    links.openResult[0] = kCommSerialOpenFailed;
    recorder.calls.clear();
    TakeSent();
    const int opensBefore = links.opens;
    Serve(5s);
    EXPECT_TRUE(TakeSent().empty());
    // The poll in flight as it closed ran into its time-out; every cycle
    // after it tried the line.
    EXPECT_GE(links.opens - opensBefore, 3);
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("2/0/E")));
    EXPECT_EQ(app.m_stationTable.Record(3, 0).connState, ConnState::Failed);
    links.openResult[0] = 0;
    recorder.calls.clear();
    TakeViewLog();
    Serve(1500ms);
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("2/0/ok")));
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("3/0/ok")));
    // The monitor's retry finds its station back within its 5 s.
    Serve(5s);
    EXPECT_EQ(app.m_stationTable.Record(3, 0).connState, ConnState::Connected);
    EXPECT_TRUE(TakeViewLog().contains(QStringLiteral("monitor:100:0")));
}

// The line closes under a request in flight, which ends in its time-out,
// and the next cycle opens it again, which takes a moment: the polls queued
// after the open are still that cycle's, so the station whose request was
// cut off gets its try rather than an error line without a frame.
TEST_F(Scheduler, AStationCutOffByALineThatClosedIsTriedOnceTheLineOpensAgain)
{
    app.m_netType = NetworkType::Usb;
    AddStation(2, ST::QZ6C);
    AddStation(3, ST::QZ6C);
    app.m_retryMax = 0;
    StartLogging(2, 1);
    Serve(3s);
    const auto inFlightTo2 = [&] { return app.m_awaitingAnswer && app.m_requestText.starts_with("%02"); };
    for (int pass = 0; pass < 100 && !inFlightTo2(); ++pass)
        Serve(50ms);
    ASSERT_TRUE(inFlightTo2());
    links.open[0] = false;
    links.input[0].clear();
    links.whileOpening = [this] { clock.Advance(20ms); };
    recorder.calls.clear();
    TakeSent();
    Serve(4s);
    EXPECT_EQ(recorder.calls.filter(QStringLiteral("2/0/E")).size(), 1) << recorder.calls.join(u' ').toStdString();
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("2/0/ok"))) << recorder.calls.join(u' ').toStdString();
}

// A station whose time-outs and resends hold the line (TIMEOUT 99 with
// RETRY 3 holds it some 400 s before its first error line) is named once
// the line has waited for it a few seconds; a line that is merely busy
// names nobody.
TEST_F(Scheduler, AStationThatHoldsTheLineForSecondsIsNamedAsAwaited)
{
    AddStation(2, ST::QZ5P, "BBBB");
    meter.registers[2][98] = 3;
    meter.registers[2][6] = 'B' << 8 | 'B';
    meter.registers[2][7] = 'B' << 8 | 'B';
    AddStation(7, ST::QZ6C);
    app.m_timeoutSec = 2;
    app.m_retryMax = 3;
    StartLogging(2, 1);
    for (int step = 0; step < 100; ++step) {
        Serve(50ms);
        ASSERT_EQ(StationAwaitedTooLong(app, clock.Now()), 0) << "a busy line is no held line";
    }
    silentStations = {7};
    int named = 0;
    for (int step = 0; step < 600 && named == 0; ++step) {
        Serve(50ms);
        named = StationAwaitedTooLong(app, clock.Now());
    }
    EXPECT_EQ(named, 7);
    EXPECT_EQ(app.m_awaitedStation, 7);
    EXPECT_GE(MillisecondsSince(app.m_awaitedSince, clock.Now()), kAwaitedNoticeMs);
    // Once it has failed, the line turns to the others.
    for (int step = 0; step < 600 && app.m_stationTable.Record(7, 0).connState != ConnState::Failed; ++step)
        Serve(50ms);
    Serve(100ms);
    EXPECT_EQ(StationAwaitedTooLong(app, clock.Now()), 0);
}
