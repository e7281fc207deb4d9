#pragma once

#include "os/os.h"

#include <atomic>
#include <cstdint>
#include <sys/types.h>

// Ids for threads the layer did not start (such as the GUI thread). A slot is
// claimed once and kept for the life of the process, so a thread keeps its id.
class ForeignThreadSlots {
public:
    // The id (0x8000 + slot) of the thread, claiming a free slot when it has
    // none; 0 when every slot belongs to another thread.
    uint16_t idOf(pid_t osThreadId);

private:
    struct Slot {
        std::atomic<uint32_t> claim { 0 }; // 0 free, 1 taken
        std::atomic<pid_t> owner { 0 };
    };

    Slot slots_[OS_MAX_FOREIGN_THREADS];
};
