#pragma once

#include <cstdint>

namespace MMS {

class ISetChecker;

// The caller's arguments of a value write, as the field hands them to a root.
struct WriteArguments {
    uint8_t writerTag; // stored in the status byte of every element the write changes
    uint8_t notifyOrigin; // 0: the writer's own subscription is not flagged
    uint8_t rangeMode; // refuse instead of clamping or moving onto the step grid
    uint32_t originKey; // the writer's subscriber key
    ISetChecker* writeFilter; // optional
    uint32_t changeKinds; // computed by the field from the write flags
};

} // namespace MMS
