/*
 * Plays the far end of a serial or TCP link for tests, one peer holding the master side of a
 * pseudo-terminal, the other a loopback listener and at most one accepted connection. Both send
 * and receive through the same helpers, which work on a bare descriptor. A TCP peer must accept a
 * connection before it can exchange bytes, while the pseudo-terminal is ready once constructed. A
 * descriptor of -1 means closed, which makes closing twice harmless.
 */
#include "LinkPeers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool waitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    // A hang-up or error also counts as readable here; the read that follows then fails or returns
    // 0 and ends the caller's loop.
    return ::poll(&p, 1, timeoutMs) > 0;
}

// The wait starts anew for each byte, so timeoutMs limits the silence between bytes, not the whole
// line. The CR stays in the result, which tells a complete line from one cut short.
std::string readLineFrom(int fd, int timeoutMs)
{
    std::string line;
    char c = 0;
    while (waitReadable(fd, timeoutMs) && ::read(fd, &c, 1) == 1) {
        line += c;
        if (c == '\r')
            break;
    }
    return line;
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        // A pseudo-terminal is no socket, so send fails with ENOTSOCK and write takes over.
        // Sockets stay with send because MSG_NOSIGNAL turns a closed connection into an error
        // instead of a SIGPIPE that would end the test program.
        const ssize_t m = n < 0 && errno == ENOTSOCK ? ::write(fd, bytes.data() + done, bytes.size() - done) : n;
        if (m <= 0)
            return false;
        done += static_cast<size_t>(m);
    }
    return true;
}

} // namespace

PtyPeer::PtyPeer()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_link = m_folder.filePath("line").toStdString();
    if (::symlink(::ptsname(m_master), m_link.c_str()) != 0)
        throw std::runtime_error("no link to the pseudo-terminal");
}

PtyPeer::~PtyPeer() { remove(); }

bool PtyPeer::write(const std::string& bytes) { return writeAll(m_master, bytes); }

std::string PtyPeer::readLine(int timeoutMs) { return readLineFrom(m_master, timeoutMs); }

void PtyPeer::remove()
{
    if (m_master >= 0) {
        ::unlink(m_link.c_str());
        ::close(m_master);
    }
    m_master = -1;
}

TcpPeer::TcpPeer(int backlog)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port was left 0, so the kernel picks a free one at bind; getsockname reads it back.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listener, backlog) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no listener");
    m_port = ntohs(a.sin_port);
}

TcpPeer::~TcpPeer()
{
    closeConnection();
    stopListening();
    for (int& f : m_fillers)
        if (f >= 0)
            ::close(f);
}

bool TcpPeer::accept(int timeoutMs)
{
    // The earlier connection goes first, even if no new one arrives in time.
    closeConnection();
    if (m_listener < 0 || !waitReadable(m_listener, timeoutMs))
        return false;
    m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    return m_connection >= 0;
}

bool TcpPeer::write(const std::string& bytes) { return writeAll(m_connection, bytes); }

std::string TcpPeer::readLine(int timeoutMs) { return readLineFrom(m_connection, timeoutMs); }

void TcpPeer::closeConnection()
{
    if (m_connection >= 0)
        ::close(m_connection);
    m_connection = -1;
}

void TcpPeer::stopListening()
{
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

void TcpPeer::fillAcceptQueue()
{
    // The kernel drops a SYN while the accept queue is full, so a connect
    // after these gets no answer at all, as from an unplugged host.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(m_port));
    for (int& f : m_fillers) {
        // Non-blocking, so connect returns at once and the poll below sees the outcome. The
        // sockets stay open until destruction to keep their places in the queue. On Linux a
        // backlog of 4 holds five connections, so the sixth attempt hangs.
        f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        pollfd p{f, POLLOUT, 0};
        if (::poll(&p, 1, 300) == 0)
            return; // this one already hangs: the queue is full
    }
}
