#pragma once

#include <cstdint>

namespace MMS {

// Told the element number of every parameter element that a write changed, in write order.
class ISetOrderListener
{
public:
    // The root ends: the listener is not called again.
    virtual void release() = 0;
    virtual int32_t notify(uint32_t elementNumber) = 0;

protected:
    ~ISetOrderListener() = default;
};

} // namespace MMS
