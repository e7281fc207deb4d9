/*
 * Computes MD5 digests of messages that arrive in pieces of any size. The caller runs md5Init,
 * then md5Update as often as needed, then md5Final, all on one Md5Context, which holds the running
 * state, the bit count and the bytes of an unfinished block. The later two go through absorb,
 * which hands full 64-byte blocks to transform and keeps the rest. The fill level of the block is
 * not stored but derived from the bit count, so the two must change together.
 */
#include "klib/Md5.h"

#include <cstring>

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// bits must be 1 to 31, as the calls in transform keep it: with 0 the right shift would be by 32,
// which is undefined here.
uint32_t rotateLeft(uint32_t value, uint32_t bits)
{
    return (value << bits) | (value >> (32 - bits));
}

uint32_t readLittleEndian(const uint8_t* bytes)
{
    // Each byte is widened before its shift, as a plain int could be shifted into its sign bit.
    // Working bytewise makes the result independent of host byte order and alignment.
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

void writeLittleEndian(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The four round functions, in forms with one operation less than RFC 1321 writes them.
struct RoundF {
    // x selects bit by bit: where it is 1, z cancels out and y remains; where it is 0, z remains.
    static uint32_t mix(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
};
struct RoundG {
    static uint32_t mix(uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); }
};
struct RoundH {
    static uint32_t mix(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
};
struct RoundI {
    static uint32_t mix(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
};

// Only a changes. transform passes the four variables in rotated roles from call to call instead
// of moving their values. The sums wrap modulo 2^32, as the algorithm needs.
template <typename Round>
inline void step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, uint32_t sine, uint32_t shift)
{
    a = b + rotateLeft(a + Round::mix(b, c, d) + word + sine, shift);
}

// Written out step by step: digests of whole root images are on the path of every synchronisation,
// and the unrolled form lets the compiler keep words, sines and shifts as immediates.
void transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = readLittleEndian(block + 4 * i);
    uint32_t a = state[0];
    uint32_t b = state[1];
    uint32_t c = state[2];
    uint32_t d = state[3];

    step<RoundF>(a, b, c, d, w[0], 0xd76aa478, 7);
    step<RoundF>(d, a, b, c, w[1], 0xe8c7b756, 12);
    step<RoundF>(c, d, a, b, w[2], 0x242070db, 17);
    step<RoundF>(b, c, d, a, w[3], 0xc1bdceee, 22);
    step<RoundF>(a, b, c, d, w[4], 0xf57c0faf, 7);
    step<RoundF>(d, a, b, c, w[5], 0x4787c62a, 12);
    step<RoundF>(c, d, a, b, w[6], 0xa8304613, 17);
    step<RoundF>(b, c, d, a, w[7], 0xfd469501, 22);
    step<RoundF>(a, b, c, d, w[8], 0x698098d8, 7);
    step<RoundF>(d, a, b, c, w[9], 0x8b44f7af, 12);
    step<RoundF>(c, d, a, b, w[10], 0xffff5bb1, 17);
    step<RoundF>(b, c, d, a, w[11], 0x895cd7be, 22);
    step<RoundF>(a, b, c, d, w[12], 0x6b901122, 7);
    step<RoundF>(d, a, b, c, w[13], 0xfd987193, 12);
    step<RoundF>(c, d, a, b, w[14], 0xa679438e, 17);
    step<RoundF>(b, c, d, a, w[15], 0x49b40821, 22);

    // From here the words are taken in another order: index 1 + 5i modulo 16 in this round, 5 + 3i
    // in the next and 7i in the last, for i from 0 to 15.
    step<RoundG>(a, b, c, d, w[1], 0xf61e2562, 5);
    step<RoundG>(d, a, b, c, w[6], 0xc040b340, 9);
    step<RoundG>(c, d, a, b, w[11], 0x265e5a51, 14);
    step<RoundG>(b, c, d, a, w[0], 0xe9b6c7aa, 20);
    step<RoundG>(a, b, c, d, w[5], 0xd62f105d, 5);
    step<RoundG>(d, a, b, c, w[10], 0x02441453, 9);
    step<RoundG>(c, d, a, b, w[15], 0xd8a1e681, 14);
    step<RoundG>(b, c, d, a, w[4], 0xe7d3fbc8, 20);
    step<RoundG>(a, b, c, d, w[9], 0x21e1cde6, 5);
    step<RoundG>(d, a, b, c, w[14], 0xc33707d6, 9);
    step<RoundG>(c, d, a, b, w[3], 0xf4d50d87, 14);
    step<RoundG>(b, c, d, a, w[8], 0x455a14ed, 20);
    step<RoundG>(a, b, c, d, w[13], 0xa9e3e905, 5);
    step<RoundG>(d, a, b, c, w[2], 0xfcefa3f8, 9);
    step<RoundG>(c, d, a, b, w[7], 0x676f02d9, 14);
    step<RoundG>(b, c, d, a, w[12], 0x8d2a4c8a, 20);

    step<RoundH>(a, b, c, d, w[5], 0xfffa3942, 4);
    step<RoundH>(d, a, b, c, w[8], 0x8771f681, 11);
    step<RoundH>(c, d, a, b, w[11], 0x6d9d6122, 16);
    step<RoundH>(b, c, d, a, w[14], 0xfde5380c, 23);
    step<RoundH>(a, b, c, d, w[1], 0xa4beea44, 4);
    step<RoundH>(d, a, b, c, w[4], 0x4bdecfa9, 11);
    step<RoundH>(c, d, a, b, w[7], 0xf6bb4b60, 16);
    step<RoundH>(b, c, d, a, w[10], 0xbebfbc70, 23);
    step<RoundH>(a, b, c, d, w[13], 0x289b7ec6, 4);
    step<RoundH>(d, a, b, c, w[0], 0xeaa127fa, 11);
    step<RoundH>(c, d, a, b, w[3], 0xd4ef3085, 16);
    step<RoundH>(b, c, d, a, w[6], 0x04881d05, 23);
    step<RoundH>(a, b, c, d, w[9], 0xd9d4d039, 4);
    step<RoundH>(d, a, b, c, w[12], 0xe6db99e5, 11);
    step<RoundH>(c, d, a, b, w[15], 0x1fa27cf8, 16);
    step<RoundH>(b, c, d, a, w[2], 0xc4ac5665, 23);

    step<RoundI>(a, b, c, d, w[0], 0xf4292244, 6);
    step<RoundI>(d, a, b, c, w[7], 0x432aff97, 10);
    step<RoundI>(c, d, a, b, w[14], 0xab9423a7, 15);
    step<RoundI>(b, c, d, a, w[5], 0xfc93a039, 21);
    step<RoundI>(a, b, c, d, w[12], 0x655b59c3, 6);
    step<RoundI>(d, a, b, c, w[3], 0x8f0ccc92, 10);
    step<RoundI>(c, d, a, b, w[10], 0xffeff47d, 15);
    step<RoundI>(b, c, d, a, w[1], 0x85845dd1, 21);
    step<RoundI>(a, b, c, d, w[8], 0x6fa87e4f, 6);
    step<RoundI>(d, a, b, c, w[15], 0xfe2ce6e0, 10);
    step<RoundI>(c, d, a, b, w[6], 0xa3014314, 15);
    step<RoundI>(b, c, d, a, w[13], 0x4e0811a1, 21);
    step<RoundI>(a, b, c, d, w[4], 0xf7537e82, 6);
    step<RoundI>(d, a, b, c, w[11], 0xbd3af235, 10);
    step<RoundI>(c, d, a, b, w[2], 0x2ad7d2bb, 15);
    step<RoundI>(b, c, d, a, w[9], 0xeb86d391, 21);

    // Adding to the old state, rather than replacing it, chains this block to those before.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

uint32_t bufferedBytes(const Md5Context& context)
{
    // The low word suffices, since its wrap at 2^32 bits is a whole number of blocks.
    return (context.bitCount[0] >> 3) & 0x3F;
}

void addLength(Md5Context& context, uint32_t count)
{
    // The shift drops the top three bits of count, and the last line adds them to the high word: a
    // count of 0x20000000 gives 0 here and 1 there.
    const uint32_t bits = count << 3;
    context.bitCount[0] += bits;
    // An unsigned sum smaller than its addend has wrapped, which is the carry.
    if (context.bitCount[0] < bits)
        ++context.bitCount[1];
    context.bitCount[1] += count >> 29;
}

void absorb(Md5Context& context, const uint8_t* input, uint32_t count)
{
    // Keeps a null input, which md5Update allows with a count of 0, away from memcpy.
    if (count == 0)
        return;
    // Must be read before addLength changes the bit count it is derived from.
    uint32_t used = bufferedBytes(context);
    addLength(context, count);
    if (used > 0) {
        // A started block is topped up first: with 60 bytes held and 10 given, 4 complete it and 6
        // remain as the tail.
        const uint32_t take = count < 64 - used ? count : 64 - used;
        std::memcpy(context.block + used, input, take);
        used += take;
        input += take;
        count -= take;
        if (used < 64)
            return;
        transform(context.state, context.block);
    }
    // Whole blocks straight from the input, only a tail is kept.
    for (; count >= 64; input += 64, count -= 64)
        transform(context.state, input);
    std::memcpy(context.block, input, count);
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
    // The length is saved before padding, because absorb counts the padding bytes too.
    uint8_t length[8];
    writeLittleEndian(length, context->bitCount[0]);
    writeLittleEndian(length + 4, context->bitCount[1]);
    // Pad with 0x80 and zeros up to 56 bytes modulo 64, then the length.
    static constexpr uint8_t kPadding[64] = {0x80};
    const uint32_t used = bufferedBytes(*context);
    // The result is 1 to 64, so the 0x80 always goes in: 55 held bytes take 1, while 56 take 64
    // and run into a further block.
    const uint32_t padLength = used < 56 ? 56 - used : 120 - used;
    absorb(*context, kPadding, padLength);
    // These 8 bytes fill the block exactly, so absorb runs the last transform before the state is
    // written out.
    absorb(*context, length, sizeof(length));
    for (int i = 0; i < 4; ++i)
        writeLittleEndian(digest + 4 * i, context->state[i]);
    // The context needs md5Init before it is used again, as a zeroed state is not the start value.
    std::memset(context, 0, sizeof(*context));
    return 0;
}
