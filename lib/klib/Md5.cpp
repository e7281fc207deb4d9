#include "klib/Md5.h"

#include <cstring>

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

constexpr uint32_t kSineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr uint32_t kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

uint32_t rotateLeft(uint32_t value, uint32_t bits)
{
    return (value << bits) | (value >> (32 - bits));
}

uint32_t readLittleEndian(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

void writeLittleEndian(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = readLittleEndian(block + 4 * i);
    uint32_t a = state[0];
    uint32_t b = state[1];
    uint32_t c = state[2];
    uint32_t d = state[3];
    for (uint32_t i = 0; i < 64; ++i) {
        const uint32_t round = i / 16;
        uint32_t mixed = 0;
        uint32_t index = 0;
        switch (round) {
        case 0:
            mixed = (b & c) | (~b & d);
            index = i;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            index = (5 * i + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            index = (3 * i + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            index = (7 * i) % 16;
            break;
        }
        const uint32_t rotated = rotateLeft(a + mixed + kSineTable[i] + words[index], kShifts[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

uint32_t bufferedBytes(const Md5Context& context)
{
    return (context.bitCount[0] >> 3) & 0x3F;
}

void addLength(Md5Context& context, uint32_t count)
{
    const uint32_t bits = count << 3;
    context.bitCount[0] += bits;
    if (context.bitCount[0] < bits)
        ++context.bitCount[1];
    context.bitCount[1] += count >> 29;
}

void absorb(Md5Context& context, const uint8_t* input, uint32_t count)
{
    uint32_t used = bufferedBytes(context);
    addLength(context, count);
    while (count > 0) {
        const uint32_t take = count < 64 - used ? count : 64 - used;
        std::memcpy(context.block + used, input, take);
        used += take;
        input += take;
        count -= take;
        if (used == 64) {
            transform(context.state, context.block);
            used = 0;
        }
    }
}

} // namespace

int32_t md5Init(Md5Context* context)
{
    if (context == nullptr)
        return kFailure;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->bitCount[0] = 0;
    context->bitCount[1] = 0;
    std::memset(context->block, 0, sizeof(context->block));
    return 0;
}

int32_t md5Update(Md5Context* context, const void* bytes, uint32_t count)
{
    if (context == nullptr || (bytes == nullptr && count != 0))
        return kFailure;
    absorb(*context, static_cast<const uint8_t*>(bytes), count);
    return 0;
}

int32_t md5Final(uint8_t digest[kMd5DigestSize], Md5Context* context)
{
    if (digest == nullptr || context == nullptr)
        return kFailure;
    uint8_t length[8];
    writeLittleEndian(length, context->bitCount[0]);
    writeLittleEndian(length + 4, context->bitCount[1]);
    // Pad with 0x80 and zeros up to 56 bytes modulo 64, then the length.
    static constexpr uint8_t kPadding[64] = {0x80};
    const uint32_t used = bufferedBytes(*context);
    const uint32_t padLength = used < 56 ? 56 - used : 120 - used;
    absorb(*context, kPadding, padLength);
    absorb(*context, length, sizeof(length));
    for (int i = 0; i < 4; ++i)
        writeLittleEndian(digest + 4 * i, context->state[i]);
    std::memset(context, 0, sizeof(*context));
    return 0;
}
