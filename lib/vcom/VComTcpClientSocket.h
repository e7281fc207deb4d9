#pragma once

#include "vcom/VComAbstractTcpSocket.h"
#include "vcom/vsock.h"

#include <cstdint>

namespace VCOM {

class VComSocketAddress;

// A TCP connection that this program opens to a peer.
class VComTcpClientSocket : public VComAbstractTcpSocket {
public:
    ~VComTcpClientSocket() override;

    // 1 while connecting (and when it started), 6 when connected, 0 when it
    // connected at once; onConnected or onConnectionFailed follow in processEvents.
    int32_t connect(const VComSocketAddress& local, const VComSocketAddress& remote, uint16_t remotePort);

    int32_t onConnectEvent(int32_t result) override;

private:
    VSockAddress m_connectAddress = {};
};

} // namespace VCOM
