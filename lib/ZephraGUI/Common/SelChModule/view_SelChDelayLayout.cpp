/*
 * Supplies the delay view with constant data: a nested array of widget records, and a table
 * pairing unit names with the expressions that go with them. The outer array holds two columns
 * that both take their children from the same inner array. Everything is a function-local static
 * built on the first call, so the pointers handed out stay valid afterwards. The arrays travel
 * without a length, and an empty record closes them.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChDelayLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

#include "expression/DelayTimeExpression.h"
#include "expression/DelayTimeFeetExpression.h"
#include "expression/DelayTimeFrameExpression.h"
#include "expression/DelayTimeMeterExpression.h"
#include "expression/DelayTimeSampleExpression.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

const std::array<SelChDelayLayout::DelayUnit, SelChDelayLayout::kUnitCount>& SelChDelayLayout::units()
{
    // The table below stores the addresses of these objects, so they must be static too; automatic
    // ones would leave dangling pointers after the first return.
    static const Expression::DelayTimeSampleExpression sample;
    static const Expression::DelayTimeFrameExpression frame;
    static const Expression::DelayTimeMeterExpression meter;
    static const Expression::DelayTimeFeetExpression feet;
    static const Expression::DelayTimeExpression millisecond;
    // Each name must match a column record once "Base" is put in front: "DelayFeet" finds
    // "BaseDelayFeet". Raising kUnitCount without adding an entry still compiles and leaves a null
    // name and expression at the end.
    static const std::array<DelayUnit, kUnitCount> table { { { "DelaySample", &sample }, { "DelayFrame", &frame },
        { "DelayMeter", &meter }, { "DelayFeet", &feet }, { "DelayMS", &millisecond } } };
    return table;
}

const ZephraWidgetRecord* SelChDelayLayout::unitColumn()
{
    static const UIWidgets::PABaseProperty place = noBackgroundBlock();
    static const UIWidgets::PALabelProperty captions[kUnitCount] = {
        textBlock(10, "#bebebe", SelChStyle::kLeftCentred, "sample"),
        textBlock(10, "#bebebe", SelChStyle::kLeftCentred, "frame"),
        textBlock(10, "#bebebe", SelChStyle::kLeftCentred, "meter"),
        textBlock(10, "#bebebe", SelChStyle::kLeftCentred, "feet"),
        textBlock(10, "#bebebe", SelChStyle::kLeftCentred, "ms"),
    };
    static const Widget_SliderProperty slider = SelChStyle::sliderBlock(SelChStyle::kHorizontalDotSlider);
    // Rows start every 51 pixels (0, 51, 102, 153, 204) and are 48 high, and a caption sits 14
    // lower to centre its 20 pixels: 14 + 20 + 14 = 48. The last row ends at 252, just above the
    // slider at 253, which itself ends at 299 inside the column's 300.
    static const ZephraWidgetRecord records[] = {
        record(kBase, "BaseDelaySample", 38, 0, 110, 48, NoInput, &place),
        record(kLabel, "LabelDelaySample", 148, 14, 71, 20, NoInput, &captions[0]),
        record(kBase, "BaseDelayFrame", 38, 51, 110, 48, NoInput, &place),
        record(kLabel, "LabelDelayFrame", 148, 65, 71, 20, NoInput, &captions[1]),
        record(kBase, "BaseDelayMeter", 38, 102, 110, 48, NoInput, &place),
        record(kLabel, "LabelDelayMeter", 148, 116, 71, 20, NoInput, &captions[2]),
        record(kBase, "BaseDelayFeet", 38, 153, 110, 48, NoInput, &place),
        // The views look the caption up by this name.
        record(kLabel, "LabelDelayFeetr", 148, 167, 71, 20, NoInput, &captions[3]),
        record(kBase, "BaseDelayMS", 38, 204, 110, 48, NoInput, &place),
        record(kLabel, "LabelDelayMS", 148, 218, 71, 20, NoInput, &captions[4]),
        // Bound by the view.
        record(kSlider, "SliderDelay", 0, 253, 240, 46, ClickFocus, &slider),
        ZephraWidgetRecord {},
    };
    return records;
}

const ZephraWidgetRecord* SelChDelayLayout::table()
{
    static const SelChStyle::ButtonLook onLook { 2,
        { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundImage, ":/Delay/Delay_bt_off",
              ":/Delay/Delay_bt_off_handled" },
            { 13, "#181818", nullptr, UIWidgets::BackgroundImage, ":/Delay/Delay_bt_on",
                ":/Delay/Delay_bt_on_handled" } } };
    static const UIWidgets::PAButtonProperty on
        = SelChStyle::buttonBlock(onLook, SelChStyle::ModeToggle, nullptr, kOffOn);
    static const UIWidgets::PABaseProperty column = noBackgroundBlock();
    static const UIWidgets::PAButtonProperty link
        = localBlock(SelChStyle::buttonBlock(SelChStyle::kOnSwitch, SelChStyle::ModePush, "LR Link", kOffOn));
    // Both columns share one child array, so names such as "BaseDelaySample" occur under "ChL" and
    // under "ChR". A lookup by name has to start from the wanted column, told apart by its tag.
    static const ZephraWidgetRecord records[] = {
        record(kButton, "ButtonDelayOn", 5, 8, 126, 52, Click, &on, "#SEL_CH/Delay:0/On:0", kDelayOnTag),
        withChildren(record(kBase, "ChL", 74, 93, 240, 300, Click, &column, nullptr, kLeftColumnTag), unitColumn()),
        withChildren(record(kBase, "ChR", 388, 93, 240, 300, Click, &column, nullptr, kRightColumnTag), unitColumn()),
        record(kButton, "StereoLink", 286, 13, 120, 42, Click, &link, nullptr, kStereoLinkTag),
        ZephraWidgetRecord {},
    };
    return records;
}

} // namespace ZEPHRA
