/*
 * Describes the child widgets of the compressor, ducker and gate thumbnails as static tables of
 * records for a widget factory. Small helpers fill in the fields the records and meters have in
 * common, and the property blocks hold the looks. The records store plain pointers to those
 * blocks, so each block must live as long as the tables do. Each table is built on its first call,
 * and the same pointer is returned from then on.
 */
#include "ZephraGUI/Common/widget_ModuleThumbCompLayout.h"

#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_FaceStyle.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kRightTop = 34;
    constexpr int32_t kTitleAlignment = 129;
    constexpr int32_t kTitleFont = 2;
    constexpr int32_t kRight = 2;
    // The meters' orientation code.
    constexpr int32_t kHorizontal = 1;
    constexpr int32_t kMeterIntervalMs = 60;
    constexpr int32_t kKeyInMeter = 4;
    constexpr int32_t kGainReductionMeter = 5;

    // Takes the fields that differ between the records; the others are null or zero. The block is
    // stored as an untyped pointer, so its type must fit the widget type given with it.
    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        bool opaque, const void* block, const char* parameter = nullptr)
    {
        return ZephraWidgetRecord { type, name, 0, x, y, width, height, parameter, nullptr, nullptr, 0, 0,
            static_cast<uint8_t>(opaque ? 1 : 0), nullptr, nullptr, block, nullptr };
    }

    Widget_MeterProperty meterBlock(const char* level, int32_t meterType)
    {
        // The empty braces clear the fields that are not set below.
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

    // Must stay above the blocks that use it, since objects at namespace scope in one file are
    // initialised in the order they are defined.
    const KVariant kZero(static_cast<int32_t>(0));
    const UIWidgets::PALabelProperty kThreshold { true, 10, "white", kRightTop, nullptr, kZero,
        UIWidgets::BackgroundNone, nullptr };
    const Widget_MeterProperty kKeyIn = meterBlock(":/ModuleThumb/Comp/COMP_meter_keyin", kKeyInMeter);
    const Widget_MeterProperty kGainReduction = meterBlock(":/ModuleThumb/Comp/COMP_meter_gr", kGainReductionMeter);
    const UIWidgets::PABaseProperty kLine { kZero, UIWidgets::BackgroundColour, "white" };
} // namespace

const ZephraWidgetRecord* ModuleThumbCompLayout::table()
{
    // Static because the table keeps its address after the function returns.
    static const UIWidgets::PABaseProperty oneKnob { kZero, UIWidgets::BackgroundNone, nullptr };
    // The key-in meter covers y 33 to 41 and the gain reduction 43 to 51, so the threshold line,
    // from 32 to 54, crosses both. It starts at x 14, the meters' left edge. The empty last record
    // marks the end, as callers get a pointer without a length.
    static const ZephraWidgetRecord table[] = {
        record(ZephraWidgetFactory::TypeBase, "OneKnob", 10, 6, 17, 18, false, &oneKnob),
        record(ZephraWidgetFactory::TypeLabel, "TextThreshold", 36, 3, 50, 24, false, &kThreshold,
            "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0"),
        record(ZephraWidgetFactory::ConsoleMeter, "MeterKeyIn", 14, 33, 69, 8, true, &kKeyIn),
        record(ZephraWidgetFactory::ConsoleMeter, "MeterGR", 14, 43, 69, 8, true, &kGainReduction),
        record(ZephraWidgetFactory::TypeBase, "BaseThreshold", 14, 32, 1, 22, false, &kLine),
        ZephraWidgetRecord {},
    };
    return table;
}

const ZephraWidgetRecord* ModuleThumbCompLayout::duckerTable()
{
    static const UIWidgets::PALabelProperty title { false, kTitleFont, "#bebebe", kTitleAlignment, "Duck", kZero,
        UIWidgets::BackgroundNone, nullptr };
    // Shares the threshold and meter blocks with the compressor; the threshold differs in its
    // parameter path alone. The child names are the same too, so lookups by name work for both
    // layouts.
    static const ZephraWidgetRecord table[] = {
        record(ZephraWidgetFactory::TypeLabel, "TextThreshold", 36, 3, 50, 24, false, &kThreshold,
            "#SEL_CH/Gate:0/Bank:0/Ducking:0/Threshold:0"),
        record(ZephraWidgetFactory::TypeLabel, "TextDUCK", 10, 4, 34, 17, false, &title),
        record(ZephraWidgetFactory::ConsoleMeter, "MeterKeyIn", 14, 33, 69, 8, true, &kKeyIn),
        record(ZephraWidgetFactory::ConsoleMeter, "MeterGR", 14, 43, 69, 8, true, &kGainReduction),
        record(ZephraWidgetFactory::TypeBase, "BaseThreshold", 14, 32, 1, 22, false, &kLine),
        ZephraWidgetRecord {},
    };
    return table;
}

} // namespace ZEPHRA

namespace ZEPHRA {

const ZephraWidgetRecord* ModuleThumbCompLayout::gateTable()
{
    // Has its own block because its alignment differs from the shared threshold's, 2 instead of
    // 34.
    static const UIWidgets::PALabelProperty threshold { true, 10, "white", kRight, nullptr, kZero,
        UIWidgets::BackgroundNone, nullptr };
    static const ZephraWidgetRecord table[] = {
        record(ZephraWidgetFactory::TypeLabel, "TextThreshold", 36, 3, 50, 24, false, &threshold,
            "#SEL_CH/Gate:0/Bank:0/Gate:0/Threshold:0"),
        ZephraWidgetRecord {},
    };
    return table;
}

} // namespace ZEPHRA
