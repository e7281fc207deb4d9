/*
 * Checks the byte image in which a store's statistics are saved and loaded again. The image is a
 * 32-byte header, a 16-byte block header ending in the data length, 356 data bytes and a 4-byte
 * checksum, 408 bytes in all. The tests export from a filled store, alter single bytes or lengths,
 * and import the result to see whether it is taken whole or refused with the store's values
 * unchanged. Import needs a store that is ready and not running, so counting is started only
 * afterwards.
 */
#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dParameterInfo.h"
#include "R2DServer/module/R2dStatisticsExportDataTable.h"
#include "R2dTestOwner.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace R2D;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint8_t kBoth = 255;
constexpr uint32_t kDataStart = 48;
// 316 bytes are 79 four-byte cells, so this position shifts if the size of an exported item ahead
// of it changes.
constexpr uint32_t kMutedOffset = kDataStart + 316;  // "R2D.DANTE:Stats/Muted" in the data

// Copies the bytes because an offset needn't be aligned for a 32-bit read. The caller must keep
// offset + 4 within the image.
uint32_t wordAt(const Bytes& image, uint32_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, image.data() + offset, 4);
    return value;
}

void putWordAt(Bytes& image, uint32_t offset, uint32_t value)
{
    std::memcpy(image.data() + offset, &value, 4);
}

// Recomputes the block checksum after the data length at 44.
void resealBlock(Bytes& image)
{
    // The length both places the checksum and is covered by it, so a case that alters it has to do
    // so before resealing. The image needs four bytes of room after the data.
    const uint32_t length = wordAt(image, 44);
    putWordAt(image, 32 + 16 + length, statisticsChecksum(image.data(), 32, 32 + 16 + length));
}

// Widened through uint32_t, so that 4294967295 comes back as a positive number and not as -1.
int64_t readBoth(R2dParameterInfo& store, uint32_t item, uint32_t row = 0, uint32_t column = 0)
{
    KVariant value;
    EXPECT_EQ(store.getValue(kBoth, item, row, column, value), 0);
    return uint32_t(value.getInteger());
}

class R2dImage : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(fillR2dStore(store), 0); }

    Bytes exported(R2dParameterInfo& from)
    {
        Bytes image(from.statisticsSize());
        EXPECT_EQ(from.exportStatistics(image.data(), uint32_t(image.size())), 0);
        return image;
    }

    R2dParameterInfo store;
};

TEST_F(R2dImage, EmptyStoreImageLayout)
{
    EXPECT_EQ(store.statisticsSize(), 408u);
    const Bytes image = exported(store);
    // The last four bytes are the total size, low byte first: 0x0198 is 408. The block header
    // repeats the twelve version bytes at offset 16.
    const uint8_t header[32] = {'T', 'Z', '8', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                '1', '.', '0', '.', '0', 0, 0, 0, 0, 0, 0, 0, 0x98, 0x01, 0, 0};
    EXPECT_EQ(std::memcmp(image.data(), header, sizeof header), 0);
    EXPECT_EQ(std::memcmp(image.data() + 32, header + 16, 12), 0);
    EXPECT_EQ(wordAt(image, 44), 356u);
    // With all data zero, only the block header counts: the characters of 1.0.0 add up to 237, and
    // the length 356 adds its bytes 0x64 and 0x01, giving 338.
    EXPECT_EQ(wordAt(image, 404), 338u);
    for (uint32_t offset = kDataStart; offset < 404; ++offset)
        ASSERT_EQ(image[offset], 0) << offset;
}

TEST_F(R2dImage, ExportNeedsRoomAndEveryMember)
{
    Bytes image(408);
    EXPECT_EQ(store.exportStatistics(image.data(), 407), kR2dFailure);
    EXPECT_EQ(store.exportStatistics(image.data(), 31), kR2dFailure);
    EXPECT_EQ(store.exportStatistics(nullptr, 408), kR2dFailure);
    R2dParameterInfo partial;
    // With a single item attached, the other exported members are absent, so export fails even
    // though the buffer is large enough.
    ASSERT_EQ(partial.attachItem(121, 1, false), 0);
    EXPECT_EQ(partial.exportStatistics(image.data(), 408), kR2dFailure);
}

TEST_F(R2dImage, RoundTripCarriesEveryMember)
{
    ASSERT_EQ(store.setValue(kBoth, 121, 0, 0, KVariant(12u)), 0);
    // Row 42 is the last of this item's 43 rows, so a block cut short would lose it.
    ASSERT_EQ(store.setValue(kBoth, 151, 42, 0, KVariant(99999u)), 0);
    ASSERT_EQ(store.setValue(kBoth, 154, 0, 8, KVariant(3u)), 0);
    ASSERT_EQ(store.setValue(kBoth, 149, 4, 0, KVariant(600u)), 0);
    const Bytes image = exported(store);
    R2dParameterInfo loaded;
    ASSERT_EQ(fillR2dStore(loaded), 0);
    ASSERT_EQ(loaded.importStatistics(image.data(), uint32_t(image.size())), 0);
    EXPECT_EQ(loaded.state(), uint32_t(R2dParameterInfo::Idle));
    EXPECT_EQ(readBoth(loaded, 121), 12);
    EXPECT_EQ(readBoth(loaded, 151, 42), 99999);
    EXPECT_EQ(readBoth(loaded, 154, 0, 8), 3);
    EXPECT_EQ(readBoth(loaded, 149, 4), 600);
    // Exporting again compares all the data, including members not set above.
    EXPECT_EQ(exported(loaded), image);
}

