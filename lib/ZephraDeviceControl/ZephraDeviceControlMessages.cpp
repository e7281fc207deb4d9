/*
 * Builds the named user commands that device control sends to other threads, sends them only to
 * threads that have reached STOP or later, and reads text parameters back out of received
 * messages.
 */
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"

#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"

namespace ZEPHRA::DeviceControlMessages {

bool isRunning(const char* threadName)
{
    return TMS::ThreadRepository::findThread(threadName)->getStatus() >= TMS::AbstractThread::STOP;
}

void sendIfRunning(const TMS::AbstractMessage& message, const char* threadName)
{
    if (isRunning(threadName))
        message.sendWithWaitingTo(threadName);
}

TMS::AbstractMessage command(const char* commandName)
{
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    message.setStringParameter("CommandName", commandName);
    return message;
}

std::string textOf(const TMS::AbstractMessage& message, const char* name)
{
    const char* text = message.getParameter(name).getString();
    // A std::string must not be built from a null pointer, so a missing text becomes empty.
    return text ? text : "";
}

const char* optionalTextOf(const TMS::AbstractMessage& message, const char* name)
{
    return message.getParameter(name).getString();
}

} // namespace ZEPHRA::DeviceControlMessages
