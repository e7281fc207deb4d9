#pragma once

#include <cstdint>

namespace VCOM {

class IVComCallback;
class IVComWakeupFunction;

// A TCP socket object whose owner never runs code on the socket task: the task
// only records completions and wakes the owner, whose thread then calls
// processEvents.
class IVCom {
public:
    virtual int32_t attach(int32_t ownerId, IVComWakeupFunction* wakeup) = 0;
    // Closes the socket without callbacks and forgets the owner.
    virtual int32_t detach() = 0;
    virtual int32_t getOwnerId() const = 0;
    // A plain socket: 1 when connected; a server: its open connections.
    virtual int32_t isConnected() const = 0;
    virtual int32_t getMaxConnections() const = 0;
    // A plain socket answers itself; a server itself for 0 and connection n
    // (1..maximum) while it is connected, else null.
    virtual IVCom* getSocket(int32_t index) = 0;
    // Free bytes of the send ring.
    virtual int32_t getSendSpace() const = 0;
    // Connected or listening.
    virtual bool isOpen() const = 0;
    // 0, or 2 when the receive ring still holds data after this read.
    virtual int32_t receive(void* buffer, uint32_t count, uint32_t* countRead) = 0;
    // 0 or 1 (sending); 0x80000003 when not every byte fitted into the send ring.
    virtual int32_t send(const void* data, uint32_t count, uint32_t* countTaken) = 0;
    // The closing and onDisconnected follow at the next processEvents.
    virtual int32_t disconnect() = 0;
    virtual int32_t processEvents(IVComCallback* callback) = 0;
    virtual ~IVCom() = default;
};

} // namespace VCOM
