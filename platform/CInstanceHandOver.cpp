/*
 * Exchanges one line each way over a local socket whose path both sides build from name and
 * folder, so a listener and an asker constructed alike meet there. Listen opens the server and
 * OnConnection answers its clients through signals, whereas AskToShow blocks its caller until the
 * answer or a timeout.
 */
#include "platform/CInstanceHandOver.h"

#include "platform/CSingleInstance.h"
#include "platform/WorkFolder.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {

// One line each way: the request, then the answer once it was carried out.
constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";

} // namespace

CInstanceHandOver::CInstanceHandOver(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent),
      m_path(JoinPath(folder.isEmpty() ? CSingleInstance::RuntimeFolder() : folder, name + QStringLiteral(".socket")))
{
}

CInstanceHandOver::~CInstanceHandOver() = default;

bool CInstanceHandOver::Listen()
{
    // A repeated call keeps the first server and only reports its state.
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    // Only the user may knock.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_path);
    connect(m_server, &QLocalServer::newConnection, this, &CInstanceHandOver::OnConnection);
    return m_server->listen(m_path);
}

void CInstanceHandOver::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The request may arrive in pieces; without its newline the bytes stay buffered until
            // the next readyRead.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kShowRequest) {
                // Directly connected slots run inside the emit, so the answer goes out after them.
                emit showRequested();
                socket->write(kShownAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool CInstanceHandOver::AskToShow(int waitMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    // waitMs limits each wait on its own, not their sum.
    if (!socket.waitForConnected(waitMs))
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(waitMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(waitMs))
            return false;
    }
    return socket.readLine() == kShownAnswer;
}
