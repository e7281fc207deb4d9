/*
 * Turns socket readiness into completed operations. interestOf derives from a slot's kind and
 * operation states what to wait for, and dispatch asks it again when readiness arrives to choose
 * the handler. A handler whose call would block leaves the operation pending; otherwise the
 * operation goes idle, its timer is cleared and the event is delivered. Successful sends take an
 * extra round: the state first becomes Finished, and the next writable round reports the count.
 */
#include "vcom/ReadyHandlers.h"

#include "vcom/DatagramBatch.h"
#include "vcom/SocketInterface.h"
#include "vcom/SocketSystem.h"
#include "vcom/vsock.h"

#include <cerrno>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace VCOM {
namespace {

    // True for Finished as well as Pending, so a send keeps its write interest until the round
    // that reports it.
    bool isBusy(OperationState state)
    {
        return state != OperationState::Idle;
    }

} // namespace

SocketInterest interestOf(const SocketSlot& slot)
{
    SocketInterest interest;
    switch (slot.kind) {
    case SlotKind::Udp:
        interest.read = true; // the datagram receive is always armed
        interest.write = isBusy(slot.datagramSend.state);
        break;
    case SlotKind::TcpClient:
        interest.read = slot.receive.state == OperationState::Pending;
        interest.write = slot.connect.state == OperationState::Pending || isBusy(slot.send.state);
        interest.error = slot.connect.state == OperationState::Pending;
        break;
    case SlotKind::TcpServer:
        interest.read = slot.accept.state == OperationState::Pending;
        break;
    case SlotKind::Accepted:
        interest.read = slot.receive.state == OperationState::Pending;
        interest.write = isBusy(slot.send.state);
        break;
    default:
        break;
    }
    return interest;
}

void ReadyHandlers::dispatch(int32_t number, const SocketReadiness& readiness)
{
    SocketSlot& slot = m_sockets.slot(number);
    const SocketInterest interest = interestOf(slot);
    // Read along with the interest, before a handler runs, so the write branch chooses between
    // connect and send from the same state. The failure check further down reads the state afresh,
    // as completeConnect may have ended the connect by then.
    const bool connecting = slot.connect.state == OperationState::Pending;
    switch (slot.kind) {
    case SlotKind::Udp:
        if (readiness.readable && interest.read)
            receiveDatagrams(number);
        if (readiness.writable && interest.write)
            sendDatagram(number);
        break;
    case SlotKind::TcpClient:
        if (readiness.readable && interest.read)
            receive(number);
        if (readiness.writable && interest.write) {
            if (connecting)
                completeConnect(number);
            else
                send(number);
        }
        // A failure the write readiness has not reported yet.
        if (readiness.failed && interest.error && slot.connect.state == OperationState::Pending)
            completeConnect(number);
        break;
    case SlotKind::TcpServer:
        if (readiness.readable && interest.read)
            accept(number);
        break;
    case SlotKind::Accepted:
        if (readiness.readable && interest.read)
            receive(number);
        if (readiness.writable && interest.write)
            send(number);
        break;
    default:
        break;
    }
}

void ReadyHandlers::receiveDatagrams(int32_t number)
{
    const int count = m_batch.receive(m_sockets.fdOf(m_sockets.slot(number)));
    if (count < 0) {
        if (errno == ECONNREFUSED)
            return; // a port-unreachable report counts as an empty datagram
        const int32_t error = lastSocketError(SocketCall::RecvFrom);
        // Would-block means only that no datagram was waiting, so the owner hears nothing.
        if (error != VSOCK_E_WOULDBLOCK)
            m_sockets.deliver(number, VSOCK_EVENT_RECVFROM, error);
        return;
    }
    // The callbacks must not call back into the service: the slot stays open throughout.
    for (int index = 0; index < count; ++index)
        storeDatagram(number, static_cast<uint32_t>(index));
}

