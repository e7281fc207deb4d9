// Root and field image format: records, headers, the checked reader and byte-order conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CraftedImages.h"
#include "MmsTestTree.h"
#include "klib/KVariant.h"
#include "mms/ByteOrderCode.h"
#include "mms/ByteOrderConverter.h"
#include "mms/CollectionTagInfo.h"
#include "mms/FieldImageReader.h"
#include "mms/ImageBytes.h"
#include "mms/ImageHeader.h"
#include "mms/ImageLayout.h"
#include "mms/ImageRecords.h"
#include "mms/MmsBytes.h"
#include "mms/MmsResult.h"
#include "mms/ParameterType.h"
#include "mms/RecordTreeChecker.h"
#include "mms/RootImageView.h"

using namespace MMS;
using namespace MMS::Image;
using MmsTest::Attributes;
using MmsTest::TestTree;
using MmsTest::craftedImage;
using MmsTest::nestedRecords;

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture for the tests that need a realistic root. GoogleTest makes a new object for each test,
// so damage done to an image in one test can't reach another.
class SampleRoot : public testing::Test
{
protected:
    // The tree is filled here and not in the constructor, so the named root exists but has no
    // members until SetUp has run.
    void SetUp() override { MmsTest::buildSampleRoot(tree); }

    // The byte order the running machine does not use. Choosing it at run time makes the swapping
    // path run on little-endian and big-endian hosts alike; a fixed order would test no swapping
    // on one of them.
    static uint8_t foreignOrder() { return hostByteOrder() == kBigEndian ? kLittleEndian : kBigEndian; }

    // Source of the expected values: image() writes a complete image in the order asked for, while
    // records() and data() give the host-order bytes that a converted image is compared with.
    TestTree tree{"ConsoleSetup"};
};

TEST_F(SampleRoot, ImageInTheOtherOrderReadsBackInHostOrder)
{
    // Not const, because readImage rewrites the header in place when the image is in the other
    // order.
    Bytes image = tree.image(foreignOrder());
    EXPECT_EQ(std::memcmp(image.data() + kHeaderOrderAt, byteOrderTag(foreignOrder()), 4), 0);

    // The view holds pointers into the image buffer and owns nothing, so the image must outlive it
    // and must not be resized while it is in use.
    RootImageView view{};
    ASSERT_EQ(tree.tagInfo().readImage(image.data(), uint32_t(image.size()), &view), kResultOk);
    EXPECT_EQ(view.byteOrder, foreignOrder());
    EXPECT_FALSE(view.sameDefinition);  // the id was taken over the swapped records
    // The header in the buffer is now the host's, sizes included.
    EXPECT_EQ(std::memcmp(image.data() + kHeaderOrderAt, byteOrderTag(hostByteOrder()), 4), 0);
    // Passing false means no swapping. This gives the right sizes only because readImage has
    // already turned the header into host order.
    EXPECT_EQ(loadUInt32(image.data() + kHeaderRecordSizeAt, false), tree.records().size());
    EXPECT_EQ(loadUInt32(image.data() + kHeaderDataSizeAt, false), tree.data().size());

    // readImage converts the header alone, so records and data are still in the foreign order
    // here. They must be converted exactly once: a second pass would swap them back.
    ASSERT_EQ(ByteOrderConverter::bodyToHost(view.recordTree, view.recordTreeSize, view.data, view.dataSize),
              kResultOk);
    EXPECT_EQ(Bytes(view.recordTree, view.recordTree + view.recordTreeSize), tree.records());
    EXPECT_EQ(Bytes(view.data, view.data + view.dataSize), tree.data());
}

