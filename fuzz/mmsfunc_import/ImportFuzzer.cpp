// Feeds arbitrary bytes as the "Process" block of an imported scene to the head-amp clamp.
// Besides not crashing: a refused image stays as it was, and an accepted one is already
// clamped, so a second run accepts it and changes nothing.
#include <cstdint>
#include <cstring>
#include <vector>

#include "MMSFunc/config/mmsf_MixingDataConverterForTROV.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1u << 20)
        return 0;
    const auto length = static_cast<uint32_t>(size);
    std::vector<uint8_t> image(data, data + size);
    if (headAmpGainClampForTROV(image.data(), length) != 0) {
        require(std::memcmp(image.data(), data, size) == 0);
        return 0;
    }
    const std::vector<uint8_t> clamped = image;
    require(headAmpGainClampForTROV(image.data(), length) == 0);
    require(image == clamped);
    return 0;
}
