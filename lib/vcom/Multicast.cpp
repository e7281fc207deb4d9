#include "vcom/Multicast.h"

#include "vcom/SocketInterface.h"
#include "vcom/SocketSystem.h"
#include "vcom/vsock.h"

#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace VCOM {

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
        ip_mreq membership {};
        std::memcpy(&membership.imr_multiaddr, group.host.address, 4);
        std::memcpy(&membership.imr_interface, slot.local.host.address, 4);
        const int option = join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP;
        result = setsockopt(fd, IPPROTO_IP, option, &membership, sizeof(membership)) < 0
            ? lastSocketError(SocketCall::SocketOption)
            : VSOCK_OK;
    }
    return result;
}

} // namespace VCOM
