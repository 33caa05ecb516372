/*
 * Runs CCommChannel against a simulated meter at station 1, once for each kind of link. SetUp adds
 * the station, starts the simulator's end of the link, points the channel's settings at it and
 * opens the channel, so a test begins with an open link. A test may queue a fault, writes the
 * shared request, and lets await() gather the error, text and link state into one Answer. The
 * kinds differ in the error code for a cut answer and in how a closed link comes back.
 */
#include "comm/ZenalinkFrames.h"
#include "platform/CCommChannel.h"
#include "tools/metersim/MeterSimulator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <thread>

// The channel against the meter simulator, over a pseudo-terminal (serial
// and USB lines) and over TCP loopback.

namespace {

using namespace std::chrono_literals;
using metersim::Fault;
using metersim::FaultKind;
using metersim::MeterSimulator;

constexpr int kStation = 1;
// Has to stay below the 500 and 2000 ms given to await(): a cut line becomes an error only after
// the channel's own wait, which must end while the test is still reading.
constexpr uint32_t kLinkWaitMs = 300;
// The station number 01 must agree with kStation.
const std::string kReadRates = AppendBlockCheck("%01#RDD0005000055");

enum class Kind { Serial, Usb, Tcp };

struct Answer
{
    CommError error = kCommOk;
    std::string line;
    // Kept apart from error because a link can close while the read still returns kCommOk.
    bool stillOpen = true;
};

class ChannelAgainstSimulator : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.addStation(kStation, metersim::Model::QZ2E));
        ChannelSettings settings;
        if (GetParam() == Kind::Tcp) {
            settings.type = 1;
            settings.remoteAddress = "127.0.0.1";
            settings.remotePort = sim.listenTcp(0);
            ASSERT_NE(settings.remotePort, 0);
        } else {
            // Serial and USB share the pseudo-terminal and differ here only in the type number, 0
            // or 2.
            settings.type = GetParam() == Kind::Serial ? 0 : 2;
            // Through a symbolic link, as ComPorts.ini would name the line.
            ASSERT_FALSE(sim.openPty(folder.filePath("meters")).isEmpty()) << sim.errorString().toStdString();
            settings.deviceName = QFile::encodeName(folder.filePath("meters")).toStdString();
            settings.baudRate = 19200;
            settings.byteSize = 8;
            settings.parity = 1;
        }
        settings.connectTimeoutMs = settings.sendTimeoutMs = settings.receiveTimeoutMs = kLinkWaitMs;
        settings.readTimeoutMs = settings.writeTimeoutMs = kLinkWaitMs;
        channel.Configure(settings);
        ASSERT_EQ(channel.Open(), kCommOk);
    }

    // Reads the link whenever bytes come, for at most waitMs.
    Answer await(int waitMs = 2000)
    {
        Answer answer;
        CommLineBuffer buffer{};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            int count = 0;
            answer.error = channel.ReadLine(buffer, count);
            answer.line.append(buffer.data(), static_cast<size_t>(count));
            answer.stillOpen = channel.IsOpen();
            // An empty read does not end the loop, so a silent meter runs it to the deadline and
            // yields kCommOk with an empty line.
            if (answer.error != kCommOk || !answer.stillOpen || (!answer.line.empty() && answer.line.back() == '\r'))
                break;
            channel.WaitForInput(10);
        }
        return answer;
    }

    // When the symbolic link was last made: the simulator makes it anew for
    // every device it opens (the file system may give it the same inode).
    int64_t linkMadeNs() const
    {
        // lstat looks at the link itself, where stat would follow it to the device. 0 stands for a
        // link that is absent.
        struct stat st{};
        if (::lstat(QFile::encodeName(folder.filePath("meters")).constData(), &st) != 0)
            return 0;
        return int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    }

    // Destroyed in reverse order: the channel first, then the simulator, then the folder that
    // holds the link.
    QTemporaryDir folder;
    MeterSimulator sim;
    CCommChannel channel;
};

} // namespace

