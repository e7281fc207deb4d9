/*
 * Builds the gate view's widget array once and hands out a pointer to its first record. The shared
 * meter block supplies the records from the module switch to the threshold slider. The gate's own
 * range and time controls follow, then the block's gain-reduction and output meters and threshold
 * mark, then the type and key-in controls. Records refer to their property blocks by address, so
 * the blocks and the array are function statics that stay in place after the first call. An empty
 * record closes the array, because the caller receives a bare pointer without a length.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChGateLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChGateCompMeters_p.h"
#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

namespace {
    // Each of these four paths is given to two records in table(), a value label and a slider, so
    // both are bound to the same parameter. The threshold's path goes into the meter block
    // instead.
    constexpr const char* kRange = "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Range:0";
    constexpr const char* kAttack = "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Attack:0";
    constexpr const char* kHold = "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Hold:0";
    constexpr const char* kDecay = "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Decay:0";

    // Pressed, both states show the off picture.
    const SelChStyle::ButtonLook kSwitchLook { 2,
        { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundImage, ":/GateComp/gate_bt_off",
              ":/GateComp/gate_bt_off_handled" },
            { 13, "#181818", nullptr, UIWidgets::BackgroundNinePatch, ":/GateComp/gate_bt_on",
                ":/GateComp/gate_bt_off_handled" } } };

    // The records copied out of the block still point at its private members, so the block has to
    // outlive the array made from them. A static reached by reference ensures that, and the block
    // cannot be copied anyway.
    const SelChGateCompMeters::Block& meterBlock()
    {
        // The values follow the field order of Variant, and many neighbours are plain integers, so
        // a swapped pair would still compile. In each tag triple mono and left share a tag and
        // right has its own: { 6, 6, 10 } for key-in. After the triples, 8 is the gain-reduction
        // tag, then 11, 6, 12 and 13 are the key-in, input, gain-reduction and output points.
        static const SelChGateCompMeters::Block block(
            { kSwitchLook, "#SEL_CH/Gate:0/On:0", 13, { 6, 6, 10 }, { 7, 7, 11 }, { 9, 9, 12 }, 8, 11, 6, 12, 13, 1, 0,
                0, 14, "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Threshold:0", "Gate_SliderThreshold",
                SelChGateLayout::kThresholdSliderTag, SelChGateLayout::kThresholdMarkTag, 153, true });
        return block;
    }

} // namespace

const ZephraWidgetRecord* SelChGateLayout::table()
{
    using SelChStyle::buttonBlock;
    // The records below pick these by index, 0 for Range up to 3 for Decay, so a new entry belongs
    // at the end.
    static const UIWidgets::PALabelProperty caption[] = {
        textBlock(12, "#bebebe", SelChStyle::kCentred, "Range"),
        textBlock(12, "#bebebe", SelChStyle::kLeftCentred, "Attack"),
        textBlock(12, "#bebebe", SelChStyle::kLeftCentred, "Hold"),
        textBlock(12, "#bebebe", SelChStyle::kLeftCentred, "Decay"),
    };
    static const UIWidgets::PALabelProperty rangeValue = valueBlock(13, "white", SelChStyle::kCentred);
    static const UIWidgets::PALabelProperty timeValue = valueBlock(13, "white", SelChStyle::kRightCentred);
    static const Widget_SliderProperty range = SelChStyle::sliderBlock(SelChStyle::kVerticalThresholdSlider);
    // Attack, hold and decay share this block and timeValue: what differs between them, such as
    // position, parameter and tag, is in the records.
    static const Widget_SliderProperty time = SelChStyle::sliderBlock(SelChStyle::kHorizontalDotSlider);
    static const UIWidgets::PALabelProperty type = textBlock(10, "#bebebe", SelChStyle::kCentred, "Type");
    static const UIWidgets::PAButtonProperty typeMenu
        = localBlock(buttonBlock(SelChStyle::kSmallPullDownButton, SelChStyle::ModePush, nullptr, { 0, 0 }));
    static const UIWidgets::PALabelProperty keyIn = textBlock(10, "#bebebe", SelChStyle::kLeftCentred, "Key In");
    // The state count is 1, so the second entry is only an empty filler for the two-entry array.
    static const SelChStyle::ButtonLook keyInLook { 1,
        { { 11, "#FFFFFF", nullptr, UIWidgets::BackgroundNinePatch, ":/SelChView/GateComp/KeyIn_Btn",
              ":/SelChView/GateComp/KeyIn_Btn_handled" },
            {} } };
    static const SelChStyle::ButtonLook keyInOptionLook { 1,
        { { 11, "#FFFFFF", nullptr, UIWidgets::BackgroundNinePatch, ":/SelChView/GateComp/KeyIn_Opt_Btn",
              ":/SelChView/GateComp/KeyIn_Opt_Btn_handled" },
            {} } };
    static const UIWidgets::PAButtonProperty keyInSource
        = localBlock(buttonBlock(keyInLook, SelChStyle::ModePush, nullptr, { 0, 0 }));
    static const UIWidgets::PAButtonProperty keyInOption
        = localBlock(buttonBlock(keyInOptionLook, SelChStyle::ModePush, "Ch 16\nPostEQ", { 0, 0 }));
    // Unlike the other three buttons this one is not passed through localBlock(), because its
    // record names a parameter for it to toggle.
    static const UIWidgets::PAButtonProperty keyInCue
        = buttonBlock(SelChStyle::kRightSegmentSwitch, SelChStyle::ModeToggle, "CUE", kOffOn);
    const SelChGateCompMeters::Block& meters = meterBlock();
    // The blocks above are initialised before this vector, which stores their addresses. It is
    // never changed afterwards, so the pointer returned from it stays valid.
    static const std::vector<ZephraWidgetRecord> records = joined(meters.leadingRecords(),
        {
            // As the threshold's: the title 8 pixels wider, the value 2 pixels higher.
            // The title 2 pixels higher too: the "g" of "Range" clear of the value.
            record(kLabel, nullptr, 339, 98, 58, 24, NoInput, &caption[0]),
            record(kLabel, nullptr, 343, 120, 50, 23, NoInput, &rangeValue, kRange, 15),
            record(kSlider, "SliderRange", 345, 140, 44, 240, ClickFocus, &range, kRange, 2),
            record(kLabel, nullptr, 409, 134, 70, 24, NoInput, &caption[1]),
            record(kLabel, nullptr, 516, 135, 60, 23, NoInput, &timeValue, kAttack, 16),
            record(kSlider, "SliderAttack", 388, 150, 204, 46, ClickFocus, &time, kAttack, 3),
            record(kLabel, nullptr, 409, 208, 70, 24, NoInput, &caption[2]),
            // 10 pixels wider to the left, its right edge kept: "56.10m" whole.
            record(kLabel, nullptr, 501, 209, 70, 23, NoInput, &timeValue, kHold, 17),
            record(kSlider, "SliderHold", 388, 224, 204, 46, ClickFocus, &time, kHold, 4),
            record(kLabel, nullptr, 409, 282, 70, 24, NoInput, &caption[3]),
            record(kLabel, nullptr, 511, 283, 60, 23, NoInput, &timeValue, kDecay, 18),
            record(kSlider, "SliderDecay", 388, 298, 204, 46, ClickFocus, &time, kDecay, 5),
            meters.grCaption,
            meters.grMeter,
            meters.grScale,
            meters.outCaption,
            meters.outOver,
            meters.outScale,
            meters.outMono,
            meters.outLeft,
            meters.outRight,
            meters.thresholdMark,
            record(kLabel, nullptr, 142, 14, 39, 42, NoInput, &type),
            record(kButton, nullptr, 181, 14, 120, 42, Click, &typeMenu, nullptr, 19),
            record(kLabel, nullptr, 313, 14, 50, 42, NoInput, &keyIn, nullptr, 20),
            record(kButton, nullptr, 363, 14, 137, 42, Click, &keyInSource, nullptr, 21),
            record(kButton, nullptr, 500, 14, 116, 42, Click, &keyInOption, nullptr, 22),
            record(kButton, nullptr, 616, 14, 69, 42, Click, &keyInCue,
                "/Volatile/Cue:0/#SEL_ELEMENT/Gate:0/KeyIn:0/On:0", 23),
            ZephraWidgetRecord {},
        });
    return records.data();
}

} // namespace ZEPHRA