TEST_F(SampleRoot, HostOrderImageHasTheRootsDefinition)
{
    Bytes image = tree.image(kHostOrder);
    // Kept to show that reading a host-order image leaves the buffer byte for byte as it was.
    const Bytes written = image;
    RootImageView view{};
    ASSERT_EQ(tree.tagInfo().readImage(image.data(), uint32_t(image.size()), &view), kResultOk);
    EXPECT_EQ(view.byteOrder, kHostOrder);
    EXPECT_TRUE(view.sameDefinition);
    EXPECT_EQ(image, written);

    ImageHeader header{};
    ASSERT_EQ(parseImageHeader(image.data(), uint32_t(image.size()), &header), kResultOk);
    EXPECT_STREQ(header.rootName, "ConsoleSetup");
    EXPECT_STREQ(header.version, "01.02.03");
    // Big enough for the 32 characters of the id and its terminator, which the std::string
    // comparisons below depend on.
    char id[kDefinitionIdSize];
    tree.tagInfo().getDefinitionId(id);
    EXPECT_EQ(std::string(header.definitionId), std::string(id));
    EXPECT_EQ(std::string(id).size(), 32u);
}

// Host-order records that are not exactly the root's definition get the id of what is written.
TEST_F(SampleRoot, OtherRecordsInHostOrderTakeTheirOwnId)
{
    const Bytes& records = tree.records();
    char rootId[kDefinitionIdSize];
    tree.tagInfo().getDefinitionId(rootId);
    // One variation of the root's records: how many bytes are declared, and which byte, if any, is
    // altered.
    struct Case
    {
        const char* what;
        uint32_t recordSize;
        // Counted from the start of the records, not from the start of the image.
        uint32_t changedAt;  // beyond the records: none changed
    };
    // The first case keeps the size and alters a byte at 48 + 4 = 52, inside the first parameter
    // record. The second keeps the bytes but drops the last 32-byte record. An id chosen by size
    // alone would miss the first case, and one chosen by comparing a common prefix would miss the
    // second.
    const Case cases[] = {
        {"one byte other", uint32_t(records.size()), kCollectionRecordSize + 4},
        {"one record fewer", uint32_t(records.size()) - kParameterRecordSize, UINT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sized for the full records in both cases. In the shorter case the last 32 bytes stay
        // zero and must not enter the id, since the header declares the smaller record size.
        Bytes image(kHeaderSize + records.size(), 0);
        std::memcpy(image.data() + kHeaderSize, records.data(), c.recordSize);
        // UINT32_MAX is never below the record size, so the second case skips the change instead
        // of writing outside the buffer.
        if (c.changedAt < c.recordSize)
            image[kHeaderSize + c.changedAt] ^= 0x5A;
        ASSERT_EQ(tree.tagInfo().writeHeader(image.data(), uint32_t(image.size()), c.recordSize, 0, kHostOrder),
                  kResultOk);
        char expected[kDefinitionIdSize] = {};
        // The digest is taken over the bytes as they stand in the buffer, after the change, and
        // over the declared length. That is the id writeHeader has to store when it can't reuse
        // the root's own.
        mmsDigestText(expected, image.data() + kHeaderSize, c.recordSize);
        EXPECT_EQ(std::memcmp(image.data() + kHeaderIdAt, expected, kDigestLength), 0);
        // Without this check the test would also pass if both changes happened to leave the id of
        // the root in place.
        EXPECT_NE(std::memcmp(image.data() + kHeaderIdAt, rootId, kDigestLength), 0);
    }
}

TEST_F(SampleRoot, DefinitionIdDependsOnTheWrittenOrder)
{
    // Both orders are named outright, so whatever the host is, one of the two images has swapped
    // records. The digest covers the bytes as written, hence two ids for one tree.
    const Bytes little = tree.image(kLittleEndian);
    const Bytes big = tree.image(kBigEndian);
    EXPECT_NE(std::memcmp(little.data() + kHeaderIdAt, big.data() + kHeaderIdAt, kDigestLength), 0);
    // Four bytes are compared, so the terminating null of the three-letter tag is part of the
    // check.
    EXPECT_EQ(std::memcmp(little.data() + kHeaderOrderAt, "LIT", 4), 0);
    EXPECT_EQ(std::memcmp(big.data() + kHeaderOrderAt, "BIG", 4), 0);
}

TEST_F(SampleRoot, WholeImageConvertsBothWays)
{
    const Bytes host = tree.image(kHostOrder);
    Bytes image = host;
    ASSERT_EQ(ByteOrderConverter::imageFromHost(image.data(), uint32_t(image.size()), foreignOrder()), kResultOk);
    // Compared with an image written in that order from the start. As the id depends on the
    // written order, equality also demands that the conversion renews the id in the header and
    // does not merely swap the numbers.
    EXPECT_EQ(image, tree.image(foreignOrder()));
    uint8_t former = 0xEE;
    ASSERT_EQ(ByteOrderConverter::imageToHost(image.data(), uint32_t(image.size()), &former), kResultOk);
    EXPECT_EQ(former, foreignOrder());
    // The way back must restore the host-order id too, or the two buffers would differ in the
    // header.
    EXPECT_EQ(image, host);
}

// Reversing what the walk names, and nothing else, is the data conversion; a damaged tree names nothing.
TEST_F(SampleRoot, OrderedValueRunsAreWhatTheConversionReverses)
{
    const Bytes host = tree.image(kHostOrder);
    ImageHeader header{};
    ASSERT_EQ(parseImageHeader(host.data(), uint32_t(host.size()), &header), kResultOk);
    // The data begins directly behind the record tree, which itself begins behind the header. The
    // offsets handed out by the walk count from here.
    const uint32_t dataAt = kHeaderSize + header.recordTreeSize;
    // State for the callback: a private copy of the data to reverse by hand, and a counter of the
    // runs reported.
    struct Reversal
    {
        Bytes data;
        uint32_t runs = 0;
    } reversal{Bytes(host.begin() + dataAt, host.begin() + dataAt + header.dataSize)};
    // Captures nothing; what it works on arrives through the context pointer, which must be the
    // Reversal passed beside it.
    const auto reverse = [](void* context, uint64_t offset, uint32_t width, uint32_t count) {
        auto* into = static_cast<Reversal*>(context);
        ++into->runs;
        // A run is count values of width bytes lying side by side. With offset 4, width 2 and
        // count 3 the swaps happen at 4, 6 and 8. The product is formed in 64 bits so that a long
        // run can't wrap around.
        for (uint32_t i = 0; i < count; ++i)
            mmsSwapBytes(into->data.data() + offset + uint64_t{i} * width, width);
    };
    // The walk needs host-order records, because it reads sizes and offsets from them. It gets the
    // data size but no data pointer, so touching the values is left to the callback.
    ASSERT_EQ(ByteOrderConverter::forEachOrderedValueRun(host.data() + kHeaderSize, header.recordTreeSize,
                                                         header.dataSize, reverse, &reversal),
              kResultOk);
    // A second copy goes through the real converter, and the hand-reversed data is then held
    // against it.
    Bytes converted = host;
    ASSERT_EQ(ByteOrderConverter::bodyFromHost(converted.data() + kHeaderSize, header.recordTreeSize,
                                               converted.data() + dataAt, header.dataSize),
              kResultOk);
    const Bytes convertedData(converted.begin() + dataAt, converted.begin() + dataAt + header.dataSize);
    // Makes sure that the conversion changed something. If the sample data were the same in both
    // orders, the next comparison would prove nothing.
    EXPECT_NE(convertedData, Bytes(host.begin() + dataAt, host.begin() + dataAt + header.dataSize));
    EXPECT_EQ(reversal.data, convertedData);

    Bytes damaged(host.begin() + kHeaderSize, host.begin() + dataAt);
    // Byte 0 belongs to the tag of the top collection record, so the tree is invalid from its
    // first record on.
    damaged[0] ^= 0xFF;
    // The counter still holds the runs of the successful walk. Zero afterwards means the tree was
    // checked before the first callback, not while callbacks were already going out.
    reversal.runs = 0;
    EXPECT_EQ(ByteOrderConverter::forEachOrderedValueRun(damaged.data(), header.recordTreeSize, header.dataSize,
                                                         reverse, &reversal),
              kResultBadArgument);
    EXPECT_EQ(reversal.runs, 0u);
}

TEST_F(SampleRoot, ImageOneByteShortIsRefusedUntouched)
{
    Bytes image = tree.image(foreignOrder());
    // The header still declares the full sizes, which now reach one byte past the end of the
    // buffer.
    image.pop_back();
    // The foreign order matters here: if the header were converted before the sizes had been
    // checked, the buffer would differ from this copy.
    const Bytes before = image;
    RootImageView view{};
    EXPECT_EQ(tree.tagInfo().readImage(image.data(), uint32_t(image.size()), &view), kResultBadArgument);
    EXPECT_EQ(ByteOrderConverter::imageToHost(image.data(), uint32_t(image.size()), nullptr), kResultBadArgument);
    EXPECT_EQ(image, before);
}

// Offsets inside the sample image's record tree (behind the 88-byte header).
constexpr uint32_t kTop = kHeaderSize;
// 88 + 48 = 136, since the parameters of a collection follow its own record directly.
constexpr uint32_t kFirstParameter = kTop + kCollectionRecordSize;
// 136 + 4 * 32 = 264. The root has four parameters, and its child collection comes behind them. A
// change to the sample root's parameters moves this offset and the faults that use it.
constexpr uint32_t kChild = kFirstParameter + 4 * kParameterRecordSize;

// One way to spoil a valid image, with a label that names it in a failure message.
struct Damage
{
    const char* what;
    // The flag says whether the image is in the order the host does not use. Edits of multi-byte
    // fields need it so that the reader sees the intended number; edits of single bytes ignore it.
    std::function<void(Bytes&, bool swapped)> apply;
};

// SampleRoot already derives from testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class DamagedImage : public SampleRoot, public testing::WithParamInterface<Damage>
{
};

TEST_P(DamagedImage, IsRefusedAndLeftAsItWas)
{
    // Both orders are tried because they fail differently: a reader that converts first and checks
    // later would go unnoticed with a host-order image but leaves traces in a foreign one.
    for (const uint8_t order : {kHostOrder, foreignOrder()}) {
        Bytes image = tree.image(order);
        GetParam().apply(image, differsFromHost(order));
        // Taken after the damage, so the comparison below sees only what the two refused calls
        // did.
        const Bytes before = image;
        RootImageView view{};
        EXPECT_EQ(tree.tagInfo().readImage(image.data(), uint32_t(image.size()), &view), kResultBadArgument)
            << GetParam().what;
        EXPECT_EQ(ByteOrderConverter::imageToHost(image.data(), uint32_t(image.size()), nullptr), kResultBadArgument)
            << GetParam().what;
        EXPECT_EQ(image, before) << GetParam().what;
    }
}

// Stores a 32-bit field in the order of the image, so that its reader gets exactly value. The
// position counts from the start of the image, header included.
void setWord(Bytes& image, uint32_t at, uint32_t value, bool swapped)
{
    storeUInt32(image.data() + at, value, swapped);
}

// Each entry breaks one rule of a valid image. Some values probe the arithmetic: a parameter area
// of 4 * 32 + 16 = 144 bytes ends in the middle of a fifth record, and a child area of 0xFFFFFFF0
// plus the 48-byte record gives 0x20 in 32 bits, so a sum that wraps would look small enough to
// pass.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedImage,
    testing::Values(
        Damage{"header length 87", [](Bytes& image, bool) { image[kHeaderLengthAt] = 87; }},
        Damage{"tag", [](Bytes& image, bool) { image[2] = 'X'; }},
        Damage{"order tag", [](Bytes& image, bool) { std::memcpy(image.data() + kHeaderOrderAt, "MID", 4); }},
        Damage{"record tree larger than the image",
               [](Bytes& image, bool swapped) { setWord(image, kHeaderRecordSizeAt, 0xFFFFFF00u, swapped); }},
        Damage{"collection record length 0", [](Bytes& image, bool) { image[kTop + kCollectionLengthAt] = 0; }},
        Damage{"collection tag", [](Bytes& image, bool) { image[kTop] = 'X'; }},
        Damage{"parameter record length 31", [](Bytes& image, bool) { image[kFirstParameter + 2] = 31; }},
        Damage{"parameter area of part of a record",
               [](Bytes& image, bool swapped) { setWord(image, kTop + kCollectionParameterAreaAt, 4 * 32 + 16, swapped); }},
        Damage{"oversize child area",
               [](Bytes& image, bool swapped) { setWord(image, kTop + kCollectionChildAreaAt, 0xFFFFFFF0u, swapped); }},
        Damage{"child area leaving the parent",
               [](Bytes& image, bool swapped) { setWord(image, kChild + kCollectionChildAreaAt, 32, swapped); }},
        Damage{"collection beyond the data",
               [](Bytes& image, bool swapped) { setWord(image, kChild + kCollectionArraySizeAt, 3000, swapped); }},
        Damage{"collection overlapping the parameters",
               [](Bytes& image, bool swapped) { setWord(image, kChild + kCollectionDataOffsetAt, 0, swapped); }},
        Damage{"parameter beyond its element",
               [](Bytes& image, bool swapped) { storeUInt16(image.data() + kFirstParameter + 6, 900, swapped); }},
        Damage{"value class 7", [](Bytes& image, bool) { image[kFirstParameter + kParameterClassAt] = 7; }},
        Damage{"records left over behind the tree", [](Bytes& image, bool swapped) {
                   // A second collection record inside the declared record tree.
                   const uint32_t treeSize = loadUInt32(image.data() + kHeaderRecordSizeAt, swapped);
                   // The declared tree grows by one 48-byte collection record, while the sizes in
                   // the top record stay as they are.
                   setWord(image, kHeaderRecordSizeAt, treeSize + 48, swapped);
                   Bytes extra(48, 0);
                   buildCollectionRecord(extra.data(), "Extra", 0, 0, 0, 0, 1);
                   // Inserted between tree and data, so the total length still agrees with the
                   // header. What is wrong is that the top collection ends before the declared
                   // tree does.
                   image.insert(image.begin() + kHeaderSize + treeSize, extra.begin(), extra.end());
               }}));