// Delivers one event for each datagram that is not empty: its length once it is in the slot's
// ring, or an error when it was cut or the ring is full. A datagram that fails is dropped, and the
// rest of the batch still follows.
void ReadyHandlers::storeDatagram(int32_t number, uint32_t index)
{
    const uint32_t length = m_batch.length(index);
    if (length == 0)
        return;
    // The batch holds just the first VSOCK_MAX_DATAGRAM bytes of a cut datagram, so storing it by
    // this length would read past its buffer.
    if (length > VSOCK_MAX_DATAGRAM) {
        m_sockets.deliver(number, VSOCK_EVENT_RECVFROM, mapSocketError(SocketCall::RecvFrom, EMSGSIZE));
        return;
    }
    const bool stored
        = m_sockets.slot(number).datagrams.append(fromSocketAddress(m_batch.sender(index)), m_batch.data(index), length);
    m_sockets.deliver(number, VSOCK_EVENT_RECVFROM, stored ? static_cast<int32_t>(length) : VSOCK_E_RESOURCE);
}

void ReadyHandlers::sendDatagram(int32_t number)
{
    SocketSlot& slot = m_sockets.slot(number);
    DatagramSendOperation& sending = slot.datagramSend;
    // The datagram left in an earlier round; this one only reports it.
    if (sending.state == OperationState::Finished) {
        sending.state = OperationState::Idle;
        sending.timer.clear();
        m_sockets.deliver(number, VSOCK_EVENT_SENDTO, static_cast<int32_t>(sending.sent));
        return;
    }
    const sockaddr_in destination = toSocketAddress(sending.destination);
    const ssize_t sent = sendto(m_sockets.fdOf(slot), sending.data, sending.length, MSG_NOSIGNAL,
        reinterpret_cast<const sockaddr*>(&destination), sizeof(destination));
    if (sent < 0) {
        const int32_t error = lastSocketError(SocketCall::SendTo);
        if (error == VSOCK_E_WOULDBLOCK)
            return;
        sending.state = OperationState::Idle;
        sending.timer.clear();
        m_sockets.deliver(number, VSOCK_EVENT_SENDTO, error);
        return;
    }
    sending.sent = static_cast<uint32_t>(sent);
    sending.state = OperationState::Finished;
}

