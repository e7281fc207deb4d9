#pragma once

#include "klib/KVariant.h"

#include <cstdint>

namespace Expression {

// What an expression knows of the parameter it converts. The shown number times the
// scaling is the value (scaling 100: two decimals).
struct ValueInfo {
    static constexpr uint32_t kUnitCapacity = 28;

    KVariant minimum;
    KVariant maximum;
    KVariant nominal;
    KVariant defaultValue;
    KVariant step;
    uint32_t unitLength = 0;
    char unit[kUnitCapacity] = {}; // not necessarily terminated
    uint32_t scaling = 1;
};

} // namespace Expression
