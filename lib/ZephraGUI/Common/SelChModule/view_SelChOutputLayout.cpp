/*
 * Lays out the output page from nested tables: a title, two holders for the output column, one for
 * the stereo column and one for the recall-safe cluster of the membership view. table() fetches
 * the child tables while its own static is being made, so its first call builds them all. Both
 * output holders get the same pointer, so an edit in outputColumn() shows in both.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChOutputLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"
#include "ZephraGUI/Common/SelChModule/view_SelChMemberLayout.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

const ZephraWidgetRecord* SelChOutputLayout::outputColumn()
{
    using SelChStyle::buttonBlock;
    static const UIWidgets::PALabelProperty portName
        = textOnBlock(12, "white", SelChStyle::kCentred, nullptr, UIWidgets::BackgroundColour, "black");
    static const UIWidgets::PAButtonProperty port
        = localBlock(buttonBlock(SelChStyle::kOutputPortButton, SelChStyle::ModePush, nullptr, kOffOn));
    // Its filled entry has no background, so the icon does not blot out the port button beneath
    // it.
    static const SelChStyle::ButtonLook bareLook { 1,
        { { 0, "white", nullptr, UIWidgets::BackgroundNone, nullptr, nullptr }, {} } };
    static const UIWidgets::PAButtonProperty portIcon
        = localBlock(buttonBlock(bareLook, SelChStyle::ModePush, nullptr, { 0, 0 }));
    static const UIWidgets::PALabelProperty patch = textBlock(12, "#1b1b1b", SelChStyle::kCentred, nullptr);
    static const UIWidgets::PAButtonProperty jump
        = localBlock(buttonBlock(SelChStyle::kJumpButton, SelChStyle::ModeToggle, nullptr, { 0, 0 }));
    // Icon, patch label and jump button lie inside the port button, which covers x 52 to 180 and y
    // 191 to 315; the jump button, for one, ends at 175, 312. Moving the port means moving these
    // three with it.
    static const ZephraWidgetRecord records[] = {
        record(kLabel, nullptr, 52, 98, 128, 28, NoInput, &portName, nullptr, kPortNameTag),
        record(kButton, nullptr, 52, 191, 128, 124, Click, &port, nullptr, kPortTag),
        record(kButton, nullptr, 95, 200, 43, 43, Click, &portIcon, nullptr, kPortIconTag),
        record(kLabel, nullptr, 66, 257, 100, 20, Click, &patch, nullptr, kPatchTag),
        record(kButton, nullptr, 149, 283, 26, 29, Click, &jump, nullptr, kJumpTag),
        ZephraWidgetRecord {},
    };
    return records;
}

const ZephraWidgetRecord* SelChOutputLayout::stereoColumn()
{
    static const UIWidgets::PABaseProperty divider = imageBlock(kVerticalLine);
    static const UIWidgets::PAButtonProperty stereo
        = SelChStyle::buttonBlock(SelChStyle::kRedSwitch, SelChStyle::ModeToggle, "ST", kOffOn);
    static const Widget_SliderProperty pan = SelChStyle::sliderBlock(SelChStyle::kPanSlider);
    // Stereo and pan reach the model through the "#SEL_CH" alias; the output column's records name
    // no parameter and carry only tags.
    static const ZephraWidgetRecord records[] = {
        record(kBase, nullptr, 0, 0, 1, 343, NoInput, &divider, nullptr, kDividerTag),
        record(kButton, nullptr, 30, 0, 80, 42, Click, &stereo, "#SEL_CH/ToStereo:0/Assign:0", kStereoTag),
        record(kSlider, nullptr, 31, 56, 78, 30, FocusOnly, &pan, "#SEL_CH/ToStereo:0/Pan:0", kPanTag),
        ZephraWidgetRecord {},
    };
    return records;
}

const ZephraWidgetRecord* SelChOutputLayout::table()
{
    static const UIWidgets::PABaseProperty title = imageBlock(":/Output/opt_title");
    // The two output holders overlap, since 163 + 278 = 441 lies past 294, but their contents do
    // not: the left column ends at 163 + 180 = 343 and the right one starts at 294 + 52 = 346.
    // Widening the column by more than 3 pixels makes them collide.
    static const ZephraWidgetRecord records[] = {
        record(kBase, "Title", 4, 12, 133, 52, NoInput, &title),
        withChildren(record(kBase, "BASE_MONO", 163, 30, 278, 420, NoInput, nullptr), outputColumn()),
        withChildren(record(kBase, "BASE_ST_R", 294, 30, 278, 420, NoInput, nullptr), outputColumn()),
        withChildren(record(kBase, "BASE_SUB", 554, 75, 142, 420, NoInput, nullptr), stereoColumn()),
        withChildren(
            record(kBase, nullptr, 455, 21, 201, 44, NoInput, nullptr), SelChMemberLayout::recallSafeCluster()),
        ZephraWidgetRecord {},
    };
    return records;
}

} // namespace ZEPHRA
