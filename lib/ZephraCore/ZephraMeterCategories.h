#pragma once

#include <cstdint>

namespace ZEPHRA {

// The settings of one meter category of the console.
struct MeterCategory {
    const char* name; // "METERCAT_IN_PRE_DG", ...
    int32_t kind; // METERPOOL::MeterGroup::Kind
    uint32_t points;
    uint32_t falloff;
    uint32_t holdTimeMs;
};

// Category 0..90; an empty category (no name, no points) for any other id.
MeterCategory meterCategory(int32_t id);

} // namespace ZEPHRA
