#include "platform/CCommChannel.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kLinkSerial = 0;
constexpr int kLinkTcp = 1;
constexpr int kLinkUsb = 2;

constexpr char kCarriageReturn = '\r';
constexpr int kMinTcpPort = 1;
constexpr int kMaxTcpPort = 65535;
// Bytes thrown away per read while emptying a link's input, and in all: a
// peer that never stops sending must not keep the caller here for good.
constexpr size_t kDiscardChunk = 256;
constexpr size_t kMaxDiscardBytes = 64 * 1024;
// What one read takes from the link at most: several answers' worth, so that
// whatever came since the last look is read in one call.
constexpr size_t kReadChunk = 512;

struct BaudCode { int baud; speed_t code; };
constexpr BaudCode kBaudCodes[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool IsSerialKind(int type) { return type == kLinkSerial || type == kLinkUsb; }

enum class Wait { Ready, TimedOut, Failed };

// Waits for events on fd for at most timeoutMs, across interruptions and
// beyond what one poll() call can wait. revents tells what happened.
Wait WaitForFd(int fd, short events, uint32_t timeoutMs, short& revents)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int slice = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, slice);
        if (r > 0) {
            revents = p.revents;
            return Wait::Ready;
        }
        if (r < 0 && errno != EINTR)
            return Wait::Failed;
        if (r == 0 && left <= INT_MAX)
            return Wait::TimedOut;
    }
}

constexpr short kBrokenLink = POLLERR | POLLHUP | POLLNVAL;

void ApplyRawLine(termios& t)
{
    // Binary transfer: no line editing, echo, signals or character mapping,
    // and no software or hardware flow control.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
    t.c_iflag |= INPCK;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

bool ApplyFraming(termios& t, int baudRate, uint8_t byteSize, uint8_t parity, uint8_t stopBits)
{
    const auto baud = std::find_if(std::begin(kBaudCodes), std::end(kBaudCodes),
                                   [&](const BaudCode& b) { return b.baud == baudRate; });
    if (baud == std::end(kBaudCodes) || (byteSize != 7 && byteSize != 8))
        return false;
    if (cfsetispeed(&t, baud->code) != 0 || cfsetospeed(&t, baud->code) != 0)
        return false;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
    t.c_cflag |= byteSize == 7 ? CS7 : CS8;
    if (parity == 1)
        t.c_cflag |= PARENB | PARODD;
    else if (parity == 2)
        t.c_cflag |= PARENB;
    if (stopBits == 2)
        t.c_cflag |= CSTOPB;
    return true;
}

// Pseudo-terminal slaves (majors 136..143) stand in for meters in tests and
// behind converters; they carry no parity, and the C library refuses a
// setting with parity on them.
bool IsPseudoTerminal(int fd)
{
    constexpr unsigned kFirstPtyMajor = 136;
    constexpr unsigned kLastPtyMajor = 143;
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= kFirstPtyMajor &&
           major(st.st_rdev) <= kLastPtyMajor;
}

void CloseQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Writes all of data within timeoutMs. Returns false on a time-out or error;
// broken is set when the link itself failed.
bool WriteAll(int fd, const char* data, size_t size, uint32_t timeoutMs, bool socket, bool& broken)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    broken = false;
    size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL: a peer that went away must not kill the program.
        const ssize_t n = socket ? ::send(fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT)
                                 : ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            broken = true;
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        short revents = 0;
        if (WaitForFd(fd, POLLOUT, static_cast<uint32_t>(std::min<long long>(left, UINT32_MAX)), revents) !=
            Wait::Ready)
            return false;
        if ((revents & POLLOUT) == 0 && (revents & kBrokenLink) != 0) {
            broken = true;
            return false;
        }
    }
    return true;
}

} // namespace

CCommChannel::~CCommChannel()
{
    std::lock_guard lock(m_mutex);
    if (m_handle >= 0)
        CloseSerialLocked();
    if (m_socket >= 0)
        CloseTcpLocked();
}

