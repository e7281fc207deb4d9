#include "os/ForeignThreadSlots.h"

uint16_t ForeignThreadSlots::idOf(pid_t osThreadId)
{
    for (uint16_t index = 0; index < OS_MAX_FOREIGN_THREADS; ++index) {
        Slot& slot = slots_[index];
        uint32_t expected = 0;
        if (slot.claim.compare_exchange_strong(expected, 1)) {
            slot.owner.store(osThreadId);
            return static_cast<uint16_t>(OS_FOREIGN_TASK_ID_BASE + index);
        }
        if (slot.owner.load() == osThreadId)
            return static_cast<uint16_t>(OS_FOREIGN_TASK_ID_BASE + index);
    }
    return 0;
}
