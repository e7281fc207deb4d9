/*
 * Writes a scaled int32 as decimal text using integer arithmetic only. The two extreme values
 * stand for infinity and are handled before the decimals are checked, so they work with any
 * decimals.
 */
#include "uiexpressions/FixedFormat.h"

#include "klib/Format.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace UIExpressions {

namespace {

    // The longest result is 12 characters plus the terminator, as in "-2.147483647".
    constexpr uint32_t kMinimumSize = 13;
    constexpr int32_t kMaximumDecimals = 9;
    constexpr const char* kInfinity = "\xE2\x88\x9E"; // U+221E

    // Counts bytes, not visible characters: the infinity sign takes three, so its result is 4.
    uint32_t written(const char* buffer)
    {
        return static_cast<uint32_t>(std::strlen(buffer)) + 1;
    }

} // namespace

uint32_t formatFixed(char* buffer, uint32_t size, int32_t value, int32_t decimals)
{
    if (buffer == nullptr || size < kMinimumSize)
        return 0;
    buffer[size - 1] = '\0';
    if (value == std::numeric_limits<int32_t>::max()) {
        formatText(buffer, size, nullptr, "%s", kInfinity);
        return written(buffer);
    }
    if (value == std::numeric_limits<int32_t>::min()) {
        formatText(buffer, size, nullptr, "-%s", kInfinity);
        return written(buffer);
    }
    if (decimals < 0 || decimals > kMaximumDecimals)
        return 0;
    if (decimals == 0) {
        formatText(buffer, size, nullptr, "%d", value);
        return written(buffer);
    }
    // Whole and fraction digits from the integer itself: exact, and free of the locale.
    uint32_t divisor = 1;
    for (int32_t i = 0; i < decimals; ++i)
        divisor *= 10;
    // Negating in unsigned arithmetic avoids signed overflow.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char fraction[16];
    formatText(fraction, sizeof fraction, nullptr, "%u", magnitude % divisor);
    const uint32_t fractionLength = static_cast<uint32_t>(std::strlen(fraction));
    char padded[16] = {};
    // Restores leading zeros lost by the remainder. For -5 with 2 decimals the fraction "5" is
    // padded to "05", giving "-0.05". The remainder is below the divisor, so its length never
    // exceeds the decimals.
    std::memset(padded, '0', static_cast<size_t>(decimals) - fractionLength);
    std::memcpy(padded + (decimals - fractionLength), fraction, fractionLength + 1);
    formatText(buffer, size, nullptr, "%s%u.%s", value < 0 ? "-" : "", magnitude / divisor, padded);
    return written(buffer);
}

} // namespace UIExpressions
