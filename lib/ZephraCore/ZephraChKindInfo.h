#pragma once

#include <cstdint>

namespace ZEPHRA {

// How one channel kind is addressed and named on a console family. Kinds 0 to 2 have neither
// root nor path word.
struct ZephraChKindInfo {
    int32_t kind;
    const char* fieldRoot; // "/Mixing/", or null
    const char* pathWord; // "InputChannel", or null
    const char* longName;
    const char* shortName;
};

} // namespace ZEPHRA
