/*
 * Begins operations on an open slot by recording the caller's arguments and a timer there and
 * answering VSOCK_E_WOULDBLOCK; the task completes them later. Connect and stream send also try
 * the system call at once, so they can fail straight away and leave the operation idle. Each
 * method first gets the slot from openSlotOfKind, which rejects a wrong number, state or kind.
 * Receiving a datagram has no pending state: it takes from the slot's queue.
 */
#include "vcom/SlotOperations.h"

#include "vcom/SocketInterface.h"
#include "vcom/SocketSystem.h"
#include "vcom/vsock.h"

#include <sys/socket.h>

namespace VCOM {
namespace {

    // Callers are told apart by the pointer they passed. With a receive pending on buffer A, a
    // second call with A gets VSOCK_E_WOULDBLOCK, while one with B gets VSOCK_E_OBJ and leaves the
    // timer alone. An expiry found here returns the operation to idle, so the call after it starts
    // a new one.
    int32_t answerRepeatedCall(OperationState& state, OperationTimer& timer, bool sameCaller, int32_t timeoutMs)
    {
        if (!sameCaller)
            return VSOCK_E_OBJ;
        if (timer.hasExpired(timeoutMs)) {
            state = OperationState::Idle;
            timer.clear();
            return VSOCK_E_TIMEOUT;
        }
        return VSOCK_E_WOULDBLOCK;
    }

} // namespace

int32_t SlotOperations::connect(int32_t number, const VSockAddress& remote, int32_t timeoutMs)
{
    int32_t result = VSOCK_OK;
    SocketSlot* slot = m_sockets.openSlotOfKind(number, SlotKind::TcpClient, &result);
    if (slot == nullptr)
        return result;
    ConnectOperation& connecting = slot->connect;
    // The address of the remote object is compared, not its contents, so a repeated call must pass
    // the same object.
    if (connecting.state != OperationState::Idle)
        return answerRepeatedCall(connecting.state, connecting.timer, connecting.remote == &remote, timeoutMs);

    const sockaddr_in address = toSocketAddress(remote);
    if (::connect(m_sockets.fdOf(*slot), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return VSOCK_OK; // connected at once: nothing left to report
    // A non-blocking connect normally reports EINPROGRESS, which maps to VSOCK_E_WOULDBLOCK. Other
    // results end the attempt with the state still idle.
    result = lastSocketError(SocketCall::Connect);
    if (result != VSOCK_E_WOULDBLOCK)
        return result;
    connecting.state = OperationState::Pending;
    connecting.remote = &remote;
    connecting.timer.start(timeoutMs);
    return VSOCK_E_WOULDBLOCK;
}

int32_t SlotOperations::accept(int32_t number, VSockAddress* remote, int32_t timeoutMs)
{
    int32_t result = VSOCK_OK;
    SocketSlot* slot = m_sockets.openSlotOfKind(number, SlotKind::TcpServer, &result);
    if (slot == nullptr)
        return result;
    AcceptOperation& accepting = slot->accept;
    if (accepting.state != OperationState::Idle)
        return answerRepeatedCall(accepting.state, accepting.timer, accepting.remoteOutput == remote, timeoutMs);
    // No system call is made here: a waiting connection is taken on the task.
    accepting.state = OperationState::Pending;
    accepting.remoteOutput = remote;
    accepting.timer.start(timeoutMs);
    return VSOCK_E_WOULDBLOCK;
}

int32_t SlotOperations::receive(int32_t number, uint8_t* buffer, uint32_t size, int32_t timeoutMs)
{
    int32_t result = VSOCK_OK;
    SocketSlot* slot = m_sockets.openSlotOfKind(number, SlotKind::TcpClient, SlotKind::Accepted, &result);
    if (slot == nullptr)
        return result;
    ReceiveOperation& receiving = slot->receive;
    if (receiving.state != OperationState::Idle)
        return answerRepeatedCall(receiving.state, receiving.timer, receiving.buffer == buffer, timeoutMs);
    receiving.state = OperationState::Pending;
    // Only the pointer is kept, so the buffer must stay valid until the receive ends.
    receiving.buffer = buffer;
    receiving.size = size;
    receiving.timer.start(timeoutMs);
    return VSOCK_E_WOULDBLOCK;
}

int32_t SlotOperations::send(int32_t number, const uint8_t* data, uint32_t length, int32_t timeoutMs)
{
    int32_t result = VSOCK_OK;
    SocketSlot* slot = m_sockets.openSlotOfKind(number, SlotKind::TcpClient, SlotKind::Accepted, &result);
    if (slot == nullptr)
        return result;
    SendOperation& sending = slot->send;
    if (sending.state != OperationState::Idle)
        return answerRepeatedCall(sending.state, sending.timer, sending.data == data, timeoutMs);

    // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; otherwise SIGPIPE would end
    // the process by default.
    const ssize_t sent = ::send(m_sockets.fdOf(*slot), data, length, MSG_NOSIGNAL);
    if (sent < 0) {
        result = lastSocketError(SocketCall::Send);
        if (result != VSOCK_E_WOULDBLOCK)
            return result;
    }
    sending.data = data;
    sending.length = length;
    // With a length of 1000, 400 bytes taken gives Pending with 400 sent, and 1000 taken gives
    // Finished. A full socket buffer counts as 0 sent. Even a finished send answers
    // VSOCK_E_WOULDBLOCK, because its completion goes out as an event.
    sending.sent = sent < 0 ? 0 : static_cast<uint32_t>(sent);
    sending.state = sending.sent == length ? OperationState::Finished : OperationState::Pending;
    sending.timer.start(timeoutMs);
    return VSOCK_E_WOULDBLOCK;
}

int32_t SlotOperations::sendTo(
    int32_t number, const uint8_t* data, uint32_t length, const VSockAddress& destination, int32_t timeoutMs)
{
    int32_t result = VSOCK_OK;
    SocketSlot* slot = m_sockets.openSlotOfKind(number, SlotKind::Udp, &result);
    if (slot == nullptr)
        return result;
    DatagramSendOperation& sending = slot->datagramSend;
    if (sending.state != OperationState::Idle)
        return answerRepeatedCall(sending.state, sending.timer, sending.data == data, timeoutMs);
    sending.state = OperationState::Pending;
    sending.data = data;
    sending.length = length;
    sending.sent = 0;
    // The destination is copied, while the data stays with the caller and must remain valid until
    // the send ends.
    sending.destination = destination;
    sending.timer.start(timeoutMs);
    return VSOCK_E_WOULDBLOCK;
}

int32_t SlotOperations::receiveFrom(int32_t number, uint8_t* buffer, uint32_t size, VSockAddress* sender)
{
    int32_t result = VSOCK_OK;
    SocketSlot* slot = m_sockets.openSlotOfKind(number, SlotKind::Udp, &result);
    if (slot == nullptr)
        return result;
    return slot->datagrams.take(buffer, size, sender);
}

} // namespace VCOM
