#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleStyles.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>
#include <vector>

// The meter block that the compressor and gate views start with: the module switch, key-in,
// input, gain-reduction and output meters with their captions and scales, the threshold value
// and slider and the threshold mark. The two views differ in tags, meter points, names and the
// order they list the records in. GUI thread only.

namespace ZEPHRA {
namespace SelChGateCompMeters {

    // Tags of the key-in, input and output meters: mono, left, right.
    struct MeterTags {
        int32_t mono;
        int32_t left;
        int32_t right;
    };

    struct Variant {
        const SelChStyle::ButtonLook& switchLook;
        const char* switchParameter;
        int32_t switchTag;
        MeterTags keyInTags;
        MeterTags inTags;
        MeterTags outTags;
        int32_t grTag;
        int32_t keyInPoint;
        int32_t inPoint;
        int32_t grPoint;
        int32_t outPoint;
        // The right input meter's channel position and step count.
        int32_t inRightPosition;
        int32_t inRightStepCount;
        int32_t threshCaptionTag;
        int32_t threshValueTag;
        const char* thresholdParameter;
        const char* sliderName;
        int32_t sliderTag;
        int32_t markTag;
        int32_t markY;
        // The output "over" picture: a label (else a base).
        bool outOverIsLabel;
    };

    // The block's records, each pointing at blocks the block holds: made in place, never copied.
    class Block {
    public:
        explicit Block(const Variant& variant);
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;

        // The module switch through the threshold slider, in the order both views list them.
        std::vector<ZephraWidgetRecord> leadingRecords() const;

        ZephraWidgetRecord moduleSwitch;
        ZephraWidgetRecord keyCaption;
        ZephraWidgetRecord keyInCaption;
        ZephraWidgetRecord keyInOver;
        ZephraWidgetRecord keyInMono;
        ZephraWidgetRecord keyInLeft;
        ZephraWidgetRecord keyInRight;
        ZephraWidgetRecord inCaption;
        ZephraWidgetRecord inOver;
        ZephraWidgetRecord inMono;
        ZephraWidgetRecord inLeft;
        ZephraWidgetRecord inRight;
        ZephraWidgetRecord inScale;
        ZephraWidgetRecord threshCaption;
        ZephraWidgetRecord threshValue;
        ZephraWidgetRecord thresholdSlider;
        ZephraWidgetRecord grScale;
        ZephraWidgetRecord grCaption;
        ZephraWidgetRecord grMeter;
        ZephraWidgetRecord outScale;
        ZephraWidgetRecord outCaption;
        ZephraWidgetRecord outOver;
        ZephraWidgetRecord outMono;
        ZephraWidgetRecord outLeft;
        ZephraWidgetRecord outRight;
        ZephraWidgetRecord thresholdMark;

    private:
        UIWidgets::PAButtonProperty m_switch;
        Widget_MeterProperty m_keyInMeters[3];
        Widget_MeterProperty m_inMeters[3];
        Widget_MeterProperty m_grMeter;
        Widget_MeterProperty m_outMeters[3];
    };

} // namespace SelChGateCompMeters
} // namespace ZEPHRA