struct ImageCase {
    const char* what;
    std::function<void(Bytes&)> change;
    int32_t result;
};

// Takes the parameter through WithParamInterface because R2dImage already derives from
// testing::Test, and TestWithParam would add a second such base.
class R2dImageImport : public R2dImage, public testing::WithParamInterface<ImageCase> {};

// A refused image changes no value; every import but the refused-while-running one ends idle.
TEST_P(R2dImageImport, AcceptsOrRefusesWhole)
{
    ASSERT_EQ(store.setValue(kBoth, 121, 0, 0, KVariant(5u)), 0);
    Bytes image = exported(store);
    // The image holds 5 and the store now holds 6, so the value read after the import tells
    // whether the image was applied.
    ASSERT_EQ(store.setValue(kBoth, 121, 0, 0, KVariant(6u)), 0);
    GetParam().change(image);
    EXPECT_EQ(store.importStatistics(image.data(), uint32_t(image.size())), GetParam().result);
    EXPECT_EQ(readBoth(store, 121), GetParam().result == 0 ? 5 : 6);
    EXPECT_EQ(store.state(), uint32_t(R2dParameterInfo::Idle));
}

// Tag and version are compared up to a limit: bytes after the tag's terminator and a suffix such
// as -rc pass, but 1.0.1 doesn't. The total size at 28 isn't checked. Length 0xFFFFFFF0 plus 48
// would wrap to 32 in 32 bits and seem to fit. Resealed cases have a correct checksum, so their
// result depends on the version or length alone: 352 bytes are too few, while 360 are accepted.
INSTANTIATE_TEST_SUITE_P(
    Images, R2dImageImport,
    testing::Values(
        ImageCase{"as exported", [](Bytes&) {}, 0},
        ImageCase{"bytes after the tag's terminator", [](Bytes& b) { b[4] = 'x', b[5] = 'y'; }, 0},
        ImageCase{"no terminator after the tag", [](Bytes& b) { b[3] = 'X'; }, kR2dFailure},
        ImageCase{"longer version text", [](Bytes& b) { std::memcpy(&b[21], "-rc", 3); }, 0},
        ImageCase{"other version", [](Bytes& b) { b[20] = '1'; }, kR2dFailure},
        ImageCase{"changed total size", [](Bytes& b) { putWordAt(b, 28, 1); }, 0},
        ImageCase{"one data byte flipped", [](Bytes& b) { b[kDataStart + 100] ^= 0x01; }, kR2dFailure},
        ImageCase{"block version changed and resealed", [](Bytes& b) { b[32] = '2', resealBlock(b); }, kR2dFailure},
        ImageCase{"zero data length", [](Bytes& b) { putWordAt(b, 44, 0); }, kR2dFailure},
        ImageCase{"data length beyond the image", [](Bytes& b) { putWordAt(b, 44, 0xFFFFFFF0u); }, kR2dFailure},
        ImageCase{"shorter block, resealed", [](Bytes& b) { putWordAt(b, 44, 352), resealBlock(b), b.resize(404); },
                  kR2dFailure},
        ImageCase{"longer block, resealed", [](Bytes& b) { b.insert(b.begin() + 404, 4, 0), putWordAt(b, 44, 360),
                                                           resealBlock(b); }, 0},
        ImageCase{"trailing bytes", [](Bytes& b) { b.resize(500, 0xAA); }, 0},
        ImageCase{"one byte short", [](Bytes& b) { b.pop_back(); }, kR2dFailure},
        ImageCase{"header and a short block", [](Bytes& b) { b.resize(47); }, kR2dFailure},
        ImageCase{"header only", [](Bytes& b) { b.resize(27); }, kR2dFailure}),
    [](const testing::TestParamInfo<ImageCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(R2dImage, ImportedCounterWrapsOnTheNextCount)
{
    Bytes image = exported(store);
    putWordAt(image, kMutedOffset, 4294967295u);
    resealBlock(image);
    ASSERT_EQ(store.importStatistics(image.data(), uint32_t(image.size())), 0);
    EXPECT_EQ(readBoth(store, 153), 4294967295);
    ASSERT_EQ(store.startStatistics(), 0);
    // While statistics run, setting this item adds to it: 4294967295 + 1 wraps to 0.
    ASSERT_EQ(store.setValue(kBoth, 153, 0, 0, KVariant(1u)), 0);
    EXPECT_EQ(readBoth(store, 153), 0);
}

TEST_F(R2dImage, ImportRefusedWhileRunningOrNotReady)
{
    const Bytes image = exported(store);
    ASSERT_EQ(store.startStatistics(), 0);
    EXPECT_EQ(store.importStatistics(image.data(), uint32_t(image.size())), kR2dFailure);
    // A refused import must not stop the running statistics.
    EXPECT_EQ(store.state(), uint32_t(R2dParameterInfo::Running));
    EXPECT_EQ(store.importStatistics(nullptr, 408), kR2dFailure);
    R2dParameterInfo notReady;
    EXPECT_EQ(notReady.importStatistics(image.data(), uint32_t(image.size())), kR2dFailure);
    EXPECT_EQ(notReady.state(), uint32_t(R2dParameterInfo::NotReady));
}

} // namespace
