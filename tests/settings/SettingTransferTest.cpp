#include "comm/CPollingEngine.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "platform/CResources.h"
#include "settings/CSettingTransfer.h"
#include "settings/MissedItemsText.h"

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
    EXPECT_EQ(app.m_settingQueue.Count(), 2);
    EXPECT_FALSE(app.m_stationTable.Record(kStation, 0).errorFlag);
    EXPECT_EQ(transfer.QueuedCount(), 2);
    // Done once the engine has had both writes answered.
    app.m_settingQueue.PopHead();
    transfer.Poll();
    EXPECT_FALSE(outcome.has_value());
    app.m_settingQueue.PopHead();
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Done);
}

TEST_F(SettingTransferTest, AStationWhoseLinkFailedGetsNoRequestsAndItsWritesAreNamedAsNotWritten)
{
    app.m_stationTable.Record(kStation, 0).pollState = PollState::Failed;
    transfer.Start({TransferStep::Queue(Write(kStation, SI::Auto_off, 5))});
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::NotWritten);
    EXPECT_EQ(app.m_settingQueue.Count(), 0);
    ASSERT_EQ(transfer.Missed().size(), 1u);
    EXPECT_EQ(transfer.Missed()[0].station, kStation);
    EXPECT_EQ(transfer.Missed()[0].item, SI::Auto_off);
    EXPECT_FALSE(transfer.Missed()[0].sent);
}

// A write whose frame went out and that then failed (no answer, an error
// answer, a line that died while it waited) was sent; one dropped before
// its frame went out, or still queued when the transfer gave up, was not.
// A write to all stations spread over them went out to its current station
// only.
TEST_F(SettingTransferTest, AWriteThatWentOutIsToldFromOneThatNeverDid)
{
    constexpr int kOther = 4;
    app.m_stationTable.Record(kOther, 0).registered = true;
    transfer.Start({TransferStep::Queue(Write(kStation, SI::Auto_off, 5)),
                    TransferStep::Queue(Write(kStation, SI::VT_Ratio, 100)),
                    TransferStep::Queue(Write(SettingRequest::kAllStations, SI::Auto_off, 6)),
                    TransferStep::Queue(Write(kOther, SI::VT_Ratio, 200)),
                    TransferStep::Queue(Write(kOther, SI::Auto_off, 7))});
    SettingRequestQueue& queue = app.m_settingQueue;
    queue.MarkHeadSent();
    queue.PopHead(SettingRequestQueue::End::Failed);  // sent, unanswered
    queue.PopHead(SettingRequestQueue::End::Failed);  // dropped unsent
    queue.SpreadHeadOver({kStation, kOther});
    queue.MarkHeadSent();
    queue.PopHead(SettingRequestQueue::End::Failed);  // station 3: sent
    queue.PopHead(SettingRequestQueue::End::Failed);  // station 4: never went out
    queue.MarkHeadSent();                             // in flight when the transfer gives up
    transfer.Poll();
    now += transfer.Deadline() + 1s;
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::NoAnswer);
    const struct {
        int station;
        int item;
        bool sent;
    } expected[] = {{kStation, SI::Auto_off, true},           {kStation, SI::VT_Ratio, false},
                    {kStation, SI::Auto_off, true},           {kOther, SI::Auto_off, false},
                    {kOther, SI::VT_Ratio, true},             {kOther, SI::Auto_off, false}};
    const std::vector<CSettingTransfer::MissedItem>& missed = transfer.Missed();
    ASSERT_EQ(missed.size(), std::size(expected));
    for (std::size_t i = 0; i < missed.size(); ++i) {
        EXPECT_EQ(missed[i].station, expected[i].station) << i;
        EXPECT_EQ(missed[i].item, expected[i].item) << i;
        EXPECT_EQ(missed[i].sent, expected[i].sent) << i;
    }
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
    EXPECT_EQ(transfer.QueuedCount(), 1);
    EXPECT_EQ(app.m_settingQueue.At(SettingRequestQueue::kCapacity - 1).item, SI::VT_Ratio);
    // The write that did not wait found no room: once the engine has served
    // the rest, the transfer names it.
    while (!app.m_settingQueue.IsEmpty())
        app.m_settingQueue.PopHead();
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::NotWritten);
    ASSERT_EQ(transfer.Missed().size(), 1u);
    EXPECT_EQ(transfer.Missed()[0].item, SI::Auto_off);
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
        while (!app2.m_settingQueue.IsEmpty())
            app2.m_settingQueue.PopHead();  // the engine serves what the read let through
        runner.Poll();
        EXPECT_EQ(ended, c.outcome) << c.what;
        EXPECT_EQ(runner.QueuedCount(), c.queuedAfter) << c.what;
        // A read that failed names the writes it held back.
        const bool failed = c.outcome == CSettingTransfer::Outcome::Failed;
        ASSERT_EQ(runner.Missed().size(), failed ? 1u : 0u) << c.what;
        if (failed) {
            EXPECT_EQ(runner.Missed()[0].item, SI::Auto_off) << c.what;
        }
    }
}

