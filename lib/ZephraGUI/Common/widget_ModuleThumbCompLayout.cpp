#include "ZephraGUI/Common/widget_ModuleThumbCompLayout.h"

#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_FaceStyle.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kRightTop = 34;
    // The meters' orientation code.
    constexpr int32_t kHorizontal = 1;
    constexpr int32_t kMeterIntervalMs = 60;
    constexpr int32_t kKeyInMeter = 4;
    constexpr int32_t kGainReductionMeter = 5;

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        bool opaque, const void* block, const char* parameter = nullptr)
    {
        return ZephraWidgetRecord { type, name, 0, x, y, width, height, parameter, nullptr, nullptr, 0, 0,
            static_cast<uint8_t>(opaque ? 1 : 0), nullptr, nullptr, block, nullptr };
    }

    Widget_MeterProperty meterBlock(const char* level, int32_t meterType)
    {
        Widget_MeterProperty block {};
        block.orientation = kHorizontal;
        block.updateInterval = kMeterIntervalMs;
        block.levelType = UIWidgets::BackgroundImage;
        block.levelImage = level;
        block.backgroundType = UIWidgets::BackgroundImage;
        block.backgroundImage = ":/ModuleThumb/Comp/COMP_meter_bg";
        block.meterType = meterType;
        return block;
    }
} // namespace

const ZephraWidgetRecord* ModuleThumbCompLayout::table()
{
    const KVariant zero(static_cast<int32_t>(0));
    static const UIWidgets::PABaseProperty oneKnob { zero, UIWidgets::BackgroundNone, nullptr };
    static const UIWidgets::PALabelProperty threshold { true, 10, "white", kRightTop, nullptr, zero,
        UIWidgets::BackgroundNone, nullptr };
    static const Widget_MeterProperty keyIn = meterBlock(":/ModuleThumb/Comp/COMP_meter_keyin", kKeyInMeter);
    static const Widget_MeterProperty gainReduction
        = meterBlock(":/ModuleThumb/Comp/COMP_meter_gr", kGainReductionMeter);
    static const UIWidgets::PABaseProperty line { zero, UIWidgets::BackgroundColour, "white" };
    static const ZephraWidgetRecord table[] = {
        record(ZephraWidgetFactory::TypeBase, "OneKnob", 10, 6, 17, 18, false, &oneKnob),
        record(ZephraWidgetFactory::TypeLabel, "TextThreshold", 36, 3, 50, 24, false, &threshold,
            "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0"),
        record(ZephraWidgetFactory::ConsoleMeter, "MeterKeyIn", 14, 33, 69, 8, true, &keyIn),
        record(ZephraWidgetFactory::ConsoleMeter, "MeterGR", 14, 43, 69, 8, true, &gainReduction),
        record(ZephraWidgetFactory::TypeBase, "BaseThreshold", 14, 32, 1, 22, false, &line),
        ZephraWidgetRecord {},
    };
    return table;
}

} // namespace ZEPHRA
