// The socket calls of the service: argument checks, the running state, the
// interface lock, then the slot's work.
#include "vcom/vsock.h"

#include "vcom/InterfaceLock.h"
#include "vcom/Multicast.h"
#include "vcom/SlotCloser.h"
#include "vcom/SlotOperations.h"
#include "vcom/SocketInterface.h"
#include "vcom/SocketOpener.h"

#include <cstdint>

namespace {

using VCOM::SocketInterface;

constexpr uint32_t kMaximumLength = 0x7FFFFFFF; // counts travel as signed 32-bit values

bool isIPv4(const VSockAddress* address)
{
    return address->host.family == VSOCK_FAMILY_IPV4;
}

// Runs the work under the interface lock while the service runs.
template <typename Work> int32_t withRunningService(Work work)
{
    // The state is read before the lock is requested, so a call on a stopped service returns
    // without waiting for the lock. The work's own result, error or not, is passed through
    // unchanged.
    if (vsockGetState() != VSOCK_STATE_RUNNING)
        return VSOCK_E_OBJ;
    VCOM::InterfaceLock lock;
    SocketInterface& sockets = SocketInterface::instance();
    // Asked again under the lock, because the service can stop between the state check and the
    // moment the lock is granted. Without this the work could run on an interface that is no
    // longer initialised. A lock that was not obtained gives the same VSOCK_E_OBJ.
    if (!lock.isHeld() || !sockets.isInitialised())
        return VSOCK_E_OBJ;
    return work(sockets);
}

// As withRunningService, for work that changes what the task waits for: a task
// that waits on sockets it collected before is woken to look at them again. The
// signal follows the release of the interface lock, so that task does not block
// on the lock at once.
template <typename Work> int32_t changingTheWatch(Work work)
{
    uint64_t watch = 0;
    const int32_t result = withRunningService([&](SocketInterface& sockets) {
        // Read under the lock and before the work, so it identifies a wait that may still be based
        // on the old sockets. It stays 0 when the service does not run and the work is skipped.
        watch = sockets.waker().currentWatch();
        return work(sockets);
    });
    // The lock guard went out of scope when withRunningService returned. This call is made for
    // failed results too.
    SocketInterface::instance().waker().wakeIfStillWatching(watch);
    return result;
}

} // namespace

int32_t vsockOpen(const VSockOpenParams* params, const VSockOpenOptions* options)
{
    // The role check is a range test, so it relies on UDP being the lowest role value and TCP
    // client the highest. A callback needs both the flag and the function; one without the other
    // is refused.
    if (params == nullptr || options == nullptr || params->role < VSOCK_ROLE_UDP || params->role > VSOCK_ROLE_TCP_CLIENT
        || (options->flags & VSOCK_OPTION_CALLBACK) == 0 || options->callback == nullptr)
        return VSOCK_E_ARGUMENT;
    // The service opens IPv4 sockets only.
    if (!isIPv4(&params->local))
        return VSOCK_E_ARGUMENT;
    // Capturing by reference is enough, since the work has finished by the time changingTheWatch
    // returns.
    return changingTheWatch([&](SocketInterface& sockets) { return VCOM::openSocket(sockets, *params, *options); });
}

int32_t vsockClose(int32_t slot)
{
    return changingTheWatch([&](SocketInterface& sockets) { return VCOM::closeSlot(sockets, slot); });
}

int32_t vsockCheckSlot(int32_t slot)
{
    // Runs without the wake-up of changingTheWatch, as a check is not treated as a change to the
    // watched sockets.
    return withRunningService([&](SocketInterface& sockets) { return sockets.checkSlot(slot); });
}

int32_t vsockConnect(int32_t slot, const VSockAddress* remote, int32_t timeoutMs)
{
    if (remote == nullptr || !isIPv4(remote))
        return VSOCK_E_ARGUMENT;
    return changingTheWatch(
        [&](SocketInterface& sockets) { return VCOM::SlotOperations(sockets).connect(slot, *remote, timeoutMs); });
}

