#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <string>

// Result of a link operation; 0 is success. The numbers are the ones the
// dialogs and the message table know, so they never change.
enum CommError : int {
    kCommOk = 0,
    kCommSerialOpenFailed = 111,
    kCommSerialGetSettingsFailed = 112,
    kCommSerialSetSettingsFailed = 113,
    kCommSerialTimeoutsFailed = 114,
    kCommTcpStartupFailed = 121,
    kCommTcpSocketFailed = 122,
    kCommTcpNonBlockingFailed = 123,
    kCommTcpConnectWaitFailed = 124,
    kCommTcpConnectTimeout = 125,
    kCommTcpConnectFailed = 126,
    kCommSerialWriteFailed = 211,
    kCommTcpSendWaitFailed = 221,
    kCommTcpSendFailed = 222,
    kCommSerialReadFailed = 311,
    kCommSerialLineWithoutCr = 312,
    kCommTcpReceiveWaitFailed = 321,
    kCommTcpReceiveFailed = 322,
    kCommSerialCloseFailed = 411,
    kCommTcpCloseFailed = 421,
};

// One answer line is read into a buffer of this size; a meter never sends more.
inline constexpr int kCommLineBytes = 128;
using CommLineBuffer = std::array<char, kCommLineBytes>;

// What a channel opens with: the link kind and its address, the serial
// line's device and framing, and the time-outs. The channel table is built
// from the communication settings.
struct ChannelSettings {
    // The network type of the link: 0 serial, 1 TCP, 2 USB virtual serial
    // port; any other value opens nothing.
    int type = 0;
    // TCP: dotted IPv4 address and port of the meter or converter.
    std::string remoteAddress;
    int remotePort = 0;
    uint32_t sendTimeoutMs = 0;      // wait for the socket to take a frame
    uint32_t receiveTimeoutMs = 0;   // silence after a part of an answer that ends it
    uint32_t connectTimeoutMs = 0;   // wait for the connection
    // Serial: device path from the port catalogue, and the port number the
    // user chose (kept for the device check and the messages).
    std::string deviceName;
    int portNumber = 0;
    int baudRate = 0;
    uint8_t byteSize = 0;            // 7 or 8
    uint8_t parity = 0;              // 0 none, 1 odd, 2 even
    uint8_t stopBits = 0;            // 0 one, 2 two stop bits
    uint32_t writeTimeoutMs = 0;     // a whole frame must leave within this
    uint32_t readTimeoutMs = 0;      // silence after a part of an answer line that ends it

    bool operator==(const ChannelSettings&) const = default;
};

// One link to the meters: a serial line or USB virtual serial port (by device
// path), or a TCP connection. Callers use Open, Close, WriteText, ReadLine and
// DiscardInput and never need to know which kind of link they hold.
//
// Threads: every link operation takes the channel's own lock, so an open,
// close, send or read may come from any thread and a descriptor is never
// closed under a thread that is waiting on it. The lock is always the
// innermost one (the channel calls nothing outside itself). IsOpen() needs no
// lock. The settings, too, go in and out under that lock only (Configure,
// Settings), so the user-interface thread may rebuild the channel table while
// the polling thread opens a link without holding the model's lock.
//
// Reading never waits for an answer: ReadLine takes what the link has in one
// read and hands out a line once its CR is there, keeping any bytes beyond it
// for the next line. WaitForInput lets a caller sleep until bytes come.
//
// A link that fails while in use (the peer closed, a read or write error, a
// vanished device) is marked closed at once, so the next Open reconnects.
class CCommChannel
{
public:
    CCommChannel() = default;
    ~CCommChannel();
    CCommChannel(const CCommChannel&) = delete;
    CCommChannel& operator=(const CCommChannel&) = delete;

    // Takes new settings; an open link stays as it is, so they count from
    // the next Open.
    void Configure(const ChannelSettings& settings);
    ChannelSettings Settings() const;

    bool IsOpen() const { return m_isOpen.load(std::memory_order_acquire) != 0; }

    // For the messages about a link that cannot be used, readable while
    // another thread connects: the link as the user knows it ("address:port"
    // of a TCP link, "COMn (device)" of a serial line), and what left it
    // closed: the error of the last Open, or of the read or write that found
    // the link broken (a hung-up line, a vanished device, a peer that
    // closed). kCommOk once it opened, after a Close by the program and
    // after a new configuration.
    std::string LinkName() const;
    CommError LastFailure() const { return static_cast<CommError>(m_lastFailure.load()); }

    // By link kind; an unknown kind opens nothing and returns 0. Opening an
    // open channel keeps it as it is.
    CommError Open();
    CommError Close();
    // Closes a link found unusable from outside (its device went away),
    // keeping the reason until it opens again.
    void CloseAsFailed(CommError reason);
    // Sends a NUL-terminated text as it stands (the frame with its block
    // check and CR); on a closed channel the text is lost and an error comes
    // back, which callers may ignore: the missing answer times out.
    CommError WriteText(const char* text);
    // Hands out one answer line ending in CR once it has come. Returns at
    // once: byteCount is 0 while nothing or only a part of a line is there.
    // A part that stays without its CR for the read time-out, or that fills
    // the buffer, comes out as it is with an error (on TCP a full buffer
    // comes out without one).
    CommError ReadLine(CommLineBuffer& buffer, int& byteCount);
    // The bytes of a line that the link keeps back from ReadLine, waiting for
    // its CR (as of the last read); empty when there are none.
    std::string PartialLine() const;
    // Sleeps until the link has bytes to read or a whole line is waiting,
    // for at most timeoutMs; true when there is something to read. A closed
    // link sleeps the whole time.
    bool WaitForInput(uint32_t timeoutMs) const;
    // Drops whatever the link has received and nobody has read, so that a
    // late answer to an earlier request is never taken for the next one.
    void DiscardInput();

    CommError OpenSerial();
    CommError WriteSerial(const char* text);
    CommError CloseSerial();

    CommError OpenTcp();
    CommError SendTcp(const char* text);
    CommError CloseTcp();

private:
    using Clock = std::chrono::steady_clock;

    // Appends what the descriptor has to m_pending in one read; false when
    // the link broke (it is then closed).
    bool FillPendingLocked();
    // The next line of m_pending, by the rules of ReadLine.
    CommError TakeLineLocked(CommLineBuffer& buffer, int& byteCount);
    bool HasWholeLineLocked() const;
    CommError OpenSerialLocked();
    CommError CloseSerialLocked();
    CommError OpenTcpLocked();
    CommError CloseTcpLocked();
    // Whether the serial side serves the channel: what is open decides, else
    // its kind (the settings may change the kind while a link is open).
    bool IsSerialSideLocked() const;
    // Closes the link that an operation found broken, naming why.
    void CloseBrokenLocked(CommError reason);
    void MarkOpen(bool open) { m_isOpen.store(open ? 1 : 0, std::memory_order_release); }

    mutable std::mutex m_mutex;
    ChannelSettings m_settings;
    // Never held while the channel's own lock is: Open holds that one for a
    // whole connection attempt.
    mutable std::mutex m_nameMutex;
    std::string m_linkName;
    std::atomic<int> m_lastFailure{kCommOk};
    std::atomic<int> m_isOpen{0};
    // Bytes read from the link that no line took yet, and when the last of
    // them came.
    std::string m_pending;
    Clock::time_point m_lastByte{};
    int m_handle = -1;   // serial device
    int m_socket = -1;   // TCP socket
    sockaddr_in m_remoteSockAddr{};
};
