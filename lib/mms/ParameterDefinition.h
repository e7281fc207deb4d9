#pragma once

#include <cstdint>

class KVariant;

namespace MMS {

// What the definition says of one parameter. Absent attributes are null; for a text parameter
// the default and the nominal carry the string-pool offsets of their texts.
struct ParameterDefinition
{
    const char* name;
    uint32_t arraySize;
    uint32_t type;
    const KVariant* minimum;
    const KVariant* maximum;
    const KVariant* defaultValue;
    const KVariant* step;
    const KVariant* nominal;
    uint32_t unitOffset;
    uint32_t unitLength;
    int32_t scaling;
    int32_t kind;
};

} // namespace MMS
