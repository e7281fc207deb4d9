#pragma once

#include "wmsg/WarningMessageRecord.h"

#include <cstdint>

namespace WMSG {

// One active warning: when it was last shown and the text shown.
struct WarningEntry {
    uint32_t shownAtMs = 0;
    char text[kWarningTextCapacity] = {};
};

} // namespace WMSG
