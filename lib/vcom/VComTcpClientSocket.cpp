/*
 * Opens a client slot, enters it in the mapper and starts the connection. The outcome goes through
 * onConnectEvent into the event record, whether it is known at once or comes later from the socket
 * task, so the owner learns of it in one way.
 */
#include "vcom/VComTcpClientSocket.h"

#include "vcom/IVComCallback.h"
#include "vcom/VComResult.h"
#include "vcom/VComSocketAddress.h"
#include "vcom/VComSocketMapper.h"

namespace VCOM {

VComTcpClientSocket::~VComTcpClientSocket()
{
    // Done while the object is still of this class; later an event could no longer reach its
    // onConnectEvent.
    leaveMapper();
}

int32_t VComTcpClientSocket::connect(
    const VComSocketAddress& local, const VComSocketAddress& remote, uint16_t remotePort)
{
    switch (state()) {
    case kConnecting:
        return VCOM_STARTED;
    case kConnected:
        return VCOM_ALREADY_CONNECTED;
    case kClosed:
        break;
    default:
        return VCOM_E_STATE;
    }
    if (!isUsable())
        return VCOM_E_RESOURCE;

    const VSockOpenParams params { VSOCK_ROLE_TCP_CLIENT, local.withPort(0), 0 };
    const VSockOpenOptions options { VSOCK_OPTION_CALLBACK, {}, &VComSocketMapper::onServiceEvent };
    const int32_t slot = vsockOpen(&params, &options);
    if (slot < 0)
        return mapServiceResult(slot);
    int32_t result = enterSlot(slot, kKindClient);
    if (result != VCOM_OK)
        return result;

    // Stored before the call, because the completion may run onConnectEvent on the task before
    // vsockConnect returns, and that copies this address as the peer.
    m_connectAddress = remote.withPort(remotePort);
    result = vsockConnect(slot, &m_connectAddress, -1);
    if (result == VSOCK_OK) {
        setState(kConnecting);
        onConnectEvent(VSOCK_OK);
        return VCOM_OK;
    }
    if (result == VSOCK_E_WOULDBLOCK) {
        setState(kConnecting);
        return VCOM_STARTED;
    }
    // Nothing is under way: the slot is not kept.
    close();
    return mapServiceResult(result);
}

int32_t VComTcpClientSocket::onConnectEvent(int32_t result)
{
    recordEvent([this, result](VComEventRecord& events) {
        if (result == VSOCK_OK) {
            setPeerLocked(m_connectAddress);
            events.bits |= VComEventRecord::kConnected;
            return;
        }
        // Only a time-out is told apart; for example VSOCK_E_CLOSED is recorded as
        // kConnectRefused.
        events.connectFailureReason
            = result == VSOCK_E_TIMEOUT ? IVComCallback::kConnectTimedOut : IVComCallback::kConnectRefused;
        events.bits |= VComEventRecord::kConnectFailed;
    });
    return VCOM_OK;
}

} // namespace VCOM
