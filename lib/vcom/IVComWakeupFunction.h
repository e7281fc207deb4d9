#pragma once

#include <cstdint>

namespace VCOM {

class IVCom;

// Told on the socket task that a socket has events; the implementation only
// flags the owner's thread, which then calls the socket's processEvents.
class IVComWakeupFunction {
public:
    // taskId: the thread that built the socket.
    virtual int32_t wakeup(uint16_t taskId, IVCom* socket) = 0;
    virtual ~IVComWakeupFunction() = default;
};

} // namespace VCOM
