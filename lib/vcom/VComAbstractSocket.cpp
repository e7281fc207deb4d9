/*
 * Holds what the socket objects share: binding an owner, entering and leaving the mapper, and
 * passing events from the socket task to the owner's thread. An event operation records its bits
 * under one process-wide semaphore and wakes the owner, who later takes the whole record and acts
 * on it. A service slot comes in through enterSlot() and goes out through close(), which works
 * from the mapper to the service to the local state.
 */
#include "vcom/VComAbstractSocket.h"

#include "os/os.h"
#include "vcom/IVComWakeupFunction.h"
#include "vcom/VComResult.h"
#include "vcom/VComSocketMapper.h"

namespace VCOM {

VComSemaphore& VComAbstractSocket::socketLock()
{
    // Never deleted, so that a socket destroyed during process exit can still take it.
    static VComSemaphore* const lock = new VComSemaphore("SEM_SOCK",
        { nullptr, "VComAbstractSocket::enterCriticalSection - failed.\n",
            "VComAbstractSocket::leaveCriticalSection - failed.\n" });
    return *lock;
}

VComAbstractSocket::VComAbstractSocket()
    : m_receiveRing(0, kRingSize)
    , m_sendRing(0, kRingSize)
{
    socketLock().ensureCreated();
    if (osGetTaskId(&m_owner.taskId) != OS_OK)
        m_owner.taskId = 0; // a thread without an id; the owner is woken all the same
}

VComAbstractSocket::~VComAbstractSocket()
{
    leaveMapper();
    VComAbstractSocket::close();
}

int32_t VComAbstractSocket::attach(int32_t ownerId, IVComWakeupFunction* wakeup)
{
    // A socket still open is closed first, so that its slot is not left behind.
    close();
    // The binding is read, changed and written back whole, which keeps the task id taken in the
    // constructor.
    OwnerBinding binding = ownerBinding();
    binding.ownerId = ownerId;
    binding.wakeup = wakeup;
    bindOwner(binding);
    return VCOM_OK;
}

int32_t VComAbstractSocket::detach()
{
    const int32_t result = close();
    OwnerBinding binding = ownerBinding();
    binding.ownerId = 0;
    binding.wakeup = nullptr;
    bindOwner(binding);
    return result;
}

int32_t VComAbstractSocket::getOwnerId() const
{
    return ownerBinding().ownerId;
}

int32_t VComAbstractSocket::isConnected() const
{
    return state() == kConnected ? 1 : 0;
}

int32_t VComAbstractSocket::getMaxConnections() const
{
    return 1;
}

IVCom* VComAbstractSocket::getSocket(int32_t)
{
    return this;
}

int32_t VComAbstractSocket::getSendSpace() const
{
    return static_cast<int32_t>(m_sendRing.freeSpace());
}

bool VComAbstractSocket::isOpen() const
{
    // A server waiting for a connection is listening as well.
    return state() == kConnected || state() == kWaiting;
}

int32_t VComAbstractSocket::receive(void* buffer, uint32_t count, uint32_t* countRead)
{
    if (countRead != nullptr)
        *countRead = 0;
    if (buffer == nullptr)
        return VCOM_E_ARGUMENT;
    if (m_kind == kKindServer || state() != kConnected)
        return VCOM_E_STATE;
    uint32_t read = 0;
    m_receiveRing.read(static_cast<unsigned char*>(buffer), count, &read);
    if (countRead != nullptr)
        *countRead = read;
    // With 5000 bytes held and 2000 read, 3000 remain: the recorded event makes the TCP dispatch
    // call onReceived again without new bytes from the service. A read that returned nothing
    // records no event, so it does not wake the owner.
    if (read > 0 && m_receiveRing.count() > 0) {
        recordEvent([](VComEventRecord& events) { events.bits |= VComEventRecord::kDataRemains; });
        return VCOM_MORE_DATA;
    }
    return VCOM_OK;
}

int32_t VComAbstractSocket::disconnect()
{
    // A socket without a service slot has nothing to close; a stale closed event
    // would end its next connection at once.
    if (!hasMapperEntry())
        return VCOM_E_STATE;
    return onCloseEvent();
}

int32_t VComAbstractSocket::onConnectEvent(int32_t)
{
    return VCOM_E_NOT_SUPPORTED;
}

int32_t VComAbstractSocket::onCloseEvent()
{
    // Only a note: the slot stays open until the owner's thread acts on the bit.
    recordEvent([](VComEventRecord& events) { events.bits |= VComEventRecord::kClosed; });
    return VCOM_OK;
}

int32_t VComAbstractSocket::onAcceptEvent(int32_t, int32_t)
{
    return VCOM_E_NOT_SUPPORTED;
}

int32_t VComAbstractSocket::onReceiveEvent(int32_t value)
{
    recordEvent([value](VComEventRecord& events) {
        events.receiveResult = value;
        events.bits |= VComEventRecord::kReceived;
    });
    return VCOM_OK;
}

int32_t VComAbstractSocket::enterSlot(int32_t slot, int32_t kind)
{
    // Slot and kind are in place before add(), because events can arrive as soon as the mapper
    // knows the socket; a full mapper undoes both.
    m_serviceSlot.store(slot);
    m_kind = kind;
    const int32_t index = VComSocketMapper::getInstance().add(this);
    if (index < 0) {
        vsockClose(slot);
        m_serviceSlot.store(-1);
        m_kind = kKindNone;
        return VCOM_E_RESOURCE;
    }
    m_mapperIndex = index;
    return VCOM_OK;
}

void VComAbstractSocket::leaveMapper()
{
    if (m_mapperIndex < 0)
        return;
    // The mapper holds its lock through a dispatch, so removal waits for one in flight.
    VComSocketMapper::getInstance().remove(serviceSlot());
    // The semaphore is taken only after remove() has returned. A dispatch holds the mapper's lock
    // and then takes this semaphore in recordEvent(), so nesting the two the other way round could
    // deadlock.
    VComSemaphoreGuard hold(socketLock());
    m_mapperIndex = -1;
}

int32_t VComAbstractSocket::close()
{
    const int32_t slot = serviceSlot();
    // Leaving the mapper comes first, so that no dispatch can record an event while the slot is
    // closed and the fields are reset.
    leaveMapper();
    int32_t result = VCOM_OK;
    // A slot the service no longer accepts is skipped and counts as closed, leaving VCOM_OK.
    if (slot >= 0 && vsockCheckSlot(slot) == VSOCK_OK)
        result = mapServiceResult(vsockClose(slot));
    reset();
    return result;
}

// The owner binding is left alone, so the same owner can use the socket again after a close.
void VComAbstractSocket::reset()
{
    VComSemaphoreGuard hold(socketLock());
    m_mapperIndex = -1;
    m_serviceSlot.store(-1);
    m_kind = kKindNone;
    m_state.store(kClosed);
    m_receiveRing.makeEmpty();
    m_sendRing.makeEmpty();
    m_events = VComEventRecord {};
    m_peerAddress.clear();
    m_peerPort = 0;
    m_pendingReceiveLength = 0;
    m_sendBlocked = false;
}

void VComAbstractSocket::wakeOwner(const OwnerBinding& owner)
{
    if (owner.wakeup != nullptr)
        owner.wakeup->wakeup(owner.taskId, this);
}

VComEventRecord VComAbstractSocket::takeEvents()
{
    VComSemaphoreGuard hold(socketLock());
    // Copy and clear share one hold of the semaphore; an event recorded between them would
    // otherwise be lost.
    const VComEventRecord taken = m_events;
    m_events = VComEventRecord {};
    return taken;
}

void VComAbstractSocket::setPeerLocked(const VSockAddress& peer)
{
    m_peerAddress = VComSocketAddress(peer);
    m_peerPort = peer.port;
}

void VComAbstractSocket::getPeer(VComSocketAddress* address, uint16_t* port) const
{
    VComSemaphoreGuard hold(socketLock());
    if (address != nullptr)
        *address = m_peerAddress;
    if (port != nullptr)
        *port = m_peerPort;
}

VComAbstractSocket::OwnerBinding VComAbstractSocket::ownerBinding() const
{
    VComSemaphoreGuard hold(socketLock());
    return m_owner;
}

void VComAbstractSocket::bindOwner(const OwnerBinding& binding)
{
    VComSemaphoreGuard hold(socketLock());
    m_owner = binding;
}

bool VComAbstractSocket::hasRings() const
{
    return m_receiveRing.capacity() == kRingSize && m_sendRing.capacity() == kRingSize;
}

} // namespace VCOM
