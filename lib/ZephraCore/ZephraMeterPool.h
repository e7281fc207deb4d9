#pragma once

#include "meterpool/MeterPool.h"

#include <cstdint>

namespace ZEPHRA {

// The console's meter pool: one group per meter category (91, ids 0..90, "METERCAT_..."),
// and the map from a channel class and a metering point in the signal chain to a category.
class ZephraMeterPool : public METERPOOL::MeterPool {
public:
    static constexpr int32_t kCategoryCount = 91;
    // The class has no meter at that point.
    static constexpr int32_t kNoCategory = 92;
    static constexpr int32_t kPointCount = 21;

    static ZephraMeterPool& getInstance();

    // Classes 0..9 (input, stereo in, FX return, mix, matrix, FX bus, stereo, monitor, cue,
    // oscillator) by point 0..20; classes 10..23 have one category each; anything else
    // kNoCategory.
    static int32_t getMeterIndex(int32_t channelClass, int32_t point);
    // The metering point a point setting 0..2 taps on a channel's input or output side; -1 for any
    // other setting.
    static int32_t pointOfSetting(bool outputSide, int32_t setting);
    // Whether any metering point of a class 0..9 reads over (127) at the position.
    bool isOver(int32_t channelClass, int32_t position) const;

private:
    ZephraMeterPool();
};

} // namespace ZEPHRA
