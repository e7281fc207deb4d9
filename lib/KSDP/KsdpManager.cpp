/*
 * Runs discovery over UDP from a task that calls runPass with wake-up bits. addNetwork builds a
 * service's datagram once in a transmit entry; later passes open the socket, queue that datagram
 * as a search or an answer, and send it. The socket callback merely counts events under
 * m_vsockLock and wakes the task, and takeSocketEvents moves the counts into the comm records.
 * Received datagrams are matched to a service by type and role, then stored in the records, whose
 * changes go to the observers. attach must come before addNetwork, and setActiveManager before
 * sockets open.
 */
#include "KSDP/KsdpManager.h"

#include "KSDP/ksdp_datagram.h"
#include "KSDP/ksdp_support.h"

#include <atomic>
#include <cstring>

namespace KSDP {
namespace {

    // Bounds the work on one network per pass, so a long queue cannot hold up the others; sendStep
    // asks for another pass when the steps run out.
    constexpr int32_t kSendStepsPerPass = 100;

    // The socket callback gets no context pointer, so it finds its manager here; while this is
    // null, events are dropped.
    std::atomic<KsdpManager*> g_active { nullptr };

    bool isAllZero(const uint8_t* bytes, uint32_t count)
    {
        for (uint32_t index = 0; index < count; ++index) {
            if (bytes[index] != 0)
                return false;
        }
        return true;
    }

    // Every bit that is clear in the netmask set.
    VSockHostAddress directedBroadcast(const VSockHostAddress& local, const VSockHostAddress& netmask)
    {
        VSockHostAddress broadcast = local;
        broadcast.family = VSOCK_FAMILY_IPV4;
        // With local octet 20, mask octet 240 gives 20 | 15 = 31 and mask octet 0 gives 255. The
        // cast cuts off the high bits that ~ sets after promotion to int.
        for (int index = 0; index < 4; ++index)
            broadcast.address[index] = static_cast<uint8_t>(local.address[index] | ~netmask.address[index]);
        return broadcast;
    }

