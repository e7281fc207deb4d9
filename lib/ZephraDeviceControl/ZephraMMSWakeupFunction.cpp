/*
 * Walks a wake list and raises the model-changed event on the thread that each item's key stands
 * for.
 */
#include "ZephraDeviceControl/ZephraMMSWakeupFunction.h"

#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"

namespace ZEPHRA {

namespace {

    constexpr uint32_t kModelChangedEvent = 0;
    constexpr uint32_t kTaskIdMask = 0xFFFF;

    TMS::AbstractThread* ownerOf(uint32_t key)
    {
        // Tested before masking, since this key names a thread and is not a task id. For others,
        // 0x00120034 gives task 0x0034.
        if (key == MMSWakeupFunction::kGUISubscriber)
            return TMS::ThreadRepository::findThread("GUIBridge");
        return TMS::findThreadByTaskId(static_cast<uint16_t>(key & kTaskIdMask));
    }

} // namespace

MMSWakeupFunction& MMSWakeupFunction::getInstance()
{
    static MMSWakeupFunction instance;
    return instance;
}

int32_t MMSWakeupFunction::trigger(uint32_t, uint32_t, MMS::WakeupList wakeList)
{
    while (const MMS::WakeupItem* item = mmsNextWakeupItem(&wakeList))
        ownerOf(item->key)->setUserEvent(kModelChangedEvent);
    return 0;
}

} // namespace ZEPHRA
