/*
 * Opens a socket for a new slot by taking a slot, a handle entry and a system socket in that
 * order, then setting the socket up for its role. The prepare functions carry a result from step
 * to step and skip the rest after the first error. Only a fully prepared slot is marked open; a
 * failure gives back what was taken.
 */
#include "vcom/SocketOpener.h"

#include "vcom/SocketInterface.h"
#include "vcom/SocketSystem.h"
#include "vcom/vsock.h"

#include <netinet/tcp.h>
#include <sys/socket.h>

namespace VCOM {
namespace {

    // Linux counts a backlog of 0 as a full queue: every connection then goes
    // through SYN cookies, and one completing while another waits is lost although
    // its client believes it connected. A small queue keeps them; the owner still
    // turns away peers it has no room for.
    constexpr int kListenBacklog = 8;

    int32_t bindTo(int fd, const VSockAddress& local)
    {
        const sockaddr_in address = toSocketAddress(local);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) < 0)
            return lastSocketError(SocketCall::Bind);
        return VSOCK_OK;
    }

    int32_t prepareUdp(int fd, const VSockAddress& local)
    {
        int32_t result = makeNonBlocking(fd);
        // Port 0 skips the bind, and the system then picks a port on the first send.
        if (result == VSOCK_OK && local.port != 0)
            result = bindTo(fd, local);
        // Without this option, sending to a broadcast address fails with EACCES.
        if (result == VSOCK_OK)
            result = setSocketOption(fd, SOL_SOCKET, SO_BROADCAST, 1);
        return result;
    }

    int32_t prepareServer(int fd, const VSockAddress& local)
    {
        int32_t result = makeNonBlocking(fd);
        // Has to be set before the bind to have an effect on it: a restarted server can then take
        // its port while old connections are still in TIME_WAIT.
        if (result == VSOCK_OK)
            result = setSocketOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
        if (result == VSOCK_OK)
            result = bindTo(fd, local);
        if (result == VSOCK_OK && listen(fd, kListenBacklog) < 0)
            result = lastSocketError(SocketCall::Listen);
        return result;
    }

    // There is no bind, so the system chooses the local address and port when connecting.
    int32_t prepareClient(int fd)
    {
        int32_t result = makeNonBlocking(fd);
        // Turns off Nagle's algorithm, so small writes do not wait for earlier data to be
        // acknowledged.
        if (result == VSOCK_OK)
            result = setSocketOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
        return result;
    }

    SlotKind kindOf(int32_t role)
    {
        switch (role) {
        case VSOCK_ROLE_UDP:
            return SlotKind::Udp;
        case VSOCK_ROLE_TCP_SERVER:
            return SlotKind::TcpServer;
        default:
            return SlotKind::TcpClient;
        }
    }

    int32_t prepare(int fd, const VSockOpenParams& params)
    {
        switch (kindOf(params.role)) {
        case SlotKind::Udp:
            return prepareUdp(fd, params.local);
        case SlotKind::TcpServer:
            return prepareServer(fd, params.local);
        default:
            return prepareClient(fd);
        }
    }

} // namespace

int32_t openSocket(SocketInterface& sockets, const VSockOpenParams& params, const VSockOpenOptions& options)
{
    const int32_t number = sockets.lowestFreeSlot();
    if (number < 0)
        return VSOCK_E_RESOURCE;
    SocketSlot& slot = sockets.slot(number);
    // No longer free, so the searches for a free slot pass over it.
    slot.state = SlotState::Opening;

    const int32_t entry = sockets.handles().reserve();
    if (entry < 0) {
        slot.reset();
        return VSOCK_E_RESOURCE;
    }
    slot.handleIndex = entry;
    const int type = params.role == VSOCK_ROLE_UDP ? SOCK_DGRAM : SOCK_STREAM;
    // SOCK_CLOEXEC sets the flag as the socket is created, leaving no moment in which a program
    // started by another thread could inherit it.
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    int32_t result = fd < 0 ? lastSocketError(SocketCall::Socket) : VSOCK_OK;
    if (result == VSOCK_OK) {
        // Assigned before the preparation, so that releaseHandle also closes the descriptor when a
        // later step fails.
        sockets.handles().assign(entry, fd, number);
        result = prepare(fd, params);
    }
    // Serves both failures: without a socket only the reserved entry is given back, and after a
    // failed preparation the socket is closed too.
    if (result != VSOCK_OK) {
        sockets.releaseHandle(slot);
        slot.reset();
        return result;
    }

    slot.role = params.role;
    slot.local = params.local;
    slot.options = options;
    slot.userValue = 0;
    slot.kind = kindOf(params.role);
    slot.state = SlotState::Open;
    return number;
}

} // namespace VCOM
