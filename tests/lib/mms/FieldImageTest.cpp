// Root and field images merged into a field and written out of it, and copies between roots and
// between fields.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FieldFixture.h"
#include "klib/KVariant.h"
#include "mms/Base.h"
#include "mms/Field.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"

namespace {

using MMS::Field;
using namespace mmstest;

// A field of the same definition whose A holds value; its root or field image.
std::vector<uint8_t> rootImageWithA(uint32_t value)
{
    Field source(nullptr, nullptr);
    EXPECT_EQ(addRoot(source, "Main"), 0);
    EXPECT_EQ(setA(source, value), MMS::kStatusChanged);
    std::vector<uint8_t> image(1024);
    uint32_t size = 0;
    EXPECT_EQ(source.writeNodeImage(image.data(), &size, 1024, "Main", nullptr, nullptr, 0, 1, 0, 0, 0, 0, nullptr),
              0);
    image.resize(size);
    return image;
}

// Asks for the size first and writes into a buffer of exactly that many bytes, so each use also
// checks that getFieldImageSize and writeFieldImage agree. The source needs a root, as the size is
// 0 without one.
std::vector<uint8_t> fieldImage(Field& source, uint8_t byteOrder = 0)
{
    uint32_t size = 0;
    EXPECT_EQ(source.getFieldImageSize(&size), 0);
    std::vector<uint8_t> image(size);
    uint32_t written = 0;
    EXPECT_EQ(source.writeFieldImage(image.data(), &written, size, 0, byteOrder, 0), 0);
    EXPECT_EQ(written, size);
    return image;
}

// Copies the bytes because a word inside an image may lie at an odd address, and takes them in the
// host's byte order. That suits images written with byteOrder 0, which is what its callers pass.
uint32_t hostWord(const uint8_t* bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Runs the same root merge with flags 0x02 and then with 0x00. Both store the value, but only the
// second reaches the trigger; with 0x02 the subscriber still finds A flagged through changedA. The
// trigger list is not cleared after subscribe, so the empty check covers the subscription too.
TEST_F(FieldFixture, QuietRootMergeMarksButWakesNobody)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    std::vector<uint8_t> image = rootImageWithA(42);
    EXPECT_EQ(field.mergeRootImage(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, "Main", nullptr,
                                   nullptr, 0, 0, 1, 0x02, kWriterKey, 0),
              0);
    EXPECT_EQ(getA(field), 42u);
    EXPECT_EQ(changedA(field, kKey), 1);
    EXPECT_TRUE(trigger.calls.empty());

    image = rootImageWithA(43);
    EXPECT_EQ(field.mergeRootImageInPlace(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, "Main",
                                          nullptr, nullptr, 0, 0, 1, 0x00, kWriterKey, 0),
              0);
    EXPECT_EQ(getA(field), 43u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
}

// Counterpart of the root merge above: here flags 0x02 does not hold the trigger back. One call is
// expected for the whole image, naming the writer as origin and listing just the subscribed key.
TEST_F(FieldFixture, FieldMergeWakesDespiteTheQuietFlag)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    Field source(nullptr, nullptr);
    ASSERT_EQ(addRoot(source, "Main"), 0);
    ASSERT_EQ(setA(source, 44), MMS::kStatusChanged);
    const std::vector<uint8_t> image = fieldImage(source);
    EXPECT_EQ(field.mergeFieldImage(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, 0, 1, 0x02,
                                    kWriterKey, 0),
              0);
    EXPECT_EQ(getA(field), 44u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kKey});
}

// Two roots of the same definition whose A differ, 21 in One and 22 in Two, so a value taken from
// the wrong root shows at once.
class FieldImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(addRoot(field, "One"), 0);
        ASSERT_EQ(addRoot(field, "Two"), 0);
        ASSERT_EQ(setA(field, 21, "One"), MMS::kStatusChanged);
        ASSERT_EQ(setA(field, 22, "Two"), MMS::kStatusChanged);
    }

    Field field{nullptr, nullptr};
};

