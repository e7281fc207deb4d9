#pragma once

#include <cstdint>

namespace VCOM {

// The owner's side of a socket, called on the owner's thread from processEvents.
// socketIndex is 0 for a client or a server itself, the connection number for a
// server's connection. The socket does not use the results.
class IVComCallback {
public:
    // Reasons of onConnectionFailed.
    static constexpr int32_t kConnectRefused = 0;
    static constexpr int32_t kConnectTimedOut = 1;
    static constexpr int32_t kReceiveFailed = 2;

    virtual int32_t onConnected(int32_t ownerId, int32_t socketIndex) = 0;
    virtual int32_t onConnectionFailed(int32_t ownerId, int32_t socketIndex, int32_t reason) = 0;
    virtual int32_t onDisconnected(int32_t ownerId, int32_t socketIndex) = 0;
    // socketIndex is 0; connectionNumber runs from 1 to the server's maximum.
    virtual int32_t onAccepted(int32_t ownerId, int32_t socketIndex, int32_t connectionNumber) = 0;
    virtual int32_t onReceived(int32_t ownerId, int32_t socketIndex) = 0;
    virtual int32_t onSent(int32_t ownerId, int32_t socketIndex) = 0;
    // timedOut is 1 when the send timed out, else 0.
    virtual int32_t onCommunicationFailed(int32_t ownerId, int32_t socketIndex, int32_t timedOut) = 0;
    virtual ~IVComCallback() = default;
};

} // namespace VCOM
