#pragma once

#include <cstdint>

namespace ZEPHRA {

// Mixer types 5 ("TZ8S") and 6 ("TZ8") are this console's, 1 to 4 the other family's, 0 none.
// Type 0 chooses this console's tables wherever a table exists per family.
inline bool isThisConsoleMixerType(int32_t type)
{
    return type == 0 || type == 5 || type == 6;
}

// The current mixer type, read from the product settings on every call.
int32_t readCurrentMixerType();

// Tests only: the product settings never make types 1 to 4 current, so the other family's tables
// are reached through this. A type 0..6 is answered by readCurrentMixerType from now on; any
// other value ends the override.
void overrideCurrentMixerType(int32_t type);

} // namespace ZEPHRA
