#pragma once

#include <cstdint>

namespace MMS {

// A write filter: asked per element with its current status byte and the writer's tag; a
// non-zero answer leaves the element alone.
class ISetChecker
{
public:
    virtual int32_t check(uint8_t statusByte, uint8_t writerTag) = 0;

protected:
    ~ISetChecker() = default;
};

} // namespace MMS
