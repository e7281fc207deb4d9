#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>

namespace ZEPHRA {

// The ducker view's layout array: unnamed records that all take clicks and focus. Constant
// data; GUI thread only.
class SelChDuckerLayout {
public:
    // Its parameter name is empty: it binds nothing.
    static constexpr int32_t kUnboundSliderTag = 5;

    // Threshold slider and value, meters, module switch, then range, the unbound slider and
    // "SOURCE".
    static const ZephraWidgetRecord* table();
};

// The leveler view's layout array, shaped as the ducker's. Constant data; GUI thread only.
class SelChLevelerLayout {
public:
    // Threshold slider and value, meters, module switch, then the gain slider and value.
    static const ZephraWidgetRecord* table();
};

} // namespace ZEPHRA
