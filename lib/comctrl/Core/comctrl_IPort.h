#pragma once

#include <cstdint>

namespace ComControl {

// The multiplexer as a component sees it.
class IPort {
public:
    virtual int32_t resize(uint32_t largestMessage) = 0;
    // The component of that tag has something to send.
    virtual int32_t writeRequest(const char* tag) = 0;
    virtual ~IPort() = default;
};

// Flags a component returns from process.
constexpr uint8_t kProcessMore = 0x01; // more to send
constexpr uint8_t kProcessHold = 0x02; // hold the received packet

// A component as the multiplexer sees it.
class IPortObserver {
public:
    // With a frame: consume it (a reply may go into the out buffer); without: produce the next
    // frame. 0x80000001 means no room (try later), 0x80000003 a failure.
    virtual int32_t process(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t* flags)
        = 0;
    virtual ~IPortObserver() = default;
};

} // namespace ComControl
