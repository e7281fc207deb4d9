#include "vcom/TaskWaker.h"

#include "vcom/SocketErrors.h"
#include "vcom/vsock.h"

#include <cerrno>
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
    if (fd >= 0)
        ::close(fd);
}

void TaskWaker::wake()
{
    const int fd = m_fd.load();
    if (t_onTask || fd < 0)
        return;
    // A full counter (EAGAIN) already wakes the task.
    const uint64_t one = 1;
    while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void TaskWaker::wakeIfWatching()
{
    if (m_watching.load())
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
