#pragma once
// Plain sockets of the tests that play the far side of a UDP link.

#include <cstdint>
#include <vector>

#include <netinet/in.h>

namespace UdpTest {

sockaddr_in socketAddress(const char* text, uint16_t port);
// A UDP socket bound to the address and port (0: any port); -1 on failure.
int boundSocket(const char* text, uint16_t port);
// A UDP port nothing uses on 127.0.0.1 right now.
uint16_t freeUdpPort();
// Sends one datagram on an open socket.
bool sendOn(int fd, const char* destination, uint16_t port, const std::vector<uint8_t>& datagram);
// Sends one datagram from a fresh socket bound to the source address; with
// multicast the datagram leaves through the source address's interface.
bool sendFrom(
    const char* source, const char* destination, uint16_t port, const std::vector<uint8_t>& datagram, bool multicast = false);

} // namespace UdpTest
