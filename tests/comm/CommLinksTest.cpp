#include "LinkPeers.h"
#include "comm/CChannelLinks.h"
#include "comm/CommErrorText.h"
#include "comm/CommLinks.h"
#include "comm/FailedLinks.h"
#include "comm/LateStations.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "platform/CCommChannel.h"
#include "platform/CPortCatalogue.h"
#include "platform/CResources.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSerialPort = 5;

// A model whose links lead to in-test peers: channel 0 to a pseudo-terminal
// on COM5, the TCP links to loopback listeners.
struct LinkFixture
{
    LinkFixture()
    {
        app.m_timeoutSec = 1;
        app.m_serial = {kSerialPort, 19200, 8, 1, 1, kSerialPort};
        for (auto& entry : app.m_groupAddress)
            entry.bytes = {127, 0, 0, 1};
    }
    CPortCatalogue catalogue() const { return CPortCatalogue({{kSerialPort, QString::fromStdString(pty->path())}}); }
    CCommChannel& channel(int k) { return *app.m_channels[static_cast<size_t>(k)]; }
    StationRecord& station(int s) { return app.m_stationTable.Record(s, 0); }
    void group(int station, int groupIndex, int channelNumber)
    {
        this->station(station).group = groupIndex;
        app.m_groups[static_cast<size_t>(groupIndex)].channel = channelNumber;
    }
    CommErrorReporter recorder() { return [this](int code) { reported.push_back(code); }; }

    COrdovaApp app;
    std::unique_ptr<PtyPeer> pty = std::make_unique<PtyPeer>();
    std::vector<int> reported;
};

} // namespace

TEST(CommLinks, BuildChannelTableCopiesTheSettingsIntoEveryChannel)
{
    LinkFixture f;
    f.app.m_netType = NetworkType::Ethernet;
    f.app.m_timeoutSec = 99;
    for (int k = 0; k < COrdovaApp::kChannelCount; ++k) {
        f.app.m_groupAddress[static_cast<size_t>(k)].bytes = {10, 0, 1, static_cast<uint8_t>(k)};
        f.app.m_groupAddress[static_cast<size_t>(k)].port = 9000 + k;
    }
    BuildChannelTable(f.app, f.catalogue());
    for (int k = 0; k < COrdovaApp::kChannelCount; ++k) {
        const ChannelSettings c = f.channel(k).Settings();
        EXPECT_EQ(c.type, NetworkType::Ethernet);
        EXPECT_EQ(c.remoteAddress, "10.0.1." + std::to_string(k));
        EXPECT_EQ(c.remotePort, 9000 + k);
        EXPECT_EQ(c.connectTimeoutMs, 99000u);
        EXPECT_EQ(c.sendTimeoutMs, 99000u);
        EXPECT_EQ(c.receiveTimeoutMs, 99000u);
        EXPECT_FALSE(f.channel(k).IsOpen());
    }
    const ChannelSettings line = f.channel(0).Settings();
    EXPECT_EQ(line.deviceName, f.pty->path());
    EXPECT_EQ(line.portNumber, kSerialPort);
    EXPECT_EQ(line.baudRate, 19200);
    EXPECT_EQ(line.byteSize, 8);
    EXPECT_EQ(line.parity, 1);
    EXPECT_EQ(line.stopBits, 0);
    EXPECT_EQ(line.readTimeoutMs, 99000u);
    EXPECT_EQ(line.writeTimeoutMs, 99000u);
}

