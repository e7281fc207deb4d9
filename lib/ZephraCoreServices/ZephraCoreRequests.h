#pragma once

#include <cstdint>

// Commands posted to the device-control thread (and to "Dante") from any thread, the GUI thread
// included. Each answers the result of the send (retried while the receiver's ring is full).
namespace ZEPHRA {

int32_t requestBackup(const char* reason);
// "DeviceControl" first, then "Dante"; the results ORed.
int32_t requestInitializeAll();
int32_t requestInitializeCurrent();
int32_t requestInitializeDante();
int32_t requestInitializeSystem();

} // namespace ZEPHRA
