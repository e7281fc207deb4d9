#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>

namespace ZEPHRA {

// The gate view's layout array. Constant data; GUI thread only.
class SelChGateLayout {
public:
    static constexpr int32_t kThresholdSliderTag = 1;
    static constexpr int32_t kThresholdMarkTag = 28;

    // The meter block with the range, attack, hold and decay controls after the threshold,
    // "threshholdMark", then the type, key-in and key-in cue controls.
    static const ZephraWidgetRecord* table();
};

} // namespace ZEPHRA
