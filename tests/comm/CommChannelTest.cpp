/*
 * Checks CCommChannel against peers that the test itself drives: a pseudo-terminal for serial and
 * USB, a loopback listener for TCP. The ChannelOverLink fixture opens the channel on one of the
 * three link types and hides the peer behind peerWrite() and peerRead(), so line splitting,
 * time-outs, discarding and reopening meet the same checks on each. Tests that wait for input
 * mostly go through readWithin(), which repeats ReadLine() because that call returns at once when
 * nothing is waiting. Separate tests then cover failures peculiar to serial lines or TCP, an
 * unknown link type, and use from two threads.
 */
#include "LinkPeers.h"
#include "platform/CCommChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <thread>
#include <atomic>
#include <string>
#include <unistd.h>

namespace {

// Serves both as the links' time-out and as the limit in ReturnsAtOnceWhenNothingIsWaiting, so a
// read that sat out its time-out would fail there. It must also stay well below the 2 seconds or
// so that readWithin() spends.
constexpr uint32_t kShortWaitMs = 200;

// Takes the length from count and not from the terminating zero, so a wrong count shows up in the
// comparison.
std::string lineOf(const CommLineBuffer& buffer, int count) { return std::string(buffer.data(), static_cast<size_t>(count)); }

ChannelSettings serialSettings(const std::string& path)
{
    ChannelSettings settings;
    settings.type = 0;
    settings.deviceName = path;
    settings.baudRate = 19200;
    settings.byteSize = 8;
    settings.parity = 1;
    settings.readTimeoutMs = kShortWaitMs;
    settings.writeTimeoutMs = kShortWaitMs;
    return settings;
}

ChannelSettings tcpSettings(int port)
{
    ChannelSettings settings;
    settings.type = 1;
    settings.remoteAddress = "127.0.0.1";
    settings.remotePort = port;
    settings.connectTimeoutMs = kShortWaitMs;
    settings.sendTimeoutMs = kShortWaitMs;
    settings.receiveTimeoutMs = kShortWaitMs;
    return settings;
}

void configureSerial(CCommChannel& channel, const std::string& path) { channel.Configure(serialSettings(path)); }
void configureTcp(CCommChannel& channel, int port) { channel.Configure(tcpSettings(port)); }

// Reads until a line or an error arrives, as the receiver's ticks would.
CommError readWithin(CCommChannel& channel, CommLineBuffer& buffer, int& count, int attempts = 200)
{
    // 200 attempts with waits of 10 ms give up after about 2 seconds. That also returns kCommOk,
    // with count 0, so callers have to check count as well as the code.
    for (int i = 0; i < attempts; ++i) {
        const CommError e = channel.ReadLine(buffer, count);
        // A closed link ends the loop even without an error: a TCP peer's close is reported as
        // kCommOk with count 0, and only IsOpen() tells it from silence.
        if (e != kCommOk || count > 0 || !channel.IsOpen())
            return e;
        channel.WaitForInput(10);
    }
    return kCommOk;
}

} // namespace

// ---- the same behaviour over both kinds of link ----

class ChannelOverLink : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // The parameter is the settings' type number itself: 0 serial, 1 TCP, 2 USB.
        if (GetParam() == 1) {
            configureTcp(channel, tcp.port());
            ASSERT_EQ(channel.Open(), kCommOk);
            // Open() can succeed before this call, because the system completes connections to a
            // listening socket by itself. The peer still needs accept() to get the connection it
            // reads from and writes to.
            ASSERT_TRUE(tcp.accept());
        } else {
            ChannelSettings settings = serialSettings(pty.path());
            settings.type = GetParam();
            channel.Configure(settings);
            ASSERT_EQ(channel.Open(), kCommOk);
        }
        ASSERT_TRUE(channel.IsOpen());
    }
    // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
    // failed but runs on.
    void peerWrite(const std::string& s) { ASSERT_TRUE(GetParam() == 1 ? tcp.write(s) : pty.write(s)); }
    std::string peerRead() { return GetParam() == 1 ? tcp.readLine() : pty.readLine(); }

    PtyPeer pty;
    TcpPeer tcp;
    CCommChannel channel;
};

