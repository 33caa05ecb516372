#pragma once

#include <array>
#include <atomic>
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

// One link to the meters: a serial line or USB virtual serial port (by device
// path), or a TCP connection. Callers use Open, Close, WriteText, ReadLine and
// DiscardInput and never need to know which kind of link they hold.
//
// Threads: every link operation takes the channel's own lock, so an open,
// close, send or read may come from any thread and a descriptor is never
// closed under a thread that is waiting on it. The lock is always the
// innermost one (the channel calls nothing outside itself). IsOpen() needs no
// lock. The parameter fields are plain data, written only while the channel
// table is built (on the user-interface thread, under the model's lock) and
// read by Open: the polling thread opens only under the model's lock, and the
// user-interface thread never builds and opens at the same time, so the
// writes and the reads never meet.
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

    // The network type of the link: 0 serial, 1 TCP, 2 USB virtual serial
    // port; any other value opens nothing.
    int m_type = 0;
    // TCP: dotted IPv4 address and port of the meter or converter.
    std::string m_remoteAddress;
    int m_remotePort = 0;
    uint32_t m_sendTimeoutMs = 0;      // wait for the socket to take a frame
    uint32_t m_receiveTimeoutMs = 0;   // wait for each further byte of an answer
    uint32_t m_connectTimeoutMs = 0;   // wait for the connection
    // Serial: device path from the port catalogue, and the port number the
    // user chose (kept for the device check and the messages).
    std::string m_deviceName;
    int m_portNumber = 0;
    int m_baudRate = 0;
    uint8_t m_byteSize = 0;            // 7 or 8
    uint8_t m_parity = 0;              // 0 none, 1 odd, 2 even
    uint8_t m_stopBits = 0;            // 0 one, 2 two stop bits
    uint32_t m_writeTimeoutMs = 0;     // a whole frame must leave within this
    uint32_t m_readTimeoutMs = 0;      // wait for each byte of an answer line

    bool IsOpen() const { return m_isOpen.load(std::memory_order_acquire) != 0; }

    // By link kind; an unknown kind opens nothing and returns 0. Opening an
    // open channel keeps it as it is.
    CommError Open();
    CommError Close();
    // Sends a NUL-terminated text as it stands (the frame with its block
    // check and CR); on a closed channel the text is lost and an error comes
    // back, which callers may ignore: the missing answer times out.
    CommError WriteText(const char* text);
    // Reads one answer line ending in CR. Returns at once with byteCount 0
    // when nothing is waiting.
    CommError ReadLine(CommLineBuffer& buffer, int& byteCount);
    // Drops whatever the link has received and nobody has read, so that a
    // late answer to an earlier request is never taken for the next one.
    void DiscardInput();

    CommError OpenSerial();
    CommError WriteSerial(const char* text);
    CommError ReadSerialLine(CommLineBuffer& buffer, int& byteCount);
    CommError CloseSerial();

    CommError OpenTcp();
    CommError SendTcp(const char* text);
    CommError ReceiveTcpLine(CommLineBuffer& buffer, int& byteCount);
    CommError CloseTcp();

private:
    CommError OpenSerialLocked();
    CommError CloseSerialLocked();
    CommError OpenTcpLocked();
    CommError CloseTcpLocked();
    // Whether the serial side serves the channel: what is open decides, else
    // its kind (the settings may change the kind while a link is open).
    bool IsSerialSideLocked() const;
    void MarkOpen(bool open) { m_isOpen.store(open ? 1 : 0, std::memory_order_release); }

    mutable std::mutex m_mutex;
    std::atomic<int> m_isOpen{0};
    int m_handle = -1;   // serial device
    int m_socket = -1;   // TCP socket
    sockaddr_in m_remoteSockAddr{};
};
