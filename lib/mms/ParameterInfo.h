#pragma once

#include <cstdint>

#include "klib/KVariant.h"

namespace MMS {

// The description of one parameter as getParameterInfo answers it; absent attributes are
// empty values.
struct ParameterInfo
{
    uint32_t type = 0;
    KVariant minimum;
    KVariant maximum;
    KVariant defaultValue;
    KVariant step;
    KVariant nominal;
    uint32_t unitLength = 0;
    char unit[4] = {0, 0, 0, 0};
    int32_t scaling = 0;
    int32_t kind = 0;
};

} // namespace MMS
