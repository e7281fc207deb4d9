/*
 * Converts levels in hundredths of a dB to text, fader positions and meter segments, and positions
 * back to levels. The constructor hands the coarse and fine tables to the numeric table base,
 * while the position conversions here go by kScale instead. toPosition and fromPosition search the
 * same sections, one by level and the other by position, and fromPosition then snaps to the fine
 * table. toSegments counts coarse stops, so a change to kCoarseLevels alters both stepping and
 * metering.
 */
#include "expression/LevelExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/TableSearch.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

#include <algorithm>
#include <array>

namespace Expression {

namespace {

    constexpr int16_t kMinusInfinity = -32768;

    constexpr std::array<int16_t, 43> kCoarseLevels = { -32768, -13800, -12000, -10500, -9000, -7000, -6000, -5500,
        -5000, -4500, -4000, -3500, -3000, -2800, -2600, -2400, -2200, -2000, -1800, -1600, -1400, -1200, -1000, -900,
        -800, -700, -600, -500, -400, -300, -200, -100, 0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 };

    // Index of the entry 0 in kCoarseLevels; it has to move along when stops are added or removed
    // before that entry.
    constexpr uint32_t kZeroDecibelIndex = 32;

    struct LevelRun {
        int16_t first;
        int16_t last;
        int16_t step;
    };

    constexpr std::array<LevelRun, 5> kFineRuns = { { { -13800, -9600, 300 }, { -9500, -7800, 100 },
        { -7780, -4000, 20 }, { -3990, -2000, 10 }, { -1995, 1000, 5 } } };

    // Each run includes both its ends, giving 15 + 18 + 190 + 200 + 600 values, and minus infinity
    // makes 1024. The table is built at compile time, so runs that give another count stop the
    // build.
    constexpr std::array<int16_t, 1024> fineLevels()
    {
        std::array<int16_t, 1024> table {};
        size_t size = 0;
        table[size++] = kMinusInfinity;
        for (const LevelRun& run : kFineRuns) {
            for (int value = run.first; value <= run.last; value += run.step)
                table[size++] = static_cast<int16_t>(value);
        }
        return size == table.size() ? table : throw "wrong fine level count";
    }

    constexpr std::array<int16_t, 1024> kFineLevels = fineLevels();

    // The fader scale in sections, from the top down: a section holds the levels from fromLevel
    // up (the positions above enteredAbove) and rises by positions per levels hundredths of a dB.
    struct ScaleSection {
        double fromLevel;
        double positionAtLevel;
        double positions;
        double levels;
        double enteredAbove;
    };

    // Neighbouring sections meet: -2000 in the second gives 2000 x 30 / 1000 + 90 = 150, where the
    // first starts. The last is entered above 30 although it starts at 31, which leaves position
    // 30 to the minimum.
    constexpr std::array<ScaleSection, 4> kScale = { {
        { -2000, 150, 30, 500, 150 },
        { -4000, 90, 30, 1000, 90 },
        { -6000, 50, 20, 1000, 50 },
        { -14100, 31, 19, 8100, 30 },
    } };

} // namespace

LevelExpression::LevelExpression()
    : NumericTableExpressionT<int16_t>(
        30, 330, kCoarseLevels.data(), kCoarseLevels.size(), kFineLevels.data(), kFineLevels.size())
{
}

int32_t LevelExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    return levelText(buffer, length, capacity, value, info, false);
}

int32_t LevelExpression::levelText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, bool minimumAsNumber) const
{
    length = 0;
    if (buffer == nullptr || capacity == 0)
        return kResultNotSupported;
    const int16_t level = toElement(valueOf(value));
    if (level == static_cast<int16_t>(info.minimum.getInteger())) {
        length = minimumAsNumber ? formatFixedS16(buffer, capacity, -1400, 1)
                                 : writeText(buffer, capacity, "-\xE2\x88\x9E");
        return textResult(length);
    }
    // Below -99.99 dB the last digit is dropped, not rounded: -12345 becomes -1234 and shows as
    // -123.4.
    if (level >= -9999)
        length = formatFixedS16(buffer, capacity, level, 2);
    else
        length = formatFixedS16(buffer, capacity, static_cast<int16_t>(level / 10), 1);
    return textResult(length);
}

int32_t LevelExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& /*info*/) const
{
    const double level = valueOf(value);
    double place = lowPosition();
    for (const ScaleSection& section : kScale) {
        // Going from the top down, the first match is the right section: -500 gives 1500 x 30 /
        // 500 + 150 = 240. A level under -14100 matches none and keeps the low position.
        if (level >= section.fromLevel) {
            place = (level - section.fromLevel) * section.positions / section.levels + section.positionAtLevel;
            break;
        }
    }
    place = std::clamp(place, static_cast<double>(lowPosition()), static_cast<double>(highPosition()));
    position = saturate<uint32_t>(place + 0.5);
    return kResultOk;
}

int32_t LevelExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    const double place = position;
    int64_t level = info.minimum.getInteger();
    for (const ScaleSection& section : kScale) {
        if (place > section.enteredAbove) {
            // The offset is never negative here, so cutting it lowers the level: position 100
            // gives 333 - 4000 = -3667, which the fine table turns into -3670.
            const double offset = (place - section.positionAtLevel) * section.levels / section.positions;
            level = static_cast<int64_t>(saturate<int32_t>(offset)) + static_cast<int64_t>(section.fromLevel);
            break;
        }
    }
    out.setInt32(findNearestTableValueS16(kFineLevels.data(), kFineLevels.size(), toElement(level)));
    return kResultOk;
}

int32_t LevelExpression::toSegments(uint32_t* segments, uint32_t count, const KVariant& value) const
{
    if (segments == nullptr && count != 0)
        return kResultBadArgument;
    // Cleared before the count is checked, so a count over 43 fails with all segments dark.
    std::fill(segments, segments + count, 0u);
    if (count == 0 || count > kCoarseLevels.size())
        return kResultBadArgument;
    // Rounded down, so lit can exceed count: with 30 segments each stands for one stop, and 43
    // reached stops are held to 30 at the end.
    const int32_t perSegment = static_cast<int32_t>(kCoarseLevels.size() / count);
    const int64_t level = valueOf(value);
    int32_t reached = 0;
    while (reached < static_cast<int32_t>(kCoarseLevels.size()) && kCoarseLevels[reached] <= level)
        ++reached;
    // With 10 segments of 4 stops, 0 dB reaches 33 stops and lights 8. +1 dB reaches 34, which is
    // still 8, so the step below makes it 9.
    const int32_t pastZero = reached > static_cast<int32_t>(kZeroDecibelIndex) ? kZeroDecibelIndex + 1 : -1;
    int32_t lit = reached / perSegment;
    // Anything above 0 dB lights the segment after the 0 dB one.
    if (level > 0 && lit == pastZero / perSegment)
        ++lit;
    std::fill(segments, segments + std::min<uint32_t>(lit, count), 0xFFFFFFFFu);
    return kResultOk;
}

} // namespace Expression
