/*
 * Turns the overridden thread operations into immediate successes, so a caller holding this object
 * runs the same code as with a real thread. No override touches the base's state.
 */
#include "TMS/NullThread.h"

#include "TMS/TMSResult.h"

namespace TMS {

NullThread::NullThread()
    : AbstractThread(1, kName)
{
}

// Creates no task, ring or heap, so after this 0 the status is still UNINITIALIZED and the task id
// 0xFFFF.
int32_t NullThread::initialize(
    const char*, uint16_t, uint8_t, uint32_t, uint32_t, uint32_t, uint32_t, const ParameterMap&)
{
    return TMS_OK;
}

int32_t NullThread::release()
{
    return TMS_OK;
}

bool NullThread::isNull() const
{
    return true;
}

int32_t NullThread::start(const ParameterMap&)
{
    return TMS_OK;
}

int32_t NullThread::stop(const ParameterMap&)
{
    return TMS_OK;
}

int32_t NullThread::pause(const ParameterMap&)
{
    return TMS_OK;
}

int32_t NullThread::setUserEvent(uint32_t)
{
    return TMS_OK;
}

int32_t NullThread::sendMessage(const AbstractMessage&)
{
    return TMS_OK;
}

int32_t NullThread::sendMessageWithWaiting(const AbstractMessage&)
{
    return TMS_OK;
}

// Must return at once: the status never reaches a target such as RUN, so the base's polling would
// never end.
int32_t NullThread::waitStatus(int32_t)
{
    return TMS_OK;
}

int32_t NullThread::setParent(AbstractThread*)
{
    return TMS_OK;
}

int32_t NullThread::clearParent()
{
    return TMS_OK;
}

int32_t NullThread::removeChildThread(AbstractThread*)
{
    return TMS_OK;
}

int32_t NullThread::updateSystemInfo()
{
    return TMS_OK;
}

int32_t NullThread::setStatus(int32_t, const ParameterMap&)
{
    return TMS_OK;
}

int32_t NullThread::onReceiveMessage(const AbstractMessage&)
{
    return TMS_OK;
}

int32_t NullThread::onReceiveSystemMessage(const AbstractMessage&)
{
    return TMS_OK;
}

} // namespace TMS