TEST(CommLinks, TheTableIsRebuiltWhileThePollingThreadOpensAndClosesLinks)
{
    // The settings dialog's OK rebuilds the table on the user-interface
    // thread while the polling thread opens links without the model's lock;
    // each open must see one whole set of settings (a thread checker proves
    // that no field is read while it is written).
    LinkFixture f;
    int refusedPort = 0;
    {
        TcpPeer gone;
        refusedPort = gone.port();
    }
    CChannelLinks links(f.app);
    std::atomic<bool> stop{false};
    std::atomic<int> opens{0};
    std::thread polling([&] {
        while (!stop.load()) {
            for (int k = 0; k < COrdovaApp::kChannelCount; ++k) {
                if (links.Open(k) == kCommOk && links.IsOpen(k))
                    ++opens;
                f.channel(k).Close();
            }
        }
    });
    constexpr int kRebuilds = 200;
    for (int i = 0; i < kRebuilds; ++i) {
        {
            const auto lock = f.app.LockModel();
            // TCP opens are refused at once; the last table opens the line.
            f.app.m_netType = i % 2 == 0 ? NetworkType::Ethernet : NetworkType::Rs232c;
            f.app.m_serial.baudRate = i % 4 < 2 ? 9600 : 19200;
            for (auto& address : f.app.m_groupAddress)
                address.port = refusedPort;
        }
        BuildChannelTable(f.app, f.catalogue());
    }
    // Let the polling side open a few more against the final table.
    const int before = opens.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (opens.load() < before + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    stop = true;
    polling.join();
    EXPECT_GE(opens.load(), before + 2);
}

TEST(CommLinks, TheSerialDeviceIsThatOfTheRs232cOrTheUsbPort)
{
    struct Case { int netType; int comPort; int usbPort; const char* path; };
    const Case cases[] = {
        {NetworkType::Rs232c, 3, 101, "/dev/ttyS2"},
        {NetworkType::Usb, 3, 101, "/dev/ttyUSB0"},
        {NetworkType::Usb, 3, 202, "/dev/ttyACM1"},
    };
    for (const auto& c : cases) {
        LinkFixture f;
        f.app.m_netType = c.netType;
        f.app.m_serial.comPort = c.comPort;
        f.app.m_serial.usbPort = c.usbPort;
        BuildChannelTable(f.app, CPortCatalogue());
        EXPECT_EQ(f.channel(0).Settings().deviceName, c.path);
    }
}

TEST(CommLinks, LinkTimeOutsAreTheAnswerTimeOutInMillisecondsWithoutOverflow)
{
    struct Case { int seconds; uint32_t ms; };
    const Case cases[] = {{1, 1000}, {99, 99000}, {0, 1000}, {-5, 1000}, {4294967, 4294967000u}, {2147483647, 4294967295u}};
    for (const auto& c : cases)
        EXPECT_EQ(LinkTimeoutMs(c.seconds), c.ms) << c.seconds;
}

TEST(CommLinks, ReachabilityAndGroupLookups)
{
    LinkFixture f;
    f.app.m_netType = NetworkType::Ethernet;
    EXPECT_EQ(IsStationReachable(f.app, 7), 1) << "no groups: every station on the single link";
    f.group(3, 0, 1);
    EXPECT_EQ(IsStationReachable(f.app, 3), 1);
    EXPECT_EQ(IsStationReachable(f.app, 7), 0);
    EXPECT_EQ(IsStationReachable(f.app, 0), 0);
    f.app.m_netType = NetworkType::Rs232c;
    EXPECT_EQ(IsStationReachable(f.app, 7), 1);

    f.app.m_groups[4].name = "Hall";
    f.app.m_groups[9].name = "Hall";
    EXPECT_EQ(FindGroupByName(f.app, "Hall"), 4);
    EXPECT_EQ(FindGroupByName(f.app, "hall"), -1);
    EXPECT_EQ(FindGroupByName(f.app, "Hall "), -1);

    f.app.m_groups[2].address = "10.0.0.3";
    f.app.m_groups[6].address = "10.0.0.3";
    f.app.m_groups[15].address = "10.0.0.16";
    EXPECT_EQ(FindLinkByGroupAddress(f.app, "10.0.0.3"), 3);
    EXPECT_EQ(FindLinkByGroupAddress(f.app, "10.0.0.16"), 16);
    EXPECT_EQ(FindLinkByGroupAddress(f.app, "10.0.0.03"), 0);

    f.group(40, 15, 16);
    f.app.m_groups[1].inUse = true;
    UpdateGroupUsage(f.app);
    for (int g = 0; g < COrdovaApp::kGroupCount; ++g)
        EXPECT_EQ(f.app.m_groups[static_cast<size_t>(g)].inUse, g == 0 || g == 15) << g;
}

TEST(CommLinks, OpenCommLinksOpensTheSerialLineAndRestartsEveryPollChain)
{
    LinkFixture f;
    f.app.m_netType = NetworkType::Usb;
    f.group(3, 0, 1); // groups do not matter on a serial line
    f.station(9).pollState = PollState::Failed;
    BuildChannelTable(f.app, f.catalogue());
    OpenCommLinks(f.app, f.recorder());
    EXPECT_TRUE(f.reported.empty());
    EXPECT_TRUE(f.channel(0).IsOpen());
    for (int s = 1; s <= 99; ++s)
        EXPECT_EQ(f.station(s).pollState, PollState::ReadHighestUnit);
}

// A view that starts while logging polls leaves logging's chains where they
// stand (an answer on its way belongs to the step it asked for); a failed
// station is tried afresh.
TEST(CommLinks, AViewStartingWhileOthersPollRestartsOnlyTheFailedChains)
{
    LinkFixture f;
    f.app.m_netType = NetworkType::Usb;
    f.station(3).pollState = PollState::ReadInputStates;
    f.station(9).pollState = PollState::Failed;
    f.app.m_logging = true;
    BuildChannelTable(f.app, f.catalogue());
    OpenCommLinks(f.app, f.recorder());
    EXPECT_EQ(f.station(3).pollState, PollState::ReadInputStates);
    EXPECT_EQ(f.station(9).pollState, PollState::ReadHighestUnit);
}

TEST(CommLinks, ASerialLineThatCannotOpenIsReportedOnceAndFailsTheRegisteredStations)
{
    LinkFixture f;
    f.app.m_netType = NetworkType::Rs232c;
    f.station(2).registered = true;
    f.station(8).registered = true;
    BuildChannelTable(f.app, CPortCatalogue({{kSerialPort, "/dev/ordova-missing"}}));
    OpenCommLinks(f.app, f.recorder());
    EXPECT_EQ(f.reported, std::vector<int>{kCommSerialOpenFailed});
    for (int s : {2, 8}) {
        EXPECT_EQ(f.station(s).pollState, PollState::Failed);
        EXPECT_EQ(f.station(s).connState, ConnState::Failed);
        EXPECT_TRUE(f.station(s).errorFlag);
    }
    EXPECT_EQ(f.station(3).pollState, PollState::ReadHighestUnit);
    EXPECT_FALSE(f.station(3).errorFlag);
}

TEST(CommLinks, GroupLinksOpenPerStationAndAFailingGroupIsTriedAndReportedOnce)
{
    LinkFixture f;
    TcpPeer hall;
    int refusedPort = 0;
    {
        TcpPeer gone;
        refusedPort = gone.port();
    }
    f.app.m_netType = NetworkType::Ethernet;
    f.app.m_groupAddress[1].port = hall.port();
    f.app.m_groupAddress[2].port = refusedPort;
    f.group(4, 0, 1);
    f.group(5, 0, 1);
    f.group(6, 1, 2);
    f.group(7, 1, 2);
    f.station(20).registered = true; // no group: unreachable, not failed
    for (int s : {4, 5, 6, 7})
        f.station(s).registered = true;
    BuildChannelTable(f.app, f.catalogue());
    OpenCommLinks(f.app, f.recorder());

    EXPECT_EQ(f.reported, (std::vector<int>{kCommTcpConnectFailed}));
    EXPECT_TRUE(f.channel(1).IsOpen());
    EXPECT_FALSE(f.channel(2).IsOpen());
    EXPECT_FALSE(f.channel(0).IsOpen());
    EXPECT_EQ(f.station(4).pollState, PollState::ReadHighestUnit);
    EXPECT_EQ(f.station(6).pollState, PollState::Failed);
    EXPECT_EQ(f.station(7).pollState, PollState::Failed);
    EXPECT_FALSE(f.station(20).errorFlag);
    EXPECT_TRUE(hall.accept(500));

    // The failed link is named, with its stations and the reason, while
    // something polls.
    EXPECT_EQ(f.channel(2).LastFailure(), kCommTcpConnectFailed);
    EXPECT_EQ(f.channel(1).LastFailure(), kCommOk);
    EXPECT_TRUE(FailedLinksText(f.app).isEmpty());
    f.app.m_logging = true;
    const std::vector<FailedLink> failed = FindFailedLinks(f.app);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].channel, 2);
    EXPECT_EQ(failed[0].link, QStringLiteral("127.0.0.1:%1").arg(refusedPort));
    EXPECT_EQ(failed[0].stations, (std::vector<int>{6, 7}));
    const QString text = FailedLinksText(f.app);
    EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1:%1").arg(refusedPort))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("06-07"))) << text.toStdString();
    EXPECT_TRUE(text.contains(LinkFailureText(kCommTcpConnectFailed))) << text.toStdString();
    // A new address clears the old failure until the link is tried again.
    f.app.m_groupAddress[2].port = hall.port();
    BuildChannelTable(f.app, f.catalogue());
    EXPECT_TRUE(FailedLinksText(f.app).isEmpty());
}

