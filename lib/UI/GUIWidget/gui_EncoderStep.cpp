/*
 * Raises the acceleration to at least 1 before the unsigned cast, because a negative one would
 * become a huge level.
 */
#include "UI/GUIWidget/gui_EncoderStep.h"

#include "UI/GUISystem/gui_LinearConversion.h"

#include <algorithm>

namespace UIWidgets {

int32_t encoderStepSize(int32_t maxIndex, int32_t acceleration)
{
    const auto level = static_cast<uint32_t>(std::max(acceleration, 1));
    return static_cast<int32_t>(LinearConversion::accelerationMultiplier(maxIndex, level));
}

} // namespace UIWidgets