// Tests both sides of the limit with images built alike, so the depth is the one thing that
// separates acceptance from refusal.
TEST(CraftedImage, NestingIsCappedAtFiveLevels)
{
    CollectionTagInfo info;
    RootImageView view{};
    Bytes five = craftedImage(nestedRecords(5), 1);
    EXPECT_EQ(info.readImage(five.data(), uint32_t(five.size()), &view), kResultOk);
    Bytes six = craftedImage(nestedRecords(6), 1);
    EXPECT_EQ(info.readImage(six.data(), uint32_t(six.size()), &view), kResultBadArgument);
}

TEST(CraftedImage, HugeElementCountsWithoutDataAreRefusedAtOnce)
{
    // Four billion empty elements would take a converter minutes to visit.
    Bytes records(kCollectionRecordSize + kParameterRecordSize, 0);
    // The element size is 0, so 0xFFFFFFFF elements need 0xFFFFFFFF * 0 = 0 bytes. A check of the
    // data bounds alone would therefore accept the tree, and the count needs a rule of its own.
    buildCollectionRecord(records.data(), "Empty", kParameterRecordSize, 0, 0, 0, 0xFFFFFFFFu);
    // A text of size 0, which is what keeps the element empty although it has a parameter.
    buildParameterRecord(records.data() + kCollectionRecordSize, "Nothing", 0, 1, kTypeString);
    Bytes image = craftedImage(records, 0);
    CollectionTagInfo info;
    RootImageView view{};
    EXPECT_EQ(info.readImage(image.data(), uint32_t(image.size()), &view), kResultBadArgument);
}

