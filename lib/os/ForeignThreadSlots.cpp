#include "os/ForeignThreadSlots.h"

#include <unistd.h>

// The calling thread's claimed slot, given back by the thread-exit destructor.
class ForeignSlotRelease {
public:
    ~ForeignSlotRelease()
    {
        if (slots_)
            slots_->release(index_, owner_);
    }
    void remember(ForeignThreadSlots* slots, uint16_t index, pid_t owner)
    {
        slots_ = slots;
        index_ = index;
        owner_ = owner;
    }
    bool holds(const ForeignThreadSlots* slots) const { return slots_ == slots; }
    uint16_t index() const { return index_; }

private:
    ForeignThreadSlots* slots_ = nullptr;
    uint16_t index_ = 0;
    pid_t owner_ = 0;
};

namespace {

thread_local ForeignSlotRelease t_claimedSlot;

uint16_t idOfSlot(uint16_t index)
{
    return static_cast<uint16_t>(OS_FOREIGN_TASK_ID_BASE + index);
}

} // namespace

uint16_t ForeignThreadSlots::idOfCallingThread()
{
    // Own slot first: a slot freed below it must not give the thread a second id.
    if (t_claimedSlot.holds(this))
        return idOfSlot(t_claimedSlot.index());
    const pid_t osThreadId = gettid();
    for (uint16_t index = 0; index < OS_MAX_FOREIGN_THREADS; ++index) {
        Slot& slot = slots_[index];
        uint32_t expected = 0;
        if (slot.claim.compare_exchange_strong(expected, 1)) {
            slot.owner.store(osThreadId);
            t_claimedSlot.remember(this, index, osThreadId);
            return idOfSlot(index);
        }
    }
    return 0;
}

void ForeignThreadSlots::release(uint16_t index, pid_t osThreadId)
{
    Slot& slot = slots_[index];
    if (slot.owner.load() != osThreadId)
        return;
    slot.owner.store(0);
    slot.claim.store(0);
}
