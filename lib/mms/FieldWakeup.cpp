#include "mms/FieldWakeup.h"

#include "mms/IEventFlagTrigger.h"
#include "mms/Root.h"

namespace MMS {

void wakeRootSubscribers(IEventFlagTrigger* trigger, Root* root, uint32_t notifyOrigin, uint32_t originKey)
{
    if (trigger == nullptr || root == nullptr)
        return;
    WakeupList list{nullptr, 0};
    if (root->getWakeupList(&list) < 0)
        return;
    // A wake-up that does not arrive is not the writer's failure: the flags stay set and the
    // subscriber finds them when it next drains.
    static_cast<void>(trigger->trigger(notifyOrigin, originKey, list));
}

} // namespace MMS
