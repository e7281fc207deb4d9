/*
 * Exercises the functions that read, write, mark and merge values directly inside stored images,
 * addressed by member ids or by a text path with one index per level. Most tests build an image
 * from a small layout with StoredImageBuilder, change it through one call, and then check the
 * result through a second call or at byte offsets worked out from the layout. The expected offsets
 * and ids follow from mixLayout, so a change there affects nearly all of them. Further tests cover
 * index stepping, lookup of a root by name in field images, and the header copy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "StoredImageBuilder.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/FilterDataModifier.h"
#include "mms/ImageFunctions.h"
#include "mms/IndexTuple.h"
#include "mms/MmsResult.h"
#include "mms/ParameterType.h"
#include "mms/SelectionMapFunctions.h"

using mmstest::StoredImageBuilder;

namespace {

// The functions return int32_t and 0 for success. These codes have the top bit set, so they are
// negative as signed numbers and need the cast from their unsigned form.
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000002u);
constexpr int32_t kUnsupported = static_cast<int32_t>(0x80000001u);
// Given when an address leads nowhere in the records: an unknown member, an index outside its
// array, or a path that goes on below a parameter.
constexpr int32_t kNoPath = static_cast<int32_t>(0x80000006u);
constexpr int32_t kNotFound = static_cast<int32_t>(0x80000007u);
// Says that an index range has been passed completely, and also comes back when an array is too
// small for the range asked for.
constexpr int32_t kWrapped = static_cast<int32_t>(0x80000008u);

// "Mix": Gain int16[2] (bytes 0-3), On bit[3] (byte 4, bits 0-2), Name text[8] (bytes 5-12),
// child "Ch"[4] at byte 13: Level uint8 (byte 0), Mute bit (byte 1, bit 0): 2 bytes per element.
StoredImageBuilder::Collection mixLayout()
{
    // Each parameter gives name, type, element size and array size. Bits have size 0 because they
    // are packed: "Mute" takes one bit, which still rounds the element up to 2 bytes.
    StoredImageBuilder::Collection channel { "Ch", 4,
        { { "Level", MMS::kTypeUInt8, 1, 1 }, { "Mute", MMS::kTypeBit, 0, 1 } }, {} };
    // Ids run through the parameters first and then the child collections: Gain 0, On 1, Name 2,
    // Ch 3. The data takes 13 + 4 * 2 = 21 bytes.
    return StoredImageBuilder::Collection { "Mix", 1,
        { { "Gain", MMS::kTypeInt16, 2, 2 }, { "On", MMS::kTypeBit, 0, 3 }, { "Name", MMS::kTypeString, 8, 1 } },
        { channel } };
}

// Fixture with one writable root image for each test, and short forms of the calls that use it.
class ImageFunctionsTest : public ::testing::Test {
protected:
    std::vector<uint8_t> image = StoredImageBuilder::rootImage(mixLayout(), "Mix");
    uint32_t size() const { return static_cast<uint32_t>(image.size()); }
    // Start of the values behind header and records. Worked out at each call, so it stays right if
    // the image vector is replaced.
    uint8_t* data() { return image.data() + StoredImageBuilder::dataStart(image); }

    // Takes one id and one index per level, from the root downwards. The level count comes from
    // ids, so indexes must be at least as long. The null root name selects the image without a
    // search by name.
    int32_t readIds(std::vector<uint32_t> ids, std::vector<uint32_t> indexes, KVariant* out)
    {
        return mmsImageGetValue(
            image.data(), size(), nullptr, ids.data(), indexes.data(), static_cast<uint32_t>(ids.size()), out);
    }
    // Counterpart of readIds. Mode 0 stores the value in the type of the parameter; the tests for
    // other modes pass them explicitly.
    int32_t writeIds(std::vector<uint32_t> ids, std::vector<uint32_t> indexes, const KVariant& value, uint8_t mode = 0)
    {
        return mmsImageSetValue(
            image.data(), size(), nullptr, ids.data(), indexes.data(), static_cast<uint32_t>(ids.size()), &value, mode);
    }
    // Unlike the id form, this passes the number of indexes on its own, so tests can give more or
    // fewer indexes than the path has levels.
    int32_t writePath(const char* path, std::vector<uint32_t> indexes, const KVariant& value, uint8_t mode = 0)
    {
        return mmsImageSetValueByPath(image.data(), size(), nullptr, path, static_cast<uint32_t>(std::strlen(path)),
            indexes.data(), static_cast<uint32_t>(indexes.size()), &value, mode);
    }
};

TEST_F(ImageFunctionsTest, ValuesRoundTripAtTheirLayoutPositions)
{
    // Gain[1] lies at bytes 2 and 3. The negative value shows that the sign survives the narrowing
    // to 16 bits.
    ASSERT_EQ(0, writeIds({ 0 }, { 1 }, KVariant(int32_t { -300 })));
    ASSERT_EQ(0, writeIds({ 1 }, { 2 }, KVariant(uint32_t { 1 })));
    ASSERT_EQ(0, writeIds({ 3, 0 }, { 2, 0 }, KVariant(uint32_t { 77 })));
    ASSERT_EQ(0, writeIds({ 3, 1 }, { 3, 0 }, KVariant(uint32_t { 1 })));

    int16_t gain;
    // Read from the raw bytes and not through the library, so reading and writing can't agree on a
    // wrong position.
    std::memcpy(&gain, data() + 2, 2);
    EXPECT_EQ(-300, gain);
    EXPECT_EQ(0x04, data()[4]); // On[2]: bit 2 from the least significant
    EXPECT_EQ(77, data()[13 + 2 * 2]); // Ch[2].Level
    // Mute of Ch[3] is at 13 + 3 * 2 + 1 = 20, the last byte of the data.
    EXPECT_EQ(0x01, data()[13 + 3 * 2 + 1]);

    KVariant value;
    ASSERT_EQ(0, readIds({ 0 }, { 1 }, &value));
    EXPECT_EQ(-300, value.getInteger());
    ASSERT_EQ(0, readIds({ 3, 0 }, { 2, 0 }, &value));
    EXPECT_EQ(77, value.getInteger());
    // An 8-bit unsigned parameter comes back widened to the 32-bit variant type.
    EXPECT_EQ(KVariant::TypeUInt32, value.getType());
}

TEST_F(ImageFunctionsTest, AddressingFaultsAreRefused)
{
    KVariant value(uint32_t { 1 });
    struct Row {
        const char* path;
        std::vector<uint32_t> indexes;
        int32_t expected;
    };
    // A path with a leading slash starts with the root's name; one without starts at the root's
    // members. The second row has a doubled slash and one index for two levels, and both are
    // accepted, whereas too many indexes are an error.
    const std::vector<Row> rows = {
        { "/Mix/Ch/Level", { 2, 0 }, 0 }, { "Ch//Level", { 1 }, 0 },
        { "/mix/Ch/Level", { 2, 0 }, kBadArgument }, // root name differs in letter case
        { "/Mix/Gain/More", { 0 }, kNoPath }, // text after a parameter name
        { "/Mix/Ch/Level", { 4, 0 }, kNoPath }, // index at the array size
        { "/Mix/Ch/Nothing", { 0, 0 }, kNoPath },
        { "/Mix/Gain", { 0, 0 }, kNoPath }, // more indexes than the records hold
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, writePath(row.path, row.indexes, value)) << row.path;
    // Ids 0 to 3 exist in the root, so 9 names no member.
    EXPECT_EQ(kNoPath, writeIds({ 9 }, { 0 }, value));
    EXPECT_EQ(kNoPath, writeIds({ 0, 0 }, { 0, 0 }, value)); // a parameter before the last level
}

TEST_F(ImageFunctionsTest, WritesCheckModeKindAndSize)
{
    // Mode 1 fills whole bytes, which can't be done for a bit that shares its byte with others.
    EXPECT_EQ(kBadArgument, writeIds({ 1 }, { 0 }, KVariant(uint32_t { 1 }), 1)); // mode 1 on a bit
    EXPECT_EQ(kBadArgument, writeIds({ 0 }, { 0 }, KVariant(uint32_t { 1 }), 3));
    // Mode 0 stores one value, so it needs a parameter as its target.
    EXPECT_EQ(kUnsupported, writePath("Ch", { 1 }, KVariant(uint32_t { 1 }), 0)); // mode 0 on a collection
    EXPECT_EQ(kUnsupported, writeIds({ 2 }, { 0 }, KVariant("123456789", 9))); // longer than 8
    EXPECT_EQ(kUnsupported, writeIds({ 0 }, { 0 }, KVariant("12", 2))); // text into a number

    // Fills the field to its last byte, with no room for a terminator. The shorter text written
    // next must not leave "cdefgh" behind.
    ASSERT_EQ(0, writeIds({ 2 }, { 0 }, KVariant("abcdefgh", 8)));
    ASSERT_EQ(0, writeIds({ 2 }, { 0 }, KVariant("xy", 2)));
    KVariant value;
    ASSERT_EQ(0, readIds({ 2 }, { 0 }, &value));
    EXPECT_STREQ("xy", value.getString());

    // Mode 1 takes the lowest byte of the value, 0xAB of 0x1234AB, and puts it in each byte of the
    // addressed element. Gain[0] is bytes 0 and 1; byte 2 belongs to Gain[1] and stays 0.
    ASSERT_EQ(0, writeIds({ 0 }, { 0 }, KVariant(uint32_t { 0x1234AB }), 1));
    EXPECT_EQ(0xAB, data()[0]);
    EXPECT_EQ(0xAB, data()[1]);
    EXPECT_EQ(0x00, data()[2]);
}

TEST_F(ImageFunctionsTest, MalformedImagesChangeNothing)
{
    const std::vector<uint8_t> before = image;
    KVariant value(uint32_t { 1 });
    // One byte less than the header declares. The temporary vectors live until the call has
    // returned, so their pointers are valid during it.
    EXPECT_EQ(kBadArgument,
        mmsImageSetValue(image.data(), size() - 1, nullptr, std::vector<uint32_t> { 0 }.data(),
            std::vector<uint32_t> { 0 }.data(), 1, &value, 0));
    // 88 + 48 + 96 + 3 = 235: the header, the root's record, its three parameter records, and the
    // length byte at offset 3 of the next record.
    const size_t childLength = MMS::Image::kHeaderSize + 48 + 3 * 32 + 3; // "Ch" record's length byte
    image[childLength] = 47;
    // The write is aimed at Gain, which the damaged record does not describe. It is refused all
    // the same, so the whole tree is checked before the first byte is stored.
    EXPECT_EQ(kBadArgument, writeIds({ 0 }, { 0 }, value));
    // Repaired so that the comparison shows changes made by the calls and not the damage itself.
    image[childLength] = 48;
    EXPECT_EQ(before, image);
    EXPECT_EQ(kBadArgument, mmsImageGetValue(nullptr, 10, nullptr, nullptr, nullptr, 0, &value));
}

TEST_F(ImageFunctionsTest, SelectionMapsMarkElementsAndCollections)
{
    // A selection map has the layout of the root itself, and a value that is not zero marks its
    // element as selected.
    ASSERT_EQ(0, mmsFilterSetAll(image.data(), size(), nullptr));
    KVariant value;
    for (uint32_t id : { 0u, 1u }) {
        ASSERT_EQ(0, readIds({ id }, { 1 }, &value));
        EXPECT_NE(0, value.getInteger());
    }
    const uint32_t gainIndex[] = { 1 };
    // Clears a single element by path; the 4 is the length of "Gain". Gain[0] must stay marked.
    ASSERT_EQ(0, mmsFilterClearPath(image.data(), size(), nullptr, "Gain", 4, gainIndex, 1));
    ASSERT_EQ(0, readIds({ 0 }, { 1 }, &value));
    EXPECT_EQ(0, value.getInteger());
    ASSERT_EQ(0, readIds({ 0 }, { 0 }, &value));
    EXPECT_NE(0, value.getInteger());

    ASSERT_EQ(0, mmsFilterClearAll(image.data(), size(), nullptr));
    const uint32_t ids[] = { 3 };
    const uint32_t element[] = { 2 };
    // The address stops at the collection, so everything inside Ch[2] is marked. Mute, a single
    // bit, then reads 1 there and 0 in the other three elements.
    ASSERT_EQ(0, mmsFilterSetAddress(image.data(), size(), nullptr, ids, element, 1));
    for (uint32_t channel = 0; channel < 4; ++channel) {
        ASSERT_EQ(0, readIds({ 3, 1 }, { channel, 0 }, &value));
        EXPECT_EQ(channel == 2 ? 1 : 0, value.getInteger()) << channel;
    }
    EXPECT_EQ(0, data()[0]);

    const uint32_t level[] = { 3, 0 };
    const uint32_t first[] = { 1, 0 };
    const uint32_t last[] = { 3, 0 };
    // Both ends are included, so Level is marked in Ch[1] to Ch[3], at bytes 15, 17 and 19. Byte
    // 13 belongs to Ch[0] and stays clear.
    ASSERT_EQ(0, mmsFilterSetRange(image.data(), size(), nullptr, level, first, last, 2));
    EXPECT_EQ(0x00, data()[13]);
    EXPECT_EQ(0xFF, data()[15]);
    EXPECT_EQ(0xFF, data()[19]);
}

TEST(ImageArrays, TwoLevelRangesRunInOdometerOrder)
{
    // Two elements of three one-byte values, so the data is 6 bytes without gaps and can be
    // compared directly with the source array.
    StoredImageBuilder::Collection bus { "Bus", 2, { { "Send", MMS::kTypeUInt8, 1, 3 } }, {} };
    std::vector<uint8_t> image = StoredImageBuilder::rootImage({ "Top", 1, {}, { bus } }, "Top");
    uint8_t values[6] = { 1, 2, 3, 4, 5, 6 };
    // Six elements of one byte each, presented as 32-bit unsigned values. The array object works
    // on the caller's buffer, which is how the later read fills its own.
    KVariantArray array(values, KVariant::TypeUInt32, 1, 6);
    const uint32_t first[] = { 0, 0 };
    // The last tuple is included: (0,0), (0,1), (0,2), (1,0), (1,1), (1,2). The rightmost index
    // runs fastest, which matches the order in memory.
    const uint32_t last[] = { 1, 2 };
    ASSERT_EQ(0,
        mmsImageSetArray(image.data(), static_cast<uint32_t>(image.size()), nullptr, "Bus/Send", 8, first, last, 2,
            &array, false, 0));
    const uint8_t* data = image.data() + StoredImageBuilder::dataStart(image);
    EXPECT_EQ(0, std::memcmp(values, data, 6));

    uint8_t read[6] = {};
    KVariantArray readArray(read, KVariant::TypeUInt32, 1, 6);
    ASSERT_EQ(0,
        mmsImageGetArray(
            image.data(), static_cast<uint32_t>(image.size()), nullptr, "Bus/Send", 8, first, last, 2, &readArray));
    EXPECT_EQ(0, std::memcmp(values, read, 6));

    // Four places for a range of six values.
    KVariantArray tooSmall(read, KVariant::TypeUInt32, 1, 4);
    EXPECT_EQ(kWrapped,
        mmsImageGetArray(
            image.data(), static_cast<uint32_t>(image.size()), nullptr, "Bus/Send", 8, first, last, 2, &tooSmall));
    // Bus has the indexes 0 and 1, so this range leaves the records after its first six tuples.
    const uint32_t beyond[] = { 2, 2 };
    EXPECT_EQ(kNoPath,
        mmsImageGetArray(
            image.data(), static_cast<uint32_t>(image.size()), nullptr, "Bus/Send", 8, first, beyond, 2, &readArray));
    EXPECT_EQ(4, read[3]); // elements that exist were still read
}

TEST(IndexTuple, AdvancesLikeAnOdometer)
{
    struct Row {
        std::vector<uint32_t> current, first, last;
        int32_t expected;
        std::vector<uint32_t> after;
    };
    // Row two has its last index at the end: it returns to 0 and carries, giving (1,0). In row
    // three both are at the end, so the tuple goes back to first and the call reports the wrap. In
    // row four 3 lies above the last value 1, and in row five first 2 is above last 1; both leave
    // the tuple alone.
    const std::vector<Row> rows = {
        { { 0, 1 }, { 0, 0 }, { 1, 2 }, 0, { 0, 2 } },
        { { 0, 2 }, { 0, 0 }, { 1, 2 }, 0, { 1, 0 } },
        { { 1, 2 }, { 0, 0 }, { 1, 2 }, kWrapped, { 0, 0 } },
        { { 3, 0 }, { 0, 0 }, { 1, 2 }, kNoPath, { 3, 0 } },
        { { 1, 1 }, { 2, 0 }, { 1, 2 }, kBadArgument, { 1, 1 } },
    };
    // Copied, because the call changes current in place.
    for (Row row : rows) {
        EXPECT_EQ(row.expected, mmsNextIndexTuple(row.current.data(), row.first.data(), row.last.data(), 2));
        EXPECT_EQ(row.after, row.current);
    }
    EXPECT_EQ(kBadArgument, mmsNextIndexTuple(nullptr, nullptr, nullptr, 1));
}

TEST(ImageRoots, FieldImagesAreSearchedByRootName)
{
    // Both roots have the same layout, so the same ids and indexes are valid in each and the name
    // alone decides which one is changed.
    std::vector<uint8_t> first = StoredImageBuilder::rootImage(mixLayout(), "A");
    std::vector<uint8_t> second = StoredImageBuilder::rootImage(mixLayout(), "B");
    std::vector<uint8_t> field = StoredImageBuilder::fieldImage({ { "A", first }, { "B", second } });
    const uint32_t ids[] = { 0 };
    const uint32_t indexes[] = { 0 };
    const KVariant value(int32_t { 5 });
    ASSERT_EQ(0, mmsImageSetValue(field.data(), static_cast<uint32_t>(field.size()), "B", ids, indexes, 1, &value, 0));
    KVariant read;
    ASSERT_EQ(0, mmsImageGetValue(field.data(), static_cast<uint32_t>(field.size()), "B", ids, indexes, 1, &read));
    EXPECT_EQ(5, read.getInteger());
    // Without a name the first root is used. Its 0 also shows that the write to "B" did not touch
    // "A".
    ASSERT_EQ(0, mmsImageGetValue(field.data(), static_cast<uint32_t>(field.size()), nullptr, ids, indexes, 1, &read));
    EXPECT_EQ(0, read.getInteger());
    EXPECT_EQ(
        kNotFound, mmsImageGetValue(field.data(), static_cast<uint32_t>(field.size()), "C", ids, indexes, 1, &read));
}

TEST(ImageRoots, OrFiltersRootByRoot)
{
    // Makes an empty map with the shared layout, since merging requires the same definition on
    // both sides.
    const auto map = [](const char* name) { return StoredImageBuilder::rootImage(mixLayout(), name); };
    std::vector<uint8_t> target = StoredImageBuilder::fieldImage({ { "A", map("A") }, { "B", map("B") } });
    std::vector<uint8_t> sourceA = map("A");
    const uint32_t gain[] = { 0 };
    const uint32_t element[] = { 1 };
    // Marks Gain[1] before the map is wrapped into a field image, as the builder is given the
    // finished root image.
    ASSERT_EQ(0, mmsFilterSetAddress(sourceA.data(), static_cast<uint32_t>(sourceA.size()), nullptr, gain, element, 1));
    std::vector<uint8_t> source = StoredImageBuilder::fieldImage({ { "A", sourceA } });

    const std::vector<uint8_t> before = target;
    // The source holds "A" but the target also has "B". The merge goes by root name, so "B" has
    // nothing to take over, which the result reports.
    EXPECT_EQ(0x200,
        MMS::FilterDataModifier::orFilters(
            target.data(), static_cast<uint32_t>(target.size()), source.data(), static_cast<uint32_t>(source.size())));
    KVariant value;
    ASSERT_EQ(0, mmsImageGetValue(target.data(), static_cast<uint32_t>(target.size()), "A", gain, element, 1, &value));
    // Marking sets each bit of the element, and 0xFFFF read as int16 is -1.
    EXPECT_EQ(-1, value.getInteger());
    ASSERT_EQ(0, mmsImageGetValue(target.data(), static_cast<uint32_t>(target.size()), "B", gain, element, 1, &value));
    EXPECT_EQ(0, value.getInteger());

    StoredImageBuilder::Collection other = mixLayout();
    // Dropping "Name" changes the records and with them the definition, although the root is still
    // called "A". The result differs from the one above.
    other.parameters.pop_back();
    std::vector<uint8_t> differing = StoredImageBuilder::rootImage(other, "A");
    EXPECT_EQ(0x100,
        MMS::FilterDataModifier::orFilters(target.data(), static_cast<uint32_t>(target.size()), differing.data(),
            static_cast<uint32_t>(differing.size())));
}

TEST(ImageHeaderCopy, ReportsTheImageOrderAndHostOrderSizes)
{
    // The order the host does not use, so the copied header has to be converted for the size check
    // below to hold.
    const uint8_t foreign = mmsIsHostBigEndian() ? MMS::Image::kLittleEndian : MMS::Image::kBigEndian;
    std::vector<uint8_t> image = StoredImageBuilder::rootImage(mixLayout(), "Mix", foreign);
    uint8_t header[88];
    uint8_t order = 0xFF;
    ASSERT_EQ(0, mmsImageGetDefinitionId(header, &order, image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(foreign, order);
    uint32_t treeSize;
    // Copied out because a byte array gives no alignment for a 32-bit read.
    std::memcpy(&treeSize, header + MMS::Image::kHeaderRecordSizeAt, 4);
    // Two collections and five parameters give 96 + 160 = 256. Left unswapped, this would read as
    // 65536.
    EXPECT_EQ(48u * 2 + 32 * 5, treeSize);
    // Far shorter than the 88-byte header, so it has to be refused before any header field is
    // read.
    EXPECT_EQ(kBadArgument, mmsImageGetDefinitionId(header, &order, image.data(), 3));
    // One wrong character near the start is enough for a refusal, even though sizes and records
    // are still right.
    image[5] = 'X';
    EXPECT_EQ(kBadArgument, mmsImageGetDefinitionId(header, &order, image.data(), static_cast<uint32_t>(image.size())));
}

} // namespace
