/*
 * Changes IPv4 group membership on the descriptors of UDP slots. changeMembership goes over all
 * slots and names the interface by each socket's own local address, while changeSlotMembership
 * handles one slot and takes the interface address from its caller. Both reach the kernel through
 * setMembership, which maps a failed call to a VSOCK error.
 */
#include "vcom/Multicast.h"

#include "vcom/SocketInterface.h"
#include "vcom/SocketSystem.h"
#include "vcom/vsock.h"

#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace VCOM {

namespace {

    int32_t setMembership(int fd, const uint8_t* group, const uint8_t* interfaceAddress, bool join)
    {
        ip_mreq membership {};
        // Only the first 4 bytes of either address are used, which is why both callers check for
        // IPv4 beforehand.
        std::memcpy(&membership.imr_multiaddr, group, 4);
        std::memcpy(&membership.imr_interface, interfaceAddress, 4);
        const int option = join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP;
        return setsockopt(fd, IPPROTO_IP, option, &membership, sizeof(membership)) < 0
            ? lastSocketError(SocketCall::SocketOption)
            : VSOCK_OK;
    }

} // namespace

int32_t changeMembership(SocketInterface& sockets, const VSockAddress& group, bool join)
{
    int32_t result = join ? VSOCK_OK : VSOCK_E_OBJ;
    if (group.host.family != VSOCK_FAMILY_IPV4)
        return result;
    for (int32_t number = 0; number < VSOCK_SLOT_COUNT; ++number) {
        const SocketSlot& slot = sockets.slot(number);
        const int fd = sockets.fdOf(slot);
        if (!slot.isOpen() || slot.kind != SlotKind::Udp || slot.local.host.family != VSOCK_FAMILY_IPV4 || fd < 0)
            continue;
        // A failure does not end the loop: the remaining sockets are still tried.
        result = setMembership(fd, group.host.address, slot.local.host.address, join);
    }
    return result;
}

int32_t changeSlotMembership(
    SocketInterface& sockets, int32_t number, const VSockAddress& group, const VSockHostAddress& via, bool join)
{
    if (group.host.family != VSOCK_FAMILY_IPV4 || via.family != VSOCK_FAMILY_IPV4)
        return VSOCK_E_ARGUMENT;
    int32_t result = VSOCK_OK;
    const SocketSlot* slot = sockets.openSlotOfKind(number, SlotKind::Udp, &result);
    return slot ? setMembership(sockets.fdOf(*slot), group.host.address, via.address, join) : result;
}

} // namespace VCOM