TEST_P(ChannelOverLink, SendsTheFrameAndReadsTheAnswerLine)
{
    // The peer must see exactly this text, so the caller supplies the block check and the CR.
    ASSERT_EQ(channel.WriteText("%01#RDD000500005550\r"), kCommOk);
    EXPECT_EQ(peerRead(), "%01#RDD000500005550\r");

    // Two answers and the start of a third in one read: each line comes out
    // on its own, and the bytes beyond a CR wait for the next line.
    peerWrite("%01$RD0100\r%02$RD0200\r%03");
    CommLineBuffer buffer{};
    int count = -1;
    ASSERT_EQ(readWithin(channel, buffer, count), kCommOk);
    EXPECT_EQ(lineOf(buffer, count), "%01$RD0100\r");
    EXPECT_EQ(buffer[static_cast<size_t>(count)], '\0');
    // With a wait of 0 only input that has already come can count. The second line may have been
    // read together with the first, so bytes the channel holds itself must count too.
    EXPECT_TRUE(channel.WaitForInput(0)) << "a whole line is waiting";
    ASSERT_EQ(channel.ReadLine(buffer, count), kCommOk);
    EXPECT_EQ(lineOf(buffer, count), "%02$RD0200\r");
    // The channel holds back "%03" and reports neither a line nor an error, as its wait for the
    // rest has not run out. The next write completes it to "%03$RD0300\r".
    ASSERT_EQ(channel.ReadLine(buffer, count), kCommOk);
    EXPECT_EQ(count, 0) << "the third line is not whole yet";
    peerWrite("$RD0300\r");
    ASSERT_EQ(readWithin(channel, buffer, count), kCommOk);
    EXPECT_EQ(lineOf(buffer, count), "%03$RD0300\r");
}

TEST_P(ChannelOverLink, ReturnsAtOnceWhenNothingIsWaiting)
{
    CommLineBuffer buffer{};
    int count = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(channel.ReadLine(buffer, count), kCommOk);
    EXPECT_EQ(count, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortWaitMs));
}

TEST_P(ChannelOverLink, ALineCutShortBySilenceIsAnError)
{
    peerWrite("%01$RD01");
    CommLineBuffer buffer{};
    int count = 0;
    const CommError e = readWithin(channel, buffer, count);
    EXPECT_EQ(e, GetParam() == 1 ? kCommTcpReceiveFailed : kCommSerialLineWithoutCr);
    // The time-out error still hands over the 8 bytes that came, unlike a TCP close, which gives
    // count 0.
    EXPECT_EQ(lineOf(buffer, count), "%01$RD01");
    EXPECT_TRUE(channel.IsOpen()) << "a slow meter is no broken link";
}

TEST_P(ChannelOverLink, StopsAt128BytesWithoutOverrunningTheBuffer)
{
    // 131 bytes in all: the first read takes 128 of them, which leaves two letters and the CR for
    // the second. The serial error must therefore not throw away the rest.
    peerWrite(std::string(130, 'A') + "\r");
    CommLineBuffer buffer{};
    int count = 0;
    const CommError e = readWithin(channel, buffer, count);
    // The serial reader calls a line without CR an error; the TCP reader
    // hands over what it has.
    EXPECT_EQ(e, GetParam() == 1 ? kCommOk : kCommSerialLineWithoutCr);
    EXPECT_EQ(count, kCommLineBytes);
    ASSERT_EQ(readWithin(channel, buffer, count), kCommOk);
    EXPECT_EQ(lineOf(buffer, count), "AA\r");
}

TEST_P(ChannelOverLink, DiscardsInputThatCameBeforeTheRequest)
{
    peerWrite("%01$late answer\r");
    // The input has to be there before it is discarded, or the test would pass without discarding
    // anything.
    ASSERT_TRUE(channel.WaitForInput(2000)) << "the late answer has arrived";
    channel.DiscardInput();
    EXPECT_TRUE(channel.IsOpen());
    CommLineBuffer buffer{};
    int count = -1;
    EXPECT_EQ(channel.ReadLine(buffer, count), kCommOk);
    EXPECT_EQ(count, 0);
}

TEST_P(ChannelOverLink, ClosesAndOpensAgain)
{
    EXPECT_EQ(channel.Close(), kCommOk);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.Close(), kCommOk) << "closing a closed link is harmless";
    CommLineBuffer buffer{};
    int count = -1;
    EXPECT_EQ(channel.ReadLine(buffer, count), kCommOk);
    EXPECT_EQ(count, 0);
    // Only some failure is asked for, since the code may differ between the kinds of link.
    EXPECT_NE(channel.WriteText("%01#MG0D\r"), kCommOk) << "a frame on a closed link is lost";

    // Opens with the settings from SetUp; Close() must not lose them. TCP makes a new connection
    // that the peer has to accept, while the pseudo-terminal simply stays.
    ASSERT_EQ(channel.Open(), kCommOk);
    if (GetParam() == 1) {
        ASSERT_TRUE(tcp.accept());
    }
    ASSERT_EQ(channel.WriteText("%01#MG0D\r"), kCommOk);
    EXPECT_EQ(peerRead(), "%01#MG0D\r");
}

INSTANTIATE_TEST_SUITE_P(Links, ChannelOverLink, ::testing::Values(0, 1, 2),
                         [](const auto& info) {
                             return std::string(info.param == 0 ? "Serial" : info.param == 1 ? "Tcp" : "Usb");
                         });

