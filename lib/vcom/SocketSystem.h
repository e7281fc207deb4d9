#pragma once

#include "vcom/SocketErrors.h"

#include <cstdint>
#include <netinet/in.h>

struct VSockAddress;

namespace VCOM {

// Conversions and options between the service's records and BSD sockets.
sockaddr_in toSocketAddress(const VSockAddress& address);
VSockAddress fromSocketAddress(const sockaddr_in& address);

// 0, or the mapped errno.
int32_t makeNonBlocking(int fd);
int32_t setSocketOption(int fd, int level, int name, int value);
// errno of the last call as a service result of that call.
int32_t lastSocketError(SocketCall call);

} // namespace VCOM
