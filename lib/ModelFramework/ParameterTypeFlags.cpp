/*
 * Maps a parameter type code to its flag by exact match, so a known code with further bits set
 * matches no case.
 */
#include "ModelFramework/ParameterTypeFlags.h"

#include "mms/ParameterType.h"

namespace ModelFramework {

uint32_t typeFlagOf(uint32_t typeCode)
{
    switch (typeCode) {
    case MMS::kTypeInt8:
        return kTypeFlagInt8;
    case MMS::kTypeInt16:
        return kTypeFlagInt16;
    case MMS::kTypeInt32:
        return kTypeFlagInt32;
    case MMS::kTypeUInt8:
        return kTypeFlagUInt8;
    case MMS::kTypeUInt16:
        return kTypeFlagUInt16;
    case MMS::kTypeUInt32:
        return kTypeFlagUInt32;
    case MMS::kTypeString:
        return kTypeFlagString;
    case MMS::kTypeFloat:
        return kTypeFlagReal;
    // Kept apart from the default: 0 answers 0x100, a flag of its own, while an unknown code sets
    // no bit.
    case 0:
        return kTypeFlagNone;
    default:
        return 0;
    }
}

} // namespace ModelFramework