TEST_F(SettingTransferTest, AWaitGivesUpWhenTheQueueStandsStillPastTheEnginesLongestTry)
{
    // Each send of the request ahead and of the one waited for may wait its
    // time-out of 2 s and a second more, or a late station's answer time.
    EXPECT_GE(transfer.Deadline(), 2 * 3s * (1 + 1));
    app.m_lateAnswerMs[kStation] = 20000;
    EXPECT_GE(transfer.Deadline(), 2 * 25s * (1 + 1)) << "a station that answers after 20 s";
    app.m_lateAnswerMs[kStation] = 0;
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
    app.m_settingQueue.PopHead();
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Done);
}

TEST_F(SettingTransferTest, AWriteToAllStationsOnASharedLineIsABroadcastThatNoMeterAnswers)
{
    app.m_netType = NetworkType::Rs232c;
    transfer.Start({TransferStep::Queue(Write(SettingRequest::kAllStations, SI::Auto_off, 5))});
    EXPECT_TRUE(transfer.BroadcastSent());
    // Sent, and answered by none: not named as unwritten.
    app.m_settingQueue.PopHead(SettingRequestQueue::End::Unanswered);
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Done);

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

// Each write ends confirmed or named, and each read answered or named: one
// the meter refused, one dropped with an emptied queue, and for a request to
// all stations spread over the grouped stations, the station it did not
// reach.
TEST_F(SettingTransferTest, EveryWriteAndReadIsAnsweredOrNamedByStation)
{
    using End = SettingRequestQueue::End;
    transfer.Start({TransferStep::Queue(Write(kStation, SI::Auto_off, 5)),
                    TransferStep::Queue(Write(kStation, SI::VT_Ratio, 100)),
                    TransferStep::Queue(Write(SettingRequest::kAllStations, SI::Pre_scale, 2)),
                    TransferStep::Queue({kStation, 0, SI::CT_Type, SettingRequest::kReadValue, true}),
                    TransferStep::Queue(Write(kStation, SI::Cutoff_current, 9))});
    app.m_settingQueue.PopHead();           // answered
    app.m_settingQueue.PopHead(End::Failed);  // an error answer
    app.m_settingQueue.SpreadHeadOver({4, 6});
    app.m_settingQueue.PopHead(End::Failed);  // station 4 did not answer
    app.m_settingQueue.PopHead();           // station 6 answered
    app.m_settingQueue.PopHead(End::Failed);  // a read the meter did not answer
    transfer.Poll();
    EXPECT_TRUE(transfer.IsRunning()) << "a write is still queued";
    app.ClearRequestQueues();
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::NotWritten);
    const std::vector<CSettingTransfer::MissedItem>& missed = transfer.Missed();
    ASSERT_EQ(missed.size(), 4u);
    EXPECT_TRUE(missed[0].station == kStation && missed[0].item == SI::VT_Ratio && !missed[0].read);
    EXPECT_TRUE(missed[1].station == 4 && missed[1].item == SI::Pre_scale && !missed[1].read);
    EXPECT_TRUE(missed[2].station == kStation && missed[2].item == SI::CT_Type && missed[2].read);
    EXPECT_TRUE(missed[3].station == kStation && missed[3].item == SI::Cutoff_current && !missed[3].read);
    EXPECT_EQ(transfer.ReadsAnswered(), 0);
}

