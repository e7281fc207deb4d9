/*
 * A small TCP client for IPv4 whose reads have a time limit, with two helpers that find a port and
 * an address to test with. connectTo comes first; after it, readSome adds whatever arrives to
 * m_received, and the two waiting methods call it until their deadline. Received text is not
 * removed, so readUntil also finds text that came earlier.
 */
#include "support/TcpClient.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DbgcTest {

TcpClient::~TcpClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TcpClient::connectTo(const char* address, uint16_t port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    // inet_pton takes numeric addresses only, not host names. After a failure the destructor still
    // closes the socket.
    if (m_fd < 0 || inet_pton(AF_INET, address, &peer.sin_addr) != 1)
        return false;
    return ::connect(m_fd, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) == 0;
}

bool TcpClient::send(const std::string& text)
{
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // process. A partial send counts as failure.
    return ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Returns the number of bytes read, 0 if nothing came in time, or -1 once the peer has closed or
// reading fails.
int TcpClient::readSome(std::chrono::milliseconds patience)
{
    pollfd wanted { m_fd, POLLIN, 0 };
    const int ready = ::poll(&wanted, 1, static_cast<int>(patience.count()));
    if (ready <= 0)
        return 0;
    char buffer[4096];
    const ssize_t got = ::recv(m_fd, buffer, sizeof(buffer), 0);
    if (got <= 0)
        return -1;
    m_received.append(buffer, static_cast<size_t>(got));
    return static_cast<int>(got);
}

bool TcpClient::readUntil(const std::string& text, std::chrono::milliseconds patience)
{
    // A fixed deadline, so data that keeps trickling in does not extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (m_received.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || readSome(left) < 0)
            return m_received.find(text) != std::string::npos;
    }
    return true;
}

bool TcpClient::waitForClose(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Data that arrives before the close is kept and the wait goes on.
        if (readSome(left) < 0)
            return true;
    }
}

uint16_t freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    // The port is still 0 here, which lets the system pick a free one; getsockname then tells
    // which. A result of 0 means failure.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

std::string nonLoopbackAddress()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::string found;
    for (ifaddrs* entry = list; entry != nullptr && found.empty(); entry = entry->ifa_next) {
        // An interface may have no address at all, so null is checked before the family.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if ((ntohl(address->sin_addr.s_addr) >> 24) == 127)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) != nullptr)
            found = text;
    }
    ::freeifaddrs(list);
    // Empty if there is no other IPv4 address, which callers have to expect.
    return found;
}

} // namespace DbgcTest
