#pragma once

#include <cstdint>

namespace ZEPHRA {

// The input port an input-side channel reads on each source family, 0-based; -1 when the channel
// has none (another kind, a negative index, or an index beyond the family's map). Kind 4 counts
// after the first input range; a stereo input's index counts both sides (stereo input 2 right
// is 3).
int32_t builtInInputPortOfChannel(int32_t kind, int32_t index);
int32_t usbInputPortOfChannel(int32_t kind, int32_t index);
int32_t slotInputPortOfChannel(int32_t kind, int32_t index);

} // namespace ZEPHRA
