/*
 * Owns the slots and ties each to its operating-system socket through an index into the handle
 * table. Other code goes from a slot number to a usable slot through checkSlot and openSlotOfKind,
 * and reports results to the owner through deliver.
 */
#include "vcom/SocketInterface.h"

namespace VCOM {

SocketInterface& SocketInterface::instance()
{
    // Never destroyed: the task may still end after exit() began.
    static SocketInterface* const sockets = new SocketInterface();
    return *sockets;
}

// Resets the slots but leaves the handle table alone; shutDown is what closes the handles.
void SocketInterface::initialise()
{
    for (SocketSlot& each : m_slots)
        each.reset();
    m_initialised = true;
}

void SocketInterface::shutDown()
{
    m_handles.closeAll();
    for (SocketSlot& each : m_slots)
        each.reset();
    m_initialised = false;
}

int SocketInterface::fdOf(const SocketSlot& slot) const
{
    return slot.handleIndex < 0 ? -1 : m_handles.fdOf(slot.handleIndex);
}

int32_t SocketInterface::lowestFreeSlot() const
{
    for (int32_t number = 0; number < VSOCK_SLOT_COUNT; ++number) {
        if (m_slots[number].state == SlotState::Free)
            return number;
    }
    return -1;
}

int32_t SocketInterface::highestFreeSlot() const
{
    for (int32_t number = VSOCK_SLOT_COUNT - 1; number >= 0; --number) {
        if (m_slots[number].state == SlotState::Free)
            return number;
    }
    return -1;
}

int32_t SocketInterface::checkSlot(int32_t number) const
{
    // The range check comes first because the number indexes the array.
    if (number < 0 || number >= VSOCK_SLOT_COUNT)
        return VSOCK_E_ARGUMENT;
    return m_slots[number].isOpen() ? VSOCK_OK : VSOCK_E_CLOSED;
}

SocketSlot* SocketInterface::openSlotOfKind(int32_t number, SlotKind kind, int32_t* result)
{
    return openSlotOfKind(number, kind, kind, result);
}

SocketSlot* SocketInterface::openSlotOfKind(int32_t number, SlotKind kind, SlotKind otherKind, int32_t* result)
{
    *result = checkSlot(number);
    if (*result != VSOCK_OK)
        return nullptr;
    SocketSlot& found = m_slots[number];
    // An open slot can lack a descriptor: closeSlot releases the handle before its callbacks run
    // and resets the slot after them.
    if (fdOf(found) < 0) {
        *result = VSOCK_E_CLOSED;
        return nullptr;
    }
    if (found.kind != kind && found.kind != otherKind) {
        *result = VSOCK_E_OBJ;
        return nullptr;
    }
    return &found;
}

void SocketInterface::releaseHandle(SocketSlot& slot)
{
    if (slot.handleIndex >= 0)
        m_handles.release(slot.handleIndex);
    // With the index at -1, a second release does nothing.
    slot.handleIndex = -1;
}

void SocketInterface::deliver(int32_t number, int32_t code, int32_t value)
{
    // The event lives on this stack frame, so a callback must copy what it wants to keep. It runs
    // on the calling thread, with the interface lock held.
    const VSockEvent event { code, value };
    m_slots[number].options.callback(number, &event);
}

} // namespace VCOM
