#pragma once

#include <cstdint>

struct VSockAddress;

namespace VCOM {

class SocketInterface;

// The operations an owner starts on a slot, under the interface lock and with
// the service running. Arguments that need no slot are checked by the caller.
// An idle operation is started (VSOCK_E_WOULDBLOCK, completion as an event); a
// repeated call by the same caller answers VSOCK_E_WOULDBLOCK, or
// VSOCK_E_TIMEOUT once its time-out expired; another caller gets VSOCK_E_OBJ.
class SlotOperations {
public:
    explicit SlotOperations(SocketInterface& sockets)
        : m_sockets(sockets)
    {
    }

    int32_t connect(int32_t slot, const VSockAddress& remote, int32_t timeoutMs);
    int32_t accept(int32_t slot, VSockAddress* remote, int32_t timeoutMs);
    int32_t receive(int32_t slot, uint8_t* buffer, uint32_t size, int32_t timeoutMs);
    int32_t send(int32_t slot, const uint8_t* data, uint32_t length, int32_t timeoutMs);
    int32_t sendTo(
        int32_t slot, const uint8_t* data, uint32_t length, const VSockAddress& destination, int32_t timeoutMs);
    int32_t receiveFrom(int32_t slot, uint8_t* buffer, uint32_t size, VSockAddress* sender);

private:
    SocketInterface& m_sockets;
};

} // namespace VCOM
