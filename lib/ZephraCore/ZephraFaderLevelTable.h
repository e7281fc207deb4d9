#pragma once

#include <cstdint>

namespace ZEPHRA {

// The fader level of the 1024-entry level table nearest to level + offset (-32768, minus
// infinity, counts as -14400); a sum below -13800 gives -32768, a sum midway between two entries
// the lower one, a sum above the top the top entry.
int32_t levelToTableIndex(int32_t level, int32_t offset);

} // namespace ZEPHRA
