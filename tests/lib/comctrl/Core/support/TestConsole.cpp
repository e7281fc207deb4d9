/*
 * Turns the events of a TCP server socket into the life of one unit connection. onConnected stores
 * the socket and hands it to esp(), the data handlers pass their events on to esp(), and each kind
 * of ending leads to onDisconnected. Events of socket index 0 are ignored when connecting,
 * disconnecting, receiving and sending.
 */
#include "TestConsole.h"

#include "comctrl/Core/comctrl_ESP.h"

namespace ComctrlTest {

TestConsole::TestConsole() = default;

TestConsole::~TestConsole()
{
    // Done in the body, while the other members and the base classes still exist.
    m_server.detach();
}

int32_t TestConsole::initialize(int32_t unitId, uint32_t eventCount, uint32_t modelCount,
    ComControl::IUnitConnectObserver* observer, uint32_t largestMessage, uint32_t fileCount, uint32_t directoryCount)
{
    // The base takes the two counts before the observer, unlike this method.
    return AbstractUnit::initialize(
        unitId, eventCount, modelCount, fileCount, directoryCount, observer, largestMessage);
}

int32_t TestConsole::listen(
    const VCOM::VComSocketAddress& address, uint16_t port, VCOM::IVComWakeupFunction* wakeup)
{
    m_server.attach(unitId(), wakeup);
    return m_server.listen(address, port);
}

int32_t TestConsole::disconnect()
{
    // Leaves m_connection set; onDisconnected clears it.
    return m_connection != nullptr ? m_connection->disconnect() : 0;
}

int32_t TestConsole::processSocketEvents()
{
    return m_server.processEvents(this);
}

int32_t TestConsole::onConnected(int32_t, int32_t socketIndex)
{
    if (socketIndex == 0)
        return 0;
    m_connection = m_server.getSocket(socketIndex);
    esp()->attachPort(m_connection);
    const int32_t result = connectComponents();
    // The observer is told even if connectComponents failed; only the return value shows that.
    if (observer() != nullptr)
        observer()->onConnected(unitId());
    return result;
}

int32_t TestConsole::onConnectionFailed(int32_t ownerId, int32_t socketIndex, int32_t)
{
    // A connection reset by the peer ends it like a disconnection.
    return onDisconnected(ownerId, socketIndex);
}

int32_t TestConsole::onDisconnected(int32_t, int32_t socketIndex)
{
    // The null check makes a second report of the same ending harmless, so the observer hears of
    // it once.
    if (socketIndex == 0 || m_connection == nullptr)
        return 0;
    disconnectComponents();
    // Cleared before the observer is called, so isConnected() is already false inside its
    // callback.
    m_connection = nullptr;
    if (observer() != nullptr)
        observer()->onDisconnected(unitId());
    return 0;
}

int32_t TestConsole::onAccepted(int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t TestConsole::onReceived(int32_t, int32_t socketIndex)
{
    return socketIndex != 0 && m_connection != nullptr ? esp()->onReceived() : 0;
}

int32_t TestConsole::onSent(int32_t, int32_t socketIndex)
{
    return socketIndex != 0 && m_connection != nullptr ? esp()->onSent() : 0;
}

int32_t TestConsole::onCommunicationFailed(int32_t ownerId, int32_t socketIndex, int32_t)
{
    return onDisconnected(ownerId, socketIndex);
}

} // namespace ComctrlTest