// A transfer counts among the jobs that need the links from its start to
// its end, also while it waits between its steps, so that a view's Stop
// closes no link under it.
TEST_F(SettingTransferTest, ATransferKeepsTheLinksNeededUntilItEnds)
{
    EXPECT_FALSE(AreLinksNeeded(app));
    transfer.Start({TransferStep::AwaitRead(kStation, SI::Read_expansion_config),
                    TransferStep::Queue(Write(kStation, SI::Auto_off, 5))});
    app.m_expansionReadDone = ReadDoneState::Done;
    app.m_settingQueue.PopHead();
    EXPECT_TRUE(app.m_settingQueue.IsEmpty());
    EXPECT_TRUE(AreLinksNeeded(app)) << "between its read and its write";
    transfer.Poll();
    app.m_settingQueue.PopHead();
    transfer.Poll();
    EXPECT_EQ(outcome, CSettingTransfer::Outcome::Done);
    EXPECT_FALSE(AreLinksNeeded(app));
    transfer.Start({TransferStep::AwaitRead(kStation, SI::Read_model_code)});
    app.m_settingQueue.Clear();
    EXPECT_TRUE(AreLinksNeeded(app));
    transfer.Cancel();
    EXPECT_FALSE(AreLinksNeeded(app));
    {
        CSettingTransfer gone(app);
        gone.Start({TransferStep::AwaitRead(kStation, SI::Read_model_code)});
    }
    app.m_settingQueue.Clear();
    EXPECT_FALSE(AreLinksNeeded(app)) << "a transfer destroyed under way";
}

// Writes that went out and were not confirmed (the meter may have carried
// them out) are told apart from writes that never went out and from items
// not read; each part names the items station by station and unit by unit,
// joined as the language lists them.
TEST(MissedItemsText, TellsWritesNotConfirmedNotSentAndItemsNotReadStationByStationInEveryLanguage)
{
    const std::vector<CSettingTransfer::MissedItem> missed = {
        {5, 0, SI::Rate_JPY, 9, true}, {5, 0, SI::Rate_DOLLAR, 9, true}, {7, 2, SI::CT_Type, 0, false},
        {5, 0, SI::VT_Ratio, 3, true}, {SettingRequest::kAllStations, 0, SI::Auto_off, 14, false},
        {5, 0, SI::Auto_off, 14, false}, {5, 0, SI::CT_Type, 0, false, true}, {7, 2, SI::Log, 16, true, true},
    };
    // Items are named by their groups: the rates of a group once.
    const auto name = [](int index, int) { return QStringLiteral("group %1").arg(index); };
    const struct {
        const char* library;  // empty: the built-in Japanese
        const char* text;
    } languages[] = {
        {"", "次の項目は送信しましたが、メーターからの確認がありません：\n局番05：group 9、group 3\n\n"
             "次の項目はメーターに送信されていません：\n局番07 ユニット2：group 0\n局番FF：group 14\n局番05：group 14\n\n"
             "次の項目は読み出せませんでした：\n局番05：group 0\n局番07 ユニット2：group 16"},
        {"libOrdovaResEng.so", "These items were sent, but the meters did not confirm them:\nStation 05: group 9, group 3\n\n"
                               "These items were not sent to the meters:\nStation 07, unit 2: group 0\n"
                               "Station FF: group 14\nStation 05: group 14\n\n"
                               "These items could not be read:\nStation 05: group 0\nStation 07, unit 2: group 16"},
        {"libOrdovaResChn.so", "以下项目已发送，但仪表未确认：\n站号05：group 9、group 3\n\n"
                               "以下项目未发送到仪表：\n站号07 单元2：group 0\n站号FF：group 14\n站号05：group 14\n\n"
                               "以下项目未能读取：\n站号05：group 0\n站号07 单元2：group 16"},
        {"libOrdovaResKor.so", "다음 항목은 송신했으나 미터에서 확인되지 않았습니다:\n국번 05: group 9, group 3\n\n"
                               "다음 항목은 미터에 송신되지 않았습니다:\n국번 07 유닛 2: group 0\n"
                               "국번 FF: group 14\n국번 05: group 14\n\n"
                               "다음 항목은 읽지 못했습니다:\n국번 05: group 0\n국번 07 유닛 2: group 16"},
    };
    for (const auto& language : languages) {
        if (*language.library == '\0')
            CResources::UseBuiltIn();
        else
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(language.library))) << language.library;
        EXPECT_EQ(MissedItemsText(missed, name).toStdString(), language.text);
    }
    CResources::UseBuiltIn();
    // Only one kind: only its part.
    const std::vector<CSettingTransfer::MissedItem> unsent = {{3, 0, SI::Auto_off, 1, false}};
    EXPECT_EQ(MissedItemsText(unsent, name), LoadResString(20505).arg(QString::fromUtf8("局番03：group 1")));
}
