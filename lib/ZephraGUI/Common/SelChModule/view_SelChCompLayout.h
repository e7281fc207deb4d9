#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>

namespace ZEPHRA {

// The compressor view's two layout arrays. Constant data: the view changes its own knee buttons
// after building, never the tables. GUI thread only.
class SelChCompLayout {
public:
    static constexpr int32_t kThresholdSliderTag = 5;
    static constexpr int32_t kThresholdMarkTag = 4;
    static constexpr int32_t kCompressorBaseTag = 15;

    // A knee button and the knee text whose value the view gives its state 1 (the table holds a
    // stand-in).
    struct KneeButton {
        int32_t tag;
        const char* kneeText;
    };
    static constexpr KneeButton kKneeButtons[3] = { { 36, "SOFT-5" }, { 37, "SOFT-2" }, { 38, "HARD" } };

    // The meter block, the one-knob switch, depth slider and value, the key-in caption and
    // menu button, and "threshholdMark" last.
    static const ZephraWidgetRecord* table();
    // "BASE_COMPRESSER" with ratio, attack, release and gain controls, the knee buttons and the
    // captions; built after table().
    static const ZephraWidgetRecord* compressorTable();
};

} // namespace ZEPHRA
