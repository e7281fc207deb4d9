/*
 * Converts between the service's address records and IPv4 socket addresses, and wraps descriptor
 * settings so that a failure comes back as a service code.
 */
#include "vcom/SocketSystem.h"

#include "vcom/vsock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>

namespace VCOM {

sockaddr_in toSocketAddress(const VSockAddress& address)
{
    sockaddr_in socketAddress {};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(address.port);
    // Only the port changes byte order: 80 is stored as the bytes 0 and 80, while the address
    // bytes are copied as they stand.
    std::memcpy(&socketAddress.sin_addr, address.host.address, 4);
    return socketAddress;
}

VSockAddress fromSocketAddress(const sockaddr_in& address)
{
    VSockAddress record {};
    record.port = ntohs(address.sin_port);
    record.host.family = VSOCK_FAMILY_IPV4;
    std::memcpy(record.host.address, &address.sin_addr, 4);
    return record;
}

int32_t lastSocketError(SocketCall call)
{
    return mapSocketError(call, errno);
}

int32_t makeNonBlocking(int fd)
{
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and kept.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return lastSocketError(SocketCall::NonBlocking);
    return VSOCK_OK;
}

int32_t setSocketOption(int fd, int level, int name, int value)
{
    if (setsockopt(fd, level, name, &value, sizeof(value)) < 0)
        return lastSocketError(SocketCall::SocketOption);
    return VSOCK_OK;
}

} // namespace VCOM
