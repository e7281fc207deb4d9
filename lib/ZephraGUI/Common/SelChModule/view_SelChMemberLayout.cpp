/*
 * Builds the DCA membership view's layout table and the recall-safe cluster it shares with the
 * output view. Each function makes its property blocks first, then records holding pointers to
 * them, and closes the table with an empty record. table() hangs the cluster under a holder
 * record, so its first call builds the cluster too.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChMemberLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

const ZephraWidgetRecord* SelChMemberLayout::recallSafeCluster()
{
    using SelChStyle::buttonBlock;
    static const UIWidgets::PABaseProperty base = imageBlock(":/ChView/ChView_btn_RecallSafe_bg");
    static const UIWidgets::PAButtonProperty recallSafe
        = buttonBlock(SelChStyle::kOnSwitch, SelChStyle::ModeToggle, "Recall Safe", kOffOn);
    // Its record names no parameter, so the button keeps its own state.
    static const UIWidgets::PAButtonProperty setting
        = localBlock(buttonBlock(SelChStyle::kJumpButton, SelChStyle::ModePush, nullptr, { 0, 0 }));
    // The 201 by 44 base at 0, 0 fills the holder of that size in both views' tables, so a new
    // size has to go into all three places.
    static const ZephraWidgetRecord records[] = {
        record(kBase, "assign_recallsafe_base", 0, 0, 201, 44, NoInput, &base),
        withSecondParameter(
            record(kButton, "assign_recallsafe_button", 4, 1, 158, 42, Click, &recallSafe, "#SEL_RECALL_SAFE/SafeOn:0"),
            "#SEL_RECALL_SAFE/Target:0"),
        record(kButton, "assign_setting_recallsafe_button", 162, 0, 52, 51, Click, &setting),
        ZephraWidgetRecord {},
    };
    return records;
}

const ZephraWidgetRecord* SelChMemberLayout::table()
{
    static const UIWidgets::PABaseProperty area = fillBlock("black");
    static const UIWidgets::PALabelProperty title
        = textOnBlock(13, "white", SelChStyle::kCentred, nullptr, UIWidgets::BackgroundImage, ":/Member/mbr_title");
    static const ZephraWidgetRecord records[] = {
        record(kBase, nullptr, 8, 75, 650, 370, Click, &area, nullptr, kAreaTag),
        record(kLabel, nullptr, 5, 10, 178, 52, Click, &title),
        withChildren(record(kBase, nullptr, 455, 21, 201, 44, NoInput, nullptr), recallSafeCluster()),
        ZephraWidgetRecord {},
    };
    return records;
}

} // namespace ZEPHRA
