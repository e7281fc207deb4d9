#pragma once

#include <cstdint>

namespace UIWidgets {

// The encoder step of the scrolling widgets over positions 0..maxIndex: one position while
// there are at most ten more, else more per step as the acceleration (1..10, anything below
// counts as 1, anything above as 10) grows, up to about a tenth of the range.
int32_t encoderStepSize(int32_t maxIndex, int32_t acceleration);

} // namespace UIWidgets
