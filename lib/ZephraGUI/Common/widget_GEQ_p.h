#pragma once

#include "ZephraGUI/Common/widget_GEQLayout.h"

#include "klib/KVariant.h"

#include <cstdint>

namespace ZEPHRA {

// What the graphic-EQ editor's source files share.
namespace GEQWidgetDetail {

    constexpr int32_t kStep = GEQLayout::kFaderStep;
    constexpr int32_t kLastBand = GEQLayout::kBandCount - 1;
    // The screen encoder with its push switch, and the Shift key.
    constexpr int32_t kScreenEncoder = 8;
    constexpr int32_t kShiftKey = 7;
    const char* const kShiftLED = "Shift";

    inline KVariant unsignedValue(uint32_t value)
    {
        return KVariant(value);
    }

    inline KVariant signedValue(int32_t value)
    {
        return KVariant(value);
    }

} // namespace GEQWidgetDetail

} // namespace ZEPHRA
