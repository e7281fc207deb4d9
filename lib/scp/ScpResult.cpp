/*
 * Folds two results into one by sign first and then by size, so that a loop can collect many.
 */
#include "scp/ScpResult.h"

namespace SCP {

int32_t mergeResults(int32_t first, int32_t second)
{
    if (second < 0) {
        if (first >= 0)
            return second;
        // Without the top bit, 0x80000005 and 0x80000004 compare as 5 and 4, and the second is
        // returned.
        const uint32_t firstCode = static_cast<uint32_t>(first) & 0x7FFFFFFFu;
        const uint32_t secondCode = static_cast<uint32_t>(second) & 0x7FFFFFFFu;
        return secondCode < firstCode ? second : first;
    }
    if (first < 0)
        return first;
    return second > first ? second : first;
}

} // namespace SCP
