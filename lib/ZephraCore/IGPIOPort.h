#pragma once

#include <cstdint>

namespace ZEPHRA {

// One board signal with a level value and an enable flag. Every operation answers 0.
class IGPIOPort {
public:
    virtual ~IGPIOPort() = default;
    virtual int32_t getValue(uint8_t* value) = 0;
    virtual int32_t setValue(uint8_t value) = 0;
    virtual int32_t isEnabled(uint8_t* enabled) = 0;
    virtual int32_t setEnabled(uint8_t enabled) = 0;
};

} // namespace ZEPHRA
