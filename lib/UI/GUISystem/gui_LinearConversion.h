#pragma once

#include <cstdint>

class KVariant;

namespace UIWidgets {

// The plain conversions of a value within min..max to the 30..330 track, to step indexes and
// back, and linear encoder stepping: what a widget uses when it has no expression. Results keep
// the type of the minimum (signed, unsigned or float). A range of zero width gives position 30,
// index 0 and the minimum.
namespace LinearConversion {

    constexpr uint32_t kLowestPosition = 30;
    constexpr uint32_t kHighestPosition = 330;

    uint32_t toPosition(const KVariant& value, const KVariant& minimum, const KVariant& maximum);
    // The position is held to 30..330 first.
    KVariant fromPosition(int32_t position, const KVariant& minimum, const KVariant& maximum);
    // 0 for a count below 2.
    uint32_t toIndex(const KVariant& value, uint32_t count, const KVariant& minimum, const KVariant& maximum);
    // The index is held to count - 1 first; the minimum for a count below 2.
    KVariant fromIndex(uint32_t index, uint32_t count, const KVariant& minimum, const KVariant& maximum);
    // Moves `value` by `delta` steps of `step` (0 counts as 1), more per step as the acceleration
    // (1..10, 0 counts as 1) grows: one unit at 1, about a tenth of the range at 10. The result is
    // held to minimum..maximum.
    KVariant step(const KVariant& value, const KVariant& minimum, const KVariant& maximum, const KVariant& step,
        int32_t delta, uint32_t acceleration);
    // How many of `range` units one encoder step moves at that acceleration (1..10, 0 counts as 1):
    // 1 while the range is at most 10, up to about a tenth of the range at 10.
    int64_t accelerationMultiplier(int64_t range, uint32_t acceleration);

} // namespace LinearConversion

} // namespace UIWidgets
