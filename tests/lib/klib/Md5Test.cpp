/*
 * Hashes known inputs with the MD5 routines and compares the digests as hex text. The helper md5Of
 * runs the whole sequence on a fresh context, init, then one update per piece, then final, and hex
 * makes the raw bytes comparable with the tables. Most tests repeat one input with several piece
 * sizes, since the digest must not depend on how the bytes were split. The last test calls the
 * routines directly, because it has to look at the context and at the codes for null arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "klib/Md5.h"

namespace {

// Gives two lower-case digits per byte with the leading zero kept, so byte 0x0A becomes "0a". The
// array parameter is really a pointer, so the caller must pass a full digest.
std::string hex(const uint8_t digest[kMd5DigestSize])
{
    std::string text;
    for (uint32_t i = 0; i < kMd5DigestSize; ++i) {
        // Two digits and the terminator that snprintf writes.
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        text += pair;
    }
    return text;
}

// Feeds the input in pieces of the given size (0 = all at once).
std::string md5Of(const std::string& input, size_t pieceSize)
{
    Md5Context context;
    EXPECT_EQ(md5Init(&context), 0);
    // For empty input the step is 0 as well, but the loop below does not run then, so it cannot
    // spin on a zero step.
    const size_t step = pieceSize == 0 ? input.size() : pieceSize;
    for (size_t offset = 0; offset < input.size(); offset += step) {
        // The last piece may be shorter: 80 bytes in pieces of 7 are eleven full pieces and one of
        // 3.
        const size_t count = std::min(step, input.size() - offset);
        EXPECT_EQ(md5Update(&context, input.data() + offset, static_cast<uint32_t>(count)), 0);
    }
    uint8_t digest[kMd5DigestSize];
    EXPECT_EQ(md5Final(digest, &context), 0);
    return hex(digest);
}

TEST(Md5Test, Rfc1321Vectors)
{
    struct Row
    {
        std::string input;
        const char* digest;
    };
    const Row rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Row& row : rows) {
        // The explicit size_t braces give the list a single element type.
        for (size_t piece : {size_t{0}, size_t{1}, size_t{7}, size_t{64}})
            EXPECT_EQ(md5Of(row.input, piece), row.digest) << '"' << row.input << "\" in pieces of " << piece;
    }
}

TEST(Md5Test, PaddingBoundaries)
{
    // 55, 56 and 64 bytes put the length into the same, the next and a fresh block.
    EXPECT_EQ(md5Of(std::string(55, 'a'), 0), "ef1772b6dff9a122358552954ad0df65");
    // 56 bytes and the 0x80 mark leave 7 bytes of the block, one too few for the 8-byte length.
    EXPECT_EQ(md5Of(std::string(56, 'a'), 0), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(md5Of(std::string(64, 'a'), 0), "014842d480b571495a4a0363793f7367");
}

TEST(Md5Test, LongInputInPiecesThatStraddleBlocks)
{
    // Whole blocks are taken straight from the input once a partly filled block is complete.
    const std::string million(1000000, 'a');
    // 63 and 65 move the block boundary by one byte with each piece, 4096 is a whole number of
    // 64-byte blocks, and 100001 leaves a shorter last piece of 99991.
    for (size_t piece : {size_t{0}, size_t{63}, size_t{65}, size_t{4096}, size_t{100001}})
        EXPECT_EQ(md5Of(million, piece), "7707d6ae4e027c70eea2a935c2296f21") << "pieces of " << piece;
}

TEST(Md5Test, FinalZeroesTheContextAndNullsAreRefused)
{
    Md5Context context;
    ASSERT_EQ(md5Init(&context), 0);
    ASSERT_EQ(md5Update(&context, "abc", 3), 0);
    uint8_t digest[kMd5DigestSize];
    ASSERT_EQ(md5Final(digest, &context), 0);
    // The whole struct is compared, so input bytes left in the context would fail the test too.
    const Md5Context zero = {};
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof(context)), 0);

    EXPECT_EQ(md5Init(nullptr), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(md5Update(&context, nullptr, 1), static_cast<int32_t>(0x80000000));
    // With a length of 0 there is nothing to read, so the null pointer is accepted here but
    // refused one line earlier.
    EXPECT_EQ(md5Update(&context, nullptr, 0), 0);
    EXPECT_EQ(md5Final(nullptr, &context), static_cast<int32_t>(0x80000000));
}

} // namespace
