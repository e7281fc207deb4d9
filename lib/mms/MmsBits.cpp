/*
 * Tests, sets and searches bits in byte maps whose first bit is the most significant of byte 0.
 * Range calls work bit by bit up to a byte boundary, then on larger units, then on the leftover
 * bits, so nothing outside the range is changed.
 */
#include "mms/MmsBits.h"

#include <cstring>

#include "mms/MmsResult.h"

namespace {

// Eight map bytes as one word, the map's first bit as the word's most significant one.
inline uint64_t bigEndianWord(const uint8_t* bytes)
{
    // Byte 0 ends up on top whatever the host's byte order, so counting leading zeros gives the
    // map's own bit order.
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | bytes[i];
    return word;
}

// The position of the first set bit of a non-zero word, counted from the most significant one.
inline uint32_t leadingBit(uint64_t word)
{
    // The builtin is undefined for 0, so callers test the word first.
    return static_cast<uint32_t>(__builtin_clzll(word));
}
} // namespace

bool mmsBitTest(const uint8_t* map, uint32_t bit)
{
    return map != nullptr && (map[bit / 8] & mmsBitMask(bit)) != 0;
}

int32_t mmsBitSet(uint8_t* map, uint32_t bit, bool on)
{
    if (map == nullptr)
        return MMS::kResultOk;
    uint8_t& byte = map[bit / 8];
    const bool wasSet = (byte & mmsBitMask(bit)) != 0;
    if (on) {
        byte |= mmsBitMask(bit);
        return MMS::kStatusChanged;
    }
    byte &= static_cast<uint8_t>(~mmsBitMask(bit));
    return wasSet ? MMS::kStatusChanged : MMS::kResultOk;
}

int32_t mmsBitRangeSet(uint8_t* map, uint32_t first, uint32_t count, bool on)
{
    if (map == nullptr)
        return MMS::kResultOk;
    // 64-bit positions keep first + count from wrapping.
    uint64_t bit = first;
    const uint64_t end = static_cast<uint64_t>(first) + count;
    // For first 5 and count 14, bits 5 to 7 go singly, byte 1 by memset, and bits 16 to 18 singly.
    while (bit < end && bit % 8 != 0)
        mmsBitSet(map, static_cast<uint32_t>(bit++), on);
    const uint64_t wholeBytes = (end - bit) / 8;
    if (wholeBytes > 0) {
        std::memset(map + bit / 8, on ? 0xFF : 0x00, static_cast<size_t>(wholeBytes));
        bit += wholeBytes * 8;
    }
    while (bit < end)
        mmsBitSet(map, static_cast<uint32_t>(bit++), on);
    return MMS::kStatusChanged;
}

bool mmsBitRangeAny(const uint8_t* map, uint32_t first, uint32_t count)
{
    const uint64_t end = static_cast<uint64_t>(first) + count;
    return mmsBitFindNext(map, first, end) < end;
}

uint64_t mmsBitFindNext(const uint8_t* map, uint64_t first, uint64_t end)
{
    if (map == nullptr)
        return end;
    uint64_t bit = first;
    for (; bit < end && bit % 8 != 0; ++bit) {
        if (mmsBitTest(map, static_cast<uint32_t>(bit)))
            return bit;
    }
    for (; bit + 64 <= end; bit += 64) {
        const uint64_t word = bigEndianWord(map + bit / 8);
        if (word != 0)
            return bit + leadingBit(word);
    }
    for (; bit + 8 <= end; bit += 8) {
        const uint8_t byte = map[bit / 8];
        // The byte is widened to 64 bits, which adds 56 leading zeros: 0x20 counts 58, giving bit
        // 2 of the byte.
        if (byte != 0)
            return bit + leadingBit(byte) - 56;
    }
    for (; bit < end; ++bit) {
        if (mmsBitTest(map, static_cast<uint32_t>(bit)))
            return bit;
    }
    return end;
}
