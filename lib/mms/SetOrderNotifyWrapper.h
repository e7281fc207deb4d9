#pragma once

#include <cstdint>

#include "mms/ISetOrderListener.h"

namespace MMS {

// Holds a root's set-order listener: one for the wrapper's whole life.
class SetOrderNotifyWrapper
{
public:
    SetOrderNotifyWrapper() = default;
    // Releases the listener when one is set.
    virtual ~SetOrderNotifyWrapper();
    SetOrderNotifyWrapper(const SetOrderNotifyWrapper&) = delete;
    SetOrderNotifyWrapper& operator=(const SetOrderNotifyWrapper&) = delete;

    // 0x80000000 for a null listener or when one is set already.
    int32_t setListener(ISetOrderListener* listener);
    // The listener's answer; 0 without listener. Inline: every changed element is told.
    int32_t notify(uint32_t elementNumber) { return m_listener != nullptr ? m_listener->notify(elementNumber) : 0; }

private:
    ISetOrderListener* m_listener = nullptr;
};

} // namespace MMS
