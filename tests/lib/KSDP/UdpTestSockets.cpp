/*
 * Wraps IPv4 UDP sockets for the tests, with socketAddress turning text and port into the form
 * that bind and sendto need. A descriptor from boundSocket belongs to the caller, while
 * freeUdpPort and sendFrom close the ones they open. Failures come back as -1, 0 or false.
 */
#include "UdpTestSockets.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace UdpTest {

sockaddr_in socketAddress(const char* text, uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, text, &address.sin_addr);
    return address;
}

int boundSocket(const char* text, uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = socketAddress(text, port);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

uint16_t freeUdpPort()
{
    // Binding to port 0 lets the system choose, and getsockname reads the choice. The socket is
    // closed before returning, so the port is not reserved; 0 means failure.
    const int fd = boundSocket("127.0.0.1", 0);
    sockaddr_in address {};
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (fd >= 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

bool sendOn(int fd, const char* destination, uint16_t port, const std::vector<uint8_t>& datagram)
{
    const sockaddr_in target = socketAddress(destination, port);
    // A negative fd gives false without a call, and a send counts as done only if the whole
    // datagram was taken.
    return fd >= 0
        && sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target))
        == static_cast<ssize_t>(datagram.size());
}

bool sendFrom(const char* source, const char* destination, uint16_t port, const std::vector<uint8_t>& datagram, bool multicast)
{
    const int fd = boundSocket(source, 0);
    const sockaddr_in local = socketAddress(source, 0);
    bool sent = fd >= 0;
    // Binding sets the source address; the outgoing interface for multicast is a separate option,
    // so it must be set before sending.
    if (sent && multicast)
        sent = setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &local.sin_addr, sizeof(local.sin_addr)) == 0;
    if (sent)
        sent = sendOn(fd, destination, port, datagram);
    if (fd >= 0)
        close(fd);
    return sent;
}

} // namespace UdpTest
