#pragma once

#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>

// Shared pieces of the connection views' layout tables.
namespace ZEPHRA {

constexpr int32_t kToggleButtonMode = 0;
constexpr int32_t kPushButtonMode = 2;
constexpr int32_t kSelectButtonMode = 3;
// Qt::AlignHCenter | Qt::AlignVCenter as the framework's alignment word.
constexpr int32_t kAlignCentred = 0x84;
// Qt::AlignLeft | Qt::AlignVCenter.
constexpr int32_t kAlignLeftCentred = 0x81;

inline ZephraWidgetRecord layoutRecord(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width,
    int32_t height, bool clickable, const void* block, const ZephraWidgetRecord* children = nullptr,
    const char* parameter = nullptr, bool opaquePaint = false)
{
    return ZephraWidgetRecord { type, name, 0, x, y, width, height, parameter, nullptr, nullptr,
        static_cast<uint8_t>(clickable ? 1 : 0), 0, static_cast<uint8_t>(opaquePaint ? 1 : 0), nullptr, nullptr, block,
        children };
}

// A push button with one face: value 0, the font, text colour and background (and the one shown
// while handled).
inline UIWidgets::PAButtonProperty pushButtonBlock(const char* text, int32_t fontKey, const char* textColour,
    int32_t backgroundType, const char* background, const char* backgroundWhenHandled)
{
    return UIWidgets::PAButtonProperty { kPushButtonMode, false, text, kAlignCentred, 1,
        { { KVariant(static_cast<int32_t>(0)), fontKey, textColour, nullptr, nullptr, backgroundType, background,
              backgroundWhenHandled },
            {} },
        0 };
}

} // namespace ZEPHRA
