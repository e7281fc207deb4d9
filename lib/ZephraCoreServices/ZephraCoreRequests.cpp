/*
 * Builds named commands as TMS messages and sends them to the "DeviceControl" or "Dante" receiver,
 * with every request going through sendCommand.
 */
#include "ZephraCoreServices/ZephraCoreRequests.h"

#include "TMS/AbstractMessage.h"

namespace ZEPHRA {

namespace {

    constexpr const char* kDeviceControl = "DeviceControl";
    constexpr const char* kDante = "Dante";

    // Each step runs only while the result is non-negative, so a half-filled message is never sent
    // and the first error is returned.
    int32_t sendCommand(const char* receiver, const char* command, const char* target, const char* reason = nullptr)
    {
        TMS::AbstractMessage message;
        int32_t result = message.prepare(TMS::AbstractMessage::KIND_USER, 0);
        if (result >= 0)
            result = message.setStringParameter("CommandName", command);
        if (result >= 0)
            result = message.setStringParameter("Target", target);
        if (result >= 0 && reason)
            result = message.setStringParameter("Reason", reason);
        return result < 0 ? result : message.sendWithWaitingTo(receiver);
    }

} // namespace

int32_t requestBackup(const char* reason)
{
    // Null becomes an empty string, so Reason is still attached.
    return sendCommand(kDeviceControl, "Backup", "System", reason ? reason : "");
}

int32_t requestInitializeAll()
{
    const int32_t console = sendCommand(kDeviceControl, "Initialize", "All");
    // Dante is sent to even if the first send failed; the OR is negative if either result is.
    return console | sendCommand(kDante, "Initialize", "All");
}

int32_t requestInitializeCurrent()
{
    return sendCommand(kDeviceControl, "Initialize", "Current");
}

int32_t requestInitializeDante()
{
    return sendCommand(kDante, "Initialize", "Dante");
}

int32_t requestInitializeSystem()
{
    return sendCommand(kDeviceControl, "Initialize", "System");
}

} // namespace ZEPHRA
