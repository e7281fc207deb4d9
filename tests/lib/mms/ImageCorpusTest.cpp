// The seed corpus of the image fuzz target: images written by the model's own writer, a
// hand-assembled one and crafted malformed ones. The committed files must be what the writer
// writes today; MMS_WRITE_CORPUS=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CraftedImages.h"
#include "MmsTestTree.h"
#include "mms/ByteOrderCode.h"
#include "mms/ByteOrderConverter.h"
#include "mms/FieldImageReader.h"
#include "mms/ImageBytes.h"
#include "mms/ImageLayout.h"
#include "mms/ImageRecords.h"
#include "mms/MmsResult.h"
#include "mms/ParameterType.h"

using namespace MMS;
using namespace MMS::Image;
using Bytes = std::vector<uint8_t>;

namespace {

// One corpus file with its expected verdict. The bytes come from a function, so each test builds
// them afresh and shares no buffer with another.
struct Seed
{
    const char* file;
    bool wellFormed;  // whether every root image in it reads
    std::function<Bytes()> build;
};

Bytes sampleImage(uint8_t order)
{
    MmsTest::TestTree tree("ConsoleSetup");
    MmsTest::buildSampleRoot(tree);
    return tree.image(order);
}

Bytes secondRoot(uint8_t order)
{
    MmsTest::TestTree tree("Template");
    // The checks in this helper are EXPECT ones because ASSERT returns without a value and so
    // works only in void functions.
    EXPECT_EQ(tree.addCollection({}, "Bank", 3), kResultOk);
    EXPECT_EQ(tree.addParameter({0}, "Gain", 2, kTypeFloat), kResultOk);
    EXPECT_EQ(tree.addParameter({0}, "Ids", 1, kTypeUInt16), kResultOk);
    tree.prepare();
    // Bank has 3 elements with 2 Gain values each, so {2, 1} addresses the last of 6.
    EXPECT_EQ(tree.set({0, 0}, {2, 1}, KVariant(-0.25f)), kStatusChanged);
    // 0xBEEF fills both bytes of the 16-bit type with different values, so an omitted byte swap
    // would show.
    EXPECT_EQ(tree.set({0, 1}, {1, 0}, KVariant(uint32_t{0xBEEF})), kStatusChanged);
    return tree.image(order);
}

// The roots and the field around them share one byte order. Without a header the reader must be
// told that order, and readsWell then assumes big-endian.
Bytes fieldOf(uint8_t order, bool withHeader)
{
    return MmsTest::fieldImage({{"ConsoleSetup", sampleImage(order)}, {"Template", secondRoot(order)}}, order,
                               withHeader);
}

const std::vector<Seed>& seeds()
{
    // The list is built once, but each image only when its build is called. The pair with five and
    // six nested records brackets the accepted depth: five reads, six is refused.
    static const std::vector<Seed> all = {
        {"root_little.img", true, [] { return sampleImage(kLittleEndian); }},
        {"root_big.img", true, [] { return sampleImage(kBigEndian); }},
        {"template_big.img", true, [] { return secondRoot(kBigEndian); }},
        {"field_little.img", true, [] { return fieldOf(kLittleEndian, true); }},
        {"field_big_no_header.img", true, [] { return fieldOf(kBigEndian, false); }},
        {"hand_minimal_big.img", true, [] { return MmsTest::handAssembledImage(); }},
        {"nesting_five.img", true, [] { return MmsTest::craftedImage(MmsTest::nestedRecords(5), 1); }},
        {"nesting_six.img", false, [] { return MmsTest::craftedImage(MmsTest::nestedRecords(6), 1); }},
        {"short_by_one.img", false,
         [] {
             // The image is complete before the cut, so only the missing last byte separates it
             // from root_big.img.
             Bytes image = sampleImage(kBigEndian);
             image.pop_back();
             return image;
         }},
        {"mdr_zero_length.img", false,
         [] {
             Bytes image = fieldOf(kLittleEndian, true);
             // Clears both the length and the image size of the first root entry, which directly
             // follows the field header. A walk that steps by such a length would not move
             // forward.
             image[kFieldHeaderSize + kRootEntryLengthAt] = 0;
             storeUInt32(image.data() + kFieldHeaderSize + kRootEntryImageSizeAt, 0, false);
             return image;
         }},
        {"col_oversize.img", false,
         [] {
             Bytes image = sampleImage(kBigEndian);
             // The last argument asks for a byte swap when the host order differs from the
             // image's. The stored value lies far beyond the image, and adding 0x100 to it wraps
             // to 0 in 32 bits, so a bounds check must not rely on such a sum.
             storeUInt32(image.data() + kHeaderSize + kCollectionChildAreaAt, 0xFFFFFF00u, hostByteOrder() != kBigEndian);
             return image;
         }},
        {"col_huge_count.img", false,
         [] {
             Bytes records(kCollectionRecordSize, 0);
             buildCollectionRecord(records.data(), "Empty", 0, 0, 0, 0, 0xFFFFFFFFu);
             return MmsTest::craftedImage(records, 0);
         }},
    };
    return all;
}

std::string corpusPath(const char* file)
{
    return std::string(MMS_CORPUS_DIR) + "/" + file;
}

// Whether every root image the seed holds reads and converts.
bool readsWell(const Bytes& seed)
{
    // The conversion works in place, so it gets a copy; the walk below still needs the original
    // bytes.
    Bytes copy = seed;
    if (ByteOrderConverter::imageToHost(copy.data(), uint32_t(copy.size()), nullptr) == kResultOk)
        return true;
    // The seed is not a single root image that converts, so it is tried as a field. This first
    // reader only finds out whether there is a header to take the order from.
    FieldImageReader reader(seed.data(), uint32_t(seed.size()), kOrderFromHeader);
    uint32_t entries = 0;
    RootEntry entry{};
    const uint8_t* root = nullptr;
    const uint8_t order = reader.hasHeader() ? kOrderFromHeader : kBigEndian;
    FieldImageReader walk(seed.data(), uint32_t(seed.size()), order);
    while (walk.next(&entry, nullptr, &root) == kResultOk) {
        Bytes image(root, root + entry.imageSize);
        if (ByteOrderConverter::imageToHost(image.data(), uint32_t(image.size()), nullptr) != kResultOk)
            return false;
        ++entries;
    }
    // Without this test, bytes in which the walk finds no root at all would count as well formed.
    return entries > 0;
}

TEST(ImageCorpus, CommittedSeedsAreWhatTheWriterWrites)
{
    if (hostByteOrder() != kLittleEndian)
        GTEST_SKIP() << "the crafted seeds are written on a little-endian host";
    // Only the presence of the variable counts, so setting it to 0 also rewrites the files.
    const bool write = std::getenv("MMS_WRITE_CORPUS") != nullptr;
    for (const Seed& seed : seeds()) {
        const Bytes bytes = seed.build();
        if (write) {
            // Binary mode keeps the platform from translating line-end bytes, which would alter
            // the image.
            std::ofstream out(corpusPath(seed.file), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            ASSERT_TRUE(out.good()) << seed.file;
            continue;
        }
        std::ifstream in(corpusPath(seed.file), std::ios::binary);
        ASSERT_TRUE(in.good()) << seed.file;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(committed, bytes) << seed.file;
    }
}

// Works on freshly built bytes, so the verdicts do not depend on the files on disk.
TEST(ImageCorpus, WellFormedSeedsReadAndMalformedOnesAreRefused)
{
    for (const Seed& seed : seeds())
        EXPECT_EQ(readsWell(seed.build()), seed.wellFormed) << seed.file;
}

} // namespace