TEST(CraftedImage, HandAssembledMinimalBigEndianImage)
{
    // Stored as big-endian bytes independently of the image writer, so an error shared by writer
    // and reader can't hide.
    Bytes image = MmsTest::handAssembledImage();
    uint8_t former = 0;
    ASSERT_EQ(ByteOrderConverter::imageToHost(image.data(), uint32_t(image.size()), &former), kResultOk);
    // Expected through readerByteOrder and not as a fixed value, because on a big-endian host this
    // image is not foreign.
    EXPECT_EQ(former, readerByteOrder(kBigEndian));
    int16_t value = 0;
    // The value lies behind the 88-byte header and 80 bytes of records, one collection of 48 and
    // one parameter of 32, thus at byte 168. Copied, as the buffer need not be aligned for an
    // int16_t there.
    std::memcpy(&value, image.data() + 88 + 80, 2);
    // The two bytes differ, so a missing or doubled swap would show up as 0x0201.
    EXPECT_EQ(value, 0x0102);
    CollectionRecord top{};
    ASSERT_EQ(readCollectionRecord(image.data() + 88, 80, false, &top), kResultOk);
    EXPECT_EQ(top.parameterAreaSize, 32u);
    EXPECT_EQ(top.elementSize, 2u);
}

TEST_F(SampleRoot, ExportOfOneElementWritesArraySizeOne)
{
    // The record functions take offsets within the bare tree, so the header is taken off again:
    // 264 - 88 = 176.
    const uint32_t childOffset = kChild - kHeaderSize;
    uint32_t size = 0;
    // Asked first, because the caller has to provide a buffer that holds the whole subtree.
    ASSERT_EQ(collectionSubtreeSize(tree.records().data(), uint32_t(tree.records().size()), childOffset, false, &size),
              kResultOk);
    Bytes out(size);
    uint32_t written = 0;
    // The flag asks for the export of a single element, which is why the copied top record must
    // say array size 1. Its data offset becomes 0, since the copy has no parent whose data comes
    // before it.
    ASSERT_EQ(copySubtreeForExport(out.data(), uint32_t(out.size()), tree.records().data(),
                                   uint32_t(tree.records().size()), childOffset, true, &written),
              kResultOk);
    CollectionRecord record{};
    ASSERT_EQ(readCollectionRecord(out.data(), written, false, &record), kResultOk);
    EXPECT_EQ(record.arraySize, 1u);
    EXPECT_EQ(record.dataOffset, 0u);
    EXPECT_STREQ(record.name, "Channel");
    // The copy has data offset 0 and the source does not, yet the two count as equal: the
    // comparison leaves out what depends on where the collection is placed.
    EXPECT_TRUE(subtreeBodiesEqual(out.data(), written, tree.records().data() + childOffset, size));
    EXPECT_TRUE(collectionNameEquals(tree.records().data(), uint32_t(tree.records().size()), childOffset, "Channel"));
    // One byte less than the subtree needs is refused; the copy is not cut short.
    EXPECT_EQ(copySubtreeForExport(out.data(), written - 1, tree.records().data(), uint32_t(tree.records().size()),
                                   childOffset, true, &written),
              kResultBadArgument);
}

