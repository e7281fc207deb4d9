#pragma once

#include <cstdint>

namespace MMS {

// The one model lock shared by every field and the broker.
class IMutex
{
public:
    // Reader side: several threads at once.
    virtual int32_t lockShared() = 0;
    virtual int32_t unlockShared() = 0;
    // Writer side: one thread at a time, re-entrant for its holder.
    virtual int32_t lockExclusive() = 0;
    virtual int32_t unlockExclusive() = 0;
    // A separate re-entrant mutex for structure, configuration and the broker; taken first.
    virtual int32_t lockParameter() = 0;
    virtual int32_t unlockParameter() = 0;
    virtual ~IMutex() = default;
};

} // namespace MMS
