/*
 * Joins a unit and a socket callback in one class, so that the server socket reports straight to
 * the unit it serves. The owner calls initialize first, then listen, which passes on the unit's
 * id, and then processSocketEvents repeatedly. That last call hands this object to the socket as
 * its callback, and the handlers set or clear the connection pointer that isConnected and
 * disconnect read.
 */
#pragma once

#include "comctrl/Core/comctrl_AbstractUnit.h"
#include "vcom/IVComCallback.h"
#include "vcom/VComTcpServerSocket.h"

#include <cstdint>

// The console side of the link tests: a server-side unit over a TCP server on a loopback
// address. The test thread calls processSocketEvents.
namespace ComctrlTest {

class TestConsole : public ComControl::AbstractUnit, public VCOM::IVComCallback {
public:
    TestConsole();
    ~TestConsole() override;

    // The two counts stand last so that they can default to 0.
    int32_t initialize(int32_t unitId, uint32_t eventCount, uint32_t modelCount,
        ComControl::IUnitConnectObserver* observer, uint32_t largestMessage, uint32_t fileCount = 0,
        uint32_t directoryCount = 0);
    // Without a wake-up the owner polls.
    int32_t listen(const VCOM::VComSocketAddress& address, uint16_t port, VCOM::IVComWakeupFunction* wakeup = nullptr);
    bool isClientSide() const override { return false; }
    int32_t disconnect() override;
    int32_t processSocketEvents();
    bool isConnected() const { return m_connection != nullptr; }

    int32_t onConnected(int32_t ownerId, int32_t socketIndex) override;
    int32_t onConnectionFailed(int32_t ownerId, int32_t socketIndex, int32_t reason) override;
    int32_t onDisconnected(int32_t ownerId, int32_t socketIndex) override;
    int32_t onAccepted(int32_t ownerId, int32_t socketIndex, int32_t connectionNumber) override;
    int32_t onReceived(int32_t ownerId, int32_t socketIndex) override;
    int32_t onSent(int32_t ownerId, int32_t socketIndex) override;
    int32_t onCommunicationFailed(int32_t ownerId, int32_t socketIndex, int32_t timedOut) override;

private:
    using ComControl::AbstractUnit::initialize;

    VCOM::VComTcpServerSocket m_server { 1 };
    // Borrowed from m_server and not deleted here; null means that no client is connected.
    VCOM::IVCom* m_connection = nullptr;
};

} // namespace ComctrlTest
