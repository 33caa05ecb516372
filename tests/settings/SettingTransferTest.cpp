#include "comm/CPollingEngine.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "settings/CSettingTransfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

// How a transfer hands its requests to the setting queue and how each of
// its waits ends, with the polling engine played by the test.

namespace {

using SI = SettingItem::Code;
using namespace std::chrono_literals;
constexpr int kStation = 3;

SettingRequest Write(int station, int item, int value) { return {station, 0, item, value, false}; }

class SettingTransferTest : public ::testing::Test
{
protected:
    SettingTransferTest()
    {
        app.m_timeoutSec = 2;
        app.m_retryMax = 1;
        app.m_stationTable.Record(kStation, 0).registered = true;
        transfer.SetClock([this] { return now; });
        QObject::connect(&transfer, &CSettingTransfer::finished,
                         [this](CSettingTransfer::Outcome o) { outcome = o; });
    }

    void FillQueue()
    {
        while (!app.m_settingQueue.IsFull())
            ASSERT_TRUE(app.m_settingQueue.Append({kStation, 0, SI::Auto_off, -1, true}));
    }

    COrdovaApp app;
    CSettingTransfer transfer{app};
    std::chrono::steady_clock::time_point now{};
    std::optional<CSettingTransfer::Outcome> outcome;
};

}  // namespace

TEST_F(SettingTransferTest, TheFirstRequestOfAnEmptyQueueGivesAFailedStationAnotherChance)
{
    app.m_stationTable.Record(kStation, 0).errorFlag = true;
    ASSERT_TRUE(transfer.Start({TransferStep::Queue(Write(kStation, SI::Auto_off, 5)),
                                TransferStep::Queue(Write(kStation, SI::VT_Ratio, 100))}));
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Done);
    EXPECT_EQ(app.m_settingQueue.Count(), 2);
    EXPECT_FALSE(app.m_stationTable.Record(kStation, 0).errorFlag);
    EXPECT_EQ(transfer.QueuedCount(), 2);
}

TEST_F(SettingTransferTest, AStationWhoseLinkFailedGetsNoRequests)
{
    app.m_stationTable.Record(kStation, 0).pollState = PollState::Failed;
    transfer.Start({TransferStep::Queue(Write(kStation, SI::Auto_off, 5))});
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Done);
    EXPECT_EQ(app.m_settingQueue.Count(), 0);
}

TEST_F(SettingTransferTest, AFullQueueTakesNoMoreAndAWaitingRequestGoesInOnceThereIsRoom)
{
    FillQueue();
    transfer.Start({TransferStep::Queue(Write(kStation, SI::Auto_off, 7)),
                    TransferStep::Queue(Write(kStation, SI::VT_Ratio, 300), true)});
    EXPECT_EQ(transfer.QueuedCount(), 0);
    EXPECT_TRUE(transfer.IsRunning());
    transfer.Poll();
    EXPECT_EQ(app.m_settingQueue.Count(), SettingRequestQueue::kCapacity);
    app.m_settingQueue.PopHead();  // the engine serves the head
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Done);
    EXPECT_EQ(transfer.QueuedCount(), 1);
    EXPECT_EQ(app.m_settingQueue.At(SettingRequestQueue::kCapacity - 1).item, SI::VT_Ratio);
}

