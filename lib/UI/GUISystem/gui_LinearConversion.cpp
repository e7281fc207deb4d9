/*
 * Maps values to track positions and step indexes and back by one scheme: integerOf reads the
 * inputs as whole numbers, the offset from the minimum becomes a fraction of the range, nearest
 * rounds the scaled result, and numberLike gives values the minimum's type. Encoder stepping
 * instead adds a multiple of the step unit, the multiple coming from accelerationMultiplier.
 * Differences are formed in 64 bits, so the full signed and unsigned 32-bit ranges fit.
 */
#include "UI/GUISystem/gui_LinearConversion.h"

#include "klib/KVariant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace UIWidgets {
namespace LinearConversion {

    namespace {

        constexpr uint32_t kTrackLength = kHighestPosition - kLowestPosition;

        // Acceleration factor per level 1..10.
        constexpr double kAccelerationFactors[] = { 0.0, 0.516251755, 0.635580464, 0.717790849, 0.782491337,
            0.836666812, 0.883704193, 0.925530964, 0.963359838, 0.998008623 };

        int64_t integerOf(const KVariant& value)
        {
            bool ok = false;
            // Unsigned values take their own path so that those above the int32 maximum stay
            // positive.
            if (value.getType() == KVariant::TypeUInt32)
                return static_cast<uint32_t>(value.getInteger(&ok));
            const int32_t number = value.toInt(&ok);
            // A value that does not convert counts as 0.
            return ok ? number : 0;
        }

        // A number of the same kind as `like`, held to the range of that kind.
        KVariant numberLike(const KVariant& like, int64_t number)
        {
            // Held before the cast, since a number outside the target type would otherwise wrap.
            if (like.getType() == KVariant::TypeUInt32)
                return KVariant(
                    static_cast<uint32_t>(std::clamp<int64_t>(number, 0, std::numeric_limits<uint32_t>::max())));
            if (like.getType() == KVariant::TypeFloat)
                return KVariant(static_cast<float>(number));
            return KVariant(static_cast<int32_t>(
                std::clamp<int64_t>(number, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        }

        // x is worked out in single precision, widened, then rounded half up by truncation.
        int64_t nearest(float x)
        {
            const double widened = static_cast<double>(x) + 0.5;
            // NaN fails this test too, so it and numbers too large for int64 give 0 instead of an
            // undefined cast.
            if (!(widened > -9.0e18 && widened < 9.0e18))
                return 0;
            return static_cast<int64_t>(widened);
        }

        float ratio(int64_t part, int64_t whole)
        {
            return static_cast<float>(part) / static_cast<float>(whole);
        }

    } // namespace

    uint32_t toPosition(const KVariant& value, const KVariant& minimum, const KVariant& maximum)
    {
        const int64_t low = integerOf(minimum);
        const int64_t width = integerOf(maximum) - low;
        if (width == 0)
            return kLowestPosition;
        // 50 in 0..100 gives 30 + 0.5 * 300 = 180. The result is not held to the track: 150 gives
        // 480.
        const int64_t position = kLowestPosition + nearest(ratio(integerOf(value) - low, width) * kTrackLength);
        return static_cast<uint32_t>(std::clamp<int64_t>(position, 0, std::numeric_limits<uint32_t>::max()));
    }

    KVariant fromPosition(int32_t position, const KVariant& minimum, const KVariant& maximum)
    {
        const int64_t low = integerOf(minimum);
        const int64_t width = integerOf(maximum) - low;
        const int64_t held = std::clamp<int64_t>(position, kLowestPosition, kHighestPosition);
        // Position 105 over 0..200 gives 75 / 300 * 200 = 50.
        return numberLike(
            minimum, low + nearest(ratio(held - kLowestPosition, kTrackLength) * static_cast<float>(width)));
    }

    uint32_t toIndex(const KVariant& value, uint32_t count, const KVariant& minimum, const KVariant& maximum)
    {
        const int64_t low = integerOf(minimum);
        const int64_t width = integerOf(maximum) - low;
        if (count < 2 || width == 0)
            return 0;
        // With a count of 5 the last index is 4, so 50 in 0..100 gives 0.5 * 4 = 2.
        const int64_t index = nearest(ratio(integerOf(value) - low, width) * static_cast<float>(count - 1));
        return static_cast<uint32_t>(std::clamp<int64_t>(index, 0, std::numeric_limits<uint32_t>::max()));
    }

    KVariant fromIndex(uint32_t index, uint32_t count, const KVariant& minimum, const KVariant& maximum)
    {
        if (count < 2)
            return numberLike(minimum, integerOf(minimum));
        const int64_t low = integerOf(minimum);
        const int64_t width = integerOf(maximum) - low;
        const uint32_t held = std::min(index, count - 1);
        // Index 3 of 5 over 0..100 gives 3 / 4 * 100 = 75.
        return numberLike(minimum, low + nearest(ratio(held, count - 1) * static_cast<float>(width)));
    }

    KVariant step(const KVariant& value, const KVariant& minimum, const KVariant& maximum, const KVariant& step,
        int32_t delta, uint32_t acceleration)
    {
        const int64_t low = integerOf(minimum);
        const int64_t high = integerOf(maximum);
        int64_t unit = integerOf(step);
        if (unit == 0)
            unit = 1;
        // The range counted in steps, not in value units: 0..100 with step 5 gives 20. The
        // absolute value covers a minimum above the maximum.
        int64_t range = std::llabs((high - low) / unit);
        if (range == 0)
            range = 1;
        // Value 50 in 0..100 with step 1, delta 2 and acceleration 5: the multiplier is 3, so the
        // value moves to 50 + 3 * 1 * 2 = 56.
        const int64_t multiplier = accelerationMultiplier(range, acceleration);
        // In double: a large step times a large delta must not overflow before it is held.
        const double moved = static_cast<double>(integerOf(value))
            + static_cast<double>(multiplier) * static_cast<double>(unit) * static_cast<double>(delta);
        // The bounds are sorted because std::clamp needs the lower one first.
        const double held
            = std::clamp(moved, static_cast<double>(std::min(low, high)), static_cast<double>(std::max(low, high)));
        return numberLike(minimum, static_cast<int64_t>(held));
    }

    int64_t accelerationMultiplier(int64_t range, uint32_t acceleration)
    {
        if (range <= 10)
            return 1;
        const uint32_t level = std::clamp<uint32_t>(acceleration, 1, 10);
        const double factor = kAccelerationFactors[level - 1];
        // The divisor shrinks from the whole range at level 1 towards 10 at level 10. For a range
        // of 100, level 1 gives 100 / 100 = 1, level 5 gives 100 / 30 = 3 and level 10 gives 100 /
        // 10 = 10.
        const double scaled = std::trunc(static_cast<double>(range) - static_cast<double>(range - 10) * factor + 0.5);
        const int64_t divisor = scaled < 10.0 ? 10 : std::min<int64_t>(range, static_cast<int64_t>(scaled));
        return range / divisor;
    }

} // namespace LinearConversion
} // namespace UIWidgets
