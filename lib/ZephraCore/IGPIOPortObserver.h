#pragma once

#include <cstdint>

namespace ZEPHRA {

// Told when an enabled port's value changes.
class IGPIOPortObserver {
public:
    virtual void onGPIOValueChanged(int32_t portId, uint8_t value) = 0;

protected:
    ~IGPIOPortObserver() = default;
};

} // namespace ZEPHRA