TEST_F(SettingTransferTest, EveryWaitForAnInternalReadEnds)
{
    struct Case {
        const char* what;
        std::function<void(COrdovaApp&)> engine;
        CSettingTransfer::Outcome outcome;
        int queuedAfter;  // requests of this transfer queued in the end
    };
    const Case cases[] = {
        {"answered", [](COrdovaApp& a) {
             a.m_stationTable.Record(kStation, 0).highestUnit = 2;
             a.m_expansionReadDone = ReadDoneState::Done;
             a.m_settingQueue.PopHead();
         }, CSettingTransfer::Outcome::Done, 2},
        // An error answer or a time-out: the engine drops the read and says so.
        {"error answer", [](COrdovaApp& a) {
             a.m_expansionReadDone = ReadDoneState::Failed;
             a.m_settingQueue.PopHead();
         }, CSettingTransfer::Outcome::Failed, 1},
        {"emptied queue", [](COrdovaApp& a) { a.ClearRequestQueues(); }, CSettingTransfer::Outcome::Failed, 1},
    };
    for (const Case& c : cases) {
        COrdovaApp app2;
        CSettingTransfer runner(app2);
        std::optional<CSettingTransfer::Outcome> ended;
        QObject::connect(&runner, &CSettingTransfer::finished, [&](CSettingTransfer::Outcome o) { ended = o; });
        runner.Start({TransferStep::AwaitRead(kStation, SI::Read_expansion_config),
                      TransferStep::Queue(Write(kStation, SI::Auto_off, 5))});
        runner.Poll();
        EXPECT_TRUE(runner.IsRunning()) << c.what;
        EXPECT_EQ(app2.m_expansionReadDone, ReadDoneState::Pending) << c.what;
        c.engine(app2);
        runner.Poll();
        EXPECT_EQ(ended, c.outcome) << c.what;
        EXPECT_EQ(runner.QueuedCount(), c.queuedAfter) << c.what;
    }
}

TEST_F(SettingTransferTest, AWaitGivesUpWhenTheQueueStandsStillPastTheEnginesLongestTry)
{
    // Each send of the request ahead and of the one waited for may wait a
    // whole hold for a late answer (eleven time-outs of 2 s), and so may
    // the last of each after it.
    const auto hold = 2s * CPollingEngine::kAnswerWindowTimeOuts;
    EXPECT_GE(transfer.Deadline(), 2 * hold * (2 + 1));
    transfer.Start({TransferStep::AwaitRead(kStation, SI::Read_model_code),
                    TransferStep::Queue(Write(kStation, SI::Auto_off, 5))});
    now += transfer.Deadline() - 1s;
    transfer.Poll();
    EXPECT_TRUE(transfer.IsRunning());
    now += 2s;
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::NoAnswer);
    EXPECT_EQ(app.m_settingQueue.Count(), 1) << "nothing after the wait was queued";
}

TEST_F(SettingTransferTest, AQueueThatMovesKeepsTheWaitAlive)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app.m_settingQueue.Append({kStation, 0, SI::Auto_off, -1, true}));
    transfer.Start({TransferStep::AwaitRead(kStation, SI::Read_expansion_config)});
    for (int i = 0; i < 3; ++i) {
        now += 5s;
        app.m_settingQueue.PopHead();  // the engine answers what is ahead, slowly
        transfer.Poll();
        EXPECT_TRUE(transfer.IsRunning()) << i;
    }
    app.m_expansionReadDone = ReadDoneState::Done;
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Done);
}

TEST_F(SettingTransferTest, AWriteToAllStationsOnASharedLineIsABroadcastThatNoMeterAnswers)
{
    app.m_netType = NetworkType::Rs232c;
    transfer.Start({TransferStep::Queue(Write(SettingRequest::kAllStations, SI::Auto_off, 5))});
    EXPECT_TRUE(transfer.BroadcastSent());

    app.m_netType = NetworkType::Ethernet;
    app.m_stationTable.Record(kStation, 0).group = 0;
    ASSERT_TRUE(IsAnyStationGrouped(app));
    transfer.Start({TransferStep::Queue(Write(SettingRequest::kAllStations, SI::Auto_off, 5))});
    EXPECT_FALSE(transfer.BroadcastSent()) << "each grouped station answers its own request";
}

TEST_F(SettingTransferTest, OnlyOneTransferRunsAtATime)
{
    transfer.Start({TransferStep::AwaitRead(kStation, SI::Read_model_code)});
    EXPECT_FALSE(transfer.Start({TransferStep::Queue(Write(kStation, SI::Auto_off, 5))}));
    transfer.Cancel();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Cancelled);
    EXPECT_TRUE(transfer.Start({}));
}
