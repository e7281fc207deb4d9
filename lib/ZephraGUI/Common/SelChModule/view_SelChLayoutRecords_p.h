#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleStyles.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include "UI/GUISystem/gui_FaceStyle.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// Shorthands for writing the full-page views' layout tables: records, base, label and meter
// blocks. Each table keeps its blocks in function-local statics, so a table is made once on first
// use and only read afterwards. GUI thread only.

namespace ZEPHRA {
namespace SelChLayoutKit {

    constexpr uint32_t kBase = ZephraWidgetFactory::TypeBase;
    constexpr uint32_t kLabel = ZephraWidgetFactory::TypeLabel;
    constexpr uint32_t kButton = ZephraWidgetFactory::TypeButton;
    constexpr uint32_t kSlider = ZephraWidgetFactory::ConsoleSlider;
    constexpr uint32_t kMeter = ZephraWidgetFactory::ConsoleMeter;
    constexpr uint32_t kNamePlate = ZephraWidgetFactory::ConsoleChNamePlate;
    constexpr uint32_t kScrollArea = ZephraWidgetFactory::ConsoleScrollArea;

    constexpr int32_t kOffOn[2] = { 0, 1 };
    constexpr int32_t kHorizontalMeter = 1;
    // The meter image set of the full-page views.
    constexpr const char* kStandardMeterLevel = ":/Common/Meter/meter_selch_standard_fg";
    constexpr const char* kStandardMeterBackground = ":/Common/Meter/meter_selch_standard_bg";
    constexpr const char* kStandardMeterScale = ":/Common/Meter/meter_selch_standard_text_scale";
    constexpr const char* kMeterOver = ":/Common/Meter/meter_text_over";
    constexpr const char* kVerticalLine = ":/Common/Background/bg_line_v";

    // Click marks a clickable record; focus gives it click focus.
    enum Input : uint8_t { NoInput = 0, Click = 1, ClickFocus = 2, FocusOnly = 3 };

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        Input input, const void* block, const char* parameter = nullptr, int32_t tag = 0);
    // The record with a second parameter slot.
    ZephraWidgetRecord withSecondParameter(ZephraWidgetRecord widget, const char* parameter);
    ZephraWidgetRecord withChildren(ZephraWidgetRecord parent, const ZephraWidgetRecord* children);
    // The head records followed by the tail's.
    std::vector<ZephraWidgetRecord> joined(
        std::vector<ZephraWidgetRecord> head, std::initializer_list<ZephraWidgetRecord> tail);

    UIWidgets::PABaseProperty fillBlock(const char* colour);
    UIWidgets::PABaseProperty imageBlock(const char* path);
    UIWidgets::PABaseProperty noBackgroundBlock();

    // A label with a fixed text (may be null) and no background.
    UIWidgets::PALabelProperty textBlock(int32_t fontKey, const char* colour, int32_t alignment, const char* text);
    // A label painting its slot-0 value, no background.
    UIWidgets::PALabelProperty valueBlock(int32_t fontKey, const char* colour, int32_t alignment);
    // A label with a fixed text (may be null) on a background.
    UIWidgets::PALabelProperty textOnBlock(int32_t fontKey, const char* colour, int32_t alignment, const char* text,
        int32_t backgroundType, const char* background);

    // A button block whose states live in the button itself, not in the model.
    UIWidgets::PAButtonProperty localBlock(UIWidgets::PAButtonProperty block);
    UIWidgets::PAButtonProperty withPressDelay(UIWidgets::PAButtonProperty block, int32_t milliseconds);

    // Where a meter reads and how it paints.
    struct MeterSource {
        int32_t meterGroup;
        int32_t meterPoint;
        int32_t channelPosition;
    };
    // A vertical 60 ms meter of type 10 in the standard images, continuous unless `stepCount` says.
    Widget_MeterProperty standardMeterBlock(const MeterSource& source, int32_t stepCount = 0);

    // The "OUT" caption, the over picture and the scale around the output meters of the EQ and
    // effect views; the records point at the frame's own blocks: made in place, never copied.
    struct OutputMeterFrame {
        OutputMeterFrame();
        OutputMeterFrame(const OutputMeterFrame&) = delete;
        OutputMeterFrame& operator=(const OutputMeterFrame&) = delete;

        UIWidgets::PALabelProperty captionBlock;
        UIWidgets::PABaseProperty overBlock;
        UIWidgets::PABaseProperty scaleBlock;
        ZephraWidgetRecord caption;
        ZephraWidgetRecord over;
        ZephraWidgetRecord scale;
    };

} // namespace SelChLayoutKit
} // namespace ZEPHRA
