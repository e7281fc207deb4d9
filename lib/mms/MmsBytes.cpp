/*
 * Small stateless helpers for byte order, digest text, type codes and floating-point remainders;
 * none of them calls another.
 */
#include "mms/MmsBytes.h"

#include <cmath>
#include <cstring>

#include "klib/Md5.h"
#include "mms/MmsResult.h"

bool mmsIsHostBigEndian()
{
    const uint8_t bytes[4] = {1, 2, 3, 4};
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    // A little-endian host reads the same four bytes as 0x04030201.
    return word == 0x01020304u;
}

void mmsSwapBytes(uint8_t* bytes, uint32_t size)
{
    if (bytes == nullptr || (size != 2 && size != 4 && size != 8))
        return;
    // Stops at the middle: for size 4 it swaps 0 with 3 and 1 with 2, and going on would swap them
    // back.
    for (uint32_t i = 0; i < size / 2; ++i) {
        const uint8_t byte = bytes[i];
        bytes[i] = bytes[size - 1 - i];
        bytes[size - 1 - i] = byte;
    }
}

int32_t mmsDigestText(char text[32], const void* bytes, uint32_t count)
{
    if (text == nullptr)
        return MMS::kResultBadArgument;
    Md5Context context;
    uint8_t digest[kMd5DigestSize];
    // The chain stops at the first failing step, before any character is written, so text keeps
    // its old content on failure.
    if (md5Init(&context) != 0 || md5Update(&context, bytes, count) != 0 || md5Final(digest, &context) != 0)
        return MMS::kResultBadArgument;
    static const char kHex[] = "0123456789abcdef";
    for (uint32_t i = 0; i < kMd5DigestSize; ++i) {
        // High half first: the byte 0xA5 becomes 'a' and then '5'.
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    return MMS::kResultOk;
}

int32_t mmsTypeClass(uint32_t* valueClass, uint32_t* size, uint32_t type, uint32_t textLength)
{
    if (valueClass == nullptr || size == nullptr)
        return MMS::kResultBadArgument;
    // Taken out before the split, which would give class 1 with size 0.
    if (type == 0x100) {
        *valueClass = 1;
        *size = 1;
        return MMS::kResultOk;
    }
    // For example 0x304 gives class 3 and size 4; bits above the low 16 are ignored.
    const uint32_t high = (type >> 8) & 0xFF;
    *size = type & 0xFF;
    switch (high) {
    case 0:
    case 1:
    case 3:
        *valueClass = high;
        break;
    case 2:
        *valueClass = 2;
        *size = textLength;
        break;
    default:
        *valueClass = 5;
        break;
    }
    return MMS::kResultOk;
}

double mmsFloatRemainder(double a, double b)
{
    // std::trunc instead of a cast to a 32-bit integer: the cast is undefined beyond its range.
    return a - std::trunc(a / b) * b;
}
