#include "meterpool/MeterValue.h"

#include <cmath>

namespace METERPOOL {

namespace {
    constexpr float kLevelOfMinus126Db = 5.0118e-7f;
    constexpr int32_t kFloorDb = -126;
} // namespace

uint8_t meterValueFromLevel(float level, float offsetDb)
{
    if (level > 1.0f)
        return kMeterOver;
    if (level == 1.0f)
        return kMeterFullScale;
    // Zero, negative levels and NaN read as no signal.
    if (!(level >= kLevelOfMinus126Db))
        return kMeterSilent;
    const double db = 20.0 * std::log10(static_cast<double>(level)) + offsetDb - 0.0001;
    const int32_t n = static_cast<int32_t>(db); // truncates toward zero
    if (n <= kFloorDb)
        return kMeterSilent;
    // A positive offset could push a level below full scale past it.
    if (n > 0)
        return kMeterOver;
    return static_cast<uint8_t>(n + kMeterFullScale);
}

int32_t meterValueToDb(uint32_t value)
{
    if (value > kMeterOver)
        return 1;
    return static_cast<int32_t>(value) - kMeterFullScale;
}

} // namespace METERPOOL
