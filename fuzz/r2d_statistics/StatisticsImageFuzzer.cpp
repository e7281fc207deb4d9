// Feeds arbitrary bytes to the statistics-image reader of a filled store. Besides not reading
// past the given length, an accepted image must export back to the very same data bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "R2DServer/module/R2dParameterInfo.h"
#include "R2dTestOwner.h"

using Bytes = std::vector<uint8_t>;

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr uint32_t kDataStart = 48;  // header and block header

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    R2D::R2dParameterInfo store;
    require(fillR2dStore(store) == 0);
    const Bytes image(data, data + size);  // exactly sized, so a read past it is caught
    static const uint8_t kNothing = 0;  // an empty input still names a buffer: null data is refused earlier
    const uint8_t* bytes = image.empty() ? &kNothing : image.data();
    const int32_t result = store.importStatistics(bytes, static_cast<uint32_t>(image.size()));
    require(store.state() == R2D::R2dParameterInfo::Idle);
    if (result != 0)
        return 0;
    Bytes exported(store.statisticsSize());
    require(store.exportStatistics(exported.data(), static_cast<uint32_t>(exported.size())) == 0);
    const uint32_t dataBytes = static_cast<uint32_t>(exported.size()) - kDataStart - 4;
    require(image.size() >= kDataStart + dataBytes);
    require(std::memcmp(exported.data() + kDataStart, image.data() + kDataStart, dataBytes) == 0);
    return 0;
}
