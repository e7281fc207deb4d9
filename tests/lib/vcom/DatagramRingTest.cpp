/*
 * Checks DatagramRing as a first-in, first-out store of whole datagrams with their senders. The
 * tests fill it to the last word, empty it and fill it again so that entries cross the end of the
 * storage. They also check that a refused append or take changes nothing.
 */
#include "vcom/DatagramRing.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

VSockAddress sender(uint16_t port)
{
    VSockAddress address {};
    address.port = port;
    address.host.family = VSOCK_FAMILY_IPV4;
    address.host.address[0] = 127;
    address.host.address[3] = 1;
    return address;
}

std::vector<uint8_t> datagram(uint32_t length, uint8_t seed)
{
    std::vector<uint8_t> bytes(length);
    // The step of 13 and the seed make neighbouring bytes and datagrams differ, so a shifted or
    // swapped copy shows up.
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13);
    return bytes;
}

TEST(DatagramRingTest, FullRingRefusesAndWrapsInOrder)
{
    VCOM::DatagramRing ring;
    // 2047 usable words; a 2047-byte datagram takes 8 + 512 = 520 of them.
    std::vector<std::vector<uint8_t>> stored;
    for (uint8_t seed = 1;; ++seed) {
        auto bytes = datagram(2047, seed);
        if (!ring.append(sender(seed), bytes.data(), 2047))
            break;
        stored.push_back(std::move(bytes));
    }
    // Three entries use 3 * 520 = 1560 words, and the fourth no longer fits into the 487 left.
    ASSERT_EQ(stored.size(), 3u);
    // 487 words are left: room for a datagram of 479 words (1916 bytes), not one more.
    const auto fits = datagram(1916, 40);
    // 1917 bytes round up to 480 words, which with the 8 words of overhead makes 488, one more
    // than is free.
    const auto tooLong = datagram(1917, 41);
    EXPECT_FALSE(ring.append(sender(41), tooLong.data(), 1917));
    ASSERT_TRUE(ring.append(sender(40), fits.data(), 1916));
    stored.push_back(fits);

    // Taking them out in order, then storing more, wraps past the end of the words.
    std::vector<uint8_t> buffer(VSOCK_MAX_DATAGRAM);
    // The first round takes out the four entries stored above, the later ones the five stored by
    // the round before. The batch stored in the last round is not read.
    for (int round = 0; round < 3; ++round) {
        for (const auto& expected : stored) {
            VSockAddress from {};
            ASSERT_EQ(ring.take(buffer.data(), static_cast<uint32_t>(buffer.size()), &from),
                static_cast<int32_t>(expected.size()));
            EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + expected.size()), expected);
            EXPECT_EQ(from.host.address[0], 127);
        }
        EXPECT_TRUE(ring.isEmpty());
        // Emptiness is reported before the size of the buffer matters, and the sender pointer may
        // be null.
        EXPECT_EQ(ring.take(buffer.data(), 1, nullptr), VSOCK_E_NODATA);
        stored.clear();
        for (uint8_t seed = 0; seed < 5; ++seed) {
            auto bytes = datagram(333 + seed + round, static_cast<uint8_t>(seed + round));
            ASSERT_TRUE(ring.append(sender(seed), bytes.data(), static_cast<uint32_t>(bytes.size())));
            stored.push_back(std::move(bytes));
        }
    }
}

TEST(DatagramRingTest, TooSmallBufferKeepsTheDatagram)
{
    VCOM::DatagramRing ring;
    const auto bytes = datagram(5, 9);
    ASSERT_TRUE(ring.append(sender(7), bytes.data(), 5));
    uint8_t small[4];
    // Four bytes cannot hold five: the datagram is neither cut nor dropped, and the next take
    // returns it complete with its sender.
    EXPECT_EQ(ring.take(small, sizeof(small), nullptr), VSOCK_E_BUFFER);
    uint8_t exact[5];
    VSockAddress from {};
    ASSERT_EQ(ring.take(exact, sizeof(exact), &from), 5);
    EXPECT_EQ(std::vector<uint8_t>(exact, exact + 5), bytes);
    EXPECT_EQ(from.port, 7);
}

} // namespace
