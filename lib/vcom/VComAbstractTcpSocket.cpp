/*
 * Moves a TCP connection's bytes between the service and the owner, in each direction through a
 * fixed buffer and a ring. send() fills the send ring and flush() passes it on in chunks; a
 * pending chunk's completion returns as an event, and dispatchEvents() on the owner's thread then
 * sends the rest or goes on to the next chunk. Receiving runs one request at a time, the next
 * starting once the last bytes are in the ring. A callback may close the socket, so the mapper
 * entry is checked before the connection is used further.
 */
#include "vcom/VComAbstractTcpSocket.h"

#include "klib/ByteArray.h"
#include "klib/HeapBlock.h"
#include "vcom/IVComCallback.h"
#include "vcom/VComResult.h"
#include "vcom/VComTrace.h"
#include "vcom/vsock.h"

#include <algorithm>

namespace VCOM {

VComAbstractTcpSocket::VComAbstractTcpSocket()
    : m_receiveBuffer(KLIB::allocateByteArray(0, "VComAbstractSocket::m_pReceiveBuff", kBufferSize))
    , m_sendBuffer(KLIB::allocateByteArray(0, "VComAbstractSocket::m_pSendBuff", kBufferSize))
{
}

VComAbstractTcpSocket::~VComAbstractTcpSocket()
{
    leaveMapper();
    VComAbstractTcpSocket::close();
    // The buffers go last: a receive or send still pending in the service may point into them
    // until close() has closed the slot.
    KLIB::releaseArray(m_receiveBuffer);
    KLIB::releaseArray(m_sendBuffer);
}

// The constructor does not report a failed allocation itself, so this is where it shows.
bool VComAbstractTcpSocket::isUsable() const
{
    return hasRings() && m_receiveBuffer != nullptr && m_sendBuffer != nullptr;
}

int32_t VComAbstractTcpSocket::close()
{
    // The base class knows nothing of the unsent part, so it is cleared here.
    const int32_t result = VComAbstractSocket::close();
    setUnsent(0, 0);
    return result;
}

int32_t VComAbstractTcpSocket::send(const void* data, uint32_t count, uint32_t* countTaken)
{
    if (countTaken != nullptr)
        *countTaken = 0;
    if (data == nullptr || count == 0)
        return VCOM_E_ARGUMENT;
    if (kind() == kKindServer || state() != kConnected)
        return VCOM_E_STATE;
    uint32_t taken = 0;
    m_sendRing.write(static_cast<const unsigned char*>(data), count, &taken);
    if (countTaken != nullptr)
        *countTaken = taken;
    const int32_t flushed = flush();
    // VCOM_E_NOT_ALL_TAKEN hides the result of the flush; a failed vsockSend still reaches the
    // owner as an event.
    return taken < count ? VCOM_E_NOT_ALL_TAKEN : flushed;
}

int32_t VComAbstractTcpSocket::processEvents(IVComCallback* callback)
{
    return processEventsAs(callback, 0);
}

int32_t VComAbstractTcpSocket::processEventsAs(IVComCallback* callback, int32_t socketIndex)
{
    if (callback == nullptr)
        return VCOM_E_ARGUMENT;
    if (!hasMapperEntry())
        return VCOM_E_STATE;
    return dispatchEvents(callback, socketIndex, takeEvents());
}

int32_t VComAbstractTcpSocket::onSendEvent(int32_t value)
{
    recordEvent([this, value](VComEventRecord& events) {
        if (value >= 0) {
            // The count is capped so that the unsigned length cannot wrap. After 4000 of 10000
            // bytes the position is 4000 and the length 6000; a negative value moves nothing.
            const uint32_t sent = std::min(static_cast<uint32_t>(value), m_unsentLength);
            m_unsentPosition += sent;
            m_unsentLength -= sent;
        }
        events.sendResult = value;
        events.bits |= VComEventRecord::kSent;
    });
    return VCOM_OK;
}

int32_t VComAbstractTcpSocket::dispatchEvents(
    IVComCallback* callback, int32_t socketIndex, const VComEventRecord& events)
{
    const int32_t owner = getOwnerId();
    // The connect bit comes first, so that a record holding both connect and close gives
    // onConnected before onDisconnected. A failed connect or a close ends the dispatch, and
    // receive or send bits beside it are not acted on.
    if ((events.bits & VComEventRecord::kConnected) != 0) {
        setState(kConnected);
        trace("[%d][%d]OnConnected\n", owner, socketIndex);
        callback->onConnected(owner, socketIndex);
        startReceive();
    }
    if ((events.bits & VComEventRecord::kConnectFailed) != 0) {
        close();
        trace("[%d][%d]OnConnectionFailed - [errCode = %d]\n", owner, socketIndex, events.connectFailureReason);
        callback->onConnectionFailed(owner, socketIndex, events.connectFailureReason);
        return VCOM_OK;
    }
    if ((events.bits & VComEventRecord::kClosed) != 0) {
        close();
        trace("[%d][%d]OnDisconnected\n", owner, socketIndex);
        callback->onDisconnected(owner, socketIndex);
        return VCOM_OK;
    }
    // A callback may have closed the socket; what is left then has no connection.
    if ((events.bits & VComEventRecord::kReceived) != 0 && hasMapperEntry()
        && !handleReceived(callback, socketIndex, events.receiveResult))
        return VCOM_OK;
    if ((events.bits & VComEventRecord::kDataRemains) != 0 && hasMapperEntry())
        callback->onReceived(owner, socketIndex);
    if ((events.bits & VComEventRecord::kSent) != 0 && hasMapperEntry())
        return handleSent(callback, socketIndex, events.sendResult);
    return VCOM_OK;
}

void VComAbstractTcpSocket::startReceive()
{
    if (!hasMapperEntry())
        return;
    // The service may write into the receive buffer until this request completes, so it is started
    // only when no bytes wait there.
    const int32_t result = vsockRecv(serviceSlot(), m_receiveBuffer, kBufferSize, -1);
    // An immediate count or a failure is handled like a completion.
    if (result != VSOCK_E_WOULDBLOCK)
        onReceiveEvent(result);
}

bool VComAbstractTcpSocket::handleReceived(IVComCallback* callback, int32_t socketIndex, int32_t value)
{
    const int32_t owner = getOwnerId();
    if (value == VSOCK_E_WOULDBLOCK) {
        // A retry of bytes that did not fit into the receive ring.
        if (m_pendingReceiveLength == 0)
            return true;
        value = static_cast<int32_t>(m_pendingReceiveLength);
    }
    if (value > 0) {
        const auto length = static_cast<uint32_t>(value);
        // With 8000 bytes in the ring 7000 are free, so 10000 new ones must wait as a whole. No
        // receive is started meanwhile, as it would overwrite them.
        if (length > m_receiveRing.freeSpace()) {
            // The bytes wait in the receive buffer until the owner has read enough.
            m_pendingReceiveLength = length;
            callback->onReceived(owner, socketIndex);
            if (!hasMapperEntry())
                return false;
            // The socket sends itself this event: it wakes the owner, and the next dispatch tries
            // the same length again.
            onReceiveEvent(VSOCK_E_WOULDBLOCK);
            return true;
        }
        m_receiveRing.write(m_receiveBuffer, length, nullptr);
        m_pendingReceiveLength = 0;
        callback->onReceived(owner, socketIndex);
        startReceive();
        return hasMapperEntry();
    }
    // Zero bytes mean that the peer ended the connection. The callback runs before close(), so the
    // owner can still read what the ring holds.
    if (value == 0) {
        trace("[%d][%d]OnDisconnected\n", owner, socketIndex);
        callback->onDisconnected(owner, socketIndex);
    } else {
        if (value == VSOCK_E_OBJ)
            trace("[%d][%d]OnConnectionFailed - [errCode = VSOCK_E_OBJ]\n", owner, socketIndex);
        else
            trace("[%d][%d]OnConnectionFailed - [errCode = 0x%08X]\n", owner, socketIndex, value);
        callback->onConnectionFailed(owner, socketIndex, IVComCallback::kReceiveFailed);
    }
    close();
    return false;
}

int32_t VComAbstractTcpSocket::handleSent(IVComCallback* callback, int32_t socketIndex, int32_t value)
{
    const int32_t owner = getOwnerId();
    if (value < 0 && value != VSOCK_E_WOULDBLOCK) {
        // Closing after a failed send is the owner's decision.
        const bool timedOut = value == VSOCK_E_TIMEOUT;
        if (timedOut)
            trace("[%d][%d]OnCommunicationFailed - [errCode = VSOCK_E_TIMEOUT]\n", owner, socketIndex);
        else
            trace("[%d][%d]OnCommunicationFailed - [errCode = 0x%08X]\n", owner, socketIndex, value);
        callback->onCommunicationFailed(owner, socketIndex, timedOut ? 1 : 0);
        return VCOM_OK;
    }
    // VSOCK_E_WOULDBLOCK gets this far too; it moved nothing, so the same rest is sent again.
    if (unsentLength() > 0)
        return sendRest();
    // Only now is the send buffer free; lifting the block earlier would let flush() overwrite
    // bytes not yet sent.
    m_sendBlocked = false;
    callback->onSent(owner, socketIndex);
    return hasMapperEntry() ? flush() : VCOM_OK;
}

int32_t VComAbstractTcpSocket::sendRest()
{
    uint32_t position = 0;
    uint32_t length = 0;
    {
        VComSemaphoreGuard hold(socketLock());
        position = m_unsentPosition;
        length = m_unsentLength;
    }
    const int32_t result = vsockSend(serviceSlot(), m_sendBuffer + position, length, -1);
    if (result == VSOCK_E_WOULDBLOCK) {
        m_sendBlocked = true;
        return VCOM_STARTED;
    }
    // A count is this send's completion; a failure reaches the owner as one.
    onSendEvent(result);
    if (result < 0)
        return mapServiceResult(result);
    // Even a full count keeps the block, until handleSent() takes the event just recorded and
    // finds nothing left.
    m_sendBlocked = true;
    return VCOM_STARTED;
}

int32_t VComAbstractTcpSocket::flush()
{
    if (m_sendBuffer == nullptr)
        return VCOM_E_FAILED;
    if (state() != kConnected)
        return VCOM_E_STATE;
    // 15000 queued bytes go out as chunks of 10000 and 5000, the second only when the first is
    // done.
    while (!m_sendBlocked && m_sendRing.count() > 0) {
        uint32_t chunk = 0;
        m_sendRing.read(m_sendBuffer, kBufferSize, &chunk);
        // Set before the call, because the socket task can record the completion before vsockSend
        // returns, and onSendEvent() caps its count by this length.
        setUnsent(0, chunk);
        const int32_t result = vsockSend(serviceSlot(), m_sendBuffer, chunk, -1);
        if (result == VSOCK_E_WOULDBLOCK) {
            // The completion (event 2 with the whole chunk) moves the unsent part.
            m_sendBlocked = true;
            return VCOM_STARTED;
        }
        if (result < 0) {
            onSendEvent(result);
            return mapServiceResult(result);
        }
        // A service that answers with a count: the count is the completion, and
        // no event follows for it.
        if (static_cast<uint32_t>(result) < chunk) {
            // If 4000 of 10000 bytes were taken, the recorded event leads the owner's thread to
            // sendRest(), which goes on from offset 4000.
            m_sendBlocked = true;
            onSendEvent(result);
            return VCOM_STARTED;
        }
        // A chunk taken whole records no event, so onSent is not called for it and the loop goes
        // straight on.
        setUnsent(chunk, 0);
    }
    return VCOM_OK;
}

uint32_t VComAbstractTcpSocket::unsentLength() const
{
    VComSemaphoreGuard hold(socketLock());
    return m_unsentLength;
}

void VComAbstractTcpSocket::setUnsent(uint32_t position, uint32_t length)
{
    VComSemaphoreGuard hold(socketLock());
    m_unsentPosition = position;
    m_unsentLength = length;
}

} // namespace VCOM
