/*
 * Lays out the EQ view as one constant record array with two nested strips, one for one-knob use
 * and one for manual use. Several records occupy the same place on purpose: the two strips, the
 * two filter switches, and the mono and stereo meters. The array does not say which of them shows;
 * that is left to its user. Blocks, child arrays and the main array are statics built on first
 * use, and empty records mark the ends.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChEQLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

namespace {
    // Used by both the value label and the slider, so the number shown and the slider position
    // follow one parameter.
    constexpr const char* kDepth = "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/Depth:0";
    // The F, G and Q buttons all bind to this one parameter, which makes them a single choice
    // between three values.
    constexpr const char* kKnobAssign = "/ConsoleStatus/GUI:0/View_SelChEQ:0/KnobAssign:0";
    constexpr int32_t kMeterPoint = 6;

    // Child coordinates count from the strip's corner, not the view's: the menu at 209 ends at
    // 332, just inside the strip's width of 335.
    const ZephraWidgetRecord* oneKnobChildren()
    {
        static const UIWidgets::PAButtonProperty mode
            = localBlock(SelChStyle::buttonBlock(SelChStyle::kPullDownButton, SelChStyle::ModePush, nullptr, { 0, 0 }));
        static const UIWidgets::PALabelProperty depthValue = valueBlock(13, "white", SelChStyle::kRightCentred);
        static const Widget_SliderProperty depth = SelChStyle::sliderBlock(SelChStyle::kOneKnobSlider);
        static const ZephraWidgetRecord records[] = {
            record(kButton, "PopupOneKnob", 209, 10, 123, 42, Click, &mode, "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/Mode:0"),
            record(kLabel, nullptr, 159, 9, 42, 42, NoInput, &depthValue, kDepth),
            record(kSlider, "OneKnobSlider", 0, 9, 170, 46, ClickFocus, &depth, kDepth),
            ZephraWidgetRecord {},
        };
        return records;
    }

    const ZephraWidgetRecord* manualChildren()
    {
        using SelChStyle::buttonBlock;
        // The second number is the parameter value that belongs to the button's selected state: 1
        // for F, 2 for G and 3 for Q. Two buttons with the same number would light together.
        static const UIWidgets::PAButtonProperty f
            = buttonBlock(SelChStyle::kKnobAssignTab, SelChStyle::ModeSelect, "F", { 0, 1 });
        static const UIWidgets::PAButtonProperty g
            = buttonBlock(SelChStyle::kKnobAssignTab, SelChStyle::ModeSelect, "G", { 0, 2 });
        static const UIWidgets::PAButtonProperty q
            = buttonBlock(SelChStyle::kKnobAssignTab, SelChStyle::ModeSelect, "Q", { 0, 3 });
        static const UIWidgets::PAButtonProperty menu
            = localBlock(buttonBlock(SelChStyle::kPullDownButton, SelChStyle::ModePush, nullptr, { 0, 0 }));
        static const UIWidgets::PAButtonProperty on
            = buttonBlock(SelChStyle::kCircleSwitch, SelChStyle::ModeToggle, "ON", kOffOn);
        // "LabelG" spans 138 to 194 and the two filter switches 164 to 202, so G and a switch
        // overlap when shown together, as do the switches themselves. The switches share a look
        // but bind to different bands.
        static const ZephraWidgetRecord records[] = {
            record(kButton, "LabelF", 78, 10, 56, 42, Click, &f, kKnobAssign),
            record(kButton, "LabelG", 138, 10, 56, 42, Click, &g, kKnobAssign),
            record(kButton, "LabelQ", 19, 10, 56, 42, Click, &q, kKnobAssign),
            record(kButton, "PopupManual", 209, 10, 123, 42, Click, &menu),
            record(kButton, "BandL_HPFOn", 164, 10, 38, 42, Click, &on, "#SEL_CH/PEQ:0/Bank:0/BandL:0/HPFOn:0"),
            record(kButton, "BandH_LPFOn", 164, 10, 38, 42, Click, &on, "#SEL_CH/PEQ:0/Bank:0/BandH:0/LPFOn:0"),
            ZephraWidgetRecord {},
        };
        return records;
    }

    // An image switch whose states differ only in their pictures.
    SelChStyle::ButtonLook imageSwitch(
        const char* off, const char* offHandled, const char* on, const char* onHandled, const char* offColour)
    {
        // State 0 is off and state 1 is on, matching the order of kOffOn. The arguments are all
        // strings, so swapping a pair compiles and shows the wrong picture.
        return SelChStyle::ButtonLook { 2,
            { { 0, offColour, nullptr, UIWidgets::BackgroundImage, off, offHandled },
                { 0, "white", nullptr, UIWidgets::BackgroundImage, on, onHandled } } };
    }
} // namespace

const ZephraWidgetRecord* SelChEQLayout::table()
{
    using SelChStyle::buttonBlock;
    using SelChStyle::ModeToggle;
    static const UIWidgets::PAButtonProperty eqOn
        = buttonBlock(imageSwitch(":/EQ/EQ_bt_EQ_off", ":/EQ/EQ_bt_EQ_off_handled", ":/EQ/EQ_bt_EQ_on",
                          ":/EQ/EQ_bt_EQ_on_handled", "white"),
            ModeToggle, nullptr, kOffOn);
    static const UIWidgets::PAButtonProperty lpfOn
        = buttonBlock(imageSwitch(":/EQ/EQ_bt_LPF_off", ":/EQ/EQ_bt_LPF_off_handled", ":/EQ/EQ_bt_LPF_on",
                          ":/EQ/EQ_bt_LPF_on_handled", "white"),
            ModeToggle, nullptr, kOffOn);
    static const UIWidgets::PAButtonProperty hpfOn
        = buttonBlock(imageSwitch(":/EQ/EQ_bt_HPF_off", ":/EQ/EQ_bt_HPF_off_handled", ":/EQ/EQ_bt_HPF_on",
                          ":/EQ/EQ_bt_HPF_on_handled", "white"),
            ModeToggle, nullptr, kOffOn);
    static const UIWidgets::PAButtonProperty oneKnobOn
        = buttonBlock(imageSwitch(":/Common/Button/bt_1knob_off", ":/Common/Button/bt_1knob_off_handled",
                          ":/Common/Button/bt_1knob_on", ":/Common/Button/bt_1knob_on_handled", "lightgray"),
            ModeToggle, nullptr, kOffOn);
    static const UIWidgets::PABaseProperty strip = fillBlock("transparent");
    static const UIWidgets::PABaseProperty graph = fillBlock("lightgray");
    // One block serves the mono, left and right meters, so as built they read the same point and
    // position.
    static const Widget_MeterProperty meter = standardMeterBlock({ 0, kMeterPoint, 0 });
    // Its records are copied into the array; being static, the frame itself lasts as long as the
    // array, along with anything in it that those records refer to.
    static const OutputMeterFrame frame;
    // The "LPFOn" and "HPFOn" switches here bind to the bank's LPF and HPF entries, while the
    // similar ones in the manual strip bind to BandH and BandL. "Graph" must stay 640 by 368 to
    // agree with the header's rectangles: the overlay starts at 204 and is 164 high, ending at
    // 368.
    static const ZephraWidgetRecord records[] = {
        record(kButton, "EQOn", 5, 9, 106, 50, Click, &eqOn, "#SEL_CH/PEQ:0/On:0"),
        record(kButton, "LPFOn", 111, 9, 106, 50, Click, &lpfOn, "#SEL_CH/PEQ:0/Bank:0/LPF:0/On:0"),
        record(kButton, "HPFOn", 111, 9, 106, 50, Click, &hpfOn, "#SEL_CH/PEQ:0/Bank:0/HPF:0/On:0"),
        record(kButton, "OneKnobOn", 237, 13, 112, 42, Click, &oneKnobOn, "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/On:0"),
        withChildren(record(kBase, "OneKnobBase", 351, 3, 335, 56, NoInput, &strip), oneKnobChildren()),
        withChildren(record(kBase, "ManualBase", 351, 3, 339, 56, NoInput, &strip), manualChildren()),
        record(kBase, "Graph", 0, 62, 640, 368, Click, &graph),
        frame.caption,
        frame.over,
        record(kMeter, "MeterMono", 658, 147, 8, 215, NoInput, &meter),
        record(kMeter, "MeterStL", 652, 147, 8, 215, NoInput, &meter),
        record(kMeter, "MeterStR", 664, 147, 8, 215, NoInput, &meter),
        frame.scale,
        ZephraWidgetRecord {},
    };
    return records;
}

} // namespace ZEPHRA