// Walks the image the way a reader has to. The 48-byte header carries its length in byte 3 and the
// root count at offset 44. Each root then has a 32-byte entry, with its length in byte 3, the name
// from offset 4 and the root image's size at offset 28, directly followed by that root image. The
// next entry thus starts at position + 32 + rootSize, and the last step must land exactly on the
// end.
TEST_F(FieldImageTest, HeaderAndOneEntryPerRoot)
{
    const std::vector<uint8_t> image = fieldImage(field);
    ASSERT_GT(image.size(), 48u + 2 * 32u);
    EXPECT_EQ(std::memcmp(image.data(), "MDF", 3), 0);
    EXPECT_EQ(image[3], 48);
    EXPECT_EQ(hostWord(&image[44]), 2u);

    uint32_t position = 48;
    for (const char* root : {"One", "Two"}) {
        SCOPED_TRACE(root);
        // Has to be an ASSERT: the checks below index into the entry, so a wrong rootSize from the
        // round before must stop the test here.
        ASSERT_LE(position + 32, image.size());
        EXPECT_EQ(std::memcmp(&image[position], "MDR", 3), 0);
        EXPECT_EQ(image[position + 3], 32);
        EXPECT_STREQ(reinterpret_cast<const char*>(&image[position + 4]), root);
        const uint32_t rootSize = hostWord(&image[position + 28]);
        EXPECT_EQ(std::memcmp(&image[position + 32], "MMS", 3), 0);
        position += 32 + rootSize;
    }
    EXPECT_EQ(position, image.size());
}

