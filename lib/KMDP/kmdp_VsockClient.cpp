/*
 * Receives meter datagrams on a UDP socket, joined to a multicast group where one is given and the
 * local address belongs to an adapter. The socket task's callback finds the transport through a
 * table indexed by slot and merely signals the client, which then calls receive on its own thread.
 * Table entries are read and changed under mapLock, so a transport stays registered while its
 * callback runs. receive filters by sender before the datagram parser checks the rest.
 */
#include "KMDP/kmdp_VsockClient.h"

#include "KMDP/IKMDPClientCallback.h"
#include "KMDP/kmdp_Datagram.h"
#include "klib/Report.h"
#include "vcom/VComSemaphore.h"

#include <cstring>

namespace KMDP {
namespace {

    constexpr int32_t kAdapterSearchLimit = 64;
    constexpr uint32_t kAddressesPerAdapter = 16;

    // Socket slot -> transport, for the socket task's callback.
    VCOM::VComSemaphore& mapLock()
    {
        static VCOM::VComSemaphore lock("KMDPVsockClient",
            { "KMDPVsockClient - cannot create its semaphore.\n", "KMDPVsockClient - cannot enter its semaphore.\n",
                "KMDPVsockClient - cannot leave its semaphore.\n" });
        return lock;
    }
    KMDPVsockClient* g_transports[VSOCK_SLOT_COUNT] = {};

} // namespace

KMDPVsockClient::KMDPVsockClient(AdapterSource adapters)
    : m_adapters(adapters)
    , m_dropBuffer(VSOCK_MAX_DATAGRAM)
{
    // Created here so that the semaphore exists before open registers a slot or an event looks one
    // up.
    mapLock().ensureCreated();
}

KMDPVsockClient::~KMDPVsockClient()
{
    close();
}

int32_t KMDPVsockClient::findInterface(const VSockHostAddress& local) const
{
    if (m_adapters == nullptr)
        return -1;
    VSockInterfaceAddress addresses[kAddressesPerAdapter];
    for (int32_t adapter = 0; adapter < kAdapterSearchLimit; ++adapter) {
        const int32_t count = m_adapters(adapter, VSOCK_FAMILY_IPV4, addresses, kAddressesPerAdapter);
        // A failure on adapter 0 does not end the search; on a later index it marks the end.
        if (count < 0 && adapter > 0)
            return -1; // past the last adapter
        for (int32_t index = 0; index < count; ++index) {
            if (addresses[index].family == VSOCK_FAMILY_IPV4 && std::memcmp(addresses[index].address, local.address, 4) == 0)
                return adapter;
        }
    }
    return -1;
}

int32_t KMDPVsockClient::open(IClientMeterDataAccessor* accessor, IKMDPClientCallback* callback, KMDPClient* client,
    const char* localAddress, const char* groupAddress, uint16_t port)
{
    if (localAddress == nullptr)
        return kFailed;
    // Opening again replaces the earlier socket; with none open this does nothing.
    close();
    m_accessor = accessor;
    m_callback = callback;
    m_client = client;
    m_group = {};
    // A group text that cannot be converted is treated like a missing group and does not fail the
    // open.
    if (groupAddress != nullptr && vsockTextToAddress(VSOCK_FAMILY_IPV4, groupAddress, &m_group.host) < 0)
        m_group = {};

    VSockOpenParams params {};
    params.role = VSOCK_ROLE_UDP;
    params.local.port = port;
    if (vsockTextToAddress(VSOCK_FAMILY_IPV4, localAddress, &params.local.host) < 0)
        return kFailed;
    const int32_t adapter = vsockIsMulticast(m_group.host) ? findInterface(params.local.host) : -1;
    // This system hands group datagrams only to sockets bound to the wildcard address, so the
    // join names the interface by its address; the sender check keeps everything but the
    // console's datagrams out.
    m_joinedVia = params.local.host;
    // Without a matching adapter the socket stays bound to the given local address and no group is
    // joined. m_joinedVia was copied above because the address is wiped here.
    if (adapter >= 0)
        std::memset(params.local.host.address, 0, sizeof(params.local.host.address));
    VSockOpenOptions options {};
    options.flags = VSOCK_OPTION_CALLBACK;
    options.callback = &KMDPVsockClient::onSocketEvent;
    const int32_t slot = vsockOpen(&params, &options);
    if (slot < 0 || slot >= VSOCK_SLOT_COUNT)
        return kFailed;
    m_slot = slot;
    // A failed join does not fail the open: joinedInterface stays -1, and close then skips leaving
    // the group.
    if (adapter >= 0 && vsockJoinMulticastVia(m_slot, &m_group, &m_joinedVia) >= 0)
        m_joinedInterface = adapter;
    VCOM::VComSemaphoreGuard hold(mapLock());
    g_transports[m_slot] = this;
    return 0;
}

int32_t KMDPVsockClient::close()
{
    if (m_slot < 0)
        return 0;
    if (m_joinedInterface >= 0)
        vsockLeaveMulticastVia(m_slot, &m_group, &m_joinedVia); // closing drops it anyway
    m_joinedInterface = -1;
    // Closed without holding the lock, since an event reported meanwhile takes the same lock in
    // onSocketEvent.
    vsockClose(m_slot);
    {
        // Waits for a callback that is still using this object; once the entry is cleared, later
        // events no longer find it and the object may be destroyed.
        VCOM::VComSemaphoreGuard hold(mapLock());
        if (g_transports[m_slot] == this)
            g_transports[m_slot] = nullptr;
        else
            K_DBGBRK();
    }
    m_slot = -1;
    return 0;
}

void KMDPVsockClient::onSocketEvent(int32_t slot, const VSockEvent* event)
{
    // VSOCK_E_RESOURCE is the one negative status that still wakes the client.
    if (event == nullptr || slot < 0 || slot >= VSOCK_SLOT_COUNT || event->code != VSOCK_EVENT_RECVFROM
        || (event->value < 0 && event->value != VSOCK_E_RESOURCE))
        return;
    // Held during the client's callback too, so that callback must not close this transport or
    // wait for a thread that does.
    VCOM::VComSemaphoreGuard hold(mapLock());
    KMDPVsockClient* transport = g_transports[slot];
    if (transport != nullptr && transport->m_callback != nullptr)
        transport->m_callback->onMeterDataArrived(transport->m_client);
}

// Takes the oversized datagram off the socket and reports its length as the count, so that
// KMDPClient::receive continues with the next one instead of stopping at 0.
int32_t KMDPVsockClient::dropDatagram(uint32_t* count)
{
    const int32_t dropped
        = vsockRecvFrom(m_slot, m_dropBuffer.data(), static_cast<uint32_t>(m_dropBuffer.size()), nullptr);
    if (dropped < 0)
        return kFailed;
    *count = static_cast<uint32_t>(dropped);
    return 0;
}

int32_t KMDPVsockClient::receive(
    uint8_t* buffer, uint32_t size, uint32_t* count, const uint8_t* consoleAddress, const char* productTag)
{
    if (count == nullptr)
        return kFailed;
    *count = 0;
    if (m_slot < 0 || buffer == nullptr || consoleAddress == nullptr)
        return kFailed;
    VSockAddress sender {};
    const int32_t length = vsockRecvFrom(m_slot, buffer, size, &sender);
    // With the count left at 0, the client's loop ends here.
    if (length == VSOCK_E_NODATA || length == 0)
        return 0;
    if (length == VSOCK_E_BUFFER)
        return dropDatagram(count); // left at the head of the ring it would stop the meters for good
    if (length < 0)
        return kFailed;
    *count = static_cast<uint32_t>(length);
    // With unicast meters every local address listens: only the console's own datagrams count.
    if (sender.host.family != VSOCK_FAMILY_IPV4 || std::memcmp(sender.host.address, consoleAddress, 4) != 0)
        return 0;
    // The sender check used the first 4 address bytes; the parser compares all 8 with those in the
    // datagram.
    return parseMeterDatagram(buffer, *count, consoleAddress, productTag, m_accessor);
}

} // namespace KMDP
