/*
 * Copies each completion into a vector that handOut walks and then clears, which keeps the
 * vector's memory for the next round.
 */
#include "vcom/EventOutbox.h"

#include "vcom/SocketSlot.h"

namespace VCOM {

void EventOutbox::add(const SocketSlot& slot, int32_t number, int32_t code, int32_t value)
{
    m_events.push_back(Pending { slot.options.callback, number, VSockEvent { code, value } });
}

void EventOutbox::handOut()
{
    for (const Pending& each : m_events)
        each.callback(each.slot, &each.event);
    m_events.clear();
}

} // namespace VCOM
