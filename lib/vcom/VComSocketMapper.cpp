/*
 * Keeps one table of socket objects and routes the service's events to them. A socket is added,
 * the service calls onServiceEvent with a slot, and dispatch finds the object that reports this
 * slot and calls its event operation. Adding, removing and dispatching share the table and take
 * the same lock.
 */
#include "vcom/VComSocketMapper.h"

#include "vcom/VComAbstractSocket.h"

namespace VCOM {

VComSocketMapper& VComSocketMapper::getInstance()
{
    // Never destroyed: sockets of static objects leave it during exit.
    static VComSocketMapper* const mapper = new VComSocketMapper();
    return *mapper;
}

VComSocketMapper::VComSocketMapper()
    : m_lock("SEM_SMAP",
        { "VComSocketMapper::VComACreSem - failed.\n", "VComCollection::enterCriticalSection - failed.\n",
            "VComCollection::leaveCriticalSection - failed.\n" })
{
    m_lock.ensureCreated();
}

int32_t VComSocketMapper::add(VComAbstractSocket* socket)
{
    VComSemaphoreGuard hold(m_lock);
    for (int32_t index = 0; index < kEntries; ++index) {
        if (m_sockets[index] == nullptr) {
            m_sockets[index] = socket;
            // Searches stop at m_highestUsed, so it must never be below a used entry.
            if (index > m_highestUsed)
                m_highestUsed = index;
            return index;
        }
    }
    return kFailed;
}

int32_t VComSocketMapper::remove(int32_t serviceSlot)
{
    VComSemaphoreGuard hold(m_lock);
    // The entry is found by asking each socket for its slot, so a socket must still report the
    // slot when it is removed.
    const int32_t index = indexOfLocked(serviceSlot);
    if (index < 0)
        return kFailed;
    m_sockets[index] = nullptr;
    // Steps down over free entries: with 0 and 3 in use, removing 3 brings it to 0, and removing
    // the last one to -1.
    while (m_highestUsed >= 0 && m_sockets[m_highestUsed] == nullptr)
        --m_highestUsed;
    return 0;
}

void VComSocketMapper::onServiceEvent(int32_t slot, const VSockEvent* event)
{
    if (event != nullptr)
        getInstance().dispatch(slot, *event);
}

int32_t VComSocketMapper::indexOfLocked(int32_t serviceSlot) const
{
    for (int32_t index = 0; index <= m_highestUsed; ++index) {
        if (m_sockets[index] != nullptr && m_sockets[index]->serviceSlot() == serviceSlot)
            return index;
    }
    return -1;
}

void VComSocketMapper::dispatch(int32_t slot, const VSockEvent& event)
{
    // Held through the event operation, so a socket cannot leave the map (and be
    // destroyed) while the task still talks to it.
    VComSemaphoreGuard hold(m_lock);
    const int32_t index = indexOfLocked(slot);
    if (index < 0)
        return;
    VComAbstractSocket* socket = m_sockets[index];
    switch (event.code) {
    case VSOCK_EVENT_ACCEPT:
        // One value serves as both result and new slot; a negative one is an error.
        socket->onAcceptEvent(event.value, event.value);
        break;
    case VSOCK_EVENT_CONNECT:
        socket->onConnectEvent(event.value);
        break;
    case VSOCK_EVENT_SEND:
    case VSOCK_EVENT_SENDTO:
        socket->onSendEvent(event.value);
        break;
    case VSOCK_EVENT_RECV:
    case VSOCK_EVENT_RECVFROM:
        socket->onReceiveEvent(event.value);
        break;
    default:
        break;
    }
}

} // namespace VCOM
