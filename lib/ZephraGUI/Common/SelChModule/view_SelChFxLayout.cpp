/*
 * Lays out the effect view as one flat array: a send column on the left, output meters on the
 * right, and a cue switch below them. The looks are built once as statics, and the records point
 * at them, so they must last as long as the array. The two effect switches share a place and a
 * parameter, and differ in name and pictures.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChFxLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

namespace {
    // Holds two # parts, so the level depends on both selections; the bypass below has just
    // #SEL_FX and does not vary with the channel.
    constexpr const char* kLevel = "#SEL_CH/#SEL_TOFX/Level:0";
    constexpr const char* kBypass = "/FX/#SEL_FX/Bypass:0";
    constexpr int32_t kMeterGroup = 2;
    constexpr int32_t kMeterPoint = 4;

    // Not bypassed (0) shows the "on" picture.
    SelChStyle::ButtonLook bypassLook(const char* on, const char* onHandled, const char* off, const char* offHandled)
    {
        // The on pictures come first here, the reverse of the usual off-then-on order, because the
        // parameter is a bypass: value 0 picks state 0 and the on picture, value 1 picks state 1
        // and the off picture.
        return SelChStyle::ButtonLook { 2,
            { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundImage, on, onHandled },
                { 13, "#181818", nullptr, UIWidgets::BackgroundImage, off, offHandled } } };
    }
} // namespace

const ZephraWidgetRecord* SelChFxLayout::table()
{
    using SelChStyle::buttonBlock;
    using SelChStyle::ModeToggle;
    static const UIWidgets::PABaseProperty typeBox = fillBlock("#000000");
    static const UIWidgets::PALabelProperty send = textBlock(12, "#bebebe", SelChStyle::kCentred, "Send");
    static const UIWidgets::PAButtonProperty sendOn = buttonBlock(SelChStyle::kOnSwitchImage, ModeToggle, "ON", kOffOn);
    static const UIWidgets::PALabelProperty level = valueBlock(13, "white", SelChStyle::kCentred);
    static const Widget_SliderProperty fader = SelChStyle::sliderBlock(SelChStyle::kVerticalDotSlider);
    static const SelChStyle::ButtonLook preLook { 2,
        { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundImage, ":/Common/Button/bt_small_off",
              ":/Common/Button/bt_small_off_handled" },
            { 13, "#181818", nullptr, UIWidgets::BackgroundImage, ":/Common/Button/bt_small_on",
                ":/Common/Button/bt_small_on_handled" } } };
    static const UIWidgets::PAButtonProperty pre = buttonBlock(preLook, ModeToggle, "Pre", kOffOn);
    // Shared by "MeterL" and "MeterR", so position 0 applies to both and the records differ just
    // in name and place.
    static const Widget_MeterProperty meter = standardMeterBlock({ kMeterGroup, kMeterPoint, 0 });
    static const UIWidgets::PAButtonProperty cue = buttonBlock(SelChStyle::kOnSwitchImage, ModeToggle, "CUE", kOffOn);
    static const UIWidgets::PAButtonProperty fx1
        = buttonBlock(bypassLook(":/FX/FX_bt_FX1_on", ":/FX/FX_bt_FX1_on_handled", ":/FX/FX_bt_FX1_off",
                          ":/FX/FX_bt_FX1_off_handled"),
            ModeToggle, nullptr, kOffOn);
    static const UIWidgets::PAButtonProperty fx2
        = buttonBlock(bypassLook(":/FX/FX_bt_FX2_on", ":/FX/FX_bt_FX2_on_handled", ":/FX/FX_bt_FX2_off",
                          ":/FX/FX_bt_FX2_off_handled"),
            ModeToggle, nullptr, kOffOn);
    static const OutputMeterFrame frame;
    // The send column stacks without gaps to spare: the level label ends at 146 + 23 = 169, where
    // the slider starts, and the slider ends at 387, one pixel above "Pre". The effect switches
    // begin at 7, 21 and so lie partly over the type box, which reaches 87 across and 56 down.
    static const ZephraWidgetRecord records[] = {
        record(kBase, "BaseFXType", 1, 9, 86, 47, NoInput, &typeBox),
        record(kLabel, "LabelSend", 17, 80, 66, 20, NoInput, &send),
        record(kButton, "ButtonToFxOn", 17, 99, 66, 42, Click, &sendOn, "#SEL_CH/#SEL_TOFX/On:0"),
        record(kLabel, "LabelToFxLevel", 20, 146, 60, 23, NoInput, &level, kLevel),
        record(kSlider, "SliderToFxLevel", 28, 169, 44, 218, ClickFocus, &fader, kLevel),
        record(kButton, "ButtonToFxPre", 21, 388, 60, 30, Click, &pre, "#SEL_CH/#SEL_TOFX/Pre:0"),
        frame.caption,
        frame.over,
        record(kMeter, "MeterL", 652, 147, 8, 215, NoInput, &meter),
        record(kMeter, "MeterR", 664, 147, 8, 215, NoInput, &meter),
        frame.scale,
        record(kButton, "ButtonCue", 627, 382, 66, 42, Click, &cue, "/Volatile/Cue:0/#SEL_FX/On:0"),
        record(kButton, "FX1OnButton", 7, 21, 106, 50, Click, &fx1, kBypass),
        record(kButton, "FX2OnButton", 7, 21, 106, 50, Click, &fx2, kBypass),
        ZephraWidgetRecord {},
    };
    return records;
}

} // namespace ZEPHRA
