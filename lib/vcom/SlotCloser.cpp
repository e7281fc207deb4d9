/*
 * Closes one slot: its socket is released, unfinished connects and transfers are reported to the
 * callback as closed, and the slot is reset for reuse. Closing an accepted connection also lowers
 * its server's count of open connections, and a server is refused while that count is above zero.
 */
#include "vcom/SlotCloser.h"

#include "vcom/SocketInterface.h"
#include "vcom/vsock.h"

namespace VCOM {
namespace {

    // The events that report the slot's unfinished operations, in the order they go out.
    struct Cancellations {
        // A TCP client can fill all three entries: connect, send and receive.
        static constexpr int kMax = 3;
        int32_t codes[kMax] = {};
        int count = 0;

        void add(bool unfinished, int32_t code)
        {
            if (unfinished)
                codes[count++] = code;
        }
    };

    bool isBusy(OperationState state)
    {
        return state != OperationState::Idle;
    }

    Cancellations cancellationsOf(const SocketSlot& slot)
    {
        Cancellations cancelled;
        switch (slot.kind) {
        case SlotKind::Udp:
            cancelled.add(isBusy(slot.datagramSend.state), VSOCK_EVENT_SENDTO);
            cancelled.add(true, VSOCK_EVENT_RECVFROM); // the datagram receive is always armed
            break;
        case SlotKind::TcpClient:
            cancelled.add(isBusy(slot.connect.state), VSOCK_EVENT_CONNECT);
            [[fallthrough]];
        case SlotKind::Accepted:
            cancelled.add(isBusy(slot.send.state), VSOCK_EVENT_SEND);
            cancelled.add(isBusy(slot.receive.state), VSOCK_EVENT_RECV);
            break;
        default:
            break;
        }
        return cancelled;
    }

    void forgetConnection(SocketInterface& sockets, const SocketSlot& connection)
    {
        const int32_t parent = connection.accept.parentServer;
        if (parent < 0 || parent >= VSOCK_SLOT_COUNT)
            return;
        AcceptOperation& server = sockets.slot(parent).accept;
        if (server.openConnections > 0)
            --server.openConnections;
    }

} // namespace

int32_t closeSlot(SocketInterface& sockets, int32_t number)
{
    const int32_t result = sockets.checkSlot(number);
    if (result != VSOCK_OK)
        return result;
    SocketSlot& slot = sockets.slot(number);
    // The refusal keeps the server's slot number from being reused while accepted connections
    // still name it as their parent.
    if (slot.kind == SlotKind::TcpServer && slot.accept.openConnections > 0)
        return VSOCK_E_OBJ;

    // Released before the callbacks run: an operation started from one finds no descriptor, and
    // openSlotOfKind answers VSOCK_E_CLOSED.
    sockets.releaseHandle(slot);
    if (slot.kind == SlotKind::Accepted)
        forgetConnection(sockets, slot);
    // The codes are collected first, so the loop does not depend on operation states while
    // callbacks run. The reset comes last because deliver reads the callback from the slot.
    const Cancellations cancelled = cancellationsOf(slot);
    for (int i = 0; i < cancelled.count; ++i)
        sockets.deliver(number, cancelled.codes[i], VSOCK_E_CLOSED);
    slot.reset();
    return VSOCK_OK;
}

} // namespace VCOM
