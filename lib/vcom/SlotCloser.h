#pragma once

#include <cstdint>

namespace VCOM {

class SocketInterface;

// Closes a slot's socket and frees the slot, under the interface lock. Pending
// operations are reported through the slot's callback with VSOCK_E_CLOSED. A
// server with open accepted connections is refused (VSOCK_E_OBJ).
int32_t closeSlot(SocketInterface& sockets, int32_t slot);

} // namespace VCOM
