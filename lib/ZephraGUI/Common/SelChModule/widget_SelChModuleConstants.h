#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>

// The fixed places, lists and pictures that the module panels and the selected-channel screen
// read besides their layout tables. Constant data.

namespace ZEPHRA {

// A parameter label of a dynamics panel: its caption and parameter.
struct SelChParameterLabel {
    const char* caption;
    const char* parameter;
};

namespace SelChCompConstants {
    constexpr QRect kOpenButton(137, 13, 40, 38);
    constexpr QRect kOpenButtonWrapper(128, 0, 58, 51);
    // Bound to panel slots 1 to 5 in this order, after the layout is built.
    constexpr const char* kSlotParameters[] = {
        "#SEL_CH/Comp:0/On:0",
        "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0",
        "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0",
        "#SEL_CH/Comp:0/Bank:0/Compressor:0/Gain:0",
        "#SEL_CH/Comp:0/Bank:0/OneKnob:0/Depth:0",
    };
    constexpr SelChParameterLabel kParameterLabels[] = {
        { "THRESH", "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0" },
        { "RATIO", "#SEL_CH/Comp:0/Bank:0/Compressor:0/Ratio:0" },
        { "ATTACK", "#SEL_CH/Comp:0/Bank:0/Compressor:0/Attack:0" },
        { "RELEASE", "#SEL_CH/Comp:0/Bank:0/Compressor:0/Release:0" },
        { "O.GAIN", "#SEL_CH/Comp:0/Bank:0/Compressor:0/Gain:0" },
    };
} // namespace SelChCompConstants

namespace SelChGateConstants {
    constexpr QRect kOpenButton(137, 13, 40, 38);
    constexpr QRect kOpenButtonWrapper(128, 0, 58, 51);
    constexpr SelChParameterLabel kParameterLabels[] = {
        { "THRESH", "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Threshold:0" },
        { "RANGE", "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Range:0" },
        { "ATTACK", "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Attack:0" },
        { "HOLD", "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Hold:0" },
        { "DECAY", "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Decay:0" },
    };
} // namespace SelChGateConstants

// Where the dynamics panels put their parameter labels: each this size, the first at the
// origin, the next one the pitch lower; named panel name + "_" + caption.
namespace SelChParameterLabelPlacement {
    constexpr QRect kFirst(190, 8, 54, 39);
    constexpr int32_t kPitch = 41;
} // namespace SelChParameterLabelPlacement

namespace SelChEQConstants {
    constexpr QRect kOpenButton(412, 6, 26, 29);
    constexpr QRect kOpenButtonWrapper(412, 0, 60, 52);
} // namespace SelChEQConstants

namespace SelChGEQConstants {
    constexpr QRect kOpenButton(100, 13, 40, 40);
    constexpr QRect kOpenButtonWrapper(91, 0, 58, 51);
    // Centred on the focused band fader's knob; the knob itself gets the focus knob picture.
    constexpr QSize kFocusOverlay(71, 53);
    constexpr const char* kFocusKnob = ":/SelChView/GEQ/GEQ_knob_focus";
    constexpr const char* kBackground = ":/SelChView/GEQ/GEQ_bg";
    // The value labels are recognised by this prefix alone.
    constexpr const char* kValueLabelPrefix = "GeqG";
} // namespace SelChGEQConstants

// The input panels: their two input areas in creation order and the rectangle of the input name
// (font 4, white; two lines at alignment 36, the second one rectangle lower; one line centred).
namespace SelChInputConstants {
    constexpr QRect kInputAreas[] = { QRect(0, 0, 80, 92), QRect(80, 0, 80, 92) };
    constexpr QRect kNameText(160, 22, 90, 30);
    constexpr QRect kNameTextTROV(164, 30, 63, 30);
    constexpr int32_t kNameFontKey = 4;
    constexpr const char* kNameColour = "white";
    constexpr int32_t kTwoLineAlignment = 36;
    constexpr int32_t kOneLineAlignment = 132;
} // namespace SelChInputConstants

// The selected-channel screen, which creates and places the panels.
namespace SelChViewConstants {
    // By panel index; the indexes stand for the modules in kPanelModules.
    constexpr QRect kPanelRects[] = { QRect(108, 0, 229, 89), QRect(108, 91, 443, 335), QRect(553, 0, 244, 212),
        QRect(553, 214, 244, 212), QRect(553, 0, 244, 212) };
    constexpr int32_t kPanelModules[] = { 0, 3, 6, 7, 4 };
    // By thumbnail index; the screen's extra module thumbnails for kThumbnailModules.
    constexpr QRect kThumbnailRects[] = { QRect(339, 0, 96, 89), QRect(339, 0, 84, 89), QRect(426, 0, 82, 89) };
    constexpr int32_t kThumbnailModules[] = { 19, 18, 21 };
    constexpr QRect kAnalyserOffset(511, 0, 39, 89);
    constexpr const char* kBackground = ":/SelChView/selch_bg";
    constexpr const char* kLibraryBackground = ":/SelChView/Library/selch_lib_bg";
} // namespace SelChViewConstants

} // namespace ZEPHRA