// Room for the header but for no root is a success with a root count of 0, not an error, so a
// caller has to look at the size or the count to notice left-out roots. One byte less, 47, is
// refused, and so are a byteOrder of 3 and a null buffer or size.
TEST_F(FieldImageTest, BufferOfTheHeaderAloneCountsNoRoot)
{
    uint8_t buffer[48];
    uint32_t size = 0;
    ASSERT_EQ(field.writeFieldImage(buffer, &size, sizeof(buffer), 0, 0, 0), 0);
    EXPECT_EQ(size, 48u);
    EXPECT_EQ(hostWord(&buffer[44]), 0u);

    EXPECT_EQ(field.writeFieldImage(buffer, &size, 47, 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.writeFieldImage(buffer, &size, sizeof(buffer), 0, 3, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.writeFieldImage(nullptr, &size, sizeof(buffer), 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.writeFieldImage(buffer, nullptr, sizeof(buffer), 0, 0, 0), MMS::kResultBadArgument);

    Field empty(nullptr, nullptr);
    ASSERT_EQ(empty.getFieldImageSize(&size), 0);
    EXPECT_EQ(size, 0u);
}

// The image holds One and Two while the target has just Two, so the entry for One is passed over
// and the merge still answers 0. Big-endian order also makes a little-endian host convert the
// words.
TEST_F(FieldImageTest, MergeSkipsRootsTheFieldDoesNotHave)
{
    const std::vector<uint8_t> image = fieldImage(field, MMS::Image::kBigEndian);
    const std::vector<uint8_t> original = image;
    Field target(nullptr, nullptr);
    ASSERT_EQ(addRoot(target, "Two"), 0);
    EXPECT_EQ(target.mergeFieldImage(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, 0, 1, 0, 0, 0),
              0);
    EXPECT_EQ(getA(target, "Two"), 22u);
    EXPECT_EQ(image, original);  // merged from a private copy
}

// The first four calls each break one thing: 47 bytes is one short of the header, then come a null
// image, a filter without a size and a size without a filter. The altered copies each start from
// the intact image.
TEST_F(FieldImageTest, MalformedImagesAreRefused)
{
    std::vector<uint8_t> image = fieldImage(field);
    const auto size = static_cast<uint32_t>(image.size());
    Field target(nullptr, nullptr);
    ASSERT_EQ(addRoot(target, "One"), 0);

    EXPECT_EQ(target.mergeFieldImage(image.data(), 47, nullptr, 0, 0, 1, 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(target.mergeFieldImage(nullptr, size, nullptr, 0, 0, 1, 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(target.mergeFieldImage(image.data(), size, image.data(), 0, 0, 1, 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(target.mergeFieldImage(image.data(), size, nullptr, 4, 0, 1, 0, 0, 0), MMS::kResultBadArgument);

    // A short entry length would step over the same bytes again and again.
    std::vector<uint8_t> shortEntry = image;
    shortEntry[48 + 3] = 0;
    EXPECT_EQ(target.mergeFieldImageInPlace(shortEntry.data(), size, nullptr, 0, 0, 1, 0, 0, 0),
              MMS::kResultBadArgument);
    std::vector<uint8_t> badTag = image;
    badTag[0] = 'X';
    EXPECT_EQ(target.mergeFieldImageInPlace(badTag.data(), size, nullptr, 0, 0, 1, 0, 0, 0), MMS::kResultBadArgument);

    // A header that counts more roots than the image holds merges what is there.
    std::vector<uint8_t> truncated = image;
    const uint32_t count = 5;
    // The image holds two roots, so a count of 5 runs past its end; the merge then stops without
    // an error.
    std::memcpy(&truncated[44], &count, 4);
    EXPECT_EQ(target.mergeFieldImageInPlace(truncated.data(), size, nullptr, 0, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(getA(target, "One"), 21u);
}

// The filter is a field image itself and works root by root; it has an entry for One alone. Marked
// value bytes keep the target's value, so One stays at the default 5 although the image brings 21.
TEST_F(FieldImageTest, ProtectedElementsKeepTheirValues)
{
    // A selection field image of the same roots whose value bytes are all marked.
    Field selection(nullptr, nullptr);
    ASSERT_EQ(addRoot(selection, "One"), 0);
    std::vector<uint8_t> filter = fieldImage(selection);
    const uint32_t entry = 48;
    // The first root image starts at 48 + 32 = 80. Its record size is read at 80 + 80 = 160 and
    // its data size at 164; the values begin after 88 header bytes and the records, at 168 +
    // recordSize.
    const uint32_t rootImage = entry + 32;
    const uint32_t recordSize = hostWord(&filter[rootImage + 80]);
    const uint32_t dataSize = hostWord(&filter[rootImage + 84]);
    std::memset(&filter[rootImage + 88 + recordSize], 0xFF, dataSize);

    std::vector<uint8_t> image = fieldImage(field);
    Field target(nullptr, nullptr);
    ASSERT_EQ(addRoot(target, "One"), 0);
    ASSERT_EQ(addRoot(target, "Two"), 0);
    EXPECT_EQ(target.mergeFieldImage(image.data(), static_cast<uint32_t>(image.size()), filter.data(),
                                     static_cast<uint32_t>(filter.size()), 0, 1, 0, 0, 0),
              0);
    EXPECT_EQ(getA(target, "One"), 5u);   // protected by the filter's entry
    EXPECT_EQ(getA(target, "Two"), 22u);  // no entry in the filter: merged
}

// A null name is resolved before the two are compared, so null against One counts as the same
// root. An unknown target gives kResultNoPath instead. Base answers both kinds of copy with
// kResultInternal, even with a field as target.
TEST_F(FieldImageTest, CopyRootRefusesTheSameRoot)
{
    EXPECT_EQ(field.copyRoot("One", "One", 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.copyRoot(nullptr, nullptr, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.copyRoot(nullptr, "One", 0, 0), MMS::kResultBadArgument);  // null is the first root
    EXPECT_EQ(field.copyRoot("One", "None", 0, 0), MMS::kResultNoPath);

    EXPECT_EQ(field.copyRoot("One", "Two", 0, 0), 0);
    EXPECT_EQ(getA(field, "Two"), 21u);

    MMS::Base base(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(base.copyRoot("One", "Two", 0, 0), MMS::kResultInternal);
    EXPECT_EQ(base.copyRootToField("One", &field, "Two", 0, 0), MMS::kResultInternal);
}

TEST(FieldCopyTest, CopyRootWakesTheTargetsSubscribers)
{
    RecordingTrigger trigger;
    Field field(&trigger, nullptr);
    ASSERT_EQ(addRoot(field, "One"), 0);
    ASSERT_EQ(addRoot(field, "Two"), 0);
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(setA(field, 61, "One"), MMS::kStatusChanged);
    trigger.calls.clear();
    EXPECT_EQ(field.copyRoot("One", "Two", 1, kWriterKey), 0);  // value by value, with change flags
    EXPECT_EQ(getA(field, "Two"), 61u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].notifyOrigin, 1u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
}

// Nothing of one write is kept for the next: after a copy into a root and a merge into it, a
// write still lands on its own element and flags only that one.
TEST(FieldCopyTest, WritesAfterACopyAndAMergeLandOnTheirElement)
{
    Field field(nullptr, nullptr);
    ASSERT_EQ(addRoot(field, "Main"), 0);
    ASSERT_EQ(addRoot(field, "Copy"), 0);
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    const auto setLevel = [&field](const char* root, uint32_t channel, uint32_t index, uint32_t value) {
        const uint32_t indexes[] = {channel, index};
        return field.setValue(KVariant(value), root, kIdsLevel, indexes, 2, 0, 1, 0, 0, kWriterKey, nullptr);
    };
    const auto level = [&field](const char* root, uint32_t channel, uint32_t index) {
        const uint32_t indexes[] = {channel, index};
        KVariant value;
        EXPECT_EQ(field.getValue(&value, nullptr, root, kIdsLevel, indexes, 2, 0, 0), 0);
        return static_cast<uint32_t>(value.getInteger());
    };
    // Collects the index paths of the flagged elements. The 1 before kKey clears each flag as it
    // is found, so the next call moves on until a negative result ends the loop. A root has 1 + 1
    // + 4 * 2 = 10 elements, so the limit of 64 matters only if flags fail to clear, and then
    // keeps the loop finite.
    const auto drained = [&field](const char* root) {
        std::vector<std::vector<uint32_t>> found;
        uint32_t ids[5];
        uint32_t indexes[5];
        uint32_t depth = 0;
        while (found.size() < 64
               && field.nextChange(ids, indexes, &depth, 5, root, nullptr, nullptr, 0, 1, kKey) >= 0)
            found.push_back(std::vector<uint32_t>(indexes, indexes + depth));
        return found;
    };
    // The value of this element tells the later steps apart: 9 in Copy after the copy, 7 there
    // once the merge has replaced it, and still 9 in Main.
    ASSERT_EQ(setLevel("Main", 3, 1, 9), MMS::kStatusChanged);
    ASSERT_EQ(field.copyRoot("Main", "Copy", 1, kWriterKey), 0);
    ASSERT_EQ(level("Copy", 3, 1), 9u);
    std::vector<uint8_t> image = rootImageWithA(42);
    ASSERT_EQ(field.mergeRootImage(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, "Copy", nullptr,
                                   nullptr, 0, 0, 1, 0, kWriterKey, 0),
              0);
    // Called for their side effect: the flags of the copy and the merge go, so what is found later
    // stems from the two writes below.
    drained("Main");
    drained("Copy");

    ASSERT_EQ(setLevel("Copy", 2, 0, 11), MMS::kStatusChanged);
    ASSERT_EQ(setLevel("Main", 1, 1, 12), MMS::kStatusChanged);
    EXPECT_EQ(level("Copy", 2, 0), 11u);
    EXPECT_EQ(level("Copy", 3, 1), 7u); // the merged image held the default
    EXPECT_EQ(getA(field, "Copy"), 42u);
    EXPECT_EQ(level("Main", 1, 1), 12u);
    EXPECT_EQ(level("Main", 2, 0), 7u);
    EXPECT_EQ(level("Main", 3, 1), 9u);
    EXPECT_EQ(drained("Copy"), (std::vector<std::vector<uint32_t>>{{2, 0}}));
    EXPECT_EQ(drained("Main"), (std::vector<std::vector<uint32_t>>{{1, 1}}));
}

// A copy between fields is accepted when the target is a field that does not share the source's
// lock. The accepted copy takes the source's shared side once, and the target without a lock adds
// no tokens.
TEST(FieldCopyTest, CopyRootToFieldNeedsATargetOfItsOwnLock)
{
    RecordingMutex mutex;
    Field source(nullptr, &mutex);
    Field sharing(nullptr, &mutex);
    Field isolated(nullptr, nullptr);
    MMS::Base bare(nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(addRoot(source, "Main"), 0);
    ASSERT_EQ(addRoot(sharing, "Main"), 0);
    ASSERT_EQ(addRoot(isolated, "Main"), 0);
    ASSERT_EQ(setA(source, 71), MMS::kStatusChanged);
    mutex.take();

    // The target would need the shared side upgraded by the same thread: refused, no lock taken.
    EXPECT_EQ(source.copyRootToField("Main", &sharing, "Main", 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(mutex.take(), "");
    EXPECT_EQ(source.copyRootToField("Main", &bare, "Main", 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(source.copyRootToField("Main", nullptr, "Main", 0, 0), MMS::kResultBadArgument);

    EXPECT_EQ(source.copyRootToField("Main", &isolated, "Main", 0, 0), 0);
    EXPECT_EQ(mutex.take(), "S+ S-");
    EXPECT_EQ(getA(isolated), 71u);

    // Into itself only a field without lock gets that far; the names are then checked as by copyRoot.
    EXPECT_EQ(isolated.copyRootToField("Main", &isolated, "Main", 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(isolated.copyRootToField(nullptr, &isolated, nullptr, 0, 0), MMS::kResultBadArgument);
}

} // namespace
