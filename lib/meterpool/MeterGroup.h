#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace METERPOOL {

// One meter category: a displayed level per meter point, and a held peak per point when the
// group has a hold time. One thread writes, others read; the bytes are atomics so a reader
// always sees a whole value without a lock.
class MeterGroup {
public:
    enum Kind : int32_t {
        kLevel = 1, // level meter
        kLevelMinus18 = 2, // level meter read 18 dB lower
        kGainReduction = 3, // rests at full scale
        kRaw = 4, // meter values taken as they come
    };

    MeterGroup();
    ~MeterGroup();
    MeterGroup(const MeterGroup&) = delete;
    MeterGroup& operator=(const MeterGroup&) = delete;

    // Allocates the arrays of an empty group; 0x80000000 for a kind outside 1..4, a fall step
    // outside 1..127, a count of 0 or a failed allocation (the group then stays empty).
    int32_t define(const char* name, int32_t kind, uint32_t count, uint32_t fallStep, uint32_t holdTime);

    // One meter point: the level rises at once and falls by at most the fall step; a peak
    // above the held one is taken, a lower one only after the hold time unless holdPeaks.
    // 0x80000000 for a position outside the group.
    int32_t update(uint32_t position, uint8_t value, uint32_t now, bool holdPeaks);
    // Only the peak: raised when the value is above it. 0 also when the group keeps no peaks.
    int32_t updatePeak(uint32_t position, uint8_t value, uint32_t now);
    // Levels to rest (full scale for gain reduction, else silent); peaks and times to 0.
    void reset();

    const char* name() const { return m_Name; }
    int32_t kind() const { return m_Kind; }
    uint32_t count() const { return m_Count; }
    uint32_t fallStep() const { return m_FallStep; }
    uint32_t holdTime() const { return m_HoldTime; }
    bool hasLevels() const { return m_Levels != nullptr; }
    bool hasPeaks() const { return m_Peaks != nullptr; }
    // 0 for a position outside the group (or a group without peaks).
    uint8_t level(uint32_t position) const;
    uint8_t peak(uint32_t position) const;

private:
    uint8_t restingLevel() const;

    const char* m_Name = "";
    int32_t m_Kind = 0;
    std::unique_ptr<std::atomic<uint8_t>[]> m_Levels;
    std::unique_ptr<std::atomic<uint8_t>[]> m_Peaks;
    std::unique_ptr<uint32_t[]> m_PeakTimes; // touched by the writer only
    uint32_t m_Count = 0;
    uint32_t m_FallStep = 0;
    uint32_t m_HoldTime = 0;
};

} // namespace METERPOOL
