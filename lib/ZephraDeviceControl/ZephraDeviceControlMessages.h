#pragma once

#include "TMS/AbstractMessage.h"

// The messages the device-control thread sends to other threads.
namespace ZEPHRA::DeviceControlMessages {

// The thread is initialised (STOP or later); a name without a thread is not.
bool isRunning(const char* threadName);
// Optional receivers get a message only while they run; sent with waiting.
void sendIfRunning(const TMS::AbstractMessage& message, const char* threadName);
// A user message of id 0 with "CommandName".
TMS::AbstractMessage command(const char* commandName);

} // namespace ZEPHRA::DeviceControlMessages
