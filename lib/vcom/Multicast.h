#pragma once

#include <cstdint>

struct VSockAddress;

namespace VCOM {

class SocketInterface;

// Joins or leaves an IPv4 group on every open UDP socket with an IPv4 local
// address, through that address's interface; the last socket's result. Without
// such a socket (or for a group that is not IPv4) a join answers 0, a leave
// VSOCK_E_OBJ.
int32_t changeMembership(SocketInterface& sockets, const VSockAddress& group, bool join);

} // namespace VCOM