void CCommChannel::Configure(const ChannelSettings& settings)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_settings == settings)
            return;
        m_settings = settings;
    }
    std::string name;
    if (IsSerialKind(settings.type)) {
        name = "COM" + std::to_string(settings.portNumber);
        if (!settings.deviceName.empty())
            name += " (" + settings.deviceName + ")";
    } else if (settings.type == kLinkTcp) {
        name = settings.remoteAddress + ":" + std::to_string(settings.remotePort);
    }
    const std::lock_guard nameLock(m_nameMutex);
    m_linkName = std::move(name);
    m_lastFailure = kCommOk;
}

std::string CCommChannel::LinkName() const
{
    const std::lock_guard lock(m_nameMutex);
    return m_linkName;
}

ChannelSettings CCommChannel::Settings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

CommError CCommChannel::Open()
{
    std::lock_guard lock(m_mutex);
    CommError result = kCommOk;
    if (!IsOpen() && IsSerialKind(m_settings.type))
        result = OpenSerialLocked();
    else if (!IsOpen() && m_settings.type == kLinkTcp)
        result = OpenTcpLocked();
    m_lastFailure = result;
    return result;
}

CommError CCommChannel::Close()
{
    std::lock_guard lock(m_mutex);
    m_lastFailure = kCommOk;
    if (IsSerialSideLocked())
        return CloseSerialLocked();
    if (m_socket >= 0 || m_settings.type == kLinkTcp)
        return CloseTcpLocked();
    return kCommOk;
}

void CCommChannel::CloseAsFailed(CommError reason)
{
    std::lock_guard lock(m_mutex);
    CloseBrokenLocked(reason);
}

void CCommChannel::CloseBrokenLocked(CommError reason)
{
    if (IsSerialSideLocked())
        CloseSerialLocked();
    else
        CloseTcpLocked();
    m_lastFailure = reason;
}

bool CCommChannel::IsSerialSideLocked() const
{
    return m_handle >= 0 || (m_socket < 0 && IsSerialKind(m_settings.type));
}

CommError CCommChannel::WriteText(const char* text)
{
    bool serial = false;
    {
        std::lock_guard lock(m_mutex);
        serial = IsSerialSideLocked();
    }
    return serial ? WriteSerial(text) : SendTcp(text);
}

CommError CCommChannel::ReadLine(CommLineBuffer& buffer, int& byteCount)
{
    std::lock_guard lock(m_mutex);
    byteCount = 0;
    buffer.fill(0);
    if (m_handle < 0 && m_socket < 0)
        return kCommOk;
    const bool serial = m_handle >= 0;
    if (!HasWholeLineLocked() && !FillPendingLocked())
        return serial ? kCommSerialReadFailed : kCommTcpReceiveFailed;
    if (m_handle < 0 && m_socket < 0)
        return kCommOk;  // the peer closed: what came before its close is no whole answer
    return TakeLineLocked(buffer, byteCount);
}

std::string CCommChannel::PartialLine() const
{
    std::lock_guard lock(m_mutex);
    return HasWholeLineLocked() ? std::string() : m_pending;
}

bool CCommChannel::HasWholeLineLocked() const
{
    const size_t limit = std::min(m_pending.size(), static_cast<size_t>(kCommLineBytes));
    return m_pending.size() >= static_cast<size_t>(kCommLineBytes) ||
           std::memchr(m_pending.data(), kCarriageReturn, limit) != nullptr;
}

