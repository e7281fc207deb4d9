#pragma once

#include "vcom/vsock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VCOM {

struct SocketSlot;

// The completions the task found under the interface lock, handed to their callbacks once the
// lock is released: an owner woken by its callback then reaches the service at once instead of
// blocking on the lock the task still holds.
class EventOutbox {
public:
    EventOutbox() { m_events.reserve(kUsualEvents); }

    // Under the interface lock; the slot's callback is taken now, as the slot may change later.
    void add(const SocketSlot& slot, int32_t number, int32_t code, int32_t value);
    bool isEmpty() const { return m_events.empty(); }
    // Outside the interface lock: calls the callbacks in the order the events came, then
    // forgets them.
    void handOut();

private:
    // Room for a burst of datagrams and the slot's other completions.
    static constexpr size_t kUsualEvents = 32;

    struct Pending {
        VSockCallback callback;
        int32_t slot;
        VSockEvent event;
    };
    std::vector<Pending> m_events;
};

} // namespace VCOM
