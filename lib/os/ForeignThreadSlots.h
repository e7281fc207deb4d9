#pragma once

#include "os/os.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <sys/types.h>

// Ids for threads the layer did not start (such as the GUI thread). A thread keeps its id while
// it lives; its slot is given back when the thread ends, so a later thread may get the id of an
// ended one. Lives as long as the process.
class ForeignThreadSlots {
public:
    ForeignThreadSlots();
    ForeignThreadSlots(const ForeignThreadSlots&) = delete;
    ForeignThreadSlots& operator=(const ForeignThreadSlots&) = delete;

    // The calling thread's id (0x8000 + slot), claiming a free slot when it has none; 0 when
    // every slot belongs to a living thread. Takes no lock; once claimed, the id comes from the
    // thread's own record.
    uint16_t idOfCallingThread();

private:
    // Gives the ending thread's slot back; slots is the table it was claimed from.
    static void releaseAtThreadEnd(void* slots);

    struct Slot {
        std::atomic<uint32_t> claim { 0 }; // 0 free, 1 taken
        std::atomic<pid_t> owner { 0 };
    };

    Slot slots_[OS_MAX_FOREIGN_THREADS];
    pthread_key_t releaseKey_ {};
    bool hasReleaseKey_ = false;
};
