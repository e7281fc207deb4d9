#pragma once

#include <cstdint>

// MD5 digest (RFC 1321).
struct Md5Context
{
    uint32_t state[4];
    uint32_t bitCount[2];  // message length in bits, low word first
    uint8_t block[64];
};

constexpr uint32_t kMd5DigestSize = 16;

// Each answers 0, or 0x80000000 for a null context, digest, or null bytes with a count.
int32_t md5Init(Md5Context* context);
int32_t md5Update(Md5Context* context, const void* bytes, uint32_t count);
// Pads, writes the digest in the standard byte order and zeroes the context.
int32_t md5Final(uint8_t digest[kMd5DigestSize], Md5Context* context);
