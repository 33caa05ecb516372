#pragma once

#include <QTemporaryDir>
#include <string>

// The far ends of the links in tests: a pseudo-terminal that the channel
// opens, and a TCP listener on the loopback address. Each keeps its
// descriptors closed on destruction. Waits are bounded by timeoutMs.

class PtyPeer
{
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // A symbolic link to the device, as a port assignment names it. Tests go
    // through it because a closed pseudo-terminal's own number is soon taken
    // by another one, so only the link vanishes for certain.
    const std::string& path() const { return m_link; }
    bool write(const std::string& bytes);
    // Reads until a CR arrives or timeoutMs passes; returns what came.
    std::string readLine(int timeoutMs = 2000);
    // Unplugs the device: the line hangs up and its path vanishes.
    void remove();

private:
    QTemporaryDir m_folder;
    int m_master = -1;
    std::string m_link;
};

class TcpPeer
{
public:
    // backlog 0 with fillConnections makes every further connect hang.
    explicit TcpPeer(int backlog = 4);
    ~TcpPeer();
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    int port() const { return m_port; }
    bool accept(int timeoutMs = 2000);
    bool write(const std::string& bytes);
    std::string readLine(int timeoutMs = 2000);
    void closeConnection();
    void stopListening();
    // Fills the accept queue so that the next connection attempt gets no answer.
    void fillAcceptQueue();

private:
    int m_listener = -1;
    int m_connection = -1;
    int m_port = 0;
    int m_fillers[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
