/*
 * Builds the record lists for the compressor view: one for the meters, threshold, one-knob and
 * key-in controls, and one for a base that carries the compressor's own sliders, values and knee
 * buttons. The meter part comes from a shared block that is set up once with this view's
 * parameters and then woven into the first list. Both lists live in function statics, are built on
 * first use and end with an empty record. Controls reach the model through the parameter paths and
 * the view through their tags.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChCompLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChGateCompMeters_p.h"
#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

namespace {
    // A slider and its value label are given the same path constant, so both follow one parameter
    // and cannot drift apart through a typing slip.
    constexpr const char* kThreshold = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0";
    constexpr const char* kDepth = "#SEL_CH/Comp:0/Bank:0/OneKnob:0/Depth:0";
    constexpr const char* kRatio = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Ratio:0";
    constexpr const char* kAttack = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Attack:0";
    constexpr const char* kRelease = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Release:0";
    constexpr const char* kGain = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Gain:0";
    constexpr const char* kKnee = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Knee:0";
    // The parameter never holds it: an unselected knee button matches no state.
    constexpr int32_t kNoKnee = -1;

    // The background mode is set for each face: off uses a plain image and on a nine-patch.
    // Exchanging an image means checking the mode beside it.
    const SelChStyle::ButtonLook kSwitchLook { 2,
        { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundImage, ":/GateComp/comp_bt_off",
              ":/GateComp/comp_bt_off_handled" },
            { 13, "#181818", nullptr, UIWidgets::BackgroundNinePatch, ":/GateComp/comp_bt_on",
                ":/GateComp/comp_bt_on_handled" } } };

    const SelChGateCompMeters::Block& meterBlock()
    {
        // One block serves every call and is handed out by reference. Its arguments are
        // positional, so a value put in the wrong place can still compile.
        static const SelChGateCompMeters::Block block({ kSwitchLook, "#SEL_CH/Comp:0/On:0", 0, { 8, 8, 9 },
            { 10, 10, 11 }, { 13, 13, 12 }, 14, 16, 14, 17, 18, 0, 1, 30, 6, kThreshold, "SliderThreshold",
            SelChCompLayout::kThresholdSliderTag, SelChCompLayout::kThresholdMarkTag, 147, false });
        return block;
    }
} // namespace

const ZephraWidgetRecord* SelChCompLayout::table()
{
    static const SelChStyle::ButtonLook oneKnobLook { 2,
        { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_1knob_off",
              ":/Common/Button/bt_1knob_off_handled" },
            { 13, "#181818", nullptr, UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_1knob_on",
                ":/Common/Button/bt_1knob_on_handled" } } };
    static const UIWidgets::PAButtonProperty oneKnob
        = SelChStyle::buttonBlock(oneKnobLook, SelChStyle::ModeToggle, nullptr, kOffOn);
    static const Widget_SliderProperty depth = SelChStyle::sliderBlock(SelChStyle::kHorizontalDotSlider);
    static const UIWidgets::PALabelProperty depthValue = valueBlock(11, "white", SelChStyle::kRightCentred);
    static const UIWidgets::PALabelProperty keyIn = textBlock(10, "#bebebe", SelChStyle::kCentred, "KeyIn");
    static const UIWidgets::PAButtonProperty keyInMenu = localBlock(
        SelChStyle::buttonBlock(SelChStyle::kSmallPullDownButton, SelChStyle::ModePush, nullptr, { 0, 0 }));
    const SelChGateCompMeters::Block& meters = meterBlock();
    // The leading meter records come first, the list below follows, and the threshold mark closes
    // it just before the end mark. The vector is static and unchanged after it is built, which
    // keeps the pointer from data() valid for callers.
    static const std::vector<ZephraWidgetRecord> records = joined(meters.leadingRecords(),
        {
            meters.grScale,
            meters.grCaption,
            meters.grMeter,
            meters.outScale,
            meters.outCaption,
            meters.outOver,
            meters.outMono,
            meters.outLeft,
            meters.outRight,
            record(kButton, nullptr, 154, 13, 112, 42, Click, &oneKnob, "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0", 18),
            record(kSlider, "SliderDepth", 265, 11, 173, 46, ClickFocus, &depth, kDepth, 16),
            record(kLabel, nullptr, 420, 13, 50, 42, Click, &depthValue, kDepth, 17),
            record(kLabel, nullptr, 488, 14, 50, 42, NoInput, &keyIn, nullptr, 20),
            record(kButton, nullptr, 537, 14, 145, 42, Click, &keyInMenu, nullptr, 21),
            meters.thresholdMark,
            ZephraWidgetRecord {},
        });
    return records.data();
}

const ZephraWidgetRecord* SelChCompLayout::compressorTable()
{
    // As the gate's range: the knob rises with the ratio, so a drag up raises it.
    static const Widget_SliderProperty ratio = SelChStyle::sliderBlock(SelChStyle::kVerticalThresholdSlider);
    // Attack, release and gain share this block, and their value labels share timeValue below; a
    // change to either shows in all three.
    static const Widget_SliderProperty horizontal = SelChStyle::sliderBlock(SelChStyle::kHorizontalDotSlider);
    static const UIWidgets::PALabelProperty ratioValue = valueBlock(13, "white", SelChStyle::kCentred);
    static const UIWidgets::PALabelProperty timeValue = valueBlock(13, "white", SelChStyle::kRightCentred);
    // The middle segment's look is defined here, while the outer two come from the shared styles.
    // Its off and on colours have to match theirs for the three buttons to read as one strip.
    static const SelChStyle::ButtonLook centreSegmentLook { 2,
        { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_c_off",
              ":/Common/Button/bt_c_off_handled" },
            { 13, "#181818", nullptr, UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_c_on",
                ":/Common/Button/bt_c_on_handled" } } };
    // State 1 holds stand-ins until the view sets the knee values.
    static const UIWidgets::PAButtonProperty soft
        = SelChStyle::buttonBlock(SelChStyle::kLeftSegmentSwitch, SelChStyle::ModeSelect, "Soft", { kNoKnee, 123 });
    // All three knee buttons bind the same parameter, and a button counts as selected when its
    // second state equals that parameter. They therefore exclude one another only while their
    // second values differ.
    static const UIWidgets::PAButtonProperty medium
        = SelChStyle::buttonBlock(centreSegmentLook, SelChStyle::ModeSelect, "Med", { kNoKnee, 1 });
    static const UIWidgets::PAButtonProperty hard
        = SelChStyle::buttonBlock(SelChStyle::kRightSegmentSwitch, SelChStyle::ModeSelect, "Hard", { kNoKnee, 1 });
    static const UIWidgets::PALabelProperty ratioCaption = textBlock(12, "#bebebe", SelChStyle::kCentred, "Ratio");
    static const UIWidgets::PALabelProperty attackCaption
        = textBlock(12, "#bebebe", SelChStyle::kLeftCentred, "Attack");
    static const UIWidgets::PALabelProperty releaseCaption
        = textBlock(12, "#bebebe", SelChStyle::kLeftCentred, "Release");
    static const UIWidgets::PALabelProperty gainCaption
        = textBlock(12, "#bebebe", SelChStyle::kLeftCentred, "Out Gain");
    static const UIWidgets::PALabelProperty kneeCaption = textBlock(12, "#bebebe", SelChStyle::kLeftCentred, "Knee");
    // Positions count from the corner of the base record below, so the attack slider at 60, 16
    // appears at 405, 116 beside the graph. Attack, release and gain repeat every 74 pixels, each
    // caption and value 16 above its slider. A value label's tag is its slider's tag plus one, as
    // 24 and 25 for attack. The knee buttons touch at x 124 and 182 without a gap, so a new width
    // for one moves its neighbours.
    static const ZephraWidgetRecord controls[] = {
        // Moved the least: the ratio's value 3 pixels higher, clear of its slider, and 2 wider for
        // the widest ratio ("20.0:1"); the three horizontal sliders start 10 pixels further right,
        // clear of it.
        record(kSlider, "SliderRatio", 7, 41, 44, 239, ClickFocus, &ratio, kRatio, 22),
        record(kLabel, nullptr, 0, 19, 60, 24, Click, &ratioValue, kRatio, 23),
        record(kSlider, "SliderAttack", 60, 16, 194, 46, ClickFocus, &horizontal, kAttack, 24),
        record(kSlider, "SliderRelease", 60, 90, 194, 46, ClickFocus, &horizontal, kRelease, 26),
        record(kSlider, "SliderGain", 60, 164, 194, 46, ClickFocus, &horizontal, kGain, 28),
        record(kLabel, nullptr, 177, 0, 56, 24, Click, &timeValue, kAttack, 25),
        record(kLabel, nullptr, 177, 74, 56, 24, Click, &timeValue, kRelease, 27),
        record(kLabel, nullptr, 177, 148, 56, 24, Click, &timeValue, kGain, 29),
        record(kButton, nullptr, 58, 239, 66, 42, Click, &soft, kKnee, kKneeButtons[0].tag),
        record(kButton, nullptr, 124, 239, 58, 42, Click, &medium, kKnee, kKneeButtons[1].tag),
        record(kButton, nullptr, 182, 239, 66, 42, Click, &hard, kKnee, kKneeButtons[2].tag),
        record(kLabel, nullptr, 0, 0, 58, 24, Click, &ratioCaption, nullptr, 31),
        record(kLabel, nullptr, 70, 0, 92, 24, Click, &attackCaption, nullptr, 32),
        record(kLabel, nullptr, 70, 74, 92, 24, Click, &releaseCaption, nullptr, 33),
        record(kLabel, nullptr, 70, 148, 92, 24, Click, &gainCaption, nullptr, 34),
        record(kLabel, nullptr, 58, 217, 67, 24, Click, &kneeCaption, nullptr, 35),
        ZephraWidgetRecord {},
    };
    // The base is the single top-level record, and the controls hang below it as children with an
    // end mark of their own. Moving the base carries all of them along, so their own coordinates
    // stay as they are. The child array is static because this record goes on referring to it.
    static const ZephraWidgetRecord records[] = {
        // 7 pixels right of its place, clear of the graph's right edge (x 345).
        withChildren(record(kBase, "BASE_COMPRESSER", 345, 100, 255, 280, Click, nullptr, nullptr, kCompressorBaseTag),
            controls),
        ZephraWidgetRecord {},
    };
    return records;
}

} // namespace ZEPHRA
