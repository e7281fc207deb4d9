/*
 * Snaps the sum of a fader level and an offset to the nearest entry of an ascending table that is
 * built once, on first use. The result is the level itself, not its position.
 */
#include "ZephraCore/ZephraFaderLevelTable.h"

#include <algorithm>
#include <array>

namespace ZEPHRA {

namespace {

    constexpr int32_t kMinusInfinity = -32768;
    constexpr int32_t kMinusInfinityCountsAs = -14400;
    constexpr int32_t kLowestFiniteLevel = -13800;
    constexpr size_t kLevelTableSize = 1024;

    using LevelTable = std::array<int32_t, kLevelTableSize>;

    LevelTable makeLevelTable()
    {
        struct Run {
            int32_t last;
            int32_t step;
        };
        // Each run climbs by step until it reaches last, finer towards the top. With the two
        // entries stored first, 14 + 18 + 190 + 200 + 600 steps fill exactly 1024 places, so
        // changing a run means rebalancing the others.
        static constexpr Run kRuns[] = { { -9600, 300 }, { -7800, 100 }, { -4000, 20 }, { -2000, 10 }, { 1000, 5 } };
        LevelTable table {};
        size_t n = 0;
        table[n++] = kMinusInfinity;
        int32_t level = kLowestFiniteLevel;
        table[n++] = level;
        for (const Run& run : kRuns) {
            while (level < run.last && n < table.size()) {
                level += run.step;
                table[n++] = level;
            }
        }
        return table;
    }

    const LevelTable& levelTable()
    {
        static const LevelTable table = makeLevelTable();
        return table;
    }

} // namespace

int32_t levelToTableIndex(int32_t level, int32_t offset)
{
    const int64_t base = level == kMinusInfinity ? kMinusInfinityCountsAs : level;
    // Summed in 64 bits so that extreme arguments cannot overflow. Minus infinity plus 600 gives
    // -13800, the lowest finite level; plus 599 stays minus infinity.
    const int64_t sum = base + offset;
    if (sum < kLowestFiniteLevel)
        return kMinusInfinity;
    const LevelTable& table = levelTable();
    // The search skips entry 0, so minus infinity is never taken as a neighbour.
    const auto above = std::lower_bound(table.begin() + 1, table.end(), sum);
    if (above == table.end())
        return table.back();
    if (*above == sum || above == table.begin() + 1)
        return *above;
    const int32_t below = *(above - 1);
    // A sum of -9750 lies 150 from both -9900 and -9600, and <= picks -9900.
    return sum - below <= *above - sum ? below : *above;
}

} // namespace ZEPHRA
