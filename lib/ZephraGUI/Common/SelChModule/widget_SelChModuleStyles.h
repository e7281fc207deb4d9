#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include "UI/GUIWidget/gui_PAWidgetProperties.h"

#include <cstdint>

// The looks shared by the module panels of the selected-channel screen and the full-page module
// views: button faces without their values, and slider dresses. A panel's layout record takes a
// block made from a look with the values of its own states. Constant data; GUI thread.

namespace ZEPHRA {
namespace SelChStyle {

    // One state's face: caption font and colour, an optional icon, a background and the background
    // while the widget is handled (the same when the look names no pressed one).
    struct Face {
        int32_t fontKey;
        const char* textColor;
        const char* icon;
        int32_t backgroundType;
        const char* background;
        const char* backgroundWhenHandled;
    };

    // One or two faces, in state order.
    struct ButtonLook {
        uint32_t stateCount;
        Face states[2];
    };

    // Button modes of the style records.
    enum ButtonMode : int32_t { ModeToggle = 0, ModeMomentary = 1, ModePush = 2, ModeSelect = 3, ModeStep = 4 };

    constexpr int32_t kCentred = 132;
    constexpr int32_t kLeftCentred = 129;
    constexpr int32_t kRightCentred = 130;

    extern const ButtonLook kGreenSwitch;
    extern const ButtonLook kLightGreenSwitch;
    extern const ButtonLook kOnSwitch;
    extern const ButtonLook kOnSwitchImage;
    extern const ButtonLook kRedSwitch;
    extern const ButtonLook kMuteSafeSwitch;
    extern const ButtonLook kSmallOnSwitch;
    extern const ButtonLook kSmallRedSwitch;
    extern const ButtonLook kCircleSwitch;
    extern const ButtonLook kLeftSegmentSwitch;
    extern const ButtonLook kRightSegmentSwitch;
    extern const ButtonLook kPhaseSwitch;
    extern const ButtonLook kPhaseSwitchDark;
    extern const ButtonLook kKnobAssignTab;
    extern const ButtonLook kBlueTab;
    extern const ButtonLook kOutputPortButton;
    extern const ButtonLook kJumpButton;
    extern const ButtonLook kPullDownButton;
    extern const ButtonLook kSmallPullDownButton;
    extern const ButtonLook kInputPatchButton;

    // A slider's dress: bar and groove images, knob size and images, bar mode, the console slider's
    // kind and nominal mark, the press delay.
    struct SliderLook {
        int32_t orientation;
        const char* valueBarImage;
        const char* grooveImage;
        int32_t knobWidth;
        int32_t knobHeight;
        int32_t knobFontKey;
        const char* knobTextColor;
        const char* knobImage;
        const char* knobImageWhenHandled;
        int32_t barMode;
        int32_t sliderKind;
        uint8_t nominalMark;
        int32_t pressDelay;
    };

    extern const SliderLook kHorizontalDotSlider;
    extern const SliderLook kSmallHorizontalDotSlider;
    extern const SliderLook kHorizontalGainSlider;
    extern const SliderLook kOneKnobSlider;
    extern const SliderLook kVerticalDotSlider;
    extern const SliderLook kVerticalThresholdSlider;
    extern const SliderLook kSmallVerticalDotSlider;
    extern const SliderLook kSendFader;
    extern const SliderLook kPanSlider;
    extern const SliderLook kDelayedPanSlider;
    extern const SliderLook kBandFader;

    // A button block of the look: state i stands for values[i] (the first `stateCount` are read).
    UIWidgets::PAButtonProperty buttonBlock(
        const ButtonLook& look, int32_t mode, const char* caption, const int32_t (&values)[2]);
    // A model-bound slider block of the look; `knobText` may be null.
    Widget_SliderProperty sliderBlock(const SliderLook& look, const char* knobText = nullptr);

} // namespace SelChStyle
} // namespace ZEPHRA
