/*
 * Moves values between running roots by way of exported images and checks what arrives and which
 * changes an observer sees. A test fills a source root, exports the root or one node of it with
 * exportImage, and hands the bytes to merge, which imports them into a second root at a chosen
 * address. The result is read back with getInt, the observer's drained changes or its import
 * flags, so the observer is subscribed before the step whose changes are checked. A merge answers
 * 0x100 if something changed and 0 if nothing did.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "RootFixture.h"
#include "mms/ImageLayout.h"
#include "mms/ImageRecords.h"
#include "mms/MmsResult.h"
#include "mms/SelectionMapFunctions.h"

using mmstest::Ids;
using mmstest::MixIds;
using mmstest::MixRoot;

namespace {

constexpr uint32_t kObserver = 0x10002;

// A running root of another definition, built by the given steps.
class OtherRoot {
public:
    // The steps in define run before activate, so the whole definition stands when the root
    // starts. The root gets pointers into m_memory, which is declared first and therefore
    // destroyed after the root.
    explicit OtherRoot(const std::function<void(MMS::Root&)>& define)
    {
        int32_t result = -1;
        m_root.reset(new (std::nothrow)
                MMS::Root(&result, &m_memory.structure, &m_memory.values, &m_memory.subscriptions, "Mix", 0, 0, 0));
        define(*m_root);
        m_root->activate(0);
    }
    MMS::Root& root() { return *m_root; }

private:
    mmstest::RootMemory m_memory;
    std::unique_ptr<MMS::Root> m_root;
};

// Type 0 picks a collection, another value a parameter of that type without attributes. The new id
// is dropped, so callers write ids out by hand and have to allow for nodes added later that shift
// them.
void add(MMS::Root& root, const Ids& parent, const char* name, uint32_t arraySize, uint32_t type)
{
    uint32_t id = 0;
    const int32_t result = type == 0
        ? root.addCollection(&id, parent.data(), static_cast<uint32_t>(parent.size()), name, arraySize)
        : root.addParameter(&id, parent.data(), static_cast<uint32_t>(parent.size()), name, arraySize, type, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
    ASSERT_EQ(0, result) << name;
}

// Cuts the buffer to the size the call reports, so image.size() is the exact image length. With
// allElements false the address picks one element of an array collection.
std::vector<uint8_t> exportImage(MMS::Root& root, const Ids& ids, const Ids& indexes, bool allElements)
{
    std::vector<uint8_t> image(8192);
    uint32_t size = 0;
    const int32_t result = root.writeNodeImage(image.data(), &size, nullptr, 8192, ids.data(), indexes.data(),
        static_cast<uint32_t>(ids.size()), allElements ? 1 : 0, 0, 0, 0, 0);
    EXPECT_FALSE(MMS::isFailure(result));
    image.resize(size);
    return image;
}

// The image is taken by value because the merge works inside the buffer it is given; the caller's
// copy stays usable. Empty ids address the root itself, and an empty selection goes in as a null
// pointer.
int32_t merge(MMS::Root& root, std::vector<uint8_t> image, const Ids& ids = {}, const Ids& indexes = {},
    const std::vector<uint8_t>& selection = {})
{
    return root.mergeRootImageInPlace(image.data(), static_cast<uint32_t>(image.size()),
        selection.empty() ? nullptr : selection.data(), static_cast<uint32_t>(selection.size()), ids.data(),
        indexes.data(), static_cast<uint32_t>(ids.size()), 7, 1, 0, 0, 0, 0);
}

TEST(NodeImages, OneElementIsExportedAsACollectionOfOne)
{
    MixRoot mix;
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { 5, 0 }, KVariant(int32_t { -3 })));
    const std::vector<uint8_t> image = exportImage(mix.root(), { MixIds::kChannel }, { 5 }, false);
    MMS::Image::CollectionRecord record;
    ASSERT_EQ(0, MMS::Image::readCollectionRecord(image.data() + MMS::Image::kHeaderSize, 48, false, &record));
    EXPECT_STREQ("Ch", record.name);
    // Channel 5 alone was exported, so the record shows an array of 1 with its data at offset 0.
    // One 8-byte element follows the records, and Gain lies 2 bytes into it.
    EXPECT_EQ(1u, record.arraySize);
    EXPECT_EQ(0u, record.dataOffset);
    EXPECT_EQ(8u, record.elementSize);
    EXPECT_EQ(MMS::Image::kHeaderSize + record.subtreeSize() + 8, image.size());
    int16_t gain = 0;
    std::memcpy(&gain, image.data() + MMS::Image::kHeaderSize + record.subtreeSize() + 2, 2);
    EXPECT_EQ(-3, gain);

    // Into another channel of a root of the same definition, by the fast path.
    MixRoot target;
    ASSERT_EQ(0, target.root().subscribe(0, kObserver, 1));
    // The address given to merge decides where the element lands: exported from channel 5, it goes
    // into channel 1. The other values are equal on both sides, so Gain is the one change drained.
    EXPECT_EQ(0x100, merge(target.root(), image, { MixIds::kChannel }, { 1 }));
    EXPECT_EQ(-3, target.getInt({ MixIds::kChannel, MixIds::kGain }, { 1, 0 }));
    EXPECT_EQ(0, target.getInt({ MixIds::kChannel, MixIds::kGain }, { 5, 0 }));
    const std::vector<std::pair<Ids, Ids>> changed = { { { MixIds::kChannel, MixIds::kGain }, { 1, 0 } } };
    EXPECT_EQ(changed, target.drain(kObserver));
}

TEST(NodeImages, ClearingOnExportTakesOnlyTheExportedBits)
{
    MixRoot mix;
    ASSERT_EQ(0, mix.root().subscribe(0, kObserver, 1));
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kLevel }, { 1, 0 }, KVariant(uint32_t { 1 })));
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kLevel }, { 2, 0 }, KVariant(uint32_t { 1 })));
    std::vector<uint8_t> image(8192);
    uint32_t size = 0;
    uint8_t status = 0;
    const uint32_t channel[] = { MixIds::kChannel };
    const uint32_t one[] = { 1 };
    // Both channels hold a change for the observer, but the export covers channel 1. Clearing
    // takes that bit and leaves the one for channel 2 to be drained.
    EXPECT_EQ(
        0x100, mix.root().writeNodeImage(image.data(), &size, &status, 8192, channel, one, 1, 0, 1, 1, 0, kObserver));
    const std::vector<std::pair<Ids, Ids>> left = { { { MixIds::kChannel, MixIds::kLevel }, { 2, 0 } } };
    EXPECT_EQ(left, mix.drain(kObserver));
}

TEST(NodeImages, ImportPairsParametersByNameAcrossDefinitions)
{
    // Old definition: Ch[8] holds Gain first, Level second, a vanished Old, no Mute and no Eq.
    OtherRoot old([](MMS::Root& root) {
        add(root, {}, "Ch", 8, 0);
        add(root, { 0 }, "Gain", 1, MMS::kTypeInt16);
        add(root, { 0 }, "Level", 1, MMS::kTypeUInt8);
        add(root, { 0 }, "Old", 1, MMS::kTypeUInt32);
        add(root, {}, "Master", 1, MMS::kTypeInt16); // Ch becomes id 1
    });
    // While the definition was built, Ch was reached as { 0 }; Master took id 0 afterwards. Hence
    // { 1, 0 } is Ch/Gain, { 1, 1 } Ch/Level and { 1, 2 } Ch/Old.
    const uint32_t gain[] = { 1, 0 };
    const uint32_t level[] = { 1, 1 };
    const uint32_t oldIds[] = { 1, 2 };
    const uint32_t six[] = { 6, 0 };
    ASSERT_EQ(0x100, old.root().setValue(KVariant(int32_t { -12 }), gain, six, 2, 1, 0, 0, 0, 0, nullptr, 0));
    ASSERT_EQ(0x100, old.root().setValue(KVariant(uint32_t { 99 }), level, six, 2, 1, 0, 0, 0, 0, nullptr, 0));
    ASSERT_EQ(0x100, old.root().setValue(KVariant(uint32_t { 5 }), oldIds, six, 2, 1, 0, 0, 0, 0, nullptr, 0));
    const std::vector<uint8_t> image = exportImage(old.root(), {}, {}, true);

    MixRoot mix;
    ASSERT_EQ(0, mix.root().subscribe(0, kObserver, 1));
    // Old has no local partner and is passed over without failing the merge; Eq/Freq has no
    // foreign partner and still reads 1000.
    EXPECT_EQ(0x100, merge(mix.root(), image));
    EXPECT_EQ(-12, mix.getInt({ MixIds::kChannel, MixIds::kGain }, { 6, 0 }));
    EXPECT_EQ(99, mix.getInt({ MixIds::kChannel, MixIds::kLevel }, { 6, 0 }));
    // Elements whose foreign value was 0 where the local one differed took the foreign value too.
    EXPECT_EQ(0, mix.getInt({ MixIds::kChannel, MixIds::kLevel }, { 0, 0 }));
    EXPECT_EQ(1000, mix.getInt({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 0, 0 }));

    uint8_t flagged = 0;
    ASSERT_EQ(0, mix.root().isImportFlagged(&flagged, nullptr, nullptr, 0, 0, kObserver));
    EXPECT_EQ(1, flagged);
    uint8_t summary = 0;
    ASSERT_EQ(0, mix.root().getImportSummary(&summary, kObserver));
    EXPECT_EQ(1, summary);
}

TEST(NodeImages, AForeignParameterNamedLikeALocalCollectionStopsTheImport)
{
    OtherRoot other([](MMS::Root& root) {
        add(root, {}, "Master", 1, MMS::kTypeInt16);
        add(root, {}, "Ch", 2, MMS::kTypeUInt8);
    });
    MixRoot mix;
    // Unlike a name that is missing on one side, a name that means a parameter on one side and a
    // collection on the other ends the merge with a failure.
    EXPECT_EQ(static_cast<int32_t>(0x80000002u), merge(mix.root(), exportImage(other.root(), {}, {}, true)));
}

TEST(NodeImages, EqualValuesOfTheSameDefinitionChangeNothing)
{
    MixRoot source;
    MixRoot target;
    ASSERT_EQ(0, target.root().subscribe(0, kObserver, 1));
    const std::vector<uint8_t> image = exportImage(source.root(), {}, {}, true);
    EXPECT_EQ(0, merge(target.root(), image));
    EXPECT_TRUE(target.drain(kObserver).empty());
    uint8_t status = 0xFF;
    KVariant value;
    const uint32_t level[] = { MixIds::kChannel, MixIds::kLevel };
    const uint32_t first[] = { 0, 0 };
    ASSERT_EQ(0, target.root().getValue(&value, &status, level, first, 2, 0, 0));
    EXPECT_EQ(0, status);
    uint8_t summary = 0xFF;
    ASSERT_EQ(0, target.root().getImportSummary(&summary, kObserver));
    EXPECT_EQ(0, summary);
}

TEST(NodeImages, ProtectedElementsKeepTheirValues)
{
    MixRoot source;
    for (uint32_t channel : { 2u, 3u })
        ASSERT_EQ(0x100, source.set({ MixIds::kChannel, MixIds::kGain }, { channel, 0 }, KVariant(int32_t { 40 })));
    // The selection starts as a full image of the same root and is turned into a set of marks: all
    // are cleared, then Gain of channel 2 is marked as protected.
    std::vector<uint8_t> selection = exportImage(source.root(), {}, {}, true);
    ASSERT_EQ(0, mmsFilterClearAll(selection.data(), static_cast<uint32_t>(selection.size()), nullptr));
    const uint32_t element[] = { 2, 0 };
    ASSERT_EQ(0,
        mmsFilterSetPath(selection.data(), static_cast<uint32_t>(selection.size()), nullptr, "Ch/Gain", 7, element, 2));

    MixRoot target;
    ASSERT_EQ(0, target.root().subscribe(0, kObserver, 1));
    EXPECT_EQ(0x100, merge(target.root(), exportImage(source.root(), {}, {}, true), {}, {}, selection));
    EXPECT_EQ(0, target.getInt({ MixIds::kChannel, MixIds::kGain }, { 2, 0 }));
    EXPECT_EQ(40, target.getInt({ MixIds::kChannel, MixIds::kGain }, { 3, 0 }));
    const std::vector<std::pair<Ids, Ids>> changed = { { { MixIds::kChannel, MixIds::kGain }, { 3, 0 } } };
    EXPECT_EQ(changed, target.drain(kObserver));

    // A selection one byte short no longer fits and makes the merge fail.
    selection.pop_back();
    EXPECT_EQ(static_cast<int32_t>(0x80000002u),
        merge(target.root(), exportImage(source.root(), {}, {}, true), {}, {}, selection));
}

TEST(NodeImages, ASmallerForeignCollectionFillsOnlyItsElements)
{
    OtherRoot small([](MMS::Root& root) {
        add(root, {}, "Ch", 4, 0);
        add(root, { 0 }, "Level", 1, MMS::kTypeUInt8);
    });
    const uint32_t level[] = { 0, 0 };
    for (uint32_t channel = 0; channel < 4; ++channel) {
        const uint32_t at[] = { channel, 0 };
        ASSERT_EQ(
            0x100, small.root().setValue(KVariant(uint32_t { 50 + channel }), level, at, 2, 1, 0, 0, 0, 0, nullptr, 0));
    }
    // Ch has id 0 in the small root, while the target is addressed with MixIds::kChannel. Levels
    // 50 to 53 land in channels 0 to 3; channels 4 to 7 lie beyond the image and keep 10.
    const std::vector<uint8_t> image = exportImage(small.root(), { 0 }, { 0 }, true);
    MixRoot mix;
    ASSERT_EQ(0, mix.root().subscribe(0, kObserver, 1));
    EXPECT_EQ(0x100, merge(mix.root(), image, { MixIds::kChannel }, { 0 }));
    for (uint32_t channel = 0; channel < 8; ++channel)
        EXPECT_EQ(channel < 4 ? 50 + static_cast<int32_t>(channel) : 10,
            mix.getInt({ MixIds::kChannel, MixIds::kLevel }, { channel, 0 }));

    uint32_t ids[5];
    uint32_t indexes[5];
    uint32_t depth = 0;
    // Four Levels changed, yet the search gives one hit of depth 1, the collection Ch at element
    // 0, where the import was placed. The next call finds nothing more and answers 0x80000007.
    ASSERT_EQ(0x8100, mix.root().nextImportChange(ids, indexes, &depth, 5, nullptr, nullptr, 0, 1, kObserver));
    EXPECT_EQ(1u, depth);
    EXPECT_EQ(MixIds::kChannel, ids[0]);
    EXPECT_EQ(0u, indexes[0]);
    EXPECT_EQ(static_cast<int32_t>(0x80000007u),
        mix.root().nextImportChange(ids, indexes, &depth, 5, nullptr, nullptr, 0, 1, kObserver));
}

} // namespace