// A station that answers later than the time-out is named, while a job
// needs the links, with its answer time, the time-out, and a time-out
// within which its answers come: its answer time and half a second.
TEST(CommLinks, ALateStationIsNamedWithItsAnswerTimeAndATimeOutThatWouldDo)
{
    const std::pair<long, int> sufficient[] = {{1200, 2}, {2500, 3}, {2600, 4}, {10000, 11}, {98400, 99}, {200000, 99}};
    for (const auto& [answerMs, timeoutSec] : sufficient)
        EXPECT_EQ(SufficientTimeoutSec(answerMs), timeoutSec) << answerMs;
    CResources::UseBuiltIn();
    COrdovaApp app;
    app.m_timeoutSec = 2;
    app.m_lateAnswerMs[5] = 2500;
    EXPECT_TRUE(LateStationLines(app).isEmpty()) << "no job needs the links";
    app.m_logging = true;
    EXPECT_EQ(LateStationLines(app),
              QStringList{QString::fromUtf8("局番05は2.5秒後に応答します。タイムアウト（2秒）はメーターに必要な時間より短いため、"
                                            "3秒にすれば間に合います。")});
    app.m_lateAnswerMs[5] = 0;
    EXPECT_TRUE(LateStationLines(app).isEmpty()) << "it answers in time again";
    // Behind a link that died, the link's failure is named instead.
    app.m_lateAnswerMs[5] = 2500;
    app.m_channels[0]->CloseAsFailed(kCommTcpConnectTimeout);
    EXPECT_TRUE(LateStationLines(app).isEmpty()) << "its link died";
}

