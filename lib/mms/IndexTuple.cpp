/*
 * Steps an index tuple in place through the ranges between two bounds, checking every level before
 * the first write.
 */
#include "mms/IndexTuple.h"

#include "mms/MmsResult.h"

int32_t mmsNextIndexTuple(uint32_t* current, const uint32_t* first, const uint32_t* last, uint32_t count)
{
    if (count > 0 && (current == nullptr || first == nullptr || last == nullptr))
        return MMS::kResultBadArgument;
    for (uint32_t level = 0; level < count; ++level) {
        if (last[level] < first[level])
            return MMS::kResultBadArgument;
    }
    for (uint32_t level = 0; level < count; ++level) {
        if (current[level] < first[level] || current[level] > last[level])
            return MMS::kResultNoPath;
    }
    // With first {0,0} and last {1,2}, {0,2} resets its last level and carries to {1,0}. A count
    // of 0 skips the loop and is refused.
    for (uint32_t level = count; level-- > 0;) {
        if (current[level] < last[level]) {
            ++current[level];
            return MMS::kResultOk;
        }
        current[level] = first[level];
    }
    return MMS::kResultRefused;
}
