#pragma once

#include "vcom/DatagramRing.h"
#include "vcom/OperationTimer.h"
#include "vcom/vsock.h"

#include <cstdint>

namespace VCOM {

enum class SlotState : uint8_t { Free = 0, Opening = 1, Open = 3 };
enum class SlotKind : uint8_t { None = 0, Udp = 1, TcpClient = 2, TcpServer = 3, Accepted = 4 };
// Pending: started and waiting (a connect in progress, an accept waiting).
// Finished: done, its event not yet delivered.
enum class OperationState : uint8_t { Idle, Pending, Finished };

struct SendOperation {
    OperationState state = OperationState::Idle;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint32_t sent = 0;
    OperationTimer timer;
};

struct ReceiveOperation {
    OperationState state = OperationState::Idle;
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    OperationTimer timer;
};

struct ConnectOperation {
    OperationState state = OperationState::Idle;
    const VSockAddress* remote = nullptr;
    OperationTimer timer;
};

struct AcceptOperation {
    OperationState state = OperationState::Idle;
    VSockAddress* remoteOutput = nullptr;
    OperationTimer timer;
    uint32_t openConnections = 0; // of a server
    int32_t parentServer = -1; // of an accepted connection
};

struct DatagramSendOperation {
    OperationState state = OperationState::Idle;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint32_t sent = 0;
    VSockAddress destination = {};
    OperationTimer timer;
};

// One slot of the socket interface.
struct SocketSlot {
    SlotState state = SlotState::Free;
    int32_t role = 0;
    VSockAddress local = {};
    VSockOpenOptions options = {};
    int32_t handleIndex = -1;
    uint32_t userValue = 0;
    SlotKind kind = SlotKind::None;
    SendOperation send;
    ReceiveOperation receive;
    ConnectOperation connect;
    AcceptOperation accept;
    DatagramRing datagrams;
    DatagramSendOperation datagramSend;

    bool isOpen() const { return state == SlotState::Open; }
    // Back to a free slot; the ring's words are left as they are.
    void reset();
};

} // namespace VCOM