bool CCommChannel::FillPendingLocked()
{
    const bool serial = m_handle >= 0;
    const int fd = serial ? m_handle : m_socket;
    char chunk[kReadChunk];
    ssize_t n = 0;
    do {
        n = serial ? ::read(fd, chunk, sizeof chunk) : ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        m_pending.append(chunk, static_cast<size_t>(n));
        m_lastByte = Clock::now();
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return true;  // nothing new
    // A serial line in raw mode reads nothing as 0 bytes, and so does a
    // hung-up one: only the hang-up shows in poll().
    short revents = 0;
    if (serial && n == 0 && (WaitForFd(fd, POLLIN, 0, revents) != Wait::Ready || (revents & kBrokenLink) == 0))
        return true;
    // End of file or an error: a hung-up line, an unplugged adapter, a closed
    // pseudo-terminal, a reset connection. A TCP peer that closed in order
    // is no error, only the end of the link.
    m_pending.clear();
    if (serial) {
        CloseBrokenLocked(kCommSerialReadFailed);
        return false;
    }
    CloseBrokenLocked(kCommTcpReceiveFailed);
    return n == 0;
}

CommError CCommChannel::TakeLineLocked(CommLineBuffer& buffer, int& byteCount)
{
    const bool serial = m_handle >= 0;
    const size_t limit = std::min(m_pending.size(), static_cast<size_t>(kCommLineBytes));
    const void* cr = std::memchr(m_pending.data(), kCarriageReturn, limit);
    size_t take = 0;
    CommError result = kCommOk;
    if (cr) {
        take = static_cast<size_t>(static_cast<const char*>(cr) - m_pending.data()) + 1;
    } else if (m_pending.size() >= static_cast<size_t>(kCommLineBytes)) {
        // A meter never sends so much without a CR: handed out as it is.
        take = kCommLineBytes;
        result = serial ? kCommSerialLineWithoutCr : kCommOk;
    } else if (!m_pending.empty()) {
        const uint32_t silenceMs = serial ? m_settings.readTimeoutMs : m_settings.receiveTimeoutMs;
        if (Clock::now() - m_lastByte < std::chrono::milliseconds(silenceMs))
            return kCommOk;  // the rest of the line may still come
        take = m_pending.size();
        result = serial ? kCommSerialLineWithoutCr : kCommTcpReceiveFailed;
    }
    std::copy_n(m_pending.data(), take, buffer.data());
    m_pending.erase(0, take);
    byteCount = static_cast<int>(take);
    return result;
}

bool CCommChannel::WaitForInput(uint32_t timeoutMs) const
{
    int fd = -1;
    {
        std::lock_guard lock(m_mutex);
        if (HasWholeLineLocked())
            return true;
        fd = m_handle >= 0 ? m_handle : m_socket;
    }
    if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    // Without the lock, so that a close from another thread never waits for
    // this: a descriptor closed meanwhile only ends the wait early or lets it
    // run to its end, and the next read sees the closed link.
    short revents = 0;
    return WaitForFd(fd, POLLIN, timeoutMs, revents) == Wait::Ready;
}

void CCommChannel::DiscardInput()
{
    std::lock_guard lock(m_mutex);
    m_pending.clear();
    if (m_handle >= 0) {
        ::tcflush(m_handle, TCIFLUSH);
        return;
    }
    if (m_socket < 0)
        return;
    char scratch[kDiscardChunk];
    for (size_t dropped = 0; dropped < kMaxDiscardBytes;) {
        const ssize_t n = ::recv(m_socket, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n > 0) {
            dropped += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            CloseBrokenLocked(kCommTcpReceiveFailed); // the peer closed or the connection broke
        return;
    }
}

// ---- serial line and USB virtual serial port ----

CommError CCommChannel::OpenSerial()
{
    std::lock_guard lock(m_mutex);
    return OpenSerialLocked();
}

CommError CCommChannel::OpenSerialLocked()
{
    if (m_handle >= 0)
        return kCommOk;
    if (m_settings.deviceName.empty())
        return kCommSerialOpenFailed;
    // Non-blocking, so that opening a line without carrier does not hang.
    int fd = ::open(m_settings.deviceName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return kCommSerialOpenFailed;
    // The line is ours alone: a second program, or a second channel on the
    // same device, is refused as a busy port.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        CloseQuietly(fd);
        return kCommSerialOpenFailed;
    }
    ::ioctl(fd, TIOCEXCL);

    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        CloseQuietly(fd);
        return kCommSerialGetSettingsFailed;
    }
    ApplyRawLine(settings);
    const uint8_t parity = IsPseudoTerminal(fd) ? 0 : m_settings.parity;
    if (!ApplyFraming(settings, m_settings.baudRate, m_settings.byteSize, parity, m_settings.stopBits) ||
        ::tcsetattr(fd, TCSANOW, &settings) != 0) {
        ::ioctl(fd, TIOCNXCL);
        CloseQuietly(fd);
        return kCommSerialSetSettingsFailed;
    }
    // Every wait is a poll() bounded by the channel's time-outs, which needs
    // the descriptor to stay non-blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        ::ioctl(fd, TIOCNXCL);
        CloseQuietly(fd);
        return kCommSerialTimeoutsFailed;
    }
    // Pseudo-terminals have no modem lines; that is no error.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines);

    m_handle = fd;
    MarkOpen(true);
    return kCommOk;
}

