/*
 * Turns a phase and its step count into one report value: startPhase picks the range and resets
 * the counter, step counts and reports.
 */
#include "MMSFunc/config/mmsf_LoadProgressForPZ.h"

#include "FileCache/fcache_IMBDFObserver.h"

namespace MMSFUNC {

namespace {

    struct Range {
        uint32_t low;
        uint32_t high;
    };
    constexpr Range kRanges[] = { { 0, 100 }, { 100, 200 }, { 200, 400 }, { 400, 500 }, { 500, 520 }, { 520, 540 },
        { 540, 545 }, { 545, 550 } };
    constexpr uint32_t kPhases = sizeof(kRanges) / sizeof(kRanges[0]);
    constexpr int32_t kReading = 0;

} // namespace

void LoadProgressForPZ::startPhase(uint32_t phase, uint32_t steps)
{
    m_phase = phase;
    m_counter = 0;
    m_steps = steps == 0 ? 1 : steps;
}

uint32_t LoadProgressForPZ::valueAfter(uint32_t steps) const
{
    // An unknown phase gets the whole range 0 to 550. In phase 2 (200 to 400) started with 50
    // steps, step 25 gives 200 + 0.5 * 200 = 300; fractions are cut off.
    const Range range = m_phase < kPhases ? kRanges[m_phase] : Range { 0, kReportCount };
    const double share = static_cast<double>(steps) / static_cast<double>(m_steps);
    return static_cast<uint32_t>(range.low + share * (range.high - range.low));
}

void LoadProgressForPZ::step(const char* path, const char* message, bool finished)
{
    ++m_counter;
    if (m_observer == nullptr)
        return;
    m_observer->onMBDFProgressChanged(kReading, valueAfter(m_counter), kReportCount, path, message, finished);
}

} // namespace MMSFUNC
