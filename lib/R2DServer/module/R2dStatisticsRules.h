#pragma once

#include <cstdint>

class KVariant;

namespace R2D {

enum R2dStatisticsAction : uint32_t {
    R2dActionAccumulate = 0x01,
    R2dActionMaximum = 0x02,
    R2dActionMinimum = 0x04,
    R2dActionCopy = 0x08,
    R2dActionHistogram = 0x10,
    R2dActionCount = 0x20,
};

// One statistics rule: what a write of a source item does to its Stats items.
struct R2dStatisticsSlot {
    uint32_t slot;
    uint32_t actions;
    uint32_t accumulateItem;
    uint32_t maximumItem;
    uint32_t minimumItem;
    uint32_t copyItem;
    uint32_t histogramItem;
    uint32_t countItem;
    uint32_t maximumColumn;
    uint32_t minimumColumn;
};
constexpr uint32_t kR2dStatisticsSlotCount = 38;
const R2dStatisticsSlot* r2dStatisticsSlots();

// Sorts a value into one class of a histogram; classes are inclusive ranges.
class FreqDistClassInfo
{
public:
    virtual ~FreqDistClassInfo() = default;
    // Value type 0 compares as signed, 1 as unsigned, 3 as float; any other type, a value that is
    // not such a number or a class beyond the last gives false.
    virtual bool isInClass(uint32_t valueType, const KVariant& value, uint32_t classNumber) const = 0;
};

#define R2D_DECLARE_CLASS_SET(Name)                                                                                   \
    class Name final : public FreqDistClassInfo                                                                        \
    {                                                                                                                  \
    public:                                                                                                            \
        bool isInClass(uint32_t valueType, const KVariant& value, uint32_t classNumber) const override;               \
    };
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_Uptime)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_IntTemp)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_EnvTemp)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_EnvHumidity)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_PSTemp)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_PSInVolt)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_FanSpeed)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_CPULoad)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_DanteFreqOffset)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_AmpTemp)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_AmpOutVolt)
R2D_DECLARE_CLASS_SET(FreqDistClassInfo_AmpOutCurr)
#undef R2D_DECLARE_CLASS_SET

struct R2dHistogramInfo {
    uint32_t itemIndex;
    uint32_t valueType;  // 0 signed, 1 unsigned
    uint32_t classCount;
    const FreqDistClassInfo* classes;
};
constexpr uint32_t kR2dHistogramCount = 12;
const R2dHistogramInfo* r2dHistograms();
// The histogram row of the item, or null.
const R2dHistogramInfo* findR2dHistogram(uint32_t itemIndex);

} // namespace R2D
