#pragma once

#include <cstdint>

struct VSockOpenParams;
struct VSockOpenOptions;

namespace VCOM {

class SocketInterface;

// Creates the operating-system socket of a new slot by its role (arguments
// already checked): the lowest free slot, a free socket entry, then the socket.
// Answers the slot number or an error; on failure nothing stays taken.
int32_t openSocket(SocketInterface& sockets, const VSockOpenParams& params, const VSockOpenOptions& options);

} // namespace VCOM
