#pragma once

#include "vcom/HandleTable.h"
#include "vcom/SocketSlot.h"
#include "vcom/TaskWaker.h"
#include "vcom/vsock.h"

#include <cstdint>

namespace VCOM {

// The one socket interface: 64 slots and the table of operating-system sockets.
// Every member is used under the interface lock ("VSWSINT").
class SocketInterface {
public:
    static SocketInterface& instance();

    // All slots free; the service may be used.
    void initialise();
    // Closes every socket without events and frees every slot.
    void shutDown();
    bool isInitialised() const { return m_initialised; }

    SocketSlot& slot(int32_t number) { return m_slots[number]; }
    HandleTable& handles() { return m_handles; }
    // Open while the service runs; usable from any thread.
    TaskWaker& waker() { return m_waker; }
    int fdOf(const SocketSlot& slot) const;

    // -1 when every slot is taken.
    int32_t lowestFreeSlot() const;
    int32_t highestFreeSlot() const;

    // 0 for an open slot, VSOCK_E_ARGUMENT out of range, VSOCK_E_CLOSED not open.
    int32_t checkSlot(int32_t number) const;
    // The open slot when it is of one of the kinds; else null with the reason
    // (VSOCK_E_ARGUMENT, VSOCK_E_CLOSED, or VSOCK_E_OBJ for another kind).
    SocketSlot* openSlotOfKind(int32_t number, SlotKind kind, int32_t* result);
    SocketSlot* openSlotOfKind(int32_t number, SlotKind kind, SlotKind otherKind, int32_t* result);

    // Closes the slot's socket and frees its handle entry.
    void releaseHandle(SocketSlot& slot);
    // Calls the slot's callback with the event.
    void deliver(int32_t number, int32_t code, int32_t value);

private:
    SocketInterface() = default;

    bool m_initialised = false;
    SocketSlot m_slots[VSOCK_SLOT_COUNT];
    HandleTable m_handles;
    TaskWaker m_waker;
};

} // namespace VCOM