TEST_F(SampleRoot, RecordsCarryTheValueClassOfTheirType)
{
    ParameterRecord record{};
    const Bytes& records = tree.records();
    // Index of the parameter within the root, and the class its type must have been given. The
    // order is that in which the sample root declares its four parameters.
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {
        {0, kClassSigned}, {1, kClassUnsigned}, {2, kClassFloat}, {3, kClassText}};
    for (const auto& [index, valueClass] : expected) {
        // For index 3 this is 48 + 3 * 32 = 144, the start of the fourth parameter record.
        const uint32_t at = kCollectionRecordSize + index * kParameterRecordSize;
        ASSERT_NE(parameterRecordAt(records.data(), uint32_t(records.size()), at), nullptr);
        ASSERT_EQ(readParameterRecord(records.data() + at, kParameterRecordSize, false, &record), kResultOk);
        EXPECT_EQ(record.valueClass, valueClass) << record.name;
    }
    // The record still holds what the last pass of the loop read, the text parameter at index 3.
    // This check therefore depends on the text staying last in the list.
    EXPECT_TRUE(record.elementSize == 6 && valueClassMatches(record, kTypeString));
    EXPECT_FALSE(valueClassMatches(record, kTypeInt8));
    // A parameter record starts at this offset, so a lookup for a collection must give null and
    // not interpret it as one.
    EXPECT_EQ(collectionRecordAt(records.data(), uint32_t(records.size()), kCollectionRecordSize), nullptr);
}

