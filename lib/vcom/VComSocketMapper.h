#pragma once

#include "vcom/VComSemaphore.h"
#include "vcom/vsock.h"

#include <cstdint>

namespace VCOM {

class VComAbstractSocket;

// Maps the socket service's slots to socket objects, so that the service's
// events reach the object of the slot. Guarded by "SEM_SMAP".
class VComSocketMapper {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kEntries = 64;

    static VComSocketMapper& getInstance();

    // The lowest free entry's index, or kFailed when full.
    int32_t add(VComAbstractSocket* socket);
    // Clears the entry of the socket with that service slot: 0, or kFailed.
    int32_t remove(int32_t serviceSlot);

    // The callback given to vsockOpen: on the socket task, passes the event to
    // the socket of the slot (unknown slots and codes are ignored).
    static void onServiceEvent(int32_t slot, const VSockEvent* event);

private:
    VComSocketMapper();
    void dispatch(int32_t slot, const VSockEvent& event);
    // The entry of the socket with that service slot, or -1.
    int32_t indexOfLocked(int32_t serviceSlot) const;

    VComAbstractSocket* m_sockets[kEntries] = {};
    int32_t m_highestUsed = -1;
    VComSemaphore m_lock;
};

} // namespace VCOM
