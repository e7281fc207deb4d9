/*
 * Serves a port's call for one component: a given frame goes to consume, and a call without one
 * asks produce for the next frame to send. Tag and largest size do not depend on the port, so they
 * can be set before one is attached.
 */
#include "comctrl/Core/comctrl_UnitComponent.h"

#include "comctrl/Core/comctrl_Result.h"

#include <cstring>

namespace ComControl {

int32_t UnitComponent::process(
    uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    if (flags == nullptr || length == nullptr)
        return kResultNoRoom;
    *flags = 0;
    *length = 0;
    int32_t result = kResultOk;
    if (frame != nullptr) {
        result = consume(out, capacity, length, frame, size, flags);
    } else if (out != nullptr && capacity > 0) {
        bool more = false;
        result = produce(out, capacity, length, &more);
        if (more)
            *flags |= kProcessMore;
    } else {
        return kResultBadArgument; // no room offered for the frame to produce
    }
    if (result >= 0)
        return kResultOk;
    // Failures are folded into two codes: low bits of 3, as in kResultNoRoom, become
    // kResultBadArgument, and others become kResultNoRoom.
    return lowBits(result) == 3 ? kResultBadArgument : kResultNoRoom;
}

int32_t UnitComponent::setName(const char* tag)
{
    if (tag == nullptr)
        return kResultBadArgument;
    std::memset(m_name, 0, sizeof m_name);
    // Longer tags are cut to four characters; the fifth byte stays zero.
    std::strncpy(m_name, tag, 4);
    return kResultOk;
}

int32_t UnitComponent::requestSend()
{
    if (m_port == nullptr)
        return kResultFailed;
    m_port->writeRequest(m_name);
    return kResultOk;
}

int32_t UnitComponent::setLargestMessage(uint32_t size)
{
    m_largestMessage = size;
    if (m_port != nullptr && m_port->resize(size) < 0)
        return kResultRange;
    return kResultOk;
}

int32_t UnitComponent::attachPort(IPort* port)
{
    // Detached during reset, so that a requestSend made from there fails instead of reaching the
    // old port.
    m_port = nullptr;
    reset();
    m_port = port;
    if (m_port != nullptr)
        return m_port->resize(m_largestMessage);
    return kResultOk;
}

} // namespace ComControl