TEST(CommLinks, StationRangesJoinRunsOfNumbers)
{
    EXPECT_EQ(StationRangesText({}), QString());
    EXPECT_EQ(StationRangesText({7}), QStringLiteral("07"));
    EXPECT_EQ(StationRangesText({1, 2, 3, 7, 9, 10}), QString::fromUtf8("01-03、07、09-10")) << "as Japanese lists them";
}

TEST(CommLinks, GroupsWithOneAddressShareOneConnectionToTheFirstGroupsPort)
{
    LinkFixture f;
    TcpPeer third;
    f.app.m_netType = NetworkType::Ethernet;
    f.app.m_groupAddress[3].port = third.port();
    f.app.m_groupAddress[7].port = 1; // never used: group 7 rides on group 3's link
    f.group(1, 2, 3);
    f.group(2, 6, 3);
    BuildChannelTable(f.app, f.catalogue());
    OpenCommLinks(f.app, f.recorder());
    EXPECT_TRUE(f.reported.empty());
    EXPECT_TRUE(f.channel(3).IsOpen());
    EXPECT_FALSE(f.channel(7).IsOpen());
    EXPECT_TRUE(third.accept(500));
    EXPECT_FALSE(third.accept(100)) << "one connection for both groups";
}

// One rule for every view that stops or closes: the links close only when
// no job needs them, a queued or awaited setting request among the jobs, so
// that no request of a settings transfer is lost to a Stop.
TEST(CommLinks, TheLinksCloseOnlyWhenNoJobNeedsThem)
{
    struct Case {
        const char* what;
        std::function<void(COrdovaApp&, bool)> job;
    };
    const auto flag = [](bool COrdovaApp::*running) {
        return [running](COrdovaApp& app, bool on) { app.*running = on; };
    };
    const Case jobs[] = {
        {"monitoring", flag(&COrdovaApp::m_monitoring)},
        {"group monitoring", flag(&COrdovaApp::m_groupMonitoring)},
        {"logging", flag(&COrdovaApp::m_logging)},
        {"a device-log read-out", flag(&COrdovaApp::m_readoutBusy)},
        {"a queued setting request",
         [](COrdovaApp& app, bool on) {
             if (on)
                 app.m_settingQueue.Append({5, 0, 1, -1, true});
             else
                 app.m_settingQueue.Clear();
         }},
        {"a setting request awaiting its answer",
         [](COrdovaApp& app, bool on) {
             app.m_awaitingAnswer = on;
             app.m_requestKind = RequestKind::Setting;
         }},
    };
    for (const Case& c : jobs) {
        LinkFixture f;
        f.app.m_netType = NetworkType::Rs232c;
        BuildChannelTable(f.app, f.catalogue());
        ASSERT_EQ(f.channel(0).Open(), kCommOk);
        f.app.m_deviceLogQueue.Append(5);
        c.job(f.app, true);
        StopCommunication(f.app);
        EXPECT_TRUE(f.channel(0).IsOpen()) << c.what;
        EXPECT_EQ(f.app.m_deviceLogQueue.Count(), 1) << c.what;
        c.job(f.app, false);
        StopCommunication(f.app);
        EXPECT_FALSE(f.channel(0).IsOpen()) << c.what;
        EXPECT_EQ(f.app.m_deviceLogQueue.Count(), 0) << c.what;
    }
    // A poll in flight belongs to a view that stopped: it keeps nothing open.
    LinkFixture f;
    TcpPeer a, b;
    f.app.m_netType = NetworkType::Ethernet;
    f.app.m_groupAddress[0].port = a.port();
    f.app.m_groupAddress[5].port = b.port();
    BuildChannelTable(f.app, f.catalogue());
    ASSERT_EQ(f.channel(0).Open(), kCommOk);
    ASSERT_EQ(f.channel(5).Open(), kCommOk);
    f.app.m_awaitingAnswer = true;
    f.app.m_requestKind = RequestKind::PollStep;
    StopCommunication(f.app);
    EXPECT_FALSE(f.channel(0).IsOpen());
    EXPECT_FALSE(f.channel(5).IsOpen());
}

