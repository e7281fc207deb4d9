/*
 * Accepts a loaded image only after its byte sum and then its trailer pass, stopping at the first
 * failure, so one call adds at most one reason.
 */
#include "ZephraCore/ZephraFirmwareHolder.h"

#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr int32_t kNothingLoaded = static_cast<int32_t>(0x80000004);
    constexpr int32_t kBadChecksum = static_cast<int32_t>(0x80000001);
    constexpr int32_t kBadTrailer = static_cast<int32_t>(0x80000002);
    constexpr char kTrailer[] = "Korvan TZ8 series";
    constexpr uint32_t kTrailerLength = sizeof kTrailer - 1;

    bool refuse(int32_t* result, int32_t reason)
    {
        if (result)
            *result |= reason;
        return false;
    }

    uint8_t byteSum(const uint8_t* data, uint32_t size)
    {
        // Wide partial sums: the low byte of the total is the 8-bit sum.
        uint32_t sum = 0;
        for (uint32_t i = 0; i < size; ++i)
            sum += data[i];
        return static_cast<uint8_t>(sum);
    }

} // namespace

bool ZephraFirmwareHolder::isLoaded(int32_t* result) const
{
    const uint8_t* data = content();
    if (!data || size() == 0)
        return refuse(result, kNothingLoaded);
    // Cleared only once content is present; the nothing-loaded reason above is ORed onto the
    // caller's value.
    if (result)
        *result = 0;
    // The sum covers the trailer too, so changing any part of the image means rebalancing it to 0.
    if (byteSum(data, size()) != 0)
        return refuse(result, kBadChecksum);
    // The length test must come first, or the subtraction would point before the data.
    if (size() < kTrailerLength || std::memcmp(data + size() - kTrailerLength, kTrailer, kTrailerLength) != 0)
        return refuse(result, kBadTrailer);
    return true;
}

} // namespace ZEPHRA
