// Feeds untrusted module replies to the recorder's decoders against a fresh state object.
// Input: one flag byte (bit 0: an entry limit of 2), then records of command id, reply result,
// 16-bit big-endian payload length and the payload (cut short at the end of the input).
#include "RecPlay/Core/RecPlayCommandManager.h"
#include "RecPlay/Core/RecPlayData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    RecPlay::RecPlayData state(nullptr, (data[0] & 1) != 0 ? 2 : RecPlay::RecPlayData::kNoLimit);
    RecPlay::RecPlayCommandHolder holder;
    size_t at = 1;
    while (at + 4 <= size) {
        const uint8_t id = data[at];
        const uint8_t result = data[at + 1];
        const size_t wanted = size_t(data[at + 2]) << 8 | data[at + 3];
        at += 4;
        const size_t length = std::min(wanted, size - at);
        // A copy of exactly the payload, so a read past its length is caught.
        std::unique_ptr<uint8_t[]> payload(new uint8_t[length == 0 ? 1 : length]);
        if (length != 0)
            std::memcpy(payload.get(), data + at, length);
        at += length;
        if (RecPlay::IRecPlayCommand* command = holder.find(id)) {
            int32_t code = 0;
            command->decode(code, &state, result, payload.get(), uint32_t(length));
        }
    }
    return 0;
}
