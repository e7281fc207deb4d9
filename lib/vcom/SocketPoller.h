#pragma once

#include "vcom/DatagramBatch.h"
#include "vcom/vsock.h"

#include <cstdint>
#include <poll.h>

namespace VCOM {

class SocketInterface;

// One round of the task: collects the sockets whose slots wait for something,
// waits for them and for the waker without a time-out, and dispatches what
// became ready, one slot at a time under the interface lock.
class SocketPoller {
public:
    explicit SocketPoller(SocketInterface& sockets)
        : m_sockets(sockets)
    {
    }

    // Returns after the waker was signalled or a socket became ready.
    void runOnce();

private:
    struct Watched {
        int32_t entry;
        uint32_t generation;
    };

    uint32_t collect();
    void dispatch(uint32_t count);

    SocketInterface& m_sockets;
    // The waker first, then the watched sockets.
    pollfd m_fds[1 + VSOCK_MAX_SOCKETS] = {};
    Watched m_watched[VSOCK_MAX_SOCKETS] = {};
    DatagramBatch m_batch;
};

} // namespace VCOM