TEST_F(SampleRoot, SelectionImageNeedsTheSameDefinition)
{
    Bytes map = tree.image(kHostOrder);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(tree.tagInfo().checkSelectionImage(map.data(), uint32_t(map.size()), &data, &size), kResultOk);
    // The result points into the caller's buffer; nothing is copied, so the map has to stay alive
    // while the data is used.
    EXPECT_EQ(data, map.data() + kHeaderSize + tree.records().size());
    EXPECT_EQ(size, tree.data().size());
    // No image at all is allowed and succeeds with null data, so a caller must look at the pointer
    // as well as at the result.
    EXPECT_EQ(tree.tagInfo().checkSelectionImage(nullptr, 0, &data, &size), kResultOk);
    EXPECT_EQ(data, nullptr);
    // The same tree in the other order. Its id was taken over swapped records and so differs from
    // the root's, which is enough for a refusal: selection maps are not converted.
    Bytes other = tree.image(foreignOrder());
    EXPECT_EQ(tree.tagInfo().checkSelectionImage(other.data(), uint32_t(other.size()), &data, &size),
              kResultBadArgument);
    EXPECT_EQ(tree.tagInfo().checkSelectionImage(map.data(), uint32_t(map.size()) - 1, &data, &size),
              kResultBadArgument);
}

