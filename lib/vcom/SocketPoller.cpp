#include "vcom/SocketPoller.h"

#include "os/TaskWakeHold.h"
#include "vcom/InterfaceLock.h"
#include "vcom/ReadyHandlers.h"
#include "vcom/SocketInterface.h"

namespace VCOM {

void SocketPoller::runOnce()
{
    const uint32_t count = collect();
    m_fds[0] = pollfd { m_sockets.waker().fd(), POLLIN, 0 };
    const int ready = poll(m_fds, 1 + count, -1);
    m_sockets.waker().endWatch();
    if (ready <= 0)
        return; // interrupted: the next round collects again
    if (m_fds[0].revents != 0)
        m_sockets.waker().drain();
    dispatch(count);
}

uint32_t SocketPoller::collect()
{
    InterfaceLock lock;
    // From here until the wait ends, a change of what the task waits for signals it.
    m_sockets.waker().beginWatch();
    if (!lock.isHeld() || !m_sockets.isInitialised())
        return 0;
    uint32_t count = 0;
    for (int32_t index = 0; index < VSOCK_MAX_SOCKETS; ++index) {
        const HandleTable::Entry& entry = m_sockets.handles().entry(index);
        if (!entry.inUse || entry.fd < 0 || entry.slot < 0)
            continue;
        const SocketSlot& slot = m_sockets.slot(entry.slot);
        const SocketInterest interest = interestOf(slot);
        if (!slot.isOpen() || !interest.any())
            continue;
        short events = 0;
        if (interest.read)
            events |= POLLIN;
        if (interest.write)
            events |= POLLOUT;
        m_fds[1 + count] = pollfd { entry.fd, events, 0 };
        m_watched[count] = Watched { index, entry.generation };
        ++count;
    }
    return count;
}

void SocketPoller::dispatch(uint32_t count)
{
    // The owners the callbacks wake run once the round let go of the interface lock, which
    // their first call into the service takes.
    const TaskWakeHold wakes;
    ReadyHandlers handlers(m_sockets, m_batch);
    for (uint32_t i = 0; i < count; ++i) {
        const short reported = m_fds[1 + i].revents;
        if (reported == 0)
            continue;
        InterfaceLock lock;
        if (!lock.isHeld() || !m_sockets.isInitialised())
            return;
        // The slot may have been closed (and its descriptor reused) since the wait.
        const HandleTable::Entry& entry = m_sockets.handles().entry(m_watched[i].entry);
        if (!entry.inUse || entry.generation != m_watched[i].generation || entry.slot < 0)
            continue;
        SocketReadiness readiness;
        readiness.readable = (reported & (POLLIN | POLLHUP | POLLERR)) != 0;
        readiness.writable = (reported & (POLLOUT | POLLHUP | POLLERR)) != 0;
        readiness.failed = (reported & (POLLERR | POLLHUP)) != 0;
        handlers.dispatch(entry.slot, readiness);
    }
}

} // namespace VCOM
