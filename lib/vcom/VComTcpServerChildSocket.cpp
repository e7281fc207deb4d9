/*
 * Puts an accepted slot under a connection object: binds the server's owner, enters the slot and
 * records the connected event itself.
 */
#include "vcom/VComTcpServerChildSocket.h"

#include "vcom/VComResult.h"
#include "vcom/vsock.h"

namespace VCOM {

VComTcpServerChildSocket::~VComTcpServerChildSocket()
{
    leaveMapper();
}

int32_t VComTcpServerChildSocket::adopt(const OwnerBinding& owner, int32_t slot, const VSockAddress& peer)
{
    if (!isUsable()) {
        // The slot must not stay open: the service refuses to close a server with open accepted
        // connections.
        vsockClose(slot);
        return VCOM_E_RESOURCE;
    }
    bindOwner(owner);
    const int32_t result = enterSlot(slot, kKindAccepted);
    if (result != VCOM_OK)
        return result;
    setState(kConnected);
    recordEvent([this, &peer](VComEventRecord& events) {
        setPeerLocked(peer);
        events.bits |= VComEventRecord::kConnected;
    });
    return VCOM_OK;
}

} // namespace VCOM
