/*
 * Feeds hand-built meter datagrams to parseMeterDatagram and compares its result with the blocks
 * that reach a recording accessor. A table covers the limits of size, console, tag and block, and
 * a second test checks the decoded header fields. The helpers put the bytes together, so a case
 * can hold sizes that contradict each other.
 */
#include "KMDP/kmdp_Datagram.h"
#include "KmdpTestSupport.h"

#include <gtest/gtest.h>

namespace {

using KmdpTest::Bytes;
using KmdpTest::block;
using KmdpTest::header;
using KmdpTest::join;

const uint8_t kConsole[4] = { 192, 0, 2, 50 };
// The same address as kConsole in the eight-byte form the parser takes; the two must stay equal or
// the good cases turn foreign.
const uint8_t kConsoleAddress[8] = { 192, 0, 2, 50, 0, 0, 0, 0 };
const uint8_t kOtherConsole[4] = { 192, 0, 2, 51 };

// The number of blocks is checked even when the result is an error, since blocks before the bad
// one have already been handed over.
struct Case {
    const char* name;
    Bytes datagram;
    int32_t result;
    size_t blocks;
};

TEST(KmdpDatagramTest, HeaderAndBlockChecks)
{
    Bytes nineteen = header(kConsole);
    nineteen.pop_back();
    Bytes badMagic = header(kConsole);
    badMagic[3] = 'X';
    // The low bits of the control byte hold the type, and 0x40 adds an extension. Where a second
    // block follows, the first has 0x80 set. The block before the five stray bytes has it clear,
    // and those bytes are expected to be ignored. In "elements past the end" the count says 65535
    // but only 8 element bytes follow.
    const std::vector<Case> cases = {
        { "19 bytes", nineteen, KMDP::kResultShort, 0 },
        { "header only", header(kConsole), 0, 0 },
        { "another console", join({ header(kOtherConsole), block(0, 1, 1) }), KMDP::kResultForeign, 0 },
        { "another magic", badMagic, KMDP::kResultForeign, 0 },
        { "a longer tag", join({ header(kConsole, "TZ8S"), block(0, 1, 1) }), KMDP::kResultForeign, 0 },
        { "one level block", join({ header(kConsole), block(0, 3, 3) }), 0, 1 },
        { "two blocks", join({ header(kConsole), block(0x80, 3, 3), block(4, 2, 4) }), 0, 2 },
        { "bytes after the last block", join({ header(kConsole), block(1, 1, 1), Bytes(5, 0) }), 0, 1 },
        { "type 9", join({ header(kConsole), block(9, 1, 1) }), 0, 1 },
        { "type 10 after a good block", join({ header(kConsole), block(0x80, 1, 1), block(10, 1, 1) }),
            KMDP::kResultBadBlock, 1 },
        { "extension of 1024", join({ header(kConsole), block(0x42, 2, 2, 1024) }), 0, 1 },
        { "extension of 1025", join({ header(kConsole), block(0x42, 2, 2, 1025) }), KMDP::kResultBadBlock, 0 },
        { "elements past the end", join({ header(kConsole), block(4, 0xFFFF, 8) }), KMDP::kResultBadBlock, 0 },
        { "7-byte block header", join({ header(kConsole), Bytes(7, 0) }), KMDP::kResultBadBlock, 0 },
    };
    for (const Case& each : cases) {
        KmdpTest::RecordingAccessor accessor;
        EXPECT_EQ(KMDP::parseMeterDatagram(each.datagram.data(), static_cast<uint32_t>(each.datagram.size()),
                      kConsoleAddress, "TZ8", &accessor),
            each.result)
            << each.name;
        EXPECT_EQ(accessor.blocks().size(), each.blocks) << each.name;
    }
}

TEST(KmdpDatagramTest, BlocksReachTheAccessorWithTheirHeaders)
{
    // 0xC2 is 0x80 + 0x40 + 2: another block follows, an extension is present, and the type is 2.
    const Bytes datagram = join({ header(kConsole), block(0xC2, 4, 4, 6), block(0x06, 2, 4) });
    KmdpTest::RecordingAccessor accessor;
    ASSERT_EQ(KMDP::parseMeterDatagram(
                  datagram.data(), static_cast<uint32_t>(datagram.size()), kConsoleAddress, "TZ8", &accessor),
        0);
    const std::vector<KmdpTest::Received> blocks = accessor.blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].type, 2);
    // The 7 here and the 3 below are fixed values that block() writes into every block.
    EXPECT_EQ(blocks[0].meterPoint, 7);
    EXPECT_EQ(blocks[0].firstElement, 3);
    EXPECT_EQ(blocks[0].elementCount, 4);
    EXPECT_EQ(blocks[0].extensionLength, 6);
    // Counts the element bytes only; the 6 extension bytes are left out.
    EXPECT_EQ(blocks[0].length, 4u);
    EXPECT_EQ(blocks[1].type, 6);
    EXPECT_EQ(blocks[1].length, 4u); // two 2-byte elements
}

} // namespace
