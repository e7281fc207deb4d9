/*
 * Builds two separate record lists for the assignment view: the main controls, and the DCA label
 * with its eight name plates. Each list is built on the first call, kept in function statics and
 * returned by the same pointer afterwards. An empty record closes each list, so a reader needs no
 * length.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChAssignLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

namespace {
    constexpr int32_t kPlates = 8;
    // Each rounded corner has its own bit: 1 and 2 for the ends of the upper row, 4 and 8 for the
    // ends of the lower one. Changing kColumns means moving these values as well.
    constexpr int32_t kColumns = 4;
    // Rounded corners at the group's outer corners: plates 1, 4, 5 and 8.
    constexpr int32_t kCorners[kPlates] = { 1, 0, 0, 2, 4, 0, 0, 8 };
    const char* const kNames[kPlates]
        = { "assign_dca_button_1", "assign_dca_button_2", "assign_dca_button_3", "assign_dca_button_4",
              "assign_dca_button_5", "assign_dca_button_6", "assign_dca_button_7", "assign_dca_button_8" };
    const char* const kPlateImage = ":/Common/ChNamePlate/cnp_small";
} // namespace

const ZephraWidgetRecord* SelChAssignLayout::table()
{
    using SelChStyle::buttonBlock;
    // The property blocks are static because the records take their addresses, which must hold
    // after the function returns.
    static const UIWidgets::PABaseProperty title = imageBlock(":/Assign/assign_title");
    static const UIWidgets::PABaseProperty safeFrame = imageBlock(":/Assign/assign_safe_frame");
    static const UIWidgets::PABaseProperty recallSafeBase = imageBlock(":/ChView/ChView_btn_RecallSafe_bg");
    static const UIWidgets::PAButtonProperty recallSafe
        = buttonBlock(SelChStyle::kOnSwitch, SelChStyle::ModeToggle, "Recall Safe", kOffOn);
    static const UIWidgets::PAButtonProperty recallSafeSetting
        = localBlock(buttonBlock(SelChStyle::kJumpButton, SelChStyle::ModePush, nullptr, { 0, 0 }));
    static const UIWidgets::PAButtonProperty muteSafe
        = buttonBlock(SelChStyle::kMuteSafeSwitch, SelChStyle::ModeToggle, "Mute Safe", kOffOn);
    static const UIWidgets::PALabelProperty mute = textBlock(12, "#bebebe", SelChStyle::kRightCentred, "Mute");
    static const UIWidgets::PABaseProperty divider = imageBlock(kVerticalLine);
    static const UIWidgets::PAButtonProperty stereo
        = buttonBlock(SelChStyle::kRedSwitch, SelChStyle::ModeToggle, "ST", kOffOn);
    static const Widget_SliderProperty pan = SelChStyle::sliderBlock(SelChStyle::kPanSlider);
    // The safe frame spans x 37 to 432 and y 70 to 126, and the recall-safe and mute-safe buttons
    // all lie inside it; moving the frame means moving them along.
    static const ZephraWidgetRecord records[] = {
        record(kBase, "assign_title", 4, 12, 122, 52, NoInput, &title),
        record(kBase, "assign_safe_base", 37, 70, 395, 56, NoInput, &safeFrame),
        record(kBase, "assign_recallsafe_base", 45, 75, 201, 44, NoInput, &recallSafeBase),
        record(kButton, "assign_recallsafe_button", 47, 76, 158, 42, Click, &recallSafe, "#SEL_RECALL_SAFE/SafeOn:0",
            kRecallSafeTag),
        record(kButton, "assign_setting_recallsafe_button", 201, 73, 52, 51, Click, &recallSafeSetting, nullptr,
            kRecallSafeSettingTag),
        record(kButton, "assign_mutesafe_button", 265, 76, 158, 42, Click, &muteSafe,
            "/Setup/MuteSafe:0/#SEL_MUTE_SAFE/On:0", kMuteSafeTag),
        record(kLabel, "assign_mute_label", 28, 301, 60, 26, NoInput, &mute),
        record(kBase, nullptr, 465, 77, 1, 343, NoInput, &divider),
        record(kButton, "assign_button_stereo", 531, 77, 80, 42, Click, &stereo, "#SEL_CH/ToStereo:0/Assign:0",
            kStereoTag),
        record(kSlider, "Pan", 532, 133, 78, 30, ClickFocus, &pan, "#SEL_CH/ToStereo:0/Pan:0"),
        ZephraWidgetRecord {},
    };
    return records;
}

const ZephraWidgetRecord* SelChAssignLayout::dcaTable()
{
    static const UIWidgets::PALabelProperty dca = textBlock(12, "#bebebe", SelChStyle::kRightCentred, "DCA");
    // Plates and records live in one static object, so the plate addresses taken in the
    // constructor stay good. The object must be built in place, since a copy's records would still
    // point into the first one.
    static const struct Blocks {
        Widget_ChNamePlateProperty plates[kPlates];
        ZephraWidgetRecord records[kPlates + 2];

        Blocks()
            : plates {}
            , records {}
        {
            // The label takes slot 0, which shifts every plate record by one and makes a plate's
            // tag equal its record index. The last of the ten slots is left empty as the end mark.
            records[0] = record(kLabel, "assign_dca_label", 28, 154, 60, 26, NoInput, &dca);
            for (int32_t index = 0; index < kPlates; ++index) {
                plates[index] = Widget_ChNamePlateProperty { 0, 0, 0, kCorners[index], 0, 0, kPlateImage, 0 };
                // Index 5 falls in column 1 of row 1: x = 96 + 81 = 177, y = 154 + 56 = 210, tag
                // 6. The steps of 81 and 56 leave 3 pixels between plates of 78 by 53.
                records[index + 1] = record(kNamePlate, kNames[index], 96 + 81 * (index % kColumns),
                    154 + 56 * (index / kColumns), 78, 53, Click, &plates[index], nullptr, index + 1);
            }
        }
    } blocks;
    return blocks.records;
}

} // namespace ZEPHRA
