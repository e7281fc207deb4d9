/*
 * Turns incoming meter readings into one-byte meter values and stores them in numbered groups.
 * Single values and arrays take the same path: findGroup, a conversion by the group's kind where
 * the input needs one, then applyValue, which picks MeterGroup::update or updatePeak. Times come
 * from osGetMilliseconds, so hold times are in milliseconds. defineGroup may move the table of
 * groups and destroys the group it replaces, so it must not run alongside updates or readers.
 */
#include "meterpool/MeterPool.h"

#include "meterpool/MeterGroup.h"
#include "meterpool/MeterValue.h"
#include "os/os.h"

#include <exception>
#include <new>

namespace METERPOOL {

std::atomic<bool> peakHoldOn { false };

namespace {
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
    constexpr float kMinus18Db = 0.12589253f;
    // Shifts the point where truncation steps down: -0.95 dB becomes about -1.03 and gives -1
    // (value 125), where no offset would give 0 (value 126).
    constexpr float kGainReductionOffsetDb = -0.08f;

    uint8_t valueFromLevel(int32_t kind, float level)
    {
        switch (kind) {
        case MeterGroup::kLevelMinus18:
            return meterValueFromLevel(level * kMinus18Db, 0.0f);
        case MeterGroup::kGainReduction:
            return meterValueFromLevel(level, kGainReductionOffsetDb);
        default:
            return meterValueFromLevel(level, 0.0f);
        }
    }

    // Two kinds add 126, so that 0 lands on full scale and a gain reduction byte of -6 gives 120.
    // In the default case -18 + 144 = 126 and -127 + 144 = 17, while -128 is taken as no signal
    // instead of 16.
    uint8_t valueFromConsoleByte(int32_t kind, int8_t byte)
    {
        const int32_t s = byte;
        switch (kind) {
        case MeterGroup::kLevelMinus18:
            if (s > 0)
                return kMeterOver;
            // Without this floor -127 + 126 = -1 would wrap to 255 in the cast.
            return s < -126 ? kMeterSilent : static_cast<uint8_t>(s + 126);
        case MeterGroup::kGainReduction:
            if (s >= 0)
                return kMeterFullScale;
            return s < -126 ? kMeterSilent : static_cast<uint8_t>(s + 126);
        case MeterGroup::kRaw:
            return static_cast<uint8_t>(byte);
        default:
            // The console sends its level meters 18 dB up: -18 is full scale.
            if (s >= -17)
                return kMeterOver;
            return s == -128 ? kMeterSilent : static_cast<uint8_t>(s + 144);
        }
    }
} // namespace

MeterPool::MeterPool() = default;
MeterPool::~MeterPool() = default;

int32_t MeterPool::defineGroup(
    uint32_t group, const char* name, int32_t kind, uint32_t count, uint32_t fallStep, uint32_t holdTime)
{
    try {
        // A number past the end grows the table and leaves null slots for the numbers skipped,
        // which findGroup answers as null.
        if (m_Groups.size() <= group)
            m_Groups.resize(static_cast<size_t>(group) + 1);
    } catch (const std::exception&) {
        return kFailed;
    }
    // The slot is replaced before define can refuse, so the former group is gone either way; a
    // failed allocation leaves null here.
    m_Groups[group].reset(new (std::nothrow) MeterGroup);
    if (!m_Groups[group])
        return kFailed;
    return m_Groups[group]->define(name, kind, count, fallStep, holdTime);
}

void MeterPool::resetLevels()
{
    for (const auto& group : m_Groups) {
        if (group)
            group->reset();
    }
}

const MeterGroup* MeterPool::group(uint32_t group) const
{
    return findGroup(group);
}

MeterGroup* MeterPool::findGroup(uint32_t group) const
{
    return group < m_Groups.size() ? m_Groups[group].get() : nullptr;
}

int32_t MeterPool::applyValue(MeterGroup& group, uint32_t position, uint8_t value, bool peakOnly, uint32_t now)
{
    if (peakOnly)
        return group.updatePeak(position, value, now);
    // peakHoldOn is read again for each value, so a change during an array update acts on the
    // points still to come.
    return group.update(position, value, now, peakHoldOn.load(std::memory_order_relaxed));
}

int32_t MeterPool::setLevel(uint32_t group, uint32_t position, float level, bool peakOnly)
{
    MeterGroup* target = findGroup(group);
    if (!target)
        return kFailed;
    return applyValue(*target, position, valueFromLevel(target->kind(), level), peakOnly, osGetMilliseconds());
}

int32_t MeterPool::setMeterValue(uint32_t group, uint32_t position, uint8_t value, bool peakOnly)
{
    MeterGroup* target = findGroup(group);
    if (!target)
        return kFailed;
    return applyValue(*target, position, value, peakOnly, osGetMilliseconds());
}

template <typename Element, typename Convert>
int32_t MeterPool::applyArray(
    uint32_t group, uint32_t first, const Element* elements, uint32_t count, bool peakOnly, Convert convert)
{
    MeterGroup* target = findGroup(group);
    if (!target || !elements || count == 0)
        return kFailed;
    const uint32_t now = osGetMilliseconds();
    // The sum is 64-bit so that it cannot wrap, and last cuts the run at the group's end: first 6
    // and count 4 in a group of 8 fill positions 6 and 7 from elements 0 and 1. A first beyond the
    // end updates nothing and answers 0.
    const uint64_t end = static_cast<uint64_t>(first) + count;
    const uint64_t last = end < target->count() ? end : target->count();
    int32_t result = 0;
    for (uint64_t position = first; position < last; ++position) {
        const uint8_t value = convert(target->kind(), elements[position - first]);
        result |= applyValue(*target, static_cast<uint32_t>(position), value, peakOnly, now);
    }
    return result;
}

int32_t MeterPool::setLevels(uint32_t group, uint32_t first, const float* levels, uint32_t count, bool peakOnly)
{
    return applyArray(group, first, levels, count, peakOnly, valueFromLevel);
}

int32_t MeterPool::setMeterValues(uint32_t group, uint32_t first, const uint8_t* values, uint32_t count, bool peakOnly)
{
    return applyArray(group, first, values, count, peakOnly, [](int32_t, uint8_t value) { return value; });
}

int32_t MeterPool::setConsoleMeterValues(
    uint32_t group, uint32_t first, const int8_t* bytes, uint32_t count, bool peakOnly)
{
    return applyArray(group, first, bytes, count, peakOnly, valueFromConsoleByte);
}

} // namespace METERPOOL
