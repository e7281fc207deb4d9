#pragma once

#include "vcom/vsock.h"

#include <cstdint>

namespace VCOM {

// The process-wide table of operating-system sockets (at most 32 at a time).
// Each entry names the slot that owns its socket; the generation changes with
// every new socket, so the task can tell a reused descriptor from the one it
// waited for.
class HandleTable {
public:
    struct Entry {
        bool inUse = false;
        int fd = -1;
        int32_t slot = -1;
        uint32_t generation = 0;
    };

    // Closes every socket still entered and frees every entry.
    void closeAll();
    // A free entry marked in use without a socket, or -1 when none is free.
    int32_t reserve();
    void assign(int32_t index, int fd, int32_t slot);
    // Closes the entry's socket (if any) and frees the entry.
    void release(int32_t index);

    const Entry& entry(int32_t index) const { return m_entries[index]; }
    int fdOf(int32_t index) const { return m_entries[index].fd; }

private:
    Entry m_entries[VSOCK_MAX_SOCKETS];
    uint32_t m_nextGeneration = 1;
};

} // namespace VCOM
