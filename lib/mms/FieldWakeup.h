#pragma once

#include <cstdint>

namespace MMS {

class IEventFlagTrigger;
class Root;

// Hands the root's chain of wake-up items to the trigger (nothing without trigger). Called on
// the writer's thread under the field's lock.
void wakeRootSubscribers(IEventFlagTrigger* trigger, Root* root, uint32_t notifyOrigin, uint32_t originKey);

} // namespace MMS
