/*
 * Drives a simulated meter from the client's end, through a pseudo-terminal or a TCP socket, and
 * compares the bytes that come back with exact expected lines ending in CR. Most tests add
 * stations, open an endpoint, queue faults if needed, send a request, then read the answer and
 * sometimes the simulator's frame log. The client helpers block in poll or in Qt's waitFor calls,
 * so the simulator has to answer without help from this thread's event loop. One test feeds the
 * outbox directly and pumps events itself.
 */
#include "tools/metersim/LinkOutbox.h"
#include "tools/metersim/MeterSimulator.h"
#include "tools/metersim/Wire.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace metersim;

namespace {

// Upper limit for waits that normally end early. Checks that expect silence use shorter times,
// since they may sit out the whole wait.
constexpr int kWaitMs = 3000;

// The serial side as the program has it: the slave device, raw.
class SerialSide {
public:
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps reads from hanging. A failed open leaves -1, which isOpen reports.
    explicit SerialSide(const QString& path)
        : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        termios tio{};
        if (m_fd >= 0 && tcgetattr(m_fd, &tio) == 0) {
            // Raw mode turns off echo, line editing and the translation of CR to newline. Without
            // it a CR could arrive as a newline and readLine would not see its end.
            cfmakeraw(&tio);
            tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~SerialSide()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    // A short write fails the test, but the assertion returns only from this helper; the caller
    // runs on.
    void write(const QByteArray& bytes) { ASSERT_EQ(::write(m_fd, bytes.constData(), bytes.size()), bytes.size()); }

    // Everything up to and with the CR, or what came before the time ran out.
    QByteArray readLine(int timeoutMs)
    {
        QByteArray line;
        QElapsedTimer timer;
        timer.start();
        // Polling in slices of 50 ms lets the time limit be checked even when nothing arrives.
        while (!line.endsWith('\r') && timer.elapsed() < timeoutMs) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            // After a hangup poll returns at once each time, so going on would spin until the time
            // ran out.
            if (p.revents & (POLLHUP | POLLERR))
                break;
            // One byte at a time, so that nothing after the CR is taken from the next line.
            char c;
            if (::read(m_fd, &c, 1) == 1)
                line += c;
        }
        return line;
    }

    // Every byte up to and with the CR, each with the time it was read at,
    // in milliseconds of clock.
    std::vector<std::pair<char, qint64>> readTimedLine(const QElapsedTimer& clock, int timeoutMs)
    {
        // The limit counts from the start of the caller's clock, not from this call.
        std::vector<std::pair<char, qint64>> bytes;
        while ((bytes.empty() || bytes.back().first != '\r') && clock.elapsed() < timeoutMs) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char chunk[64];
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            // The clock is read after the bytes, so a stamp may be late but not early; bytes of
            // one chunk share it.
            const qint64 at = clock.elapsed();
            for (ssize_t i = 0; i < n; ++i)
                bytes.emplace_back(chunk[i], at);
        }
        return bytes;
    }

private:
    int m_fd;
};

bool connectTo(QTcpSocket& socket, quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(kWaitMs);
}

// The wait starts anew for each chunk. Bytes after a CR in the same chunk are taken too, so this
// suits one answer at a time.
QByteArray readLine(QTcpSocket& socket)
{
    QByteArray line;
    while (!line.endsWith('\r') && socket.waitForReadyRead(kWaitMs))
        line += socket.readAll();
    return line;
}

