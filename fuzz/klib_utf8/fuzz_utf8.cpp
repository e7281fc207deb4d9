// Walks arbitrary bytes with the UTF-8 and UTF-16 decoders and checks that every step stays within
// the input, yields a valid code point and, when it succeeds, survives a re-encoding.
#include <cstddef>
#include <cstdint>

#include "klib/KUnicode.h"

using KLIB::KUnicode;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The closed set of results both decoders may give; any other code traps in the callers.
bool knownResult(int32_t result)
{
    return result == 0 || result == KUnicode::kInputTooShort || result == KUnicode::kMalformed ||
           result == KUnicode::kOutOfRange;
}

void walkUtf8(const uint8_t* data, uint32_t size)
{
    uint32_t offset = 0;
    // Each step consumes at most what is left, so offset never passes size and size - offset
    // cannot wrap.
    while (offset < size) {
        KUnicode character;
        uint32_t consumed = 0;
        const int32_t result = character.decodeUtf8(data + offset, size - offset, &consumed);
        check(knownResult(result));
        check(consumed <= size - offset);
        // Checked before the result is looked at: a failed decode must also leave a code point
        // below the limit.
        check(character.getCodePoint() < KUnicode::kLimit);
        if (result == 0) {
            // UTF-8 needs at most four bytes for a code point, so a correct encoder always fits
            // here.
            uint8_t bytes[4];
            uint32_t written = 0;
            check(character.encodeUtf8(bytes, sizeof(bytes), &written) == 0);
            KUnicode again;
            uint32_t used = 0;
            // The second decode must use exactly the bytes written and give an equal character.
            // Comparing characters, not source bytes, ties the check to the meaning of the
            // sequence.
            check(again.decodeUtf8(bytes, written, &used) == 0 && again == character && used == written);
        }
        if (consumed == 0)
            break;  // a sequence cut by the end of the input
        // Malformed input moves on as well, provided the decoder reported a length for it, so the
        // bytes behind a bad sequence are still tested.
        offset += consumed;
    }
}

void walkWide(const uint8_t* data, uint32_t size, bool bigEndian)
{
    uint32_t offset = 0;
    while (offset < size) {
        KUnicode character;
        uint32_t consumed = 0;
        const int32_t result = bigEndian ? character.decodeWideBE(data + offset, size - offset, &consumed)
                                         : character.decodeWideLE(data + offset, size - offset, &consumed);
        check(knownResult(result));
        check(consumed <= size - offset);
        check(character.getCodePoint() < KUnicode::kLimit);
        if (consumed == 0)
            break;
        offset += consumed;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The walkers count in 32 bits; clamping keeps a larger size from wrapping to a small one.
    const auto count = static_cast<uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
    walkUtf8(data, count);
    walkWide(data, count, true);
    walkWide(data, count, false);
    return 0;
}
