/*
 * Pins down the wire format byte by byte: framing with escapes, the payload writer and reader, and
 * the request header. Framing is run forwards and back, and the framed bytes are also compared
 * with a fixed list, so matching errors in both directions cannot cancel out. The remaining tests
 * go to the limits, where a call must fail and leave a defined result.
 */
#include "RecPlay/Core/RecPlayWire.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RecPlay;
using Bytes = std::vector<uint8_t>;

namespace {

struct FrameCase {
    const char* what;
    Bytes block;
    Bytes framed;
};

class RecPlayFraming : public testing::TestWithParam<FrameCase> {};

TEST_P(RecPlayFraming, EscapesAndRoundTrips)
{
    const FrameCase& c = GetParam();
    Bytes out(kRecPlayMaxFrame);
    uint32_t length = 0;
    ASSERT_EQ(frameRecPlayBlock(c.block.data(), uint32_t(c.block.size()), out.data(), kRecPlayMaxFrame, length), 0);
    out.resize(length);
    EXPECT_EQ(out, c.framed);
    Bytes back;
    ASSERT_EQ(unframeRecPlayBlock(out.data(), length, back), 0);
    EXPECT_EQ(back, c.block);
}

// Inside a block the three special bytes become 0xDB plus a substitute: 0xC0 gives DB DC, 0xC1
// gives DB DD and 0xDB gives DB DE. A bare 0xC0 or 0xC1 therefore marks an end of the frame.
INSTANTIATE_TEST_SUITE_P(Blocks, RecPlayFraming,
                         testing::Values(FrameCase{"plain", {1, 2, 3}, {0xC0, 1, 2, 3, 0xC1}},
                                         FrameCase{"start byte", {0xC0}, {0xC0, 0xDB, 0xDC, 0xC1}},
                                         FrameCase{"end byte", {0xC1}, {0xC0, 0xDB, 0xDD, 0xC1}},
                                         FrameCase{"escape byte", {0xDB, 7}, {0xC0, 0xDB, 0xDE, 7, 0xC1}},
                                         FrameCase{"empty", {}, {0xC0, 0xC1}}),
                         [](const testing::TestParamInfo<FrameCase>& info) {
                             // Test names may not contain spaces, which the descriptive texts do,
                             // so the index is used.
                             return "case" + std::to_string(info.index);
                         });

// The start and end bytes count: a full 2040-byte payload after its header never fits.
TEST(RecPlayFramingLimits, LargestBlocks)
{
    Bytes out(kRecPlayMaxFrame);
    uint32_t length = 0;
    Bytes block(kRecPlayMaxFrame - 2, 0x11);
    EXPECT_EQ(frameRecPlayBlock(block.data(), uint32_t(block.size()), out.data(), kRecPlayMaxFrame, length), 0);
    EXPECT_EQ(length, kRecPlayMaxFrame);
    // The byte becomes two, which would make the frame kRecPlayMaxFrame + 1 bytes long.
    block[100] = 0xC0;  // one escape more than fits
    EXPECT_EQ(frameRecPlayBlock(block.data(), uint32_t(block.size()), out.data(), kRecPlayMaxFrame, length),
              kRecPlayFailure);
    EXPECT_EQ(length, 0u);
    Bytes full(kRecPlayHeaderSize + kRecPlayMaxPayload, 0x11);
    EXPECT_EQ(frameRecPlayBlock(full.data(), uint32_t(full.size()), out.data(), kRecPlayMaxFrame, length),
              kRecPlayFailure);
}

TEST(RecPlayPayload, WriterAndReaderKeepToTheirBounds)
{
    uint8_t buffer[7] = {};
    uint32_t written = 0;
    PayloadWriter writer(buffer, sizeof buffer, written);
    EXPECT_EQ(writer.put16(0x1234), 0);
    EXPECT_EQ(writer.put32(0xA1B2C3D4), 0);
    // Six of the seven bytes are used, so two do not fit. The failed call must not move the
    // position, since the single byte after it still has to land at index 6.
    EXPECT_EQ(writer.put16(1), kRecPlayFailure);
    EXPECT_EQ(writer.putByte(0x7F), 0);
    EXPECT_EQ(written, 7u);
    const Bytes expected = {0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4, 0x7F};
    EXPECT_EQ(Bytes(buffer, buffer + 7), expected);
    const std::string tooLong(256, 'x');
    uint8_t big[300] = {};
    uint32_t count = 0;
    // The buffer has room for 300 bytes, so it is the text that is refused: a one-byte length ends
    // at 255.
    EXPECT_EQ(PayloadWriter(big, sizeof big, count).putText(tooLong.data(), 256), kRecPlayFailure);
    PayloadReader reader(buffer, 7);
    uint16_t word = 0;
    uint32_t longWord = 0;
    ASSERT_EQ(reader.get16(word), 0);
    ASSERT_EQ(reader.get32(longWord), 0);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(longWord, 0xA1B2C3D4u);
    // One byte is left; the failed read also sets its output to zero, so the 0x1234 from before is
    // gone.
    EXPECT_EQ(reader.get16(word), kRecPlayFailure);
    EXPECT_EQ(word, 0);
    std::string text;
    // The first byte promises five characters, but two follow.
    const uint8_t shortText[] = {5, 'a', 'b'};
    EXPECT_EQ(PayloadReader(shortText, 3).getText(text), kRecPlayFailure);
}

TEST(RecPlayHeader, Layout)
{
    uint8_t header[kRecPlayHeaderSize];
    buildRecPlayHeader(header, 0x32, 0x0102);
    const Bytes expected = {0x52, 0x50, 0x01, 0x01, 0x32, 0x00, 0x01, 0x02};
    EXPECT_EQ(Bytes(header, header + 8), expected);
}

} // namespace
