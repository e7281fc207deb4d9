#pragma once

#include "comctrl/Core/comctrl_AbstractUnit.h"
#include "vcom/IVComCallback.h"

#include <cstdint>
#include <memory>

namespace VCOM {
class IVComWakeupFunction;
class VComTcpClientSocket;
}

namespace ComControl {

// The unit that connects as TCP client to a console and turns the socket's events into
// component attachment, detachment and packet traffic.
class ServerUnit : public AbstractUnit, public VCOM::IVComCallback {
public:
    ServerUnit();
    ~ServerUnit() override;

    // 0x80000003 when already initialised.
    int32_t initialize(int32_t unitId, uint32_t eventCount, uint32_t modelCount, uint32_t fileCount,
        uint32_t directoryCount, const VCOM::VComSocketAddress& localAddress, VCOM::IVComWakeupFunction* wakeup,
        IUnitConnectObserver* observer, uint32_t largestMessage);
    bool isClientSide() const override { return true; }
    int32_t connect(const VCOM::VComSocketAddress& peer, uint16_t port);
    int32_t disconnect() override;
    bool isConnected() const;
    // Delivers the socket's pending events on the calling thread.
    int32_t processSocketEvents();
    uint32_t getLastReceiveTime() const { return lastReceiveTime(); }
    uint32_t getLastSendTime() const { return lastSendTime(); }

    int32_t onConnected(int32_t ownerId, int32_t socketIndex) override;
    int32_t onConnectionFailed(int32_t ownerId, int32_t socketIndex, int32_t reason) override;
    int32_t onDisconnected(int32_t ownerId, int32_t socketIndex) override;
    int32_t onAccepted(int32_t ownerId, int32_t socketIndex, int32_t connectionNumber) override;
    int32_t onReceived(int32_t ownerId, int32_t socketIndex) override;
    int32_t onSent(int32_t ownerId, int32_t socketIndex) override;
    int32_t onCommunicationFailed(int32_t ownerId, int32_t socketIndex, int32_t timedOut) override;

private:
    using AbstractUnit::initialize;

    VCOM::VComSocketAddress m_localAddress;
    std::unique_ptr<VCOM::VComTcpClientSocket> m_socket;
};

} // namespace ComControl
