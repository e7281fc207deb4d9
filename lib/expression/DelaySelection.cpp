/*
 * Keeps the frame rate and sample rate currently chosen for delays and hands out the matching
 * expression. The select functions turn a setting into an index and store it; the selected
 * functions use that index to pick from arrays built once. The frame tables are computed at
 * compile time, and the arrays, enums and setting map depend on sharing the same order.
 */
#include "expression/DelaySelection.h"

#include "expression/DelayTimeFrameTableExpression.h"
#include "expression/DelayTimeSampleTableExpression.h"
#include "expression/ExpressionResult.h"
#include "klib/KVariant.h"

#include <array>
#include <atomic>
#include <cstring>

namespace Expression {

namespace {

    // The delay of whole frames k = 0 .. N - 1 at a frame rate, in microseconds rounded to the
    // nearest multiple of 20, at most one second.
    template <size_t N> constexpr std::array<uint32_t, N> frameTable(double framesPerSecond)
    {
        std::array<uint32_t, N> table {};
        for (size_t frame = 0; frame < N; ++frame) {
            const double microseconds = frame * 1000000.0 / framesPerSecond;
            // Rounds in units of 20: frame 1 at 30 fps is 33333.3 microseconds, or 1666.7 units,
            // giving 1667 * 20 = 33340.
            const uint32_t rounded = static_cast<uint32_t>(microseconds / 20 + 0.5) * 20;
            // The cap matters at 29.97 fps, where frame 30 would come to 1001000.
            table[frame] = rounded < 1000000 ? rounded : 1000000;
        }
        return table;
    }

    // Each table has one entry more than its nominal frames per second, so it runs from 0 up to
    // one full second.
    constexpr std::array<uint32_t, 31> kFrames30 = frameTable<31>(30.0);
    constexpr std::array<uint32_t, 31> kFrames2997 = frameTable<31>(29.97);
    constexpr std::array<uint32_t, 26> kFrames25 = frameTable<26>(25.0);
    constexpr std::array<uint32_t, 25> kFrames24 = frameTable<25>(24.0);

    // These values index the expression arrays below, so a new rate needs an entry at the same
    // place there and must stand before the count.
    enum FrameRate : uint32_t { Frames30, Frames2997, Frames25, Frames24, FrameRateCount };
    enum SampleRate : uint32_t { Samples48000, Samples96000, SampleRateCount };

    constexpr std::array<FrameRate, 6> kFrameRateOfSetting
        = { Frames30, Frames30, Frames2997, Frames2997, Frames25, Frames24 };

    // Atomic, so one thread may select while another reads. The stored values are enumerators
    // below the count, which keeps the array lookups in bounds.
    std::atomic<uint32_t> g_selectedFrameRate { Frames30 };
    std::atomic<uint32_t> g_selectedSampleRate { Samples48000 };

    const std::array<DelayTimeFrameTableExpression, FrameRateCount>& frameExpressions()
    {
        // Built once on the first call, with thread-safe initialization, and never moved, so
        // references to the elements stay valid.
        static const std::array<DelayTimeFrameTableExpression, FrameRateCount> expressions = { {
            { 30.0, kFrames30.data(), kFrames30.size() },
            { 29.97, kFrames2997.data(), kFrames2997.size() },
            { 25.0, kFrames25.data(), kFrames25.size() },
            { 24.0, kFrames24.data(), kFrames24.size() },
        } };
        return expressions;
    }

    const std::array<DelayTimeSampleTableExpression, SampleRateCount>& sampleExpressions()
    {
        static const std::array<DelayTimeSampleTableExpression, SampleRateCount> expressions = { {
            DelayTimeSampleTableExpression(48000.0),
            DelayTimeSampleTableExpression(96000.0),
        } };
        return expressions;
    }

} // namespace

const IExpression& selectedDelayFrameExpression()
{
    // The reference is to the expression selected at this moment. A later selection does not
    // change it, so callers have to ask again to follow a new rate.
    return frameExpressions()[g_selectedFrameRate.load()];
}

const IExpression& selectedDelaySampleExpression()
{
    return sampleExpressions()[g_selectedSampleRate.load()];
}

} // namespace Expression

int32_t selectDelayFrameExpression(const KVariant& frameRateSetting)
{
    using namespace Expression;
    bool isInteger = false;
    // The unsigned cast turns -1 into 4294967295, so the single upper comparison below refuses it
    // too.
    const uint32_t setting = static_cast<uint32_t>(frameRateSetting.getInteger(&isInteger));
    if (!isInteger || setting >= kFrameRateOfSetting.size())
        return kResultFailed;
    g_selectedFrameRate.store(kFrameRateOfSetting[setting]);
    return kResultOk;
}

int32_t selectDelaySampleExpression(const KVariant& wordClockSource)
{
    using namespace Expression;
    const char* source = wordClockSource.getString();
    if (source == nullptr)
        return kResultFailed;
    // The rate may stand anywhere in the text, with other words around it.
    if (std::strstr(source, "48000") != nullptr)
        g_selectedSampleRate.store(Samples48000);
    else if (std::strstr(source, "96000") != nullptr)
        g_selectedSampleRate.store(Samples96000);
    else
        return kResultFailed;
    return kResultOk;
}