// Adds field images, in which several root images stand one behind the other, each behind an entry
// that names it.
class FieldImages : public SampleRoot
{
protected:
    // The same root image is stored twice, under two entry names. The root the tests look for is
    // the second, so a search must step over a complete entry to reach it and must go by the name
    // in the entry.
    Bytes field(uint8_t order, bool withHeader)
    {
        return MmsTest::fieldImage({{"Template", tree.image(order)}, {"ConsoleSetup", tree.image(order)}}, order,
                                   withHeader);
    }
};

TEST_F(FieldImages, RootEntriesAreFoundByName)
{
    for (const bool withHeader : {true, false}) {
        const Bytes image = field(foreignOrder(), withHeader);
        bool found = false;
        uint32_t position = 0;
        RootEntry entry{};
        // With a header the order comes from it; without, the caller names it.
        const uint8_t order = withHeader ? kOrderFromHeader : foreignOrder();
        // The 0 in front of the name means no limit on the number of entries searched.
        ASSERT_EQ(findRootEntry(image.data(), uint32_t(image.size()), 0, "ConsoleSetup", order, &found, &position,
                                &entry),
                  kResultOk);
        ASSERT_TRUE(found);
        EXPECT_STREQ(entry.rootName, "ConsoleSetup");
        EXPECT_EQ(entry.imageSize, tree.image(kHostOrder).size());
        // Position of the matching entry itself, not of its image: the optional field header, then
        // the first entry and the first image. Both images have the same size, so the size of the
        // found entry can stand for that of the first.
        EXPECT_EQ(position, (withHeader ? kFieldHeaderSize : 0) + kRootEntrySize + entry.imageSize);

        // A limit of one entry stops the search at "Template", before the wanted root is reached.
        EXPECT_EQ(findRootEntry(image.data(), uint32_t(image.size()), 1, "ConsoleSetup", order, &found, &position,
                                &entry),
                  kResultOk);
        EXPECT_FALSE(found);  // the limit ends the search without an error
        // Without a limit the search runs through the field image, and a missing name is then
        // reported as an error, unlike the search ended by its limit.
        EXPECT_EQ(findRootEntry(image.data(), uint32_t(image.size()), 0, "Mixing", order, &found, &position, &entry),
                  kResultNotFound);
    }
}