int32_t vsockAccept(int32_t slot, VSockAddress* remote, int32_t timeoutMs)
{
    // The remote pointer is handed on without a check here, unlike in vsockConnect, which
    // dereferences it.
    return changingTheWatch(
        [&](SocketInterface& sockets) { return VCOM::SlotOperations(sockets).accept(slot, remote, timeoutMs); });
}

int32_t vsockRecv(int32_t slot, void* buffer, uint32_t size, int32_t timeoutMs)
{
    // Sizes from 1 to 0x7FFFFFFF pass. A size of 0x80000000 would become negative as a signed
    // 32-bit count and look like an error code.
    if (buffer == nullptr || size == 0 || size > kMaximumLength)
        return VSOCK_E_ARGUMENT;
    return changingTheWatch([&](SocketInterface& sockets) {
        return VCOM::SlotOperations(sockets).receive(slot, static_cast<uint8_t*>(buffer), size, timeoutMs);
    });
}

int32_t vsockSend(int32_t slot, const void* data, uint32_t length, int32_t timeoutMs)
{
    if (data == nullptr || length == 0 || length > kMaximumLength)
        return VSOCK_E_ARGUMENT;
    return changingTheWatch([&](SocketInterface& sockets) {
        return VCOM::SlotOperations(sockets).send(slot, static_cast<const uint8_t*>(data), length, timeoutMs);
    });
}

int32_t vsockSendTo(int32_t slot, const void* data, uint32_t length, const VSockAddress* destination, int32_t timeoutMs)
{
    // A length of 0 is allowed here but not in vsockSend, because an empty datagram is a valid UDP
    // message. The null test on destination must stay ahead of isIPv4, which reads through the
    // pointer.
    if (data == nullptr || length > kMaximumLength || destination == nullptr || !isIPv4(destination))
        return VSOCK_E_ARGUMENT;
    return changingTheWatch([&](SocketInterface& sockets) {
        return VCOM::SlotOperations(sockets).sendTo(
            slot, static_cast<const uint8_t*>(data), length, *destination, timeoutMs);
    });
}

int32_t vsockRecvFrom(int32_t slot, void* buffer, uint32_t size, VSockAddress* sender)
{
    if (buffer == nullptr)
        return VSOCK_E_ARGUMENT;
    return withRunningService([&](SocketInterface& sockets) {
        return VCOM::SlotOperations(sockets).receiveFrom(slot, static_cast<uint8_t*>(buffer), size, sender);
    });
}

// The slot number is unnamed and ignored, so a bad one is not reported. The membership is changed
// through the interface; the Via variants are the ones that pass a slot on.
int32_t vsockJoinMulticast(int32_t, const VSockAddress* group)
{
    if (group == nullptr)
        return VSOCK_E_ARGUMENT;
    return withRunningService([&](SocketInterface& sockets) { return VCOM::changeMembership(sockets, *group, true); });
}

int32_t vsockLeaveMulticast(int32_t, const VSockAddress* group)
{
    if (group == nullptr)
        return VSOCK_E_ARGUMENT;
    return withRunningService([&](SocketInterface& sockets) { return VCOM::changeMembership(sockets, *group, false); });
}

int32_t vsockJoinMulticastVia(int32_t slot, const VSockAddress* group, const VSockHostAddress* via)
{
    if (group == nullptr || via == nullptr)
        return VSOCK_E_ARGUMENT;
    return withRunningService(
        [&](SocketInterface& sockets) { return VCOM::changeSlotMembership(sockets, slot, *group, *via, true); });
}

int32_t vsockLeaveMulticastVia(int32_t slot, const VSockAddress* group, const VSockHostAddress* via)
{
    if (group == nullptr || via == nullptr)
        return VSOCK_E_ARGUMENT;
    return withRunningService(
        [&](SocketInterface& sockets) { return VCOM::changeSlotMembership(sockets, slot, *group, *via, false); });
}
