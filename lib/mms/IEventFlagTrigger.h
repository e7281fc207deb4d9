#pragma once

#include <cstdint>

#include "mms/WakeupList.h"

namespace MMS {

// Wakes the subscribers of a change: called on the writer's thread, under the model lock, with
// the chain of wake-up items naming every subscription that received a flag. It must not call
// back into a field.
class IEventFlagTrigger
{
public:
    virtual int32_t trigger(uint32_t notifyOrigin, uint32_t originKey, WakeupList wakeList) = 0;

protected:
    ~IEventFlagTrigger() = default;
};

} // namespace MMS
