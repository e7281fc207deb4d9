#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace METERPOOL {

class MeterGroup;

// While on, peaks never expire: they only rise until the levels are reset. The console link
// sets it whenever meter data arrives.
extern std::atomic<bool> peakHoldOn;

// The current level meters as one byte per meter point, in groups numbered by meter category.
// One thread writes; readers take the bytes of a group directly (MeterGroup::level, ::peak).
// Groups are defined before readers start and live as long as the pool.
//
// Every operation answers 0 or 0x80000000. Array forms update the positions that lie inside
// the group and answer the OR of the element results; an undefined group, a null array or a
// count of 0 answers 0x80000000.
class MeterPool {
public:
    MeterPool();
    virtual ~MeterPool();
    MeterPool(const MeterPool&) = delete;
    MeterPool& operator=(const MeterPool&) = delete;

    // From a linear level (1.0 = full scale), converted by the group's kind.
    virtual int32_t setLevel(uint32_t group, uint32_t position, float level, bool peakOnly);
    virtual int32_t setMeterValue(uint32_t group, uint32_t position, uint8_t value, bool peakOnly);
    virtual int32_t setLevels(uint32_t group, uint32_t first, const float* levels, uint32_t count, bool peakOnly);
    virtual int32_t setMeterValues(
        uint32_t group, uint32_t first, const uint8_t* values, uint32_t count, bool peakOnly);
    // From the console's raw signed meter bytes, converted by the group's kind.
    virtual int32_t setConsoleMeterValues(
        uint32_t group, uint32_t first, const int8_t* bytes, uint32_t count, bool peakOnly);

    // Replaces the group of that number. A refused definition leaves an empty group (count 0)
    // there, so later updates of it fail.
    int32_t defineGroup(
        uint32_t group, const char* name, int32_t kind, uint32_t count, uint32_t fallStep, uint32_t holdTime);
    // Every level to rest, every peak to 0.
    void resetLevels();

    // The group of that number, or null when there is none.
    const MeterGroup* group(uint32_t group) const;
    uint32_t groupCount() const { return static_cast<uint32_t>(m_Groups.size()); }

private:
    MeterGroup* findGroup(uint32_t group) const;
    int32_t applyValue(MeterGroup& group, uint32_t position, uint8_t value, bool peakOnly, uint32_t now);
    template <typename Element, typename Convert>
    int32_t applyArray(
        uint32_t group, uint32_t first, const Element* elements, uint32_t count, bool peakOnly, Convert convert);

    std::vector<std::unique_ptr<MeterGroup>> m_Groups;
};

} // namespace METERPOOL
