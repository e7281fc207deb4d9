// Loads untrusted bytes as a firmware image file and runs the console's image check over it;
// the check must agree with a plain recomputation and never read outside the content.
#include "ZephraCore/ZephraFirmwareHolder.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string& imageFolder()
{
    return FuzzSupport::scratchFolder("zcore-firmware");
}

bool expectedValid(const uint8_t* data, size_t size)
{
    static const char kTrailer[] = "Korvan TZ8 series";
    const size_t trailerLength = sizeof kTrailer - 1;
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    return size >= trailerLength && sum == 0 && std::memcmp(data + size - trailerLength, kTrailer, trailerLength) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = imageFolder() + "/TZ8V100a.bin";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    ZEPHRA::ZephraFirmwareHolder holder;
    if (holder.load(imageFolder().c_str(), "TZ8", "bin") != 0)
        std::abort();
    int32_t result = 0;
    const bool valid = holder.isLoaded(&result);
    if (size > 0 && valid != expectedValid(data, size))
        std::abort();
    if (valid != (result == 0))
        std::abort();
    holder.unload(false);
    return 0;
}
