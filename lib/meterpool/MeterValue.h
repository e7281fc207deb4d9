#pragma once

#include <cstdint>

namespace METERPOOL {

// Meter values are one byte: 0 no signal (-126 dB or less), 1..125 = -125..-1 dB,
// 126 = 0 dB (full scale), 127 = over.
constexpr uint8_t kMeterSilent = 0;
constexpr uint8_t kMeterFullScale = 126;
constexpr uint8_t kMeterOver = 127;

// The meter value of a linear level (1.0 = full scale), shifted by offsetDb.
uint8_t meterValueFromLevel(float level, float offsetDb);
// Meter value back to dB: value - 126, and +1 for everything above 127.
int32_t meterValueToDb(uint32_t value);

} // namespace METERPOOL
