#pragma once

#include <cstdint>

namespace Expression {

// Positions around a centre: 0 sits at 180, the minimum at 30 and the maximum at 330, each
// side linear on its own (EQ gain and pan).
namespace CentreScale {

    // 0x80000005 when the side of the value has no span (minimum or maximum 0).
    int32_t toPosition(uint32_t& position, int64_t value, int64_t minimum, int64_t maximum);
    int64_t fromPosition(uint32_t position, int64_t minimum, int64_t maximum);

} // namespace CentreScale

} // namespace Expression
