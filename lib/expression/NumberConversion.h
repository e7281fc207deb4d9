#pragma once

#include <cstdint>
#include <limits>

namespace Expression {

// Conversions that hold a number to the target's range instead of overflowing
// (NaN gives 0). Doubles are cut toward zero.

template <class Target> Target saturate(double value)
{
    constexpr double low = static_cast<double>(std::numeric_limits<Target>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<Target>::max());
    if (value != value)
        return 0;
    if (value <= low)
        return std::numeric_limits<Target>::min();
    if (value >= high)
        return std::numeric_limits<Target>::max();
    return static_cast<Target>(value);
}

template <class Target> Target saturate(int64_t value)
{
    constexpr int64_t low = static_cast<int64_t>(std::numeric_limits<Target>::min());
    constexpr int64_t high = static_cast<int64_t>(std::numeric_limits<Target>::max());
    if (value <= low)
        return std::numeric_limits<Target>::min();
    if (value >= high)
        return std::numeric_limits<Target>::max();
    return static_cast<Target>(value);
}

// Half a unit away from zero, so that a later cut toward zero rounds to the nearest whole
// number and a negative value gives the mirror of its positive one.
inline double withHalfAwayFromZero(double value)
{
    return value < 0 ? value - 0.5 : value + 0.5;
}

// Integer division rounded toward minus or plus infinity; divisor > 0.
inline int64_t floorDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

inline int64_t ceilDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value > 0) ? quotient + 1 : quotient;
}

} // namespace Expression
