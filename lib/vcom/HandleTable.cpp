/*
 * Hands out entries in two steps: reserve marks the lowest free one and stamps a new generation,
 * assign later fills in descriptor and slot. release undoes both.
 */
#include "vcom/HandleTable.h"

#include <unistd.h>

namespace VCOM {

void HandleTable::closeAll()
{
    for (int32_t i = 0; i < VSOCK_MAX_SOCKETS; ++i)
        release(i);
}

int32_t HandleTable::reserve()
{
    for (int32_t i = 0; i < VSOCK_MAX_SOCKETS; ++i) {
        Entry& candidate = m_entries[i];
        if (!candidate.inUse) {
            candidate.inUse = true;
            candidate.fd = -1;
            candidate.slot = -1;
            candidate.generation = m_nextGeneration++;
            return i;
        }
    }
    return -1;
}

void HandleTable::assign(int32_t index, int fd, int32_t slot)
{
    m_entries[index].fd = fd;
    m_entries[index].slot = slot;
}

void HandleTable::release(int32_t index)
{
    Entry& released = m_entries[index];
    // An entry reserved but never assigned still holds -1, so there is nothing to close.
    if (released.fd >= 0)
        ::close(released.fd); // the descriptor is gone whatever close reports
    released = Entry {};
}

} // namespace VCOM
