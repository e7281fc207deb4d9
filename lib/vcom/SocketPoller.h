#pragma once

#include "vcom/vsock.h"

#include <cstdint>
#include <poll.h>

namespace VCOM {

class SocketInterface;

// One round of the task: collects the sockets whose slots wait for something,
// waits at most 1 ms for them and dispatches what became ready, one slot at a
// time under the interface lock.
class SocketPoller {
public:
    explicit SocketPoller(SocketInterface& sockets)
        : m_sockets(sockets)
    {
    }

    // False when no socket had work (the caller then idles for 1 ms).
    bool runOnce();

private:
    struct Watched {
        int32_t entry;
        uint32_t generation;
    };

    uint32_t collect();
    void dispatch(uint32_t count);

    SocketInterface& m_sockets;
    pollfd m_fds[VSOCK_MAX_SOCKETS] = {};
    Watched m_watched[VSOCK_MAX_SOCKETS] = {};
};

} // namespace VCOM
