#include "comctrl/Core/comctrl_FolderChangePoll.h"

#include "comctrl/Core/comctrl_DirectorySynchronizer.h"

namespace ComControl {

void FolderChangePoll::tick(DirectorySynchronizer* synchronizers, uint32_t count, uint32_t elapsedMs)
{
    m_watches.resize(count);
    bool anyWatch = false;
    for (uint32_t i = 0; i < count; ++i) {
        m_watches[i] = pollfd { synchronizers[i].changeDescriptor(), POLLIN, 0 };
        anyWatch = anyWatch || m_watches[i].fd >= 0;
    }
    // poll skips negative descriptors; when it fails every watch is read as before.
    const bool polled = anyWatch && poll(m_watches.data(), count, 0) >= 0;
    for (uint32_t i = 0; i < count; ++i) {
        const pollfd& watch = m_watches[i];
        synchronizers[i].tick(elapsedMs, !polled || watch.fd < 0 || watch.revents != 0);
    }
}

} // namespace ComControl
