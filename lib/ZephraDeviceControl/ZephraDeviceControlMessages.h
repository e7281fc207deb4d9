#pragma once

#include "TMS/AbstractMessage.h"

#include <string>

// The messages the device-control thread sends to other threads, and the texts it reads from them.
namespace ZEPHRA::DeviceControlMessages {

// The thread is initialised (STOP or later); a name without a thread is not.
bool isRunning(const char* threadName);
// Optional receivers get a message only while they run; sent with waiting.
void sendIfRunning(const TMS::AbstractMessage& message, const char* threadName);
// A user message of id 0 with "CommandName".
TMS::AbstractMessage command(const char* commandName);
// The text of a string parameter; "" when absent or not a text.
std::string textOf(const TMS::AbstractMessage& message, const char* name);
// Null when the message does not carry the parameter.
const char* optionalTextOf(const TMS::AbstractMessage& message, const char* name);

} // namespace ZEPHRA::DeviceControlMessages
