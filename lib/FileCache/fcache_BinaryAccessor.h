#pragma once

#include <cstdint>

// Fixed-width fields in byte buffers. Functions that fail answer 0x80000000.
namespace FILECACHE {
namespace BinaryAccessor {

    // The unsigned value of a 1-, 2- or 4-byte field; 0 for a null pointer or another width.
    uint32_t getUInt(const uint8_t* field, uint32_t width, bool bigEndian);
    // Stores the low width bytes of the value.
    int32_t putUInt(uint8_t* field, uint32_t width, uint32_t value, bool bigEndian);

    // n rounded up to a multiple of 4 (0 stays 0); 64-bit so that no 32-bit length wraps.
    uint64_t alignedSize(uint64_t n);
    uint32_t paddingSize(uint64_t n);

    int32_t fill(uint8_t* buffer, uint32_t length, uint8_t byte);
    // At most targetSize - 1 bytes of the source (up to its terminator), then a terminator.
    int32_t copyText(char* target, uint32_t targetSize, const char* source, uint32_t sourceLength);
    // The text up to its terminator or the width, zero-filled; a full-width text has no terminator.
    int32_t copyTextPadded(uint8_t* target, uint32_t width, const char* text);
    int32_t copyBytesPadded(uint8_t* target, uint32_t width, const uint8_t* source, uint32_t length);

    // XOR of every byte with the key; the same operation both ways.
    int32_t scramble(uint8_t* buffer, uint32_t length, uint8_t key);
    int32_t unscramble(uint8_t* buffer, uint32_t length, uint8_t key);

} // namespace BinaryAccessor
} // namespace FILECACHE
