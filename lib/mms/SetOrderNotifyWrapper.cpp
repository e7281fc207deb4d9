/*
 * Takes over the caller's reference to one listener, without adding its own, and releases it on
 * destruction.
 */
#include "mms/SetOrderNotifyWrapper.h"

#include "mms/MmsResult.h"

namespace MMS {

SetOrderNotifyWrapper::~SetOrderNotifyWrapper()
{
    if (m_listener != nullptr)
        m_listener->release();
}

int32_t SetOrderNotifyWrapper::setListener(ISetOrderListener* listener)
{
    if (listener == nullptr || m_listener != nullptr)
        return kResultFailed;
    m_listener = listener;
    return kResultOk;
}

} // namespace MMS
