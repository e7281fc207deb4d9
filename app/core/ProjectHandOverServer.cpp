/*
 * Takes connections on a local socket, turns away peers of another user and gathers the bytes of
 * the rest until the sender closes. Only then are the signals emitted, and only if neither the
 * size limit nor the timeout was hit. The handlers of one connection share a small message record,
 * and the socket deletes itself once disconnected.
 */
#include "core/ProjectHandOverServer.h"

#include "core/PeerCredentials.h"
#include "core/ProjectFileCheck.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

namespace ZEPHRA {

ProjectHandOverServer::ProjectHandOverServer(QObject* parent)
    : QObject(parent)
    , m_Server(new QLocalServer(this))
{
    // Must come before listen(), which applies the access rights when it creates the socket.
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_Server, &QLocalServer::newConnection, this, &ProjectHandOverServer::acceptConnections);
}

ProjectHandOverServer::~ProjectHandOverServer() = default;

bool ProjectHandOverServer::listen(const QString& socketPath)
{
    QLocalServer::removeServer(socketPath);
    return m_Server->listen(socketPath);
}

void ProjectHandOverServer::acceptConnections()
{
    // Drains the whole queue, as several connections may be waiting.
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isPeerOfSameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        receive(socket);
    }
}

void ProjectHandOverServer::receive(QLocalSocket* socket)
{
    struct Message {
        QByteArray bytes;
        bool dropped = false;
    };
    auto message = std::make_shared<Message>();
    const auto drop = [socket, message] {
        // Set before abort(), because abort() can emit disconnected at once and that handler reads
        // the flag.
        message->dropped = true;
        socket->abort();
    };
    // A child of the socket, so the timer goes away with it.
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, drop);
    timeout->start(kConnectionTimeoutMs);

    connect(socket, &QLocalSocket::readyRead, socket, [socket, message, drop] {
        message->bytes.append(socket->readAll());
        // 4096 bytes still pass; 4097 drop the connection.
        if (message->bytes.size() > kMaxMessageBytes)
            drop();
    });
    // The sender closes after the path: only a complete, timely message counts.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, message, timeout] {
        timeout->stop();
        message->bytes.append(socket->readAll());
        if (message->dropped || message->bytes.size() > kMaxMessageBytes)
            return;
        // Emitted before the path is checked: an empty or refused path still raises the window,
        // and an accepted one arrives after it was raised.
        emit activationRequested();
        const QString path = QString::fromUtf8(message->bytes);
        if (!path.isEmpty() && QDir::isAbsolutePath(path) && isAcceptableProjectFile(path))
            emit projectFileReceived(path);
    });
}

} // namespace ZEPHRA