// A reply held back behind a meter's late answer is counted from when its
// frame came, the late one from when its own came: on a loaded machine the
// two may round to times in the wrong order, and the line must still carry
// them in the order the meter answers.
TEST(LinkOutbox, AReplyHeldBehindALateOneGoesAfterItWhateverItsTime)
{
    QObject link;
    QByteArray written;
    LinkOutbox* outbox = LinkOutbox::of(&link, [&](const QByteArray& bytes) { written += bytes; }, [] {});
    // By time alone the order would be other (0), held (40), late (60). The flag set on the second
    // reply must keep it behind the late one, while the third, without it, may overtake both.
    outbox->post(Reply{60, "late\r", false, false});
    outbox->post(Reply{40, "held\r", false, true});
    outbox->post(Reply{0, "other\r", false, false});
    QElapsedTimer waited;
    waited.start();
    while (written.count('\r') < 3 && waited.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(written, QByteArray("other\rlate\rheld\r")) << "another meter's answer may go first";
}

TEST(Endpoint, Pty_AnswersThroughTheDeviceAndLogsTheFrame)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("meters"));
    MeterSimulator sim;
    ASSERT_TRUE(sim.addStation(5, Model::QZ2E));
    const QString device = sim.openPty(link);
    ASSERT_FALSE(device.isEmpty()) << sim.errorString().toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), device);

    SerialSide serial(link);
    ASSERT_TRUE(serial.isOpen());
    // The last two digits are the block check, the XOR of the characters before them in hex:
    // 25^30^35^23^52^54 = 05. The frame ending in 06 further down is therefore wrong by one.
    serial.write("%05#RT05\r");
    EXPECT_EQ(serial.readLine(kWaitMs), "%05$RT991300\r");

    ASSERT_TRUE(sim.waitForFrames(1, kWaitMs));
    const FrameRecord record = sim.frames().constFirst();
    EXPECT_EQ(record.link, "pty1");
    EXPECT_EQ(record.frame, "%05#RT05");
    EXPECT_EQ(record.station, 5);
    EXPECT_TRUE(record.blockCheckOk);
    EXPECT_EQ(record.answer, "%05$RT991300\r");

    // A bad block check is counted and left unanswered.
    serial.write("%05#RT06\r");
    EXPECT_EQ(serial.readLine(300), QByteArray());
    EXPECT_EQ(sim.badBlockChecks(5), 1);

    sim.closeEndpoints();
    // isSymLink is also true for a link whose target is gone, so this shows that the link itself
    // was removed.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(Endpoint, Pty_DroppedLinkComesBackBehindTheSameSymlink)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("meters"));
    MeterSimulator sim;
    sim.addStation(1, Model::QZ6C);
    ASSERT_FALSE(sim.openPty(link).isEmpty());
    sim.addFault(1, Fault{FaultKind::CloseLink});
    {
        // The inner scope closes this descriptor before the retries, which must open whatever
        // device the link then points to.
        SerialSide serial(link);
        serial.write("%01#RT01\r");
        EXPECT_EQ(serial.readLine(1000), QByteArray());
    }
    // As a replugged adapter: a new device appears behind the link.
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    // Each attempt opens the link afresh, as it may be missing or still lead to the old device.
    // The fault was used up by the first request, so a later one gets a normal answer.
    while (answer.isEmpty() && timer.elapsed() < 5 * kWaitMs) {
        QThread::msleep(100);
        SerialSide serial(link);
        if (!serial.isOpen())
            continue;
        serial.write("%01#RT01\r");
        answer = serial.readLine(300);
    }
    EXPECT_EQ(answer, "%01$RT991106\r");
}

TEST(Endpoint, Tcp_ServesOnlyTheStationsBehindThePort)
{
    MeterSimulator sim;
    sim.addStation(5, Model::QZ2E);
    sim.addStation(6, Model::QZ2E);
    // Port 0 lets the system pick a free port, and the call returns the one chosen.
    const quint16 port = sim.listenTcp(0, {5});
    ASSERT_NE(port, 0) << sim.errorString().toStdString();

    QTcpSocket socket;
    ASSERT_TRUE(connectTo(socket, port));
    socket.write("%05#RT05\r");
    EXPECT_EQ(readLine(socket), "%05$RT991300\r");

    socket.write("%06#RT06\r");
    socket.waitForBytesWritten(kWaitMs);
    // Waiting for the logged frame first makes the silence below mean "received and not answered"
    // rather than "not yet arrived".
    ASSERT_TRUE(sim.waitForFrames(2, kWaitMs));
    EXPECT_FALSE(socket.waitForReadyRead(300));
    EXPECT_FALSE(sim.frames().constLast().addressed);
    EXPECT_EQ(sim.frames().constLast().link, QStringLiteral("tcp:%1").arg(port));
}

TEST(Endpoint, Tcp_SplitAnswerArrivesWholeAndClosedLinkAcceptsAgain)
{
    MeterSimulator sim;
    sim.addStation(5, Model::QZ2E);
    const quint16 port = sim.listenTcp();
    Fault split{FaultKind::SplitAnswer};
    split.value = 4;
    split.delayMs = 20;
    sim.addFault(5, split);
    // Faults are used in the order they were added, one per request: the first answer is split,
    // the second request closes the link, the third meets no fault.
    sim.addFault(5, Fault{FaultKind::CloseLink});

    QTcpSocket socket;
    ASSERT_TRUE(connectTo(socket, port));
    socket.write("%05#RT05\r");
    EXPECT_EQ(readLine(socket), "%05$RT991300\r");
    socket.write("%05#RT05\r");
    // waitForDisconnected returns false on a socket that is already unconnected, so the state is
    // tested first.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(kWaitMs));

    QTcpSocket again;
    ASSERT_TRUE(connectTo(again, port));
    again.write("%05#RT05\r");
    EXPECT_EQ(readLine(again), "%05$RT991300\r");
}

