/*
 * Accepts connections and gives each its own frame assembler, so that partial frames from two
 * clients do not mix. Bytes go from readFrom to receive, along with callbacks for answering and
 * closing. An entry in m_assemblers marks a connection as open; closeConnection removes it first,
 * and later calls for that socket do nothing.
 */
#include "tools/metersim/TcpEndpoint.h"

#include <QTcpSocket>

namespace metersim {

TcpEndpoint::TcpEndpoint(FrameHandler handler, QObject* parent)
    : Endpoint(std::move(handler), parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TcpEndpoint::acceptConnections);
}

bool TcpEndpoint::listen(quint16 port, QString* error)
{
    // Loopback only: the simulated meters are for this machine's tests.
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    *error = QStringLiteral("TCP port %1: %2").arg(port).arg(m_server.errorString());
    return false;
}

void TcpEndpoint::acceptConnections()
{
    // One signal can stand for several waiting connections, so the queue is emptied here.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_assemblers.emplace(socket, FrameAssembler());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { closeConnection(socket); });
    }
}

void TcpEndpoint::readFrom(QTcpSocket* socket)
{
    const auto it = m_assemblers.find(socket);
    if (it == m_assemblers.end())
        return;
    const QByteArray bytes = socket->readAll();
    receive(it->second, bytes, socket,
            [socket](const QByteArray& answer) { socket->write(answer); },
            [this, socket] { closeConnection(socket); });
}

void TcpEndpoint::closeConnection(QTcpSocket* socket)
{
    if (m_assemblers.erase(socket) == 0)
        return;
    // Comes before abort, which can emit disconnected and so call back into this method.
    socket->disconnect(this);
    socket->abort();
    // Deletion waits for the event loop because this can run inside one of the socket's own
    // signals.
    socket->deleteLater();
}

void TcpEndpoint::dropLinks()
{
    // closeConnection erases from the map, which would invalidate the iterator of a loop over it.
    std::vector<QTcpSocket*> sockets;
    for (const auto& [socket, assembler] : m_assemblers)
        sockets.push_back(socket);
    for (QTcpSocket* socket : sockets)
        closeConnection(socket);
}

} // namespace metersim
