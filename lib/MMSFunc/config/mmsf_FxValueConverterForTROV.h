#pragma once

#include <cstdint>

namespace MMSFUNC {

// How one effect parameter of the other console family becomes this console's value.
enum class FxValueConversion : uint8_t {
    Unchanged,
    RateTable, // v x 0.05 + 0.05 Hz onto the modulation-frequency steps (0.00 .. 39.70)
    ZeroTo50Table, // v / 10 onto the modulation-delay steps (0.0 .. 50.0)
    TenthTo400Table, // v / 10 onto the pitch-delay steps (0.1 .. 400.0)
    TenthTo20Table, // v / 10 onto the room-size steps (0.1 .. 20.0)
    TenthTo200Table, // v / 10 onto the initial-delay steps (0.1 .. 200.0)
    TimesTwoPlusTwo, // 2v + 2 (phaser stages)
};

// The converted value: a step index 0 .. 127 for the table conversions. The step is found by
// plain bisection and is not always the nearest one: the console converts the same way, and
// imported values must come out as they do there.
int32_t convertFxValueForTROV(FxValueConversion conversion, int32_t value);

} // namespace MMSFUNC