    bool includesRole(uint8_t role, uint8_t wanted)
    {
        return (role & wanted) != 0;
    }

} // namespace

void setActiveManager(KsdpManager* manager)
{
    g_active.store(manager);
}

KsdpManager::KsdpManager(uint16_t vsockLock)
    : m_vsockLock(vsockLock)
{
}

// Wake-ups from addNetwork and onSocketEvent go to the task stored here. The new state also lifts
// the KSDP_E_BUSY that addNetwork returns while the state is ListsBuilt.
void KsdpManager::attach(uint16_t taskId)
{
    m_taskId = taskId;
    m_state = ManagerState::TaskAttached;
}

// ---- Networks and services ----------------------------------------------------

KsdpNetwork* KsdpManager::findNetwork(const VSockAddress& local)
{
    for (KsdpNetwork& network : m_networks) {
        if (sameAddress(network.local, local))
            return &network;
    }
    return nullptr;
}

KsdpTransmitEntry* KsdpManager::entryOf(const KsdpService& service)
{
    if (service.transmitId < 0 || service.transmitId >= kTransmitEntries || !m_entries[service.transmitId].used) {
        K_DBGBRK();
        return nullptr;
    }
    return &m_entries[service.transmitId];
}

int32_t KsdpManager::checkServices(KsdpNetwork& network, const KsdpNetworkDescriptor& descriptor)
{
    int32_t ofThisType = 0;
    for (KsdpService& service : network.services) {
        const KsdpTransmitEntry* entry = entryOf(service);
        if (entry == nullptr || !sameType(entry->type, entry->typeLength, descriptor.type, descriptor.typeLength))
            continue;
        // One type may appear on a network once as device and once as listener. With a device
        // present, a listener is accepted, but a second device or KSDP_ROLE_BOTH is refused.
        if (entry->role == descriptor.role || entry->role == KSDP_ROLE_BOTH || descriptor.role == KSDP_ROLE_BOTH)
            return KSDP_E_EXISTS;
        ++ofThisType;
    }
    if (ofThisType >= 2)
        return KSDP_E_EXISTS;
    return network.services.isFull() ? KSDP_E_FULL : KSDP_OK;
}

int32_t KsdpManager::freeTransmitId() const
{
    for (int32_t id = 0; id < kTransmitEntries; ++id) {
        if (!m_entries[id].used)
            return id;
    }
    return -1;
}

int32_t KsdpManager::addNetwork(int32_t* id, const KsdpNetworkDescriptor& descriptor)
{
    *id = -1;
    // A search period is required just for roles that listen, since those are the ones that send
    // searches on a timer.
    if (descriptor.type == nullptr || descriptor.typeLength == 0 || descriptor.payloadLength > KSDP_MAX_PAYLOAD
        || (descriptor.payloadLength != 0 && descriptor.payload == nullptr)
        || isAllZero(descriptor.localAddress.address, sizeof(descriptor.localAddress.address))
        || descriptor.role < KSDP_ROLE_DEVICE || descriptor.role > KSDP_ROLE_BOTH
        || (includesRole(descriptor.role, KSDP_ROLE_LISTENER) && descriptor.searchPeriodMs == 0))
        return KSDP_E_ARGUMENT;
    if (m_state == ManagerState::ListsBuilt || m_state == ManagerState::Adding)
        return KSDP_E_BUSY;

    const ManagerState before = m_state;
    // Makes a nested or overlapping call return KSDP_E_BUSY until this one has finished.
    m_state = ManagerState::Adding;
    VSockAddress local {};
    local.port = descriptor.port;
    local.host = descriptor.localAddress;
    local.host.family = VSOCK_FAMILY_IPV4;

    // Services with the same local address and port share one network, and so one socket and one
    // send queue.
    KsdpNetwork* network = findNetwork(local);
    int32_t result = network != nullptr ? checkServices(*network, descriptor) : KSDP_OK;
    const int32_t transmitId = freeTransmitId();
    // Room is checked for everything before anything is taken, so the take() calls below cannot
    // return null and a refusal leaves no half-added network.
    if (result == KSDP_OK && (transmitId < 0 || (network == nullptr && (m_networks.isFull() || m_comms.isFull()))))
        result = KSDP_E_FULL;
    // With no free entry, the reference to entry 0 is just a placeholder: the result is already an
    // error, so nothing is written through it.
    KsdpTransmitEntry& entry = m_entries[transmitId < 0 ? 0 : transmitId];
    if (result == KSDP_OK)
        result = buildDatagram(descriptor, entry.datagram, sizeof(entry.datagram), &entry.length);
    if (result != KSDP_OK) {
        // Keep the records readable when earlier networks run.
        m_state = before == ManagerState::Running ? ManagerState::Running : ManagerState::TaskAttached;
        return result;
    }

    if (network == nullptr) {
        network = m_networks.take();
        network->local = local;
        network->comm = m_comms.take();
    }
    network->services.take()->transmitId = transmitId;
    entry.used = true;
    entry.role = descriptor.role;
    entry.typeLength = descriptor.typeLength;
    std::memcpy(entry.type, descriptor.type, descriptor.typeLength);
    entry.group = descriptor.group;
    entry.destination.port = descriptor.port;
    // An all-zero group means there is no multicast group, and searches go to the subnet's
    // broadcast address.
    entry.destination.host = isAllZero(descriptor.group.address, sizeof(descriptor.group.address))
        ? directedBroadcast(descriptor.localAddress, descriptor.netmask)
        : descriptor.group;
    entry.periodMs = descriptor.searchPeriodMs;
    entry.periodTimer = {};
    entry.queued = false;
    // Makes the next tick join the group and send the first search without waiting for the period.
    entry.prepared = false;
    *id = transmitId;
    m_state = ManagerState::Running;
    // The socket is not opened here but in the task's next pass.
    osWakeTask(m_taskId, kBitNetworkAdded);
    return KSDP_OK;
}

int32_t KsdpManager::removeNetwork(int32_t id)
{
    if (id < 0 || id >= kTransmitEntries || !m_entries[id].used)
        return KSDP_E_ARGUMENT;
    KsdpTransmitEntry& entry = m_entries[id];
    for (KsdpNetwork& network : m_networks) {
        for (KsdpService& service : network.services) {
            if (service.transmitId != id)
                continue;
            // Must come before the entry is freed, because a queued element points to the entry's
            // flag and would write to it when finished.
            dropQueued(*network.comm, &entry.queued);
            network.services.release(&service);
            entry.used = false;
            // The last service takes its network along. closeSocket still needs the comm, and the
            // comm is reached through the network, hence this order.
            if (network.services.count() == 0) {
                closeSocket(network);
                m_comms.release(network.comm);
                m_networks.release(&network);
            }
            return KSDP_OK;
        }
    }
    K_DBGBRK();
    return KSDP_E_ARGUMENT;
}

// ---- Observers and records ----------------------------------------------------------

int32_t KsdpManager::addObserver(uint16_t taskId, KsdpCallback callback)
{
    if (callback == nullptr)
        return KSDP_E_ARGUMENT;
    for (const KsdpObserver& observer : m_observers) {
        if (observer.taskId == taskId)
            return KSDP_E_EXISTS;
    }
    KsdpObserver* observer = m_observers.take();
    if (observer == nullptr)
        return KSDP_E_FULL;
    observer->taskId = taskId;
    observer->callback = callback;
    // Just the newcomer's callback is passed, to tell it of services that were found before it
    // registered.
    m_records.announcePresent(callback);
    return KSDP_OK;
}

int32_t KsdpManager::serviceCount(uint16_t* count)
{
    *count = 0;
    if (m_state != ManagerState::Running)
        return KSDP_E_STATE;
    *count = m_records.presentCount();
    return KSDP_OK;
}

int32_t KsdpManager::service(uint32_t index, KsdpServiceRecord* record)
{
    if (m_state != ManagerState::Running)
        return KSDP_E_STATE;
    // The count of present services is 16 bits wide, so a larger index cannot name one.
    if (index > 0xFFFF || !m_records.copyPresent(index, record))
        return KSDP_E_ARGUMENT;
    return KSDP_OK;
}

// ---- The task's pass --------------------------------------------------------------

uint32_t KsdpManager::runPass(uint32_t bits)
{
    uint32_t work = bits;
    // A new network is handled like a tick, so its socket opens at once instead of at the next
    // timer tick.
    if ((work & kBitNetworkAdded) != 0)
        work |= kBitTick;
    if ((work & kBitTick) != 0)
        work |= tick();
    if ((work & kBitSocketEvent) != 0)
        work |= takeSocketEvents();
    uint32_t left = 0;
    if ((work & kBitReceive) != 0) {
        const uint32_t received = receive();
        // Answers and record changes are dealt with in this same pass, while further reading is
        // left for the next one, so a busy socket cannot keep sends waiting.
        work |= received & (kBitSend | kBitNotify);
        left |= received & kBitReceive;
    }
    if ((work & kBitSend) != 0)
        left |= send();
    // Comes last so that records changed by expiry and by receiving are reported together.
    if ((work & kBitNotify) != 0)
        notify();
    return left;
}

uint32_t KsdpManager::tick()
{
    uint32_t follow = 0;
    for (KsdpNetwork& network : m_networks)
        follow |= stepNetwork(network);
    if (m_records.expire())
        follow |= kBitNotify;
    return follow;
}

uint32_t KsdpManager::stepNetwork(KsdpNetwork& network)
{
    KsdpComm& comm = *network.comm;
    uint32_t follow = 0;
    if (comm.slot < 0) {
        // A network whose socket could not be opened is skipped by later ticks. One closed after
        // an error does not have this flag set by the closing, so the next tick opens it again.
        if (comm.openFailed)
            return 0;
        if (!openSocket(network)) {
            comm.openFailed = true;
            return 0;
        }
        // Events that arrive before openSocket has entered the slot in the counts are not
        // recorded, so one read is made without waiting for an event.
        follow |= kBitReceive;
    }
    for (KsdpService& service : network.services) {
        KsdpTransmitEntry* entry = entryOf(service);
        if (entry == nullptr)
            continue;
        const bool searches = includesRole(entry->role, KSDP_ROLE_LISTENER);
        // First step after opening: join the group if the service acts as a device, then search at
        // once. Later searches wait for the timer, and a search still in the queue is not queued
        // twice.
        if (!entry->prepared) {
            entry->prepared = true;
            if (entry->role != KSDP_ROLE_LISTENER && vsockIsMulticast(entry->group)) {
                const VSockAddress group { 0, entry->group };
                // Without the group a device still answers searches sent to its subnet.
                vsockJoinMulticast(comm.slot, &group);
            }
            if (!searches || entry->queued)
                continue;
        } else if (!searches || entry->queued || osTimerCheck(&entry->periodTimer) != OS_TIMER_EXPIRED) {
            continue;
        }
        if (queue(comm, entry->datagram, entry->length, entry->destination, &entry->queued)) {
            // Started only when the search was queued; with a full queue the period does not
            // restart.
            osTimerStart(&entry->periodTimer, entry->periodMs);
            follow |= kBitSend;
        }
    }
    return follow;
}

// ---- Sockets ----------------------------------------------------------------------

KsdpManager::SocketCounts* KsdpManager::countsOf(int32_t slot)
{
    for (SocketCounts& counts : m_counts) {
        if (counts.slot == slot)
            return &counts;
    }
    return nullptr;
}

bool KsdpManager::openSocket(KsdpNetwork& network)
{
    const VSockOpenParams params { VSOCK_ROLE_UDP, network.local, 0 };
    VSockOpenOptions options {};
    options.flags = VSOCK_OPTION_CALLBACK;
    options.callback = &KsdpManager::onSocketEvent;
    const int32_t slot = vsockOpen(&params, &options);
    if (slot < 0)
        return false;
    SemaphoreHold hold(m_vsockLock);
    SocketCounts* counts = countsOf(-1);
    if (!hold.held() || counts == nullptr) {
        K_DBGBRK();
        vsockClose(slot);
        return false;
    }
    *counts = SocketCounts();
    counts->slot = slot;
    network.comm->slot = slot;
    network.comm->sending = false;
    network.comm->completions = 0;
    return true;
}

void KsdpManager::closeSocket(KsdpNetwork& network)
{
    KsdpComm& comm = *network.comm;
    if (comm.slot < 0)
        return;
    {
        // The slot is taken out of the counts before the socket closes, so the cancelled send is
        // not counted as a completion for a later socket.
        SemaphoreHold hold(m_vsockLock);
        SocketCounts* counts = countsOf(comm.slot);
        if (counts != nullptr)
            counts->slot = -1;
    }
    // Closing reports the cancelled send on this task; the counts no longer know the slot.
    vsockClose(comm.slot);
    comm.slot = -1;
    comm.sending = false;
    comm.completions = 0;
    // Emptied after the close, because until then the socket layer may still read the first
    // element's datagram. Clearing the flags lets searches and answers be queued again.
    for (KsdpTxData& data : comm.queue) {
        if (data.queuedFlag != nullptr)
            *data.queuedFlag = false;
        comm.queue.release(&data);
    }
    for (KsdpService& service : network.services) {
        // Makes the reopened socket join its group again and search immediately.
        if (KsdpTransmitEntry* entry = entryOf(service))
            entry->prepared = false;
    }
}

// Networks and transmit entries stay, so a later tick opens the sockets again.
void KsdpManager::closeAll()
{
    for (KsdpNetwork& network : m_networks)
        closeSocket(network);
}

void KsdpManager::onSocketEvent(int32_t slot, const VSockEvent* event)
{
    KsdpManager* manager = g_active.load();
    if (manager == nullptr || event == nullptr)
        return;
    bool wake = false;
    {
        // The lock ends before the wake-up, so the woken task does not have to wait for this
        // callback to release it.
        SemaphoreHold hold(manager->m_vsockLock);
        SocketCounts* counts = hold.held() ? manager->countsOf(slot) : nullptr;
        if (counts != nullptr && event->code == VSOCK_EVENT_RECVFROM) {
            ++counts->readable;
            wake = true;
        } else if (counts != nullptr && event->code == VSOCK_EVENT_SENDTO) {
            ++counts->completedSends;
            // Just the latest status is kept; several completions taken together share it.
            counts->sendStatus = event->value;
            wake = true;
        }
    }
    if (wake)
        osWakeTask(manager->m_taskId, kBitSocketEvent);
}

uint32_t KsdpManager::takeSocketEvents()
{
    uint32_t follow = 0;
    // Reading and zeroing happen under one hold, so an event is either in this batch or counted
    // for the next wake-up.
    SemaphoreHold hold(m_vsockLock);
    if (!hold.held())
        return 0;
    for (KsdpComm& comm : m_comms) {
        SocketCounts* counts = comm.slot >= 0 ? countsOf(comm.slot) : nullptr;
        if (counts == nullptr)
            continue;
        if (counts->readable != 0)
            follow |= kBitReceive;
        if (counts->completedSends != 0) {
            // Added rather than assigned, since sendStep may not have used up earlier completions.
            comm.completions += counts->completedSends;
            comm.completionStatus = counts->sendStatus;
            follow |= kBitSend;
        }
        counts->readable = 0;
        counts->completedSends = 0;
    }
    return follow;
}

// ---- Receiving -----------------------------------------------------------------------

uint32_t KsdpManager::receive()
{
    uint32_t follow = 0;
    for (KsdpNetwork& network : m_networks) {
        // One datagram per network and pass, so that a busy network does not starve the others.
        if (network.comm->slot >= 0)
            follow |= receiveOne(network);
    }
    return follow;
}

uint32_t KsdpManager::receiveOne(KsdpNetwork& network)
{
    const int32_t slot = network.comm->slot;
    VSockAddress sender {};
    const int32_t length = vsockRecvFrom(slot, m_receiveBuffer, sizeof(m_receiveBuffer), &sender);
    if (length == VSOCK_E_NODATA)
        return 0;
    if (length == VSOCK_E_BUFFER) {
        // Too long for discovery; left in the ring it would block every later datagram.
        const int32_t drained = vsockRecvFrom(slot, m_drainBuffer, sizeof(m_drainBuffer), nullptr);
        if (drained < 0 && drained != VSOCK_E_NODATA) {
            closeSocket(network);
            return 0;
        }
        return kBitReceive;
    }
    if (length < 0) {
        closeSocket(network);
        return 0;
    }
    // The host's own datagrams, which may come back by broadcast, and unreadable ones are dropped,
    // but kBitReceive is still returned because more may wait behind them.
    if (length == 0 || sameHost(sender.host, network.local.host)
        || !parseDatagram(m_receiveBuffer, static_cast<uint32_t>(length), &m_incoming))
        return kBitReceive;
    m_incoming.local = network.local;
    m_incoming.receivedFrom = sender;
    return kBitReceive | accept(network, sender);
}

uint32_t KsdpManager::accept(KsdpNetwork& network, const VSockAddress& sender)
{
    // Announcements concern listeners; the other kind is a search, which concerns devices. The
    // first service with the same type and a fitting role accepts it.
    const uint8_t wanted = m_incoming.kind == KSDP_KIND_ANNOUNCEMENT ? KSDP_ROLE_LISTENER : KSDP_ROLE_DEVICE;
    KsdpTransmitEntry* accepting = nullptr;
    for (KsdpService& service : network.services) {
        KsdpTransmitEntry* entry = entryOf(service);
        if (entry != nullptr && sameType(entry->type, entry->typeLength, m_incoming.type, m_incoming.typeLength)
            && includesRole(entry->role, wanted)) {
            accepting = entry;
            break;
        }
    }
    if (accepting == nullptr)
        return 0;
    KsdpLocalHost* host = m_records.store(m_incoming);
    if (host == nullptr)
        return 0;
    uint32_t follow = host->changed ? kBitNotify : 0;
    // The answer goes straight to the sender, not to the group. The flag belongs to the host, so
    // repeated searches from it do not pile up answers while one is queued.
    if (wanted == KSDP_ROLE_DEVICE && !host->answerQueued
        && queue(*network.comm, accepting->datagram, accepting->length, sender, &host->answerQueued))
        follow |= kBitSend;
    return follow;
}

// ---- Sending -------------------------------------------------------------------------

bool KsdpManager::queue(
    KsdpComm& comm, const uint8_t* datagram, uint32_t length, const VSockAddress& destination, bool* flag)
{
    // Stores pointers, not copies: the datagram and the flag must stay valid until the element is
    // finished or dropped. With a full queue the flag is left unchanged, so the caller can try
    // again later.
    KsdpTxData* data = comm.queue.take();
    if (data == nullptr)
        return false;
    data->datagram = datagram;
    data->length = length;
    data->destination = destination;
    data->queuedFlag = flag;
    *flag = true;
    return true;
}

void KsdpManager::dropQueued(KsdpComm& comm, const bool* flag)
{
    // sendStep sends from the head alone, so the first element is the one in flight.
    const KsdpTxData* inFlight = comm.sending ? comm.queue.first() : nullptr;
    for (KsdpTxData& data : comm.queue) {
        if (data.queuedFlag != flag)
            continue;
        if (&data == inFlight)
            data.queuedFlag = nullptr; // the socket layer still reads it; its completion ends it
        else
            comm.queue.release(&data);
    }
}

void KsdpManager::finishFirst(KsdpComm& comm)
{
    KsdpTxData* data = comm.queue.first();
    if (data == nullptr)
        return;
    if (data->queuedFlag != nullptr)
        *data->queuedFlag = false;
    // Reads the flag pointer first, because a released element may be reused by the next take.
    comm.queue.release(data);
}

uint32_t KsdpManager::send()
{
    uint32_t left = 0;
    for (KsdpNetwork& network : m_networks) {
        if (network.comm->slot >= 0 && !sendStep(network))
            left |= kBitSend;
    }
    return left;
}

bool KsdpManager::sendStep(KsdpNetwork& network)
{
    KsdpComm& comm = *network.comm;
    for (int32_t step = 0; step < kSendStepsPerPass; ++step) {
        // The first element stays queued while its send is pending. Without a completion there is
        // nothing to do: true means no further pass is needed now, since the completion event
        // brings kBitSend back.
        if (comm.sending) {
            if (comm.completions == 0)
                return true;
            --comm.completions;
            comm.sending = false;
            // This status closes the socket and empties the queue; the next tick reopens it.
            if (comm.completionStatus == VSOCK_E_ARGUMENT) {
                closeSocket(network);
                return true;
            }
            finishFirst(comm); // sent, or dropped after another error
            continue;
        }
        KsdpTxData* data = comm.queue.first();
        if (data == nullptr)
            return true;
        const int32_t sent = vsockSendTo(comm.slot, data->datagram, data->length, &data->destination, -1);
        if (sent == VSOCK_E_WOULDBLOCK) {
            // The send was accepted but is not finished. If a completion is already counted, the
            // next step uses it, so such a datagram takes two steps instead of one.
            comm.sending = true;
        } else if (sent == VSOCK_E_ARGUMENT) {
            closeSocket(network);
            return true;
        } else {
            // Sent at once or failed with another error: either way it leaves the queue, so one
            // bad destination cannot block the rest.
            finishFirst(comm);
        }
    }
    // Reached when the 100 steps are used up; send turns this into kBitSend for another pass.
    return false;
}

void KsdpManager::notify()
{
    KsdpCallback callbacks[5];
    int32_t count = 0;
    for (const KsdpObserver& observer : m_observers)
        callbacks[count++] = observer.callback;
    m_records.notify(callbacks, count);
}

} // namespace KSDP