TEST_P(ChannelAgainstSimulator, SendsARequestAndReadsTheMetersAnswerLine)
{
    ASSERT_EQ(channel.WriteText(kReadRates.c_str()), kCommOk);
    const Answer answer = await();
    EXPECT_EQ(answer.error, kCommOk);
    ASSERT_GT(answer.line.size(), 8u);
    EXPECT_EQ(answer.line.substr(0, 6), "%01$RD");
    EXPECT_EQ(answer.line.back(), '\r');
    EXPECT_EQ(sim.badBlockChecks(), 0);
}

TEST_P(ChannelAgainstSimulator, AMeterThatStaysSilentLeavesNothingToReadAndTheLinkOpen)
{
    // The fault is spent on one request, which is why the second one below gets its answer.
    sim.addFault(kStation, Fault(FaultKind::Silence));
    ASSERT_EQ(channel.WriteText(kReadRates.c_str()), kCommOk);
    // Longer than the 300 ms link wait, so silence is shown not to turn into an error once that
    // wait has passed.
    const Answer answer = await(500);
    EXPECT_EQ(answer.error, kCommOk);
    EXPECT_TRUE(answer.line.empty());
    EXPECT_TRUE(answer.stillOpen);

    ASSERT_EQ(channel.WriteText(kReadRates.c_str()), kCommOk);
    EXPECT_EQ(await().line.substr(0, 6), "%01$RD") << "the next request is answered";
}

TEST_P(ChannelAgainstSimulator, AnAnswerCutBeforeItsCrIsAnErrorAfterTheWait)
{
    sim.addFault(kStation, Fault(FaultKind::CutBeforeCr));
    ASSERT_EQ(channel.WriteText(kReadRates.c_str()), kCommOk);
    const Answer answer = await();
    EXPECT_EQ(answer.error, GetParam() == Kind::Tcp ? kCommTcpReceiveFailed : kCommSerialLineWithoutCr);
    EXPECT_TRUE(answer.stillOpen);
}

TEST_P(ChannelAgainstSimulator, AClosedLinkIsNoticedAndReopened)
{
    // Taken before the request, since the simulator may renew the link soon after closing it.
    const int64_t oldLink = linkMadeNs();
    sim.addFault(kStation, Fault(FaultKind::CloseLink));
    ASSERT_EQ(channel.WriteText(kReadRates.c_str()), kCommOk);
    const Answer answer = await();
    EXPECT_FALSE(answer.stillOpen);
    EXPECT_TRUE(answer.line.empty());

    // A serial device comes back a moment later, like a replugged adapter.
    // Until then the link names a device number that any other program may
    // get meanwhile, so the line opens only once the link was renewed.
    if (GetParam() != Kind::Tcp) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // A time of 0 differs from oldLink too, but only means that the link is absent, so both
        // values are waited out.
        while ((linkMadeNs() == oldLink || linkMadeNs() == 0) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        ASSERT_NE(linkMadeNs(), oldLink);
    }
    ASSERT_EQ(channel.Open(), kCommOk);
    ASSERT_EQ(channel.WriteText(kReadRates.c_str()), kCommOk);
    EXPECT_EQ(await().line.substr(0, 6), "%01$RD");
}

TEST_P(ChannelAgainstSimulator, AnswersThatCameLateAreDiscardedBeforeTheNextRequest)
{
    Fault late(FaultKind::LateAnswer);
    late.delayMs = 100;
    sim.addFault(kStation, late);
    ASSERT_EQ(channel.WriteText(kReadRates.c_str()), kCommOk);
    // Discarding before the answer arrived would remove nothing, and the read below could then
    // meet it.
    ASSERT_TRUE(channel.WaitForInput(5000)) << "the late answer has arrived";
    channel.DiscardInput();
    CommLineBuffer buffer{};
    int count = -1;
    EXPECT_EQ(channel.ReadLine(buffer, count), kCommOk);
    EXPECT_EQ(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, ChannelAgainstSimulator, ::testing::Values(Kind::Serial, Kind::Usb, Kind::Tcp),
                         [](const auto& info) {
                             return std::string(info.param == Kind::Serial ? "Serial"
                                                : info.param == Kind::Usb  ? "Usb"
                                                                           : "Tcp");
                         });
