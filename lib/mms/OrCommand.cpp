/*
 * ORs one byte range into another, in 64-byte blocks where the ranges are disjoint and byte by
 * byte for the rest.
 */
#include "mms/OrCommand.h"

#include <cstring>

#include "mms/MmsResult.h"

namespace MMS {

namespace {

    constexpr uint32_t kBlockSize = 64;

    // The ranges are half-open, so buffers that merely touch do not overlap.
    bool overlap(const uint8_t* target, const uint8_t* source, uint32_t count)
    {
        return target < source + count && source < target + count;
    }

} // namespace

int32_t OrCommand::merge(uint8_t* target, const uint8_t* source, uint32_t count)
{
    // Tested before the pointers, so an empty merge succeeds even with null.
    if (count == 0)
        return kResultOk;
    if (target == nullptr || source == nullptr)
        return kResultFailed;
    // Never passes count, so count - done cannot wrap. For 150 disjoint bytes, two blocks cover
    // 128 and the byte loop the last 22.
    uint32_t done = 0;
    if (!overlap(target, source, count)) {
        // Whole blocks through words: the compiler turns this into wide loads.
        for (; count - done >= kBlockSize; done += kBlockSize) {
            uint64_t a[kBlockSize / 8];
            uint64_t b[kBlockSize / 8];
            std::memcpy(a, target + done, kBlockSize);
            std::memcpy(b, source + done, kBlockSize);
            for (uint32_t i = 0; i < kBlockSize / 8; ++i)
                a[i] |= b[i];
            std::memcpy(target + done, a, kBlockSize);
        }
    }
    // Overlapping buffers are merged here entirely, in ascending order, so a byte already merged
    // may be read again as source.
    for (; done < count; ++done)
        target[done] |= source[done];
    return kResultOk;
}

} // namespace MMS
