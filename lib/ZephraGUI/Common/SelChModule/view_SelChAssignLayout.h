#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleStyles.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include "UI/GUISystem/gui_FaceStyle.h"

#include <cstdint>

namespace ZEPHRA {

// The assignment view's layout (this console's, taken for the mixer types 0, 5 and 6) and the
// faces its recall-safe button is painted with. Constant data; GUI thread only.
class SelChAssignLayout {
public:
    static constexpr int32_t kRecallSafeTag = 15;
    static constexpr int32_t kRecallSafeSettingTag = 16;
    static constexpr int32_t kMuteSafeTag = 17;
    static constexpr int32_t kStereoTag = 18;

    // Title, safe frame, recall-safe base and buttons, mute-safe button, "Mute" label, divider,
    // stereo switch and "Pan".
    static const ZephraWidgetRecord* table();
    // The "DCA" label and the eight DCA name plates (tags 1 to 8, two rows of four), which this
    // console's table above leaves out; the view gives each plate its DCA and binding.
    static const ZephraWidgetRecord* dcaTable();

    // Used for the recall-safe button instead of its own states, with its caption centred.
    static constexpr SelChStyle::Face kRecallSafeFaces[3] = {
        { 13, "#a6a6a6", ":/Common/Icon/icon_recallsafe", UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_off",
            ":/Common/Button/bt_off_handled" },
        { 13, "white", ":/Common/Icon/icon_recallsafe", UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_lightgreen",
            ":/Common/Button/bt_lightgreen_handled" },
        { 13, "white", ":/Common/Icon/icon_recallsafe", UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_cyan",
            ":/Common/Button/bt_cyan_handled" },
    };
    // Face 0 while safe is off, 2 while safe and its target (slot 1, bound and not 0) are on,
    // else 1.
    static constexpr int32_t recallSafeFace(bool safeOn, bool targetOn) { return !safeOn ? 0 : (targetOn ? 2 : 1); }
};

} // namespace ZEPHRA
