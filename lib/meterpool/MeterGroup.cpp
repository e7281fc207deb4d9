/*
 * Keeps the shown level and, when there is a hold time, the held peak of each meter point. define
 * builds the arrays and rests them through reset; after that a writer feeds update or updatePeak
 * while readers call level and peak. Accesses are relaxed, so a reader may see a new level beside
 * an older peak. update loads and stores in separate steps, which is correct only with a single
 * writer.
 */
#include "meterpool/MeterGroup.h"

#include "meterpool/MeterValue.h"

#include <new>

namespace METERPOOL {

namespace {
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
    constexpr uint32_t kMaxFallStep = 127;
    constexpr auto kRelaxed = std::memory_order_relaxed;

    template <typename T> std::unique_ptr<T[]> allocate(uint32_t count)
    {
        return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
    }
} // namespace

MeterGroup::MeterGroup() = default;
MeterGroup::~MeterGroup() = default;

int32_t MeterGroup::define(const char* name, int32_t kind, uint32_t count, uint32_t fallStep, uint32_t holdTime)
{
    if (kind < kLevel || kind > kRaw || fallStep < 1 || fallStep > kMaxFallStep || count == 0)
        return kFailed;
    // Built in locals and moved into the members once complete, so a failed allocation changes
    // nothing in the group.
    auto levels = allocate<std::atomic<uint8_t>>(count);
    std::unique_ptr<std::atomic<uint8_t>[]> peaks;
    std::unique_ptr<uint32_t[]> peakTimes;
    if (!levels)
        return kFailed;
    if (holdTime != 0) {
        peaks = allocate<std::atomic<uint8_t>>(count);
        peakTimes = allocate<uint32_t>(count);
        if (!peaks || !peakTimes)
            return kFailed;
    }
    m_Levels = std::move(levels);
    m_Peaks = std::move(peaks);
    m_PeakTimes = std::move(peakTimes);
    m_Count = count;
    m_Kind = kind;
    m_FallStep = fallStep;
    m_HoldTime = holdTime;
    // Only the pointer is kept, so the text must outlive the group.
    m_Name = name ? name : "";
    reset();
    return 0;
}

uint8_t MeterGroup::restingLevel() const
{
    return m_Kind == kGainReduction ? kMeterFullScale : kMeterSilent;
}

void MeterGroup::reset()
{
    const uint8_t rest = restingLevel();
    for (uint32_t i = 0; i < m_Count; ++i) {
        m_Levels[i].store(rest, kRelaxed);
        if (m_Peaks) {
            m_Peaks[i].store(0, kRelaxed);
            m_PeakTimes[i] = 0;
        }
    }
}

int32_t MeterGroup::update(uint32_t position, uint8_t value, uint32_t now, bool holdPeaks)
{
    if (position >= m_Count)
        return kFailed;
    const int32_t current = m_Levels[position].load(kRelaxed);
    const int32_t fallen = current - static_cast<int32_t>(m_FallStep);
    // From 100 with fall step 10, a value of 60 shows 90 and a value of 95 shows 95. A negative
    // fallen (3 - 10 = -7) loses to any value, so it never reaches the cast.
    const uint8_t shown = value > fallen ? value : static_cast<uint8_t>(fallen);
    m_Levels[position].store(shown, kRelaxed);
    if (!m_Peaks)
        return 0;
    // The age below is an unsigned difference, so it stays right when the clock wraps past 0. An
    // expired peak drops to the level shown now, not to 0, and its hold time starts again.
    if (shown > m_Peaks[position].load(kRelaxed)) {
        m_Peaks[position].store(shown, kRelaxed);
        m_PeakTimes[position] = now;
    } else if (!holdPeaks && now - m_PeakTimes[position] > m_HoldTime) {
        m_Peaks[position].store(shown, kRelaxed);
        m_PeakTimes[position] = now;
    }
    return 0;
}

int32_t MeterGroup::updatePeak(uint32_t position, uint8_t value, uint32_t now)
{
    if (position >= m_Count)
        return kFailed;
    if (m_Peaks && value > m_Peaks[position].load(kRelaxed)) {
        m_Peaks[position].store(value, kRelaxed);
        m_PeakTimes[position] = now;
    }
    return 0;
}

uint8_t MeterGroup::level(uint32_t position) const
{
    return position < m_Count ? m_Levels[position].load(kRelaxed) : 0;
}

uint8_t MeterGroup::peak(uint32_t position) const
{
    return position < m_Count && m_Peaks ? m_Peaks[position].load(kRelaxed) : 0;
}

} // namespace METERPOOL
