// Arbitrary bytes as a discovered device's payload: the texts found never reach
// past the payload, and written back they give the bytes they came from.
#include "ZephraCore/ZephraKSDPPayload.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint32_t length = size > 1024 ? 1024 : static_cast<uint32_t>(size);
    const std::vector<std::string> texts = ZEPHRA::splitPayloadTexts(data, length);
    std::vector<uint8_t> written;
    for (const std::string& text : texts) {
        check(text.size() <= 255);
        ZEPHRA::appendPayloadText(&written, text);
    }
    check(written.size() <= length);
    check(written.empty() || std::memcmp(written.data(), data, written.size()) == 0);
    // What is left is one incomplete text at most.
    if (written.size() < length)
        check(data[written.size()] > length - written.size() - 1);
    return 0;
}