void ReadyHandlers::accept(int32_t number)
{
    // Reserved before the call, but a full table does not prevent it: the peer is then accepted
    // and closed instead of being left in the backlog.
    const int entry = m_sockets.handles().reserve();
    sockaddr_in peer {};
    socklen_t peerLength = sizeof(peer);
    const int fd = ::accept4(
        m_sockets.fdOf(m_sockets.slot(number)), reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
    if (fd < 0) {
        const int32_t error = lastSocketError(SocketCall::Accept);
        if (entry >= 0)
            m_sockets.handles().release(entry);
        if (error != VSOCK_E_WOULDBLOCK)
            finishAccept(number, error);
        return;
    }
    if (entry < 0) {
        ::close(fd); // no socket entry left: the peer is turned away
        finishAccept(number, VSOCK_E_RESOURCE);
        return;
    }
    // From here the entry owns the descriptor, so adoptConnection can close it by releasing the
    // entry. The slot stays -1 until one is chosen.
    m_sockets.handles().assign(entry, fd, -1);
    const int32_t connection = adoptConnection(number, entry);
    if (connection >= 0) {
        // Filled in before finishAccept delivers the event, so the address is there when the owner
        // learns of the connection.
        VSockAddress* output = m_sockets.slot(number).accept.remoteOutput;
        if (output != nullptr)
            *output = fromSocketAddress(peer);
    }
    finishAccept(number, connection);
}

// Gives the accepted socket a slot of its own and returns the slot's number, or an error after
// releasing the entry.
int32_t ReadyHandlers::adoptConnection(int32_t server, int entry)
{
    SocketSlot& listening = m_sockets.slot(server);
    const int fd = m_sockets.handles().fdOf(entry);
    // On Linux an accepted socket does not inherit the listener's non-blocking mode.
    int32_t result = makeNonBlocking(fd);
    if (result == VSOCK_OK)
        result = setSocketOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    const int32_t number = m_sockets.highestFreeSlot();
    if (result == VSOCK_OK && number < 0)
        result = VSOCK_E_RESOURCE;
    if (result != VSOCK_OK) {
        m_sockets.handles().release(entry);
        return result;
    }
    // Counted after the last check that can fail, so a connection turned away never enters the
    // count.
    ++listening.accept.openConnections;
    SocketSlot& connection = m_sockets.slot(number);
    connection.reset();
    connection.state = SlotState::Open;
    connection.kind = SlotKind::Accepted;
    connection.role = VSOCK_ROLE_TCP_CLIENT;
    connection.local = listening.local;
    // Brings the listener's callback along, so the connection can report events from the start.
    connection.options = listening.options;
    connection.handleIndex = entry;
    connection.accept.parentServer = server;
    m_sockets.handles().assign(entry, fd, number);
    return number;
}

// Ends the accept with the new connection's slot number or an error. Once idle, the listener has
// no read interest, so further peers wait in the backlog until an accept is pending again.
void ReadyHandlers::finishAccept(int32_t number, int32_t value)
{
    AcceptOperation& accepting = m_sockets.slot(number).accept;
    accepting.state = OperationState::Idle;
    accepting.timer.clear();
    m_sockets.deliver(number, VSOCK_EVENT_ACCEPT, value);
}

void ReadyHandlers::receive(int32_t number)
{
    SocketSlot& slot = m_sockets.slot(number);
    ReceiveOperation& receiving = slot.receive;
    // One recv completes the operation, even with fewer bytes than the buffer holds. A result of
    // 0, as when the peer has ended its side, is delivered like any other count.
    const ssize_t received = recv(m_sockets.fdOf(slot), receiving.buffer, receiving.size, 0);
    int32_t value = static_cast<int32_t>(received);
    if (received < 0) {
        value = lastSocketError(SocketCall::Recv);
        if (value == VSOCK_E_WOULDBLOCK)
            return;
    }
    receiving.state = OperationState::Idle;
    receiving.timer.clear();
    m_sockets.deliver(number, VSOCK_EVENT_RECV, value);
}

void ReadyHandlers::send(int32_t number)
{
    SocketSlot& slot = m_sockets.slot(number);
    SendOperation& sending = slot.send;
    if (sending.state == OperationState::Finished) {
        sending.state = OperationState::Idle;
        sending.timer.clear();
        m_sockets.deliver(number, VSOCK_EVENT_SEND, static_cast<int32_t>(sending.sent));
        return;
    }
    // As much as the socket takes now, so a large send needs few rounds.
    while (sending.sent < sending.length) {
        // MSG_NOSIGNAL makes a send to a closed connection fail with EPIPE instead of raising
        // SIGPIPE, which by default ends the process.
        const ssize_t sent
            = ::send(m_sockets.fdOf(slot), sending.data + sending.sent, sending.length - sending.sent, MSG_NOSIGNAL);
        if (sent < 0) {
            const int32_t error = lastSocketError(SocketCall::Send);
            // Would-block keeps the send pending: reporting it would drop the count
            // of bytes already gone and make the owner send them twice.
            if (error == VSOCK_E_WOULDBLOCK)
                return;
            sending.state = OperationState::Idle;
            sending.timer.clear();
            m_sockets.deliver(number, VSOCK_EVENT_SEND, error);
            return;
        }
        // Keeps the progress across rounds: if 600 of 1000 bytes are taken before the socket would
        // block, the next round continues at offset 600 with 400 left.
        sending.sent += static_cast<uint32_t>(sent);
    }
    // Reached once the socket has taken the last byte, or at once for a length of 0.
    sending.state = OperationState::Finished;
}

void ReadyHandlers::completeConnect(int32_t number)
{
    SocketSlot& slot = m_sockets.slot(number);
    int error = 0;
    socklen_t length = sizeof(error);
    // SO_ERROR holds the outcome of a non-blocking connect, and reading it clears it, so it is
    // fetched once and kept. If the query itself fails, its errno is used as the outcome.
    if (getsockopt(m_sockets.fdOf(slot), SOL_SOCKET, SO_ERROR, &error, &length) < 0)
        error = errno;
    const int32_t result = error == 0 ? VSOCK_OK : mapSocketError(SocketCall::Connect, error);
    if (result == VSOCK_E_WOULDBLOCK)
        return; // still in progress
    slot.connect.state = OperationState::Idle;
    slot.connect.timer.clear();
    m_sockets.deliver(number, VSOCK_EVENT_CONNECT, result);
}

} // namespace VCOM
