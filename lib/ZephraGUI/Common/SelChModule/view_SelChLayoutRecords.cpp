/*
 * Helpers with which the layout tables are written: one group fills widget records, the other the
 * property blocks that records point at. They take and return values, so a table can nest calls to
 * adapt a record or block without touching the original. Records keep only the addresses of
 * blocks, names and child arrays, so the caller has to store those for as long as the records are
 * in use.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

#include "UI/GUIWidget/gui_PAMeter.h"

namespace ZEPHRA {
namespace SelChLayoutKit {

    namespace {
        const KVariant kZero(static_cast<int32_t>(0));
        constexpr int32_t kStandardMeterType = 10;
        constexpr int32_t kStandardMeterIntervalMs = 60;
    } // namespace

    // The input kind becomes two flags, the first for clicks and the second for focus: Click gives
    // 1 and 0, ClickFocus 1 and 1, FocusOnly 0 and 1, and NoInput 0 and 0. Children and the second
    // parameter start as null and are added by the with... helpers.
    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        Input input, const void* block, const char* parameter, int32_t tag)
    {
        return ZephraWidgetRecord { type, name, tag, x, y, width, height, parameter, nullptr, nullptr,
            static_cast<uint8_t>(input == Click || input == ClickFocus ? 1 : 0),
            static_cast<uint8_t>(input == ClickFocus || input == FocusOnly ? 1 : 0), 0, nullptr, nullptr, block,
            nullptr };
    }

    ZephraWidgetRecord withSecondParameter(ZephraWidgetRecord widget, const char* parameter)
    {
        widget.parameterName1 = parameter;
        return widget;
    }

    // Stores the pointer only, so the child array must already have its final address.
    ZephraWidgetRecord withChildren(ZephraWidgetRecord parent, const ZephraWidgetRecord* children)
    {
        parent.children = children;
        return parent;
    }

    std::vector<ZephraWidgetRecord> joined(
        std::vector<ZephraWidgetRecord> head, std::initializer_list<ZephraWidgetRecord> tail)
    {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }

    UIWidgets::PABaseProperty fillBlock(const char* colour)
    {
        return UIWidgets::PABaseProperty { kZero, UIWidgets::BackgroundColour, colour };
    }

    UIWidgets::PABaseProperty imageBlock(const char* path)
    {
        return UIWidgets::PABaseProperty { kZero, UIWidgets::BackgroundImage, path };
    }

    UIWidgets::PABaseProperty noBackgroundBlock()
    {
        return UIWidgets::PABaseProperty { kZero, UIWidgets::BackgroundNone, nullptr };
    }

    UIWidgets::PALabelProperty textBlock(int32_t fontKey, const char* colour, int32_t alignment, const char* text)
    {
        return textOnBlock(fontKey, colour, alignment, text, UIWidgets::BackgroundNone, nullptr);
    }

    // Differs from textOnBlock() in the leading flag, true here, and in having no fixed text.
    UIWidgets::PALabelProperty valueBlock(int32_t fontKey, const char* colour, int32_t alignment)
    {
        return UIWidgets::PALabelProperty { true, fontKey, colour, alignment, nullptr, kZero, UIWidgets::BackgroundNone,
            nullptr };
    }

    UIWidgets::PALabelProperty textOnBlock(int32_t fontKey, const char* colour, int32_t alignment, const char* text,
        int32_t backgroundType, const char* background)
    {
        return UIWidgets::PALabelProperty { false, fontKey, colour, alignment, text, kZero, backgroundType,
            background };
    }

    // Clears the flag on its own copy, so a block passed in from elsewhere keeps its setting.
    UIWidgets::PAButtonProperty localBlock(UIWidgets::PAButtonProperty block)
    {
        block.useModelState = false;
        return block;
    }

    UIWidgets::PAButtonProperty withPressDelay(UIWidgets::PAButtonProperty block, int32_t milliseconds)
    {
        block.holdTime = milliseconds;
        return block;
    }

    // Only the source and the step count vary; pictures, type and the 60 ms interval are the same
    // for each standard meter.
    Widget_MeterProperty standardMeterBlock(const MeterSource& source, int32_t stepCount)
    {
        return Widget_MeterProperty { UIWidgets::PAMeter::kVertical, 0, kStandardMeterIntervalMs, stepCount,
            source.meterGroup, source.meterPoint, source.channelPosition, UIWidgets::BackgroundImage,
            kStandardMeterLevel, UIWidgets::BackgroundImage, kStandardMeterBackground, kStandardMeterType };
    }

    // The three records point at blocks in the same object, so the records of a copied frame would
    // still refer to the original's blocks.
    OutputMeterFrame::OutputMeterFrame()
        : captionBlock(textBlock(12, "#bebebe", SelChStyle::kCentred, "OUT"))
        , overBlock(imageBlock(kMeterOver))
        , scaleBlock(imageBlock(kStandardMeterScale))
        // 6 pixels wider about the same centre: "OUT" in its font is wider than 38.
        , caption(record(kLabel, nullptr, 640, 92, 44, 21, NoInput, &captionBlock))
        , over(record(kBase, nullptr, 647, 117, 31, 11, NoInput, &overBlock))
        , scale(record(kBase, nullptr, 674, 130, 17, 234, NoInput, &scaleBlock))
    {
    }

} // namespace SelChLayoutKit
} // namespace ZEPHRA