// ---- serial line ----

TEST(SerialChannel, OpenFailuresGiveTheirCodesAndLeaveTheChannelClosed)
{
    PtyPeer pty;
    const std::string plainFile = std::string(::testing::TempDir()) + "/not-a-tty";
    // The temporary stream is closed at the end of this statement, so the file exists with its
    // content before the channel tries it.
    std::ofstream(plainFile) << "x";
    struct Case { const char* what; std::string path; int baud; CommError code; };
    // The cases fail at successive steps of Open(): opening the path, reading the terminal
    // settings, which a plain file does not have, and applying new ones. The last case uses a
    // working device, so only its baud rate can be at fault.
    const Case cases[] = {
        {"missing device", "/dev/ordova-no-such-port", 19200, kCommSerialOpenFailed},
        {"no path", "", 19200, kCommSerialOpenFailed},
        {"not a serial device", plainFile, 19200, kCommSerialGetSettingsFailed},
        {"unsupported baud rate", pty.path(), 12345, kCommSerialSetSettingsFailed},
    };
    for (const auto& c : cases) {
        CCommChannel channel;
        ChannelSettings settings = serialSettings(c.path);
        settings.baudRate = c.baud;
        channel.Configure(settings);
        EXPECT_EQ(channel.Open(), c.code) << c.what;
        EXPECT_FALSE(channel.IsOpen()) << c.what;
    }
}

TEST(SerialChannel, ABusyPortIsRefused)
{
    PtyPeer pty;
    CCommChannel first, second;
    configureSerial(first, pty.path());
    configureSerial(second, pty.path());
    ASSERT_EQ(first.Open(), kCommOk);
    EXPECT_EQ(second.Open(), kCommSerialOpenFailed);
    EXPECT_FALSE(second.IsOpen());
    first.Close();
    // Only first.Close() has happened since the refusal, so it is the closing that frees the port.
    EXPECT_EQ(second.Open(), kCommOk);
}

TEST(SerialChannel, ARemovedDeviceClosesTheChannelAndCannotBeReopened)
{
    auto pty = std::make_unique<PtyPeer>();
    const std::string path = pty->path();
    CCommChannel channel;
    configureSerial(channel, path);
    ASSERT_EQ(channel.Open(), kCommOk);
    pty->remove();

    CommLineBuffer buffer{};
    int count = 0;
    EXPECT_EQ(readWithin(channel, buffer, count), kCommSerialReadFailed);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.LastFailure(), kCommSerialReadFailed) << "it says why it closed";
    // Open() below can fail for the expected reason only if the path has really gone.
    EXPECT_EQ(::access(path.c_str(), F_OK), -1) << "the device path is gone";
    EXPECT_EQ(channel.Open(), kCommSerialOpenFailed);
    // The newer failure replaces the read failure that closed the channel.
    EXPECT_EQ(channel.LastFailure(), kCommSerialOpenFailed);
}

TEST(SerialChannel, AWriteToARemovedDeviceFailsAndClosesTheChannel)
{
    PtyPeer pty;
    CCommChannel channel;
    configureSerial(channel, pty.path());
    ASSERT_EQ(channel.Open(), kCommOk);
    pty.remove();
    // No read comes first, so the write itself has to notice the loss and close the channel.
    EXPECT_EQ(channel.WriteText("%01#MG0D\r"), kCommSerialWriteFailed);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.LastFailure(), kCommSerialWriteFailed);
}

// ---- TCP ----

TEST(TcpChannel, ARefusedConnectionIsAFailure)
{
    int port = 0;
    {
        // Destroyed at the end of the block, which leaves a port number that was valid a moment
        // ago but has no listener, so the connection is refused rather than timed out.
        TcpPeer gone;
        port = gone.port();
    }
    CCommChannel channel;
    configureTcp(channel, port);
    EXPECT_EQ(channel.Open(), kCommTcpConnectFailed);
    EXPECT_FALSE(channel.IsOpen());
}

TEST(TcpChannel, PortsOutsideTheTcpRangeAndBadAddressesFailWithoutWrapping)
{
    TcpPeer peer;
    struct Case { const char* address; int port; };
    // Adding or subtracting 65536 gives numbers that become the listener's port when cut to 16
    // bits: for port 40000, both 105536 and -25536 would turn into 40000 and connect.
    const Case cases[] = {
        {"127.0.0.1", 0}, {"127.0.0.1", -1}, {"127.0.0.1", 65536 + peer.port()},
        {"127.0.0.1", peer.port() - 65536}, {"127.0.0.300", peer.port()}, {"", peer.port()},
    };
    for (const auto& c : cases) {
        CCommChannel channel;
        ChannelSettings settings = tcpSettings(c.port);
        settings.remoteAddress = c.address;
        channel.Configure(settings);
        EXPECT_EQ(channel.Open(), kCommTcpConnectFailed) << c.address << ":" << c.port;
        EXPECT_FALSE(channel.IsOpen());
    }
    EXPECT_FALSE(peer.accept(50)) << "no wrapped port reached the listener";
}

