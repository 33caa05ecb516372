#pragma once

#include "tools/metersim/Endpoint.h"

#include <QTcpServer>
#include <map>

class QTcpSocket;

namespace metersim {

// The meters behind a TCP port on the loopback interface, as behind a
// serial-to-Ethernet converter: every connection reaches all of them.
class TcpEndpoint : public Endpoint {
    Q_OBJECT
public:
    explicit TcpEndpoint(FrameHandler handler, QObject* parent = nullptr);

    // port 0 picks a free one.
    bool listen(quint16 port, QString* error);
    quint16 port() const { return m_server.serverPort(); }

    // Closes every connection; the port keeps listening for new ones.
    void dropLinks() override;

private:
    void acceptConnections();
    void readFrom(QTcpSocket* socket);
    void closeConnection(QTcpSocket* socket);

    QTcpServer m_server;
    std::map<QTcpSocket*, FrameAssembler> m_assemblers;
};

} // namespace metersim
