/*
 * Combines named looks with per-widget settings into the property blocks that describe console
 * buttons and sliders. A look is constant data made of numbers and pointers to string literals;
 * buttonBlock and sliderBlock add what differs per widget, such as mode, caption, state values or
 * knob text. Each call returns a new block and changes nothing shared, so one look can serve many
 * widgets and calls need no order. Looks are filled by position, so entries must follow the member
 * order declared in the header; swapping two neighbours of the same type still compiles.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleStyles.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PASlider2.h"

namespace ZEPHRA {
namespace SelChStyle {

    namespace {
        using UIWidgets::BackgroundColour;
        using UIWidgets::BackgroundImage;
        using UIWidgets::BackgroundNinePatch;

        constexpr int32_t kHorizontal = UIWidgets::PASlider2::kHorizontal;
        constexpr int32_t kVertical = UIWidgets::PASlider2::kVertical;

        // Constexpr, so the looks below can copy a whole face or borrow single members from it.
        // This face and kOffNinePatch share pictures, font and colour and differ only in the
        // background type.
        constexpr Face kOffImage { 13, "#a6a6a6", nullptr, BackgroundImage, ":/Common/Button/bt_off",
            ":/Common/Button/bt_off_handled" };
        constexpr Face kOffNinePatch { 13, "#a6a6a6", nullptr, BackgroundNinePatch, ":/Common/Button/bt_off",
            ":/Common/Button/bt_off_handled" };
        constexpr Face kOnNinePatch { 13, "#181818", nullptr, BackgroundNinePatch, ":/Common/Button/bt_on",
            ":/Common/Button/bt_on_handled" };
        constexpr Face kSmallOff { 13, "#a6a6a6", nullptr, BackgroundNinePatch, ":/Common/Button/bt_small_off",
            ":/Common/Button/bt_small_off_handled" };
        constexpr Face kPhaseOff { 13, "#a6a6a6", nullptr, BackgroundNinePatch, ":/Input/ipt_bt_toggle_phase_off",
            ":/Input/ipt_bt_toggle_phase_off_handled" };
        constexpr Face kPullDown { 13, "#FFFFFF", nullptr, BackgroundNinePatch, ":/Common/PullDown/pulldown_bt",
            ":/Common/PullDown/pulldown_bt_handled" };
        // Fills the second place of one-state looks. Its members are all zero or null, and
        // buttonBlock does not read it there because stateCount is 1.
        constexpr Face kNoFace {};

        const char* const kDotKnob = ":/Common/Slider/sld_knob_dot";
        const char* const kDotKnobHandled = ":/Common/Slider/sld_knob_dot_handled";
        const char* const kHorizontalBar = ":/Common/Slider/sld_bar_h_fg";
        const char* const kHorizontalGroove = ":/Common/Slider/sld_bar_h_bg";
        const char* const kVerticalBar = ":/Common/Slider/sld_bar_v_fg";
        const char* const kVerticalGroove = ":/Common/Slider/sld_bar_v_bg";

        // A face does not know which value it stands for, so the value joins it here. The state
        // record takes two icons where Face has one, so the same icon goes into both places. The
        // second face of kOnSwitch with value 1 gives 1, font key 13, "#181818", no icon, and the
        // bt_on pictures.
        UIWidgets::PAButtonStateProperty stateOf(const Face& face, int32_t value)
        {
            return UIWidgets::PAButtonStateProperty { KVariant(value), face.fontKey, face.textColor, face.icon,
                face.icon, face.backgroundType, face.background, face.backgroundWhenHandled };
        }
    } // namespace

    // A face belongs to a position, not to a value: with values {0, 1} the green face stands for
    // 1, with {1, 0} it stands for 0. The extern declarations in the header give these const
    // objects external linkage; without them each would be private to this source.
    const ButtonLook kGreenSwitch {
        2,
        { kOffImage,
            { 13, "white", nullptr, BackgroundImage, ":/Common/Button/bt_green", ":/Common/Button/bt_green_handled" } }
    };
    const ButtonLook kLightGreenSwitch { 2,
        { kOffImage,
            { 13, "white", nullptr, BackgroundImage, ":/Common/Button/bt_lightgreen",
                ":/Common/Button/bt_lightgreen_handled" } } };
    const ButtonLook kOnSwitch { 2, { kOffNinePatch, kOnNinePatch } };
    // Same pictures and colours as kOnSwitch, drawn with the plain image type in both states. A
    // new picture for one usually has to go into the other as well.
    const ButtonLook kOnSwitchImage { 2,
        { kOffImage,
            { 13, "#181818", nullptr, BackgroundImage, ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled" } } };
    const ButtonLook kRedSwitch {
        2,
        { kOffNinePatch,
            { 13, "white", nullptr, BackgroundNinePatch, ":/Common/Button/bt_red", ":/Common/Button/bt_red_handled" } }
    };
    // The icon is named in both faces because a state takes everything from its own face; a null
    // in one of them would leave that state without the icon.
    const ButtonLook kMuteSafeSwitch { 2,
        { { 13, "#a6a6a6", ":/Common/Icon/icon_mutesafe", BackgroundNinePatch, ":/Common/Button/bt_off",
              ":/Common/Button/bt_off_handled" },
            { 13, "white", ":/Common/Icon/icon_mutesafe", BackgroundNinePatch, ":/Common/Button/bt_lightgreen",
                ":/Common/Button/bt_lightgreen_handled" } } };
    const ButtonLook kSmallOnSwitch { 2,
        { kSmallOff,
            { 13, "#181818", nullptr, BackgroundNinePatch, ":/Common/Button/bt_small_on",
                ":/Common/Button/bt_small_on_handled" } } };
    // Cannot take kSmallOff for its first state, since its captions use font key 10 and kSmallOff
    // uses 13; the pictures are the same.
    const ButtonLook kSmallRedSwitch { 2,
        { { 10, "#a6a6a6", nullptr, BackgroundNinePatch, ":/Common/Button/bt_small_off",
              ":/Common/Button/bt_small_off_handled" },
            { 10, "#FFFFFF", nullptr, BackgroundNinePatch, ":/Common/Button/bt_small_on_red",
                ":/Common/Button/bt_small_on_red_handled" } } };
    const ButtonLook kCircleSwitch { 2,
        { { 13, "#a6a6a6", nullptr, BackgroundImage, ":/Common/Button/bt_circle_off",
              ":/Common/Button/bt_circle_off_handled" },
            { 13, "#181818", nullptr, BackgroundImage, ":/Common/Button/bt_circle_on",
                ":/Common/Button/bt_circle_on_handled" } } };
    const ButtonLook kLeftSegmentSwitch { 2,
        { { 13, "#a6a6a6", nullptr, BackgroundNinePatch, ":/Common/Button/bt_l_off",
              ":/Common/Button/bt_l_off_handled" },
            { 13, "#181818", nullptr, BackgroundNinePatch, ":/Common/Button/bt_l_on",
                ":/Common/Button/bt_l_on_handled" } } };
    const ButtonLook kRightSegmentSwitch { 2,
        { { 13, "#a6a6a6", nullptr, BackgroundNinePatch, ":/Common/Button/bt_r_off",
              ":/Common/Button/bt_r_off_handled" },
            { 13, "#181818", nullptr, BackgroundNinePatch, ":/Common/Button/bt_r_on",
                ":/Common/Button/bt_r_on_handled" } } };
    // The caption goes from font key 13 to 10 when the state changes. kPhaseSwitchDark shows the
    // same pictures but stays at 13 and uses dark text for its second state.
    const ButtonLook kPhaseSwitch { 2,
        { kPhaseOff,
            { 10, "#FFFFFF", nullptr, BackgroundNinePatch, ":/Input/ipt_bt_toggle_phase_on",
                ":/Input/ipt_bt_toggle_phase_on_handled" } } };
    const ButtonLook kPhaseSwitchDark { 2,
        { kPhaseOff,
            { 13, "#181818", nullptr, BackgroundNinePatch, ":/Input/ipt_bt_toggle_phase_on",
                ":/Input/ipt_bt_toggle_phase_on_handled" } } };
    // With BackgroundColour the two background strings are colour names, not resource paths. Both
    // states have the same backgrounds, so the caption colour alone tells them apart.
    const ButtonLook kKnobAssignTab { 2,
        { { 12, "#6c6c6c", nullptr, BackgroundColour, "transparent", "cyan" },
            { 12, "white", nullptr, BackgroundColour, "transparent", "cyan" } } };
    const ButtonLook kBlueTab { 2,
        { { 0, "gray", nullptr, BackgroundColour, "darkBlue", "cyan" },
            { 0, "white", nullptr, BackgroundColour, "blue", "cyan" } } };
    const ButtonLook kOutputPortButton { 2,
        { { 10, "#dadada", nullptr, BackgroundImage, ":/Output/output_bt", ":/Output/output_bt_handled" },
            { 10, "#1b1b1b", nullptr, BackgroundImage, ":/Output/opt_area_slot", ":/Output/opt_area" } } };
    // With a stateCount of 1 the block gets values[0] only, but the caller still has to pass an
    // array of two.
    const ButtonLook kJumpButton { 1,
        { { 0, "white", nullptr, BackgroundImage, ":/Common/Button/bt_jump_off",
              ":/Common/Button/bt_jump_off_handled" },
            kNoFace } };
    const ButtonLook kPullDownButton { 1, { kPullDown, kNoFace } };
    // Borrows colour and pictures from kPullDown, so a change there reaches both pull-down looks.
    // The font key is the one difference, 11 instead of 13.
    const ButtonLook kSmallPullDownButton { 1,
        { { 11, kPullDown.textColor, nullptr, BackgroundNinePatch, kPullDown.background,
              kPullDown.backgroundWhenHandled },
            kNoFace } };
    const ButtonLook kInputPatchButton { 1,
        { { 13, "#dadada", nullptr, BackgroundNinePatch, ":/Input/ChView_bt_patch_input",
              ":/Input/ChView_bt_patch_input_handled" },
            kNoFace } };

    // The last four entries are bar mode, slider kind, nominal mark and press delay, here 0, 1, 0
    // and 0. Some looks below differ from a neighbour only in these, so compare them first when
    // choosing one.
    const SliderLook kHorizontalDotSlider { kHorizontal, kHorizontalBar, kHorizontalGroove, 44, 46, 0, "white",
        kDotKnob, kDotKnobHandled, 0, 1, 0, 0 };
    const SliderLook kSmallHorizontalDotSlider { kHorizontal, kHorizontalBar, kHorizontalGroove, 28, 32, 0, "white",
        kDotKnob, kDotKnobHandled, 0, 1, 0, 0 };
    const SliderLook kHorizontalGainSlider { kHorizontal, kHorizontalBar, kHorizontalGroove, 44, 46, 0, "white",
        ":/Common/Slider/sld_knob_h", ":/Common/Slider/sld_knob_h_handled", 0, 1, 1, 0 };
    const SliderLook kOneKnobSlider { kHorizontal, kHorizontalBar, kHorizontalGroove, 44, 46, 0, "white",
        ":/Common/Slider/sld_knob_h", ":/Common/Slider/sld_knob_h_handled", 0, 5, 0, 0 };
    const SliderLook kVerticalDotSlider { kVertical, kVerticalBar, kVerticalGroove, 44, 46, 0, "white", kDotKnob,
        kDotKnobHandled, 0, 1, 1, 0 };
    // Differs from kVerticalDotSlider in bar mode 3 instead of 0 and in having no nominal mark.
    const SliderLook kVerticalThresholdSlider { kVertical, kVerticalBar, kVerticalGroove, 44, 46, 0, "white", kDotKnob,
        kDotKnobHandled, 3, 1, 0, 0 };
    const SliderLook kSmallVerticalDotSlider { kVertical, kVerticalBar, kVerticalGroove, 28, 32, 0, "white", kDotKnob,
        kDotKnobHandled, 0, 1, 0, 0 };
    // Shares slider kind 5 with kOneKnobSlider, but adds the nominal mark and a press delay of
    // 300.
    const SliderLook kSendFader { kVertical, kVerticalBar, kVerticalGroove, 44, 46, 0, "white",
        ":/Common/Slider/sld_knob_v", ":/Common/Slider/sld_knob_v_handled", 0, 5, 1, 300 };
    const SliderLook kPanSlider { kHorizontal, ":/Common/Pan/pan_fg", ":/Common/Pan/pan_bg", 10, 30, 0, "white",
        kDotKnob, kDotKnobHandled, 1, 3, 0, 0 };
    // Equal to kPanSlider except for the press delay of 300, so other changes to one normally
    // belong in both.
    const SliderLook kDelayedPanSlider { kHorizontal, ":/Common/Pan/pan_fg", ":/Common/Pan/pan_bg", 10, 30, 0, "white",
        kDotKnob, kDotKnobHandled, 1, 3, 0, 300 };
    // The knob is wider than it is high, 37 by 19. Its normal and handled pictures are the same,
    // so touching it does not change the image.
    const SliderLook kBandFader { kVertical, ":/SelChView/GEQ/GEQ_sld_fg", ":/SelChView/GEQ/GEQ_sld_bg", 37, 19, 2,
        "black", ":/SelChView/GEQ/GEQ_knob", ":/SelChView/GEQ/GEQ_knob", 1, 2, 0, 300 };

    // For kJumpButton with a null caption and values {7, 0} this gives an empty caption and one
    // state with value 7; the 0 is ignored.
    UIWidgets::PAButtonProperty buttonBlock(
        const ButtonLook& look, int32_t mode, const char* caption, const int32_t (&values)[2])
    {
        // The second state starts out empty, so a one-state look leaves no face or value from
        // elsewhere in the block.
        UIWidgets::PAButtonProperty block { mode, true, caption != nullptr ? caption : "", kCentred, look.stateCount,
            { stateOf(look.states[0], values[0]), {} }, 0 };
        // A two-state look needs two different values, or the block could not tell its states
        // apart.
        if (look.stateCount > 1)
            block.states[1] = stateOf(look.states[1], values[1]);
        return block;
    }

    // The slider's value is not a parameter: the block starts from zero and the model supplies the
    // real one. Unlike the caption in buttonBlock, a null knobText is passed on as null and not
    // turned into an empty string.
    Widget_SliderProperty sliderBlock(const SliderLook& look, const char* knobText)
    {
        // The cast settles the variant on a 32-bit integer; a bare 0 could also be read as a null
        // pointer.
        const KVariant zero(static_cast<int32_t>(0));
        // The inner braces fill the general slider part, and the slider kind and nominal mark
        // follow outside them. Everything is matched by position, so a member added to the
        // property type has to be added here in the same place.
        return Widget_SliderProperty { { look.orientation, zero, BackgroundImage, look.valueBarImage, zero,
                                           BackgroundImage, look.grooveImage, look.knobWidth, look.knobHeight,
                                           look.pressDelay, true, 1.0F, zero, look.knobFontKey, look.knobTextColor,
                                           nullptr, nullptr, BackgroundImage, look.knobImage, look.knobImageWhenHandled,
                                           true, knobText, kCentred, true, look.barMode },
            look.sliderKind, look.nominalMark };
    }

} // namespace SelChStyle
} // namespace ZEPHRA
