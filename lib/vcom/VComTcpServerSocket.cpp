/*
 * Listens on one slot and spreads the accepted peers over a fixed array of connection objects. An
 * accept is only recorded by onAcceptEvent; processEvents, called by the owner, later gives the
 * peer a free connection and starts the next accept, so accepting goes on only while the owner
 * keeps calling it. Connection numbers are 1-based, with 0 for the server itself. Closing runs in
 * a set order: the waiting accept, the connections, then the server's own slot.
 */
#include "vcom/VComTcpServerSocket.h"

#include "klib/HeapBlock.h"
#include "vcom/IVComCallback.h"
#include "vcom/VComResult.h"
#include "vcom/VComSocketAddress.h"
#include "vcom/VComSocketMapper.h"
#include "vcom/VComTcpServerChildSocket.h"
#include "vcom/VComTrace.h"

#include <algorithm>

namespace VCOM {
namespace {

    constexpr int32_t kProcessingFailed = static_cast<int32_t>(0x80000000u);
    // Each round either gives the accept up or turns one arriving peer away.
    constexpr int kMaxStopRounds = 2 * VSOCK_SLOT_COUNT;

    void closeServiceSlot(int32_t slot)
    {
        if (vsockCheckSlot(slot) == VSOCK_OK)
            vsockClose(slot);
    }

} // namespace

// A maximum of 0 becomes 1 and 200 becomes 127. The array may still be null after a failed
// allocation, so the methods test it or rely on listen having refused.
VComTcpServerSocket::VComTcpServerSocket(int32_t maxConnections)
    : m_maxConnections(std::clamp(maxConnections, 1, kMaxConnectionsLimit))
{
    m_children = KLIB::allocateArray<VComTcpServerChildSocket>(
        0, "VComTcpServerSocket::m_pChildren", static_cast<uint32_t>(m_maxConnections));
}

VComTcpServerSocket::~VComTcpServerSocket()
{
    leaveMapper();
    VComTcpServerSocket::close();
    // Released last, because close() still detaches every connection in the array.
    KLIB::releaseArray(m_children);
}

int32_t VComTcpServerSocket::listen(const VComSocketAddress& local, uint16_t port)
{
    if (state() != kClosed)
        return VCOM_E_STATE;
    if (!isUsable() || m_children == nullptr)
        return VCOM_E_RESOURCE;
    const VSockOpenParams params { VSOCK_ROLE_TCP_SERVER, local.withPort(port), 0 };
    const VSockOpenOptions options { VSOCK_OPTION_CALLBACK, {}, &VComSocketMapper::onServiceEvent };
    const int32_t slot = vsockOpen(&params, &options);
    if (slot < 0)
        return mapServiceResult(slot);
    int32_t result = enterSlot(slot, kKindServer);
    if (result != VCOM_OK)
        return result;
    // For a server this state means open with no accept waiting; startAccepting moves it on to
    // kWaiting.
    setState(kConnected);
    result = startAccepting();
    // VCOM_OK (0) and VCOM_STARTED (1) both leave the server open; only an error closes it.
    if (result < 0)
        close();
    return result;
}

int32_t VComTcpServerSocket::startAccepting()
{
    // The address goes into a member because the service may fill it in after this call has
    // returned. The service also knows a repeated accept by this same output, which stopAccepting
    // relies on.
    const int32_t result = vsockAccept(serviceSlot(), &m_acceptAddress, -1);
    if (result == VSOCK_E_WOULDBLOCK) {
        setState(kWaiting);
        return VCOM_STARTED;
    }
    if (result >= 0) {
        // A peer that was already there is recorded just like one reported by the task, so
        // processEvents handles both alike.
        onAcceptEvent(result, result);
        return VCOM_OK;
    }
    return mapServiceResult(result);
}

// Answers how many connections hold a slot, not just yes or no: three open ones give 3.
int32_t VComTcpServerSocket::isConnected() const
{
    if (m_children == nullptr)
        return 0;
    int32_t open = 0;
    for (int32_t i = 0; i < m_maxConnections; ++i) {
        if (m_children[i].serviceSlot() >= 0)
            ++open;
    }
    return open;
}

int32_t VComTcpServerSocket::getMaxConnections() const
{
    return m_maxConnections;
}

IVCom* VComTcpServerSocket::getSocket(int32_t index)
{
    if (index == 0)
        return this;
    if (m_children == nullptr || index < 1 || index > m_maxConnections)
        return nullptr;
    VComTcpServerChildSocket& connection = m_children[index - 1];
    // A place without a connected peer answers null, even though its object exists.
    return connection.isConnected() != 0 ? &connection : nullptr;
}

int32_t VComTcpServerSocket::disconnect()
{
    if (!hasMapperEntry())
        return VCOM_E_STATE;
    for (int32_t i = 0; i < m_maxConnections; ++i) {
        if (m_children[i].serviceSlot() >= 0)
            m_children[i].disconnect();
    }
    return onCloseEvent();
}

int32_t VComTcpServerSocket::onAcceptEvent(int32_t result, int32_t slot)
{
    // A failed accept is recorded too, so that processEvents starts accepting again.
    recordEvent([this, result, slot](VComEventRecord& events) {
        // One field carries both outcomes: a slot from 0 up, or the negative error, which takes no
        // connection but still leads to a new accept.
        events.acceptedSlot = result < 0 ? result : slot;
        // Copied now, because the next accept writes to m_acceptAddress again.
        events.acceptedAddress = m_acceptAddress;
        events.bits |= VComEventRecord::kAccepted;
    });
    return VCOM_OK;
}

int32_t VComTcpServerSocket::processEvents(IVComCallback* callback)
{
    if (callback == nullptr)
        return VCOM_E_ARGUMENT;
    if (!hasMapperEntry())
        return VCOM_E_STATE;
    // The round works on this copy; what the task records from here on is not in it.
    const VComEventRecord events = takeEvents();
    const bool closing = (events.bits & VComEventRecord::kClosed) != 0;
    // The connections first: a peer that left meanwhile frees its place for one that arrived.
    int32_t result = VCOM_OK;
    for (int32_t number = 1; number <= m_maxConnections; ++number) {
        if (processConnection(callback, number) < 0)
            result = kProcessingFailed;
    }
    if ((events.bits & VComEventRecord::kAccepted) != 0) {
        setState(kConnected);
        int32_t taken = 0;
        // A peer that arrived while the server was closing is closed, not handed to a connection.
        if (closing && events.acceptedSlot >= 0)
            closeServiceSlot(events.acceptedSlot);
        else if (events.acceptedSlot >= 0)
            taken = takeConnection(callback, events);
        // The entry is tested again, because callbacks have run since the first test and may have
        // changed the server.
        if (!closing && hasMapperEntry())
            startAccepting();
        // A new connection starts in the round that took it.
        if (taken != 0 && processConnection(callback, taken) < 0)
            result = kProcessingFailed;
    }
    if (hasMapperEntry() && dispatchEvents(callback, 0, events) < 0)
        result = kProcessingFailed;
    return result;
}

int32_t VComTcpServerSocket::processConnection(IVComCallback* callback, int32_t number)
{
    VComTcpServerChildSocket& connection = m_children[number - 1];
    return connection.serviceSlot() >= 0 ? connection.processEventsAs(callback, number) : VCOM_OK;
}

int32_t VComTcpServerSocket::takeConnection(IVComCallback* callback, const VComEventRecord& events)
{
    const OwnerBinding owner = ownerBinding();
    const int32_t slot = events.acceptedSlot;
    int32_t number = 0;
    for (int32_t i = 0; i < m_maxConnections && number == 0; ++i) {
        // The lowest free place wins: with places 1 and 3 in use, number becomes 2 and ends the
        // loop.
        if (m_children[i].serviceSlot() < 0)
            number = i + 1;
    }
    if (number == 0) {
        trace("[%d][%d]OnRejected - [%d]\n", owner.ownerId, 0, slot);
        closeServiceSlot(slot);
        return 0;
    }
    // adopt closes the slot itself when it fails, so unlike the branch above nothing is closed
    // here.
    if (m_children[number - 1].adopt(owner, slot, events.acceptedAddress) != VCOM_OK) {
        trace("[%d][%d]OnRejected - [%d]\n", owner.ownerId, 0, slot);
        return 0;
    }
    char address[48] = "";
    VComSocketAddress(events.acceptedAddress).toText(address, sizeof(address));
    trace("[%d][%d]OnAccepted - [%d]\tIP = %s\tPort = %d\n", owner.ownerId, 0, number, address,
        events.acceptedAddress.port);
    // Comes before the connection's own events, so the owner knows the number before it sees them.
    callback->onAccepted(owner.ownerId, 0, number);
    return number;
}

int32_t VComTcpServerSocket::close()
{
    // The accept goes first so that no new peer arrives, and the connections next, because the
    // service refuses to close a server while accepted ones are open.
    if (serviceSlot() >= 0)
        stopAccepting();
    if (m_children != nullptr) {
        for (int32_t i = 0; i < m_maxConnections; ++i)
            m_children[i].detach();
    }
    return VComAbstractTcpSocket::close();
}

void VComTcpServerSocket::stopAccepting()
{
    // A repeated accept with a time-out of 0 gives the waiting accept up. While the
    // server is still in the mapper every accepted peer is recorded, so none is
    // left open (which would keep the server's slot from closing).
    for (int round = 0; round < kMaxStopRounds; ++round) {
        // Tried at most 2 * 64 = 128 times, so peers arriving one after another cannot hold up
        // closing without end.
        const int32_t result = vsockAccept(serviceSlot(), &m_acceptAddress, 0);
        rejectRecordedConnection();
        if (result != VSOCK_E_WOULDBLOCK)
            break;
    }
}

void VComTcpServerSocket::rejectRecordedConnection()
{
    // Whatever else was recorded is dropped with the accept.
    const VComEventRecord events = takeEvents();
    if ((events.bits & VComEventRecord::kAccepted) != 0 && events.acceptedSlot >= 0)
        closeServiceSlot(events.acceptedSlot);
}

} // namespace VCOM
