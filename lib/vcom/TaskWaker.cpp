/*
 * Wakes the socket task through an eventfd, whose counter keeps a signal sent while the task is
 * not waiting until drain() reads it. wake() and close() may run on different threads and share an
 * atomic count of signals under way. Watch numbers let a caller skip the signal when the wait it
 * saw has already ended.
 */
#include "vcom/TaskWaker.h"

#include "vcom/SocketErrors.h"
#include "vcom/vsock.h"

#include <cerrno>
#include <thread>
#include <sys/eventfd.h>
#include <unistd.h>

namespace VCOM {
namespace {

    thread_local bool t_onTask = false;

} // namespace

int32_t TaskWaker::open()
{
    if (m_fd.load() >= 0)
        return VSOCK_OK;
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return mapSocketError(SocketCall::Socket, errno);
    m_fd.store(fd);
    return VSOCK_OK;
}

void TaskWaker::close()
{
    const int fd = m_fd.exchange(-1);
    // A signal that took the descriptor before the exchange ends before it is closed.
    while (m_signalling.load() != 0)
        std::this_thread::yield();
    if (fd >= 0)
        ::close(fd);
}

void TaskWaker::wake()
{
    if (t_onTask)
        return;
    // Counted before the descriptor is read: either close() sees this call and waits for it, or
    // this call reads -1 and writes nothing.
    m_signalling.fetch_add(1);
    const int fd = m_fd.load();
    // A full counter (EAGAIN) already wakes the task.
    const uint64_t one = 1;
    while (fd >= 0 && write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_signalling.fetch_sub(1);
}

void TaskWaker::wakeIfStillWatching(uint64_t watch)
{
    if (watch != 0 && m_watch.load() == watch)
        wake();
}

void TaskWaker::drain()
{
    uint64_t count = 0;
    while (read(m_fd.load(), &count, sizeof count) < 0 && errno == EINTR) {
    }
}

void TaskWaker::markTaskThread()
{
    t_onTask = true;
}

} // namespace VCOM