TEST(Endpoint, Tcp_LateDuplicateFollowsTheAnswer)
{
    MeterSimulator sim;
    sim.addStation(5, Model::QZ2E);
    const quint16 port = sim.listenTcp();
    Fault duplicate{FaultKind::LateDuplicate};
    duplicate.delayMs = 100;
    sim.addFault(5, duplicate);

    QTcpSocket socket;
    ASSERT_TRUE(connectTo(socket, port));
    socket.write("%05#RT05\r");
    QByteArray both;
    // Counts CRs because the two answers may come in one chunk or in several.
    while (both.count('\r') < 2 && socket.waitForReadyRead(kWaitMs))
        both += socket.readAll();
    EXPECT_EQ(both, "%05$RT991300\r%05$RT991300\r");
}

struct LatePacedCase {
    int baud;
    int lateMs;
};

class EndpointPacedLateAnswer : public testing::TestWithParam<LatePacedCase> {};

// However late the answer and however coarse the timers that wait for it,
// a line carries its bytes in order, each no sooner than the wire allows.
TEST_P(EndpointPacedLateAnswer, ArrivesWholeInOrderAndNoByteBeforeItsTime)
{
    const LatePacedCase c = GetParam();
    QTemporaryDir dir;
    MeterSimulator sim;
    ASSERT_TRUE(sim.addStation(1, Model::QZ6C));
    QString error;
    // 8N1 puts ten bits on the wire for a byte, so 2400 baud takes about 4.17 ms for each.
    const std::optional<WireTiming> wire = WireTiming::parse(QStringLiteral("%1:8N1").arg(c.baud), &error);
    ASSERT_TRUE(wire);
    sim.setWireTiming(*wire);
    Fault late{FaultKind::LateAnswer};
    late.delayMs = c.lateMs;
    sim.addFault(1, late);
    const QString link = dir.filePath(QStringLiteral("meters"));
    ASSERT_FALSE(sim.openPty(link).isEmpty()) << sim.errorString().toStdString();
    SerialSide serial(link);
    ASSERT_TRUE(serial.isOpen());

    const QByteArray request = wire::withBlockCheck("%01#RDD0005000055");
    QElapsedTimer clock;
    clock.start();
    serial.write(request);
    const auto received = serial.readTimedLine(clock, c.lateMs + 20 * kWaitMs);

    ASSERT_TRUE(sim.waitForFrames(1, kWaitMs));
    const QByteArray answer = sim.frames().constLast().answer;
    ASSERT_GT(answer.size(), 20);
    QByteArray bytes;
    for (const auto& [byte, atMs] : received)
        bytes += byte;
    EXPECT_EQ(bytes, answer);
    // The size check above does not stop the test, so the loop is bounded by both lengths.
    for (size_t i = 0; i < received.size() && i < size_t(answer.size()); ++i) {
        // A byte is due after the whole request, the delay and the answer's bytes up to and with
        // itself. At 2400 baud, 1200 ms late, a 20-byte request puts the first answer byte at 1200
        // + 21 * 4.17, about 1287 ms. The due time is cut to whole milliseconds because the
        // clock's stamps are too.
        const qint64 dueUs = qint64(c.lateMs) * 1000 + wire->bytesUs(request.size() + qsizetype(i) + 1);
        EXPECT_GE(received[i].second, dueUs / 1000) << "byte " << i << " came before the wire could carry it";
    }
}

INSTANTIATE_TEST_SUITE_P(Bauds, EndpointPacedLateAnswer,
    testing::Values(LatePacedCase{2400, 1200}, LatePacedCase{2400, 2500}, LatePacedCase{2400, 10000},
                    LatePacedCase{9600, 1200}, LatePacedCase{9600, 2500}, LatePacedCase{9600, 10000},
                    LatePacedCase{19200, 1200}, LatePacedCase{19200, 2500}, LatePacedCase{19200, 10000}),
    [](const testing::TestParamInfo<LatePacedCase>& info) {
        // Test names must be unique and hold only letters and digits, as in Baud2400Late1200ms.
        return "Baud" + std::to_string(info.param.baud) + "Late" + std::to_string(info.param.lateMs) + "ms";
    });

} // namespace
