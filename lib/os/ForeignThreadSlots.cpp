#include "os/ForeignThreadSlots.h"

#include <unistd.h>

namespace {

// The calling thread's claimed slot. Plain data, so it stays readable while the thread's
// thread_local objects are destroyed: their destructors may still lock a mutex and ask.
struct ClaimedSlot {
    ForeignThreadSlots* slots = nullptr;
    uint16_t index = 0;
    pid_t owner = 0;
};

thread_local ClaimedSlot t_claimedSlot;

uint16_t idOfSlot(uint16_t index)
{
    return static_cast<uint16_t>(OS_FOREIGN_TASK_ID_BASE + index);
}

} // namespace

ForeignThreadSlots::ForeignThreadSlots()
{
    // Key destructors run after the thread's thread_local destructors, so a slot is given back
    // only once nothing of its thread can ask any more. Without a key slots stay taken.
    hasReleaseKey_ = pthread_key_create(&releaseKey_, &ForeignThreadSlots::releaseAtThreadEnd) == 0;
}

uint16_t ForeignThreadSlots::idOfCallingThread()
{
    // Own slot first: a slot freed below it must not give the thread a second id.
    if (t_claimedSlot.slots == this)
        return idOfSlot(t_claimedSlot.index);
    const pid_t osThreadId = gettid();
    for (uint16_t index = 0; index < OS_MAX_FOREIGN_THREADS; ++index) {
        Slot& slot = slots_[index];
        uint32_t expected = 0;
        if (slot.claim.compare_exchange_strong(expected, 1)) {
            slot.owner.store(osThreadId);
            t_claimedSlot = ClaimedSlot { this, index, osThreadId };
            if (hasReleaseKey_)
                (void)pthread_setspecific(releaseKey_, this); // failing, the slot stays taken
            return idOfSlot(index);
        }
    }
    return 0;
}

void ForeignThreadSlots::releaseAtThreadEnd(void* slots)
{
    const ClaimedSlot claimed = t_claimedSlot;
    if (claimed.slots != slots)
        return;
    t_claimedSlot = ClaimedSlot {};
    Slot& slot = claimed.slots->slots_[claimed.index];
    if (slot.owner.load() != claimed.owner)
        return;
    slot.owner.store(0);
    slot.claim.store(0);
}
