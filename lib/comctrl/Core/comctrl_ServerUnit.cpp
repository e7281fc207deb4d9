/*
 * Runs one outgoing TCP connection for a unit. The owner calls initialize, then connect, and then
 * processSocketEvents, which passes this object to the socket so that the on... methods are called
 * back from there. A connection hands the socket to the ESP layer as its port and connects the
 * components; received and sent events are then passed on to that layer. Failures and
 * disconnections end in onDisconnected, which undoes this in reverse order and tells the observer.
 */
#include "comctrl/Core/comctrl_ServerUnit.h"

#include "comctrl/Core/comctrl_ESP.h"
#include "comctrl/Core/comctrl_Result.h"
#include "klib/DebugConsole.h"
#include "vcom/VComTcpClientSocket.h"

#include <new>

namespace ComControl {

ServerUnit::ServerUnit() = default;

ServerUnit::~ServerUnit()
{
    // The socket is null when initialize was not called or could not create it.
    if (m_socket) {
        m_socket->disconnect();
        m_socket->detach();
    }
}

int32_t ServerUnit::initialize(int32_t unitId, uint32_t eventCount, uint32_t modelCount, uint32_t fileCount,
    uint32_t directoryCount, const VCOM::VComSocketAddress& localAddress, VCOM::IVComWakeupFunction* wakeup,
    IUnitConnectObserver* observer, uint32_t largestMessage)
{
    // A second call is refused before it could replace the socket in use, with the same code that
    // the other methods give before the first call.
    if (isInitialized())
        return kNotInitialized;
    m_socket.reset(new (std::nothrow) VCOM::VComTcpClientSocket());
    if (!m_socket)
        return static_cast<int32_t>(0x80000005u);
    m_socket->attach(unitId, wakeup);
    m_localAddress = localAddress;
    return AbstractUnit::initialize(
        unitId, eventCount, modelCount, fileCount, directoryCount, observer, largestMessage);
}

int32_t ServerUnit::connect(const VCOM::VComSocketAddress& peer, uint16_t port)
{
    if (!isInitialized())
        return kNotInitialized;
    // Set before the attempt, and kept when the attempt fails at once; disconnect is what empties
    // it again.
    setPeerAddress(peer);
    return socketResult(m_socket->connect(m_localAddress, peer, port));
}

int32_t ServerUnit::disconnect()
{
    if (!isInitialized())
        return kNotInitialized;
    const int32_t result = m_socket->disconnect();
    setPeerAddress(VCOM::VComSocketAddress());
    return socketResult(result);
}

bool ServerUnit::isConnected() const
{
    return isInitialized() && m_socket->isConnected() != 0;
}

int32_t ServerUnit::processSocketEvents()
{
    if (!isInitialized())
        return kNotInitialized;
    return m_socket->processEvents(this);
}

int32_t ServerUnit::onConnected(int32_t, int32_t)
{
    if (!isInitialized())
        return kNotInitialized;
    dbgc_printf("ServerUnit::onConnected unitId = %d\n", unitId());
    // The port is in place before the components are connected, and is taken away after they are
    // disconnected.
    esp()->attachPort(m_socket.get());
    const int32_t result = connectComponents();
    if (result < 0) {
        // The owner hears of it through the disconnection.
        m_socket->disconnect();
        return result;
    }
    clearTraffic();
    if (observer() != nullptr)
        observer()->onConnected(unitId());
    return kResultOk;
}

int32_t ServerUnit::onConnectionFailed(int32_t ownerId, int32_t socketIndex, int32_t reason)
{
    if (!isInitialized())
        return kNotInitialized;
    dbgc_printf("ServerUnit::onConnectionFailed unitId = %d, err = 0x%x\n", unitId(), static_cast<uint32_t>(reason));
    // One failed attempt gives the observer two calls, onConnectFailed and then onDisconnected,
    // with no onConnected before them.
    if (observer() != nullptr)
        observer()->onConnectFailed(unitId());
    return onDisconnected(ownerId, socketIndex);
}

int32_t ServerUnit::onDisconnected(int32_t, int32_t)
{
    if (!isInitialized())
        return kNotInitialized;
    dbgc_printf("ServerUnit::onDisconnected unitId = %d\n", unitId());
    // The result is kept for the end, so a failure here does not stop the port from being released
    // or the observer from being told.
    const int32_t result = disconnectComponents();
    esp()->attachPort(nullptr);
    clearTraffic();
    if (observer() != nullptr)
        observer()->onDisconnected(unitId());
    return result;
}

// Accepting belongs to listening sockets, and this unit connects outwards, so there is nothing to
// do.
int32_t ServerUnit::onAccepted(int32_t, int32_t, int32_t)
{
    return kResultOk;
}

int32_t ServerUnit::onReceived(int32_t, int32_t)
{
    if (!isInitialized())
        return kNotInitialized;
    // Noted first, so the traffic counts even when the handling of the data fails.
    noteReceived();
    return esp()->onReceived();
}

int32_t ServerUnit::onSent(int32_t, int32_t)
{
    if (!isInitialized())
        return kNotInitialized;
    noteSent();
    return esp()->onSent();
}

int32_t ServerUnit::onCommunicationFailed(int32_t ownerId, int32_t socketIndex, int32_t error)
{
    if (!isInitialized())
        return kNotInitialized;
    dbgc_printf(
        "ServerUnit::onCommunicationFailed unitId = %d, err = 0x%x\n", unitId(), static_cast<uint32_t>(error));
    // A link that breaks later is reported through the same observer call as one that was not
    // established.
    if (observer() != nullptr)
        observer()->onConnectFailed(unitId());
    return onDisconnected(ownerId, socketIndex);
}

} // namespace ComControl
