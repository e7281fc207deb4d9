#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

namespace ZEPHRA {

// The effect view's layout array. Constant data; GUI thread only.
class SelChFxLayout {
public:
    // The effect-type box, the send controls, the output meters, the cue switch, and
    // "FX1OnButton" and "FX2OnButton" on the bypass (0 shows the "on" picture) sharing one place.
    static const ZephraWidgetRecord* table();
};

} // namespace ZEPHRA