// An unplugged converter: the line closes and is named with its reason
// while the polls need it; plugged in again, the monitors poll at once, so
// the polling engine opens it without waiting for their next cycle.
TEST(CommLinks, AVanishedSerialDeviceClosesTheLineUntilItIsBack)
{
    LinkFixture f;
    f.app.m_netType = NetworkType::Usb;
    f.app.m_monitoring = true;
    f.station(3).registered = true;
    // The port's device is a link that the test takes away and puts back.
    QTemporaryDir folder;
    const std::string device = folder.filePath(QStringLiteral("ttyUSB0")).toStdString();
    ASSERT_EQ(::symlink(f.pty->path().c_str(), device.c_str()), 0);
    BuildChannelTable(f.app, CPortCatalogue({{kSerialPort, QString::fromStdString(device)}}));
    EXPECT_FALSE(CheckSerialDevicePresent(f.app)) << "a closed line is left alone";
    OpenCommLinks(f.app, f.recorder());
    ASSERT_TRUE(f.channel(0).IsOpen());
    EXPECT_FALSE(CheckSerialDevicePresent(f.app));
    EXPECT_TRUE(f.channel(0).IsOpen());

    ::unlink(device.c_str());
    EXPECT_TRUE(CheckSerialDevicePresent(f.app));
    EXPECT_FALSE(f.channel(0).IsOpen());
    EXPECT_TRUE(f.app.m_monitoring) << "the view keeps running";
    const std::vector<FailedLink> failed = FindFailedLinks(f.app);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].stations, std::vector<int>{3});
    EXPECT_TRUE(failed[0].link.startsWith(QStringLiteral("COM5 ("))) << failed[0].link.toStdString();
    EXPECT_FALSE(LinkFailureText(failed[0].error).isEmpty());
    EXPECT_FALSE(CheckSerialDevicePresent(f.app));
    EXPECT_FALSE(f.app.m_monitorUpdateNow) << "nothing to poll while it is away";

    ASSERT_EQ(::symlink(f.pty->path().c_str(), device.c_str()), 0);
    EXPECT_FALSE(CheckSerialDevicePresent(f.app));
    EXPECT_TRUE(f.app.m_monitorUpdateNow);
    EXPECT_FALSE(f.app.m_groupMonitorUpdateNow) << "the group monitor does not run";
    f.app.m_monitorUpdateNow = false;
    EXPECT_FALSE(CheckSerialDevicePresent(f.app));
    EXPECT_FALSE(f.app.m_monitorUpdateNow) << "once, as it comes back";
    ::unlink(device.c_str());
}