TEST_F(FieldImages, HeaderTellsOrderAndRootCount)
{
    // Written in the foreign order, so a root count read without swapping would not come out as 2.
    const Bytes image = field(foreignOrder(), true);
    FieldImageHeader header{};
    ASSERT_EQ(parseFieldImageHeader(image.data(), uint32_t(image.size()), &header), kResultOk);
    EXPECT_EQ(header.rootCount, 2u);
    EXPECT_EQ(header.byteOrder, foreignOrder());
    EXPECT_STREQ(header.fieldName, "");
}

TEST_F(FieldImages, ZeroLengthOrTruncatedEntriesEndTheWalk)
{
    // Each fault hits the first entry, while the search is for the second. The walk has to get
    // past the damage by its length fields, so it must notice a step that is zero, too short or
    // beyond the image, or it would loop or read outside the buffer.
    const std::vector<std::function<void(Bytes&)>> faults = {
        [](Bytes& image) { image[kFieldHeaderSize + kRootEntryLengthAt] = 0; },   // a zero step
        [](Bytes& image) { image[kFieldHeaderSize + kRootEntryLengthAt] = 16; },  // shorter than a record
        [](Bytes& image) { storeUInt32(image.data() + kFieldHeaderSize + kRootEntryImageSizeAt, 0xFFFFFFF0u, false); },
        [](Bytes& image) { image.resize(kFieldHeaderSize + 20); },                // truncated entry
    };
    for (const auto& damage : faults) {
        Bytes image = field(kHostOrder, true);
        damage(image);
        // Starts as true, so the check at the end shows that a failed search clears it.
        bool found = true;
        uint32_t position = 0;
        RootEntry entry{};
        EXPECT_EQ(findRootEntry(image.data(), uint32_t(image.size()), 0, "ConsoleSetup", kOrderFromHeader, &found,
                                &position, &entry),
                  kResultNotFound);
        EXPECT_FALSE(found);
    }
}

TEST(RecordTreeChecker, CountsWhatItChecked)
{
    TestTree tree("Mixing");
    // The empty path means the root. Members are numbered in order, so "On" is 0 and "Bus" is 1,
    // the number used to place "Level" below.
    ASSERT_EQ(tree.addParameter({}, "On", 1, kTypeBit), kResultOk);
    ASSERT_EQ(tree.addCollection({}, "Bus", 4), kResultOk);
    ASSERT_EQ(tree.addParameter({1}, "Level", 1, kTypeInt32), kResultOk);
    // Called after the last member has been added and before records and data are read.
    tree.prepare();
    RecordTreeChecker::Summary summary{};
    ASSERT_EQ(RecordTreeChecker::check(tree.records().data(), uint32_t(tree.records().size()), false,
                                       uint32_t(tree.data().size()), &summary),
              kResultOk);
    // The root and "Bus". Records are counted, not elements, so the four elements of "Bus" add one
    // collection and one parameter.
    EXPECT_EQ(summary.collections, 2u);
    EXPECT_EQ(summary.parameters, 2u);
    // With one data byte less the tree no longer fits, which shows that the tree needs the data
    // size to its last byte.
    EXPECT_EQ(RecordTreeChecker::check(tree.records().data(), uint32_t(tree.records().size()), false,
                                       uint32_t(tree.data().size()) - 1, &summary),
              kResultBadArgument);
}

} // namespace