CommError CCommChannel::WriteSerial(const char* text)
{
    std::lock_guard lock(m_mutex);
    const size_t size = text ? std::strlen(text) : 0;
    if (m_handle < 0 || size == 0)
        return kCommSerialWriteFailed;
    bool broken = false;
    if (WriteAll(m_handle, text, size, m_settings.writeTimeoutMs, false, broken))
        return kCommOk;
    if (broken)
        CloseBrokenLocked(kCommSerialWriteFailed);
    return kCommSerialWriteFailed;
}

CommError CCommChannel::CloseSerial()
{
    std::lock_guard lock(m_mutex);
    return CloseSerialLocked();
}

CommError CCommChannel::CloseSerialLocked()
{
    if (m_handle < 0) {
        MarkOpen(false);
        return kCommOk;
    }
    m_pending.clear();
    int lines = TIOCM_DTR;
    ::ioctl(m_handle, TIOCMBIC, &lines);
    ::tcflush(m_handle, TCIOFLUSH);
    ::ioctl(m_handle, TIOCNXCL);
    // The descriptor is gone even when close() reports an error, so the
    // channel counts as closed either way.
    const int r = ::close(m_handle);
    m_handle = -1;
    MarkOpen(false);
    return r == 0 ? kCommOk : kCommSerialCloseFailed;
}

// ---- TCP ----

CommError CCommChannel::OpenTcp()
{
    std::lock_guard lock(m_mutex);
    return OpenTcpLocked();
}

CommError CCommChannel::OpenTcpLocked()
{
    if (m_socket >= 0)
        return kCommOk;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // A port that does not fit TCP is refused, never wrapped into another one.
    if (m_settings.remotePort < kMinTcpPort || m_settings.remotePort > kMaxTcpPort ||
        ::inet_pton(AF_INET, m_settings.remoteAddress.c_str(), &address.sin_addr) != 1)
        return kCommTcpConnectFailed;
    address.sin_port = htons(static_cast<uint16_t>(m_settings.remotePort));

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kCommTcpSocketFailed;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        CloseQuietly(fd);
        return kCommTcpNonBlockingFailed;
    }

    m_remoteSockAddr = address;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&m_remoteSockAddr), sizeof m_remoteSockAddr) != 0) {
        if (errno != EINPROGRESS) {
            CloseQuietly(fd);
            return kCommTcpConnectFailed;
        }
        short revents = 0;
        const Wait w = WaitForFd(fd, POLLOUT, m_settings.connectTimeoutMs, revents);
        if (w != Wait::Ready) {
            CloseQuietly(fd);
            return w == Wait::TimedOut ? kCommTcpConnectTimeout : kCommTcpConnectWaitFailed;
        }
        // Writable only says the attempt ended: a refused or reset connection
        // ends it too, and must not count as made.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            CloseQuietly(fd);
            return kCommTcpConnectFailed;
        }
    }
    m_socket = fd;
    MarkOpen(true);
    return kCommOk;
}

CommError CCommChannel::SendTcp(const char* text)
{
    std::lock_guard lock(m_mutex);
    const size_t size = text ? std::strlen(text) : 0;
    if (m_socket < 0)
        return kCommTcpSendFailed;
    short revents = 0;
    if (WaitForFd(m_socket, POLLOUT, m_settings.sendTimeoutMs, revents) == Wait::Failed)
        return kCommTcpSendWaitFailed;
    if (size == 0)
        return kCommOk;
    bool broken = false;
    if (WriteAll(m_socket, text, size, m_settings.sendTimeoutMs, true, broken))
        return kCommOk;
    if (broken)
        CloseBrokenLocked(kCommTcpSendFailed);
    return kCommTcpSendFailed;
}

CommError CCommChannel::CloseTcp()
{
    std::lock_guard lock(m_mutex);
    return CloseTcpLocked();
}

CommError CCommChannel::CloseTcpLocked()
{
    if (m_socket < 0) {
        MarkOpen(false);
        return kCommOk;
    }
    m_pending.clear();
    // close() releases the descriptor even when it reports an error; keeping
    // the number would only let a later close hit somebody else's socket.
    const int r = ::close(m_socket);
    m_socket = -1;
    MarkOpen(false);
    return r == 0 ? kCommOk : kCommTcpCloseFailed;
}