TEST(CommLinks, ADeviceIsMatchedByItsExactPath)
{
    // A line "...1" that went away is not present because "...12" is.
    PtyPeer twelve;
    const QString path12 = QString::fromStdString(twelve.path()) + "12";
    ASSERT_EQ(::symlink(twelve.path().c_str(), path12.toStdString().c_str()), 0);
    const QString path1 = path12.chopped(1);
    const CPortCatalogue catalogue({{1, path1}, {12, path12}});
    EXPECT_TRUE(catalogue.IsPresent(path12));
    EXPECT_FALSE(catalogue.IsPresent(path1));
    ::unlink(path12.toStdString().c_str());
}

TEST(CommLinks, OnlyOpenFailuresHaveAMessage)
{
    struct Case { int code; int stringId; };
    const Case cases[] = {{111, 3500}, {112, 3501}, {113, 3502}, {114, 3503}, {121, 3504}, {122, 3505},
                          {123, 3506}, {124, 3507}, {125, 3508}, {126, 3509}, {221, 3510}};
    for (const auto& c : cases)
        EXPECT_EQ(CommErrorStringId(c.code), c.stringId) << c.code;
    for (int code : {0, 211, 222, 311, 312, 321, 322, 411, 421, -1})
        EXPECT_EQ(CommErrorStringId(code), 0) << code;
    // A link named as failed says why: its open error, or that it was lost.
    EXPECT_EQ(LinkFailureText(kCommTcpConnectTimeout), LoadResString(3508));
    for (int code : {211, 222, 311, 312, 321, 322}) {
        EXPECT_EQ(LinkFailureText(code), LoadResString(22411)) << code;
        EXPECT_FALSE(LinkFailureText(code).isEmpty()) << code;
    }
}