TEST(TcpChannel, APeerThatNeverAnswersTimesOutWithinTheConnectTimeOut)
{
    TcpPeer peer(0);
    // With a full queue the system neither accepts nor refuses another connection, so only the
    // channel's own 200 ms time-out can end Open().
    peer.fillAcceptQueue();
    CCommChannel channel;
    configureTcp(channel, peer.port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(channel.Open(), kCommTcpConnectTimeout);
    EXPECT_FALSE(channel.IsOpen());
    // Far beyond the configured wait would be a hang, not slowness.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(TcpChannel, APeerCloseMarksTheChannelClosedAndTheNextOpenReconnects)
{
    TcpPeer peer;
    CCommChannel channel;
    configureTcp(channel, peer.port());
    ASSERT_EQ(channel.Open(), kCommOk);
    ASSERT_TRUE(peer.accept());
    // An unfinished line followed by a close is dropped without an error code, whereas the same
    // line followed by silence gives kCommTcpReceiveFailed and leaves the link open.
    ASSERT_TRUE(peer.write("%01$RD"));
    peer.closeConnection();

    CommLineBuffer buffer{};
    int count = -1;
    EXPECT_EQ(readWithin(channel, buffer, count), kCommOk);
    EXPECT_EQ(count, 0) << "the bytes before the close are no answer";
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.LastFailure(), kCommTcpReceiveFailed) << "it says why it closed";

    ASSERT_EQ(channel.Open(), kCommOk);
    // A successful Open() clears the reason kept from the last closing.
    EXPECT_EQ(channel.LastFailure(), kCommOk);
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(peer.write("%01$RD0100\r"));
    ASSERT_EQ(readWithin(channel, buffer, count), kCommOk);
    EXPECT_EQ(lineOf(buffer, count), "%01$RD0100\r");
}

TEST(TcpChannel, WritingToAClosedPeerNeverKillsTheProgram)
{
    // With the default disposition a SIGPIPE would end this test program.
    std::signal(SIGPIPE, SIG_DFL);
    TcpPeer peer;
    CCommChannel channel;
    configureTcp(channel, peer.port());
    ASSERT_EQ(channel.Open(), kCommOk);
    ASSERT_TRUE(peer.accept());
    peer.closeConnection();
    peer.stopListening();

    // The first write after the close may still be taken; the peer's reset
    // makes a later one fail.
    CommError last = kCommOk;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends when a failed write closes the channel; the deadline keeps a channel that never notices
    // from hanging the test. The short wait in each round gives the peer's reset time to arrive.
    while (channel.IsOpen() && std::chrono::steady_clock::now() < deadline) {
        last = channel.WriteText("%01#MG0D\r");
        channel.WaitForInput(10);
    }
    EXPECT_EQ(last, kCommTcpSendFailed);
    EXPECT_FALSE(channel.IsOpen());
}

TEST(Channel, AnUnknownLinkKindOpensNothing)
{
    CCommChannel channel;
    ChannelSettings settings;
    settings.type = 7;
    channel.Configure(settings);
    // kCommOk does not prove that a link is open: for a type it does not know, Open() reports no
    // error and does nothing, so callers must ask IsOpen().
    EXPECT_EQ(channel.Open(), kCommOk);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.Close(), kCommOk);
}

TEST(Channel, OpenAndCloseFromOneThreadWhileAnotherReadsAndSends)
{
    // The polling thread reads and sends while the user-interface thread
    // opens and closes: no descriptor may be used after it was closed.
    TcpPeer peer(16);
    CCommChannel channel;
    configureTcp(channel, peer.port());
    std::atomic<bool> stop{false};
    std::thread poller([&] {
        CommLineBuffer buffer{};
        int count = 0;
        while (!stop.load()) {
            // Results are ignored on purpose, as the other thread may close the link between any
            // two calls. The test is about the calls overlapping, not about what they deliver.
            channel.WriteText("%01#MG0D\r");
            channel.ReadLine(buffer, count);
        }
    });
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(channel.Open(), kCommOk);
        peer.accept(500);
        peer.write("%01$MG\r");
        channel.Close();
    }
    stop = true;
    // Joined before the last check and before the channel is destroyed. The poller may have gone
    // on after the final Close(), and neither its reads nor its writes may open the link again.
    poller.join();
    EXPECT_FALSE(channel.IsOpen());
}
