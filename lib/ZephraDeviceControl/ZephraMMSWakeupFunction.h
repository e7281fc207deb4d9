#pragma once

#include "mms/IEventFlagTrigger.h"

#include <cstdint>

namespace ZEPHRA {

// The program's one wake-up of model subscribers: sets user event 0 on the thread that owns each
// woken subscription. Runs on the writer's thread under the model lock, so it only looks threads
// up and sets event bits.
class MMSWakeupFunction : public MMS::IEventFlagTrigger {
public:
    // The console GUI system's subscriber; its changes are drained on "GUIBridge".
    static constexpr uint32_t kGUISubscriber = 0x80000000u;

    static MMSWakeupFunction& getInstance();

    // Every other key wakes the task named by its low 16 bits: task ids are 16-bit, and the
    // "Sync" and channel-link subscriptions add 0x10000 or 0x20000 to their task id. 0.
    int32_t trigger(uint32_t notifyOrigin, uint32_t originKey, MMS::WakeupList wakeList) override;

private:
    MMSWakeupFunction() = default;
};

} // namespace ZEPHRA
