#pragma once

#include <cstdint>

struct VSockAddress;
struct VSockHostAddress;

namespace VCOM {

class SocketInterface;

// Joins or leaves an IPv4 group on every open UDP socket with an IPv4 local
// address, through that address's interface; the last socket's result. Without
// such a socket (or for a group that is not IPv4) a join answers 0, a leave
// VSOCK_E_OBJ.
int32_t changeMembership(SocketInterface& sockets, const VSockAddress& group, bool join);
// Joins or leaves an IPv4 group on one open UDP socket through the interface holding the given
// address, whatever address the socket is bound to.
int32_t changeSlotMembership(
    SocketInterface& sockets, int32_t number, const VSockAddress& group, const VSockHostAddress& via, bool join);

} // namespace VCOM
