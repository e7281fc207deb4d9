/*
 * Sends a project path as plain UTF-8 bytes with no length or terminator: closing the connection
 * is what tells the running editor that the message is complete.
 */
#include "core/ProjectHandOverClient.h"

#include <QLocalSocket>
#include <QString>

namespace ZEPHRA {

bool handProjectOver(const QString& socketPath, const QString& projectFilePath, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray message = projectFilePath.toUtf8();
    if (!message.isEmpty()) {
        if (socket.write(message) != message.size())
            return false;
        while (socket.bytesToWrite() > 0) {
            // Each wait gets the full timeout again, so the whole call can last longer than
            // timeoutMs.
            if (!socket.waitForBytesWritten(timeoutMs))
                return false;
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

} // namespace ZEPHRA
