/*
 * Exercises MMS::Root and MMS::RootList through their public calls and compares exact result
 * codes. The tests follow a root from Defining through Prepared to Running, then check addressing,
 * value limits, range access, node storage, copies built from root information, and images written
 * and merged. Most start from a MixRoot, whose tree and defaults supply the expected numbers;
 * those that need announced node counts or a second root create MMS::Root directly over a
 * RootMemory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RootFixture.h"
#include "klib/KVariantArray.h"
#include "mms/ByteOrderCode.h"
#include "mms/ImageLayout.h"
#include "mms/MmsBytes.h"
#include "mms/MmsResult.h"
#include "mms/RootInfo.h"
#include "mms/RootList.h"

using mmstest::Ids;
using mmstest::MixIds;
using mmstest::MixRoot;

namespace {

// The codes are written out as numbers instead of using the names from MmsResult.h, so a changed
// value in the library makes these tests fail. With the top bit set they are negative as int32_t,
// while statuses such as 0x100 stay positive.
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000002u);
constexpr int32_t kNoMemory = static_cast<int32_t>(0x80000003u);
constexpr int32_t kWrongState = static_cast<int32_t>(0x80000004u);
constexpr int32_t kSoftFailure = static_cast<int32_t>(0x80000005u); // parameters without default
constexpr int32_t kNoPath = static_cast<int32_t>(0x80000006u);
constexpr int32_t kExists = static_cast<int32_t>(0x80000009u);

uint8_t stateOf(MMS::Root& root)
{
    // 0xFF matches none of the expected states 1, 2 and 3, so a call that writes nothing cannot
    // pass for a valid state.
    uint8_t state = 0xFF;
    root.getRootState(&state);
    return state;
}

TEST(RootStates, DefiningPreparedRunning)
{
    MixRoot mix(false);
    MMS::Root& root = mix.root();
    EXPECT_EQ(1, stateOf(root));
    const uint32_t master[] = { MixIds::kMaster };
    const uint32_t zero[] = { 0 };
    // Values can be written only in state 3: the same call is refused here while defining and
    // again below once the root is prepared.
    EXPECT_EQ(kWrongState, root.setValue(KVariant(int32_t { 1 }), master, zero, 1, 0, 0, 0, 0, 0, nullptr, 0));

    // The soft failure reports parameters without a default, here Mute and Send. The step is still
    // carried out: the state moves to 2, and a second prepare returns 0.
    EXPECT_EQ(kSoftFailure, root.prepare(1));
    EXPECT_EQ(2, stateOf(root));
    EXPECT_EQ(0, root.prepare(1));
    uint32_t id = 0;
    // Preparing closes the structure, so no node can be added from here on.
    EXPECT_EQ(kWrongState, root.addCollection(&id, nullptr, 0, "Late", 1));
    EXPECT_EQ(kWrongState, root.setValue(KVariant(int32_t { 1 }), master, zero, 1, 0, 0, 0, 0, 0, nullptr, 0));

    EXPECT_EQ(0, root.activate(0));
    EXPECT_EQ(3, stateOf(root));
    // Activating a running root is no failure: it returns the positive status 0x8000 and leaves
    // the state at 3. Going back to prepare is refused.
    EXPECT_EQ(0x8000, root.activate(0));
    EXPECT_EQ(3, stateOf(root));
    EXPECT_EQ(kWrongState, root.prepare(0));
    EXPECT_EQ(10, mix.getInt({ MixIds::kChannel, MixIds::kLevel }, { 7, 0 })); // defaults written by prepare(1)
}

TEST(RootStates, ActivateFromDefiningLaysOutAndWritesDefaults)
{
    // MixRoot calls activate(1) straight from Defining, without prepare, so the layout and the
    // defaults checked below both come from that one call. The Freq element read here is the last
    // Eq band of channel 5, which shows that defaults reach nested array elements.
    MixRoot mix;
    EXPECT_EQ(3, stateOf(mix.root()));
    EXPECT_EQ(1000, mix.getInt({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 5, 1, 0 }));
    EXPECT_STREQ("init", mix.get({ MixIds::kName }, { 0 }).getString());
    char id[36] = {};
    // The id is 32 characters long; the zeroed buffer of 36 leaves room for its terminator.
    ASSERT_EQ(0, mix.root().getDefinitionId(id));
    EXPECT_EQ(32u, std::strlen(id));
}

TEST(RootAddressing, PathsAndDepthsAreChecked)
{
    MixRoot mix;
    MMS::Root& root = mix.root();
    uint32_t ids[5];
    uint32_t depth = 0;
    // The path length is passed without a terminator: 15 characters here. The root's name takes up
    // no depth, so the ids become { 2, 3, 0 } with depth 3.
    ASSERT_EQ(0, root.resolvePath(ids, &depth, 5, "/Mix/Ch/Eq/Freq", 15));
    EXPECT_EQ(3u, depth);
    // Names are matched with case, so "mix" does not find "Mix". The failed call must also leave
    // ids alone, because getPathText below still uses the three from the first call.
    EXPECT_EQ(kNoPath, root.resolvePath(ids, &depth, 5, "/mix/Ch", 7));
    const uint32_t index[] = { 0 };
    // Depth 0 addresses the root itself, which holds no value to write.
    EXPECT_EQ(kNoPath, root.setValue(KVariant(int32_t { 1 }), ids, index, 0, 0, 0, 0, 0, 0, nullptr, 0));
    const uint32_t indexes[] = { 2, 1, 0 };
    // A path without a leading slash starts below the root. 0x100 reports that the stored value
    // changed, here from the default 1000 to 44.
    EXPECT_EQ(
        0x100, root.setValueByPath(KVariant(uint32_t { 44 }), "Ch/Eq/Freq", 10, indexes, 3, 1, 0, 0, 0, 0, nullptr, 0));
    // Freq lies three levels deep, so two indexes are too few and the write is refused.
    EXPECT_EQ(kNoPath,
        root.setValueByPath(KVariant(uint32_t { 44 }), "Ch/Eq/Freq", 10, indexes, 2, 1, 0, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(44, mix.getInt({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 2, 1, 0 }));
    char text[64];
    ASSERT_EQ(0, root.getPathText(text, sizeof(text), ids, 3, 1));
    EXPECT_STREQ("/Mix/Ch/Eq/Freq", text);
    uint32_t collections = 0;
    uint32_t parameters = 0;
    ASSERT_EQ(0, root.getNodeCounts(&collections, &parameters));
    // The root counts as a collection next to Ch, Eq and Bus.
    EXPECT_EQ(4u, collections);
    EXPECT_EQ(7u, parameters);
}

TEST(RootValues, CheckValueLeavesTheValueAsGiven)
{
    MixRoot mix;
    const uint32_t gain[] = { MixIds::kChannel, MixIds::kGain };
    const KVariant tooHigh(int32_t { 70 });
    // Gain ends at 50. With a last argument of 0 the excess is only reported, by the status 0x200;
    // with 1 it becomes a failure. The checked value stays 70 either way.
    EXPECT_EQ(0x200, mix.root().checkValue(tooHigh, gain, 2, 0));
    EXPECT_EQ(static_cast<int32_t>(0x80000008u), mix.root().checkValue(tooHigh, gain, 2, 1));
    EXPECT_EQ(70, tooHigh.toInt());
    // The limits are inclusive: -50 is the minimum itself and passes.
    EXPECT_EQ(0, mix.root().checkValueByPath(KVariant(int32_t { -50 }), "/Mix/Ch/Gain", 12, 0));
    EXPECT_EQ(kNoPath, mix.root().checkValue(tooHigh, gain, 1, 0)); // a collection
}

TEST(RootArena, AnnouncedCountsBoundTheNodes)
{
    mmstest::RootMemory memory;
    int32_t result = -1;
    // The announced counts are 2 collections and 3 parameters. The root takes one of the
    // collections, so "A" fits and "B" is refused; likewise p, q and r fit and "s" does not.
    MMS::Root root(&result, &memory.structure, &memory.values, &memory.subscriptions, "Small", 2, 3, 0);
    ASSERT_EQ(0, result);
    EXPECT_EQ(MMS::RootParts::kNodesInArena, root.getOwnership() & MMS::RootParts::kNodesInArena);
    uint32_t id = 0;
    ASSERT_EQ(0, root.addCollection(&id, nullptr, 0, "A", 2));
    EXPECT_EQ(kNoMemory, root.addCollection(&id, nullptr, 0, "B", 2));
    const uint32_t a[] = { 0 };
    for (const char* name : { "p", "q", "r" })
        ASSERT_EQ(0,
            root.addParameter(
                &id, a, 1, name, 1, MMS::kTypeUInt8, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0));
    EXPECT_EQ(kNoMemory,
        root.addParameter(
            &id, a, 1, "s", 1, MMS::kTypeUInt8, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0));
    ASSERT_EQ(0, root.activate(0));
    uint32_t count = 0;
    ASSERT_EQ(0, root.getChildCount(&count, a, 1));
    // The refused "s" leaves nothing behind: the root still activates, and "A" has just its three
    // accepted children.
    EXPECT_EQ(3u, count);
}

TEST(RootArena, NoCountsPlacesNodesInBlocksOfTheirOwn)
{
    MixRoot mix;
    // MixRoot announces 0 and 0, so no arena is set up and the root information has no arena to
    // point at.
    EXPECT_EQ(0, mix.root().getOwnership() & MMS::RootParts::kNodesInArena);
    MMS::RootInfo info;
    ASSERT_EQ(0, mix.root().getRootInfo(&info));
    EXPECT_EQ(nullptr, info.nodeArena);
}

TEST(RootList, NamesAreUniqueAndIndexed)
{
    int32_t result = -1;
    MMS::RootList list(&result, nullptr, nullptr, nullptr);
    ASSERT_EQ(0, result);
    for (const char* name : { "One", "Two" }) {
        // The roots are created with the list's own memory providers. Once inserted they are no
        // longer deleted by the test.
        auto* root = new (std::nothrow)
            MMS::Root(&result, list.structureMemory(), list.valueMemory(), list.subscriptionMemory(), name, 0, 0, 0);
        ASSERT_EQ(0, result);
        ASSERT_EQ(0, list.insert(name, root));
    }
    auto* duplicate = new (std::nothrow)
        MMS::Root(&result, list.structureMemory(), list.valueMemory(), list.subscriptionMemory(), "Two", 0, 0, 0);
    // A refused insert leaves the root with the caller, which is why the test deletes the
    // duplicate itself.
    EXPECT_EQ(kExists, list.insert("Two", duplicate));
    delete duplicate;
    EXPECT_EQ(2u, list.getRootCount());
    // Indexes run from 0 to the count minus 1. With two roots, index 2 gives null from getRoot and
    // a failure code from getRootName.
    EXPECT_EQ(nullptr, list.getRoot(2));
    char name[24];
    EXPECT_EQ(kNoPath, list.getRootName(name, 2));
    ASSERT_EQ(0, list.getRootName(name, 1));
    EXPECT_STREQ("Two", name);
    EXPECT_EQ(nullptr, list.findRoot("two"));
    EXPECT_EQ(list.getRoot(1), list.findRoot("Two"));
    EXPECT_EQ(0, list.remove("One"));
    // Removing a name that is no longer in the list still returns 0; only a null name is an error.
    EXPECT_EQ(0, list.remove("One"));
    EXPECT_EQ(kBadArgument, list.remove(nullptr));
    // Removing the first root moves "Two" up to the front.
    EXPECT_EQ(list.getFirstRoot(), list.findRoot("Two"));
}

// A root built from another's root information copies the arena as a block; its node lists
// must live in its own memory, so it keeps working after the source is gone.
TEST(RootCopies, RootFromImageAnswersLikeItsSource)
{
    // The providers are declared before the roots and so are destroyed after them, as both roots
    // use them.
    mmstest::RootMemory memory;
    int32_t result = -1;
    // The counts 4 and 7 match "Mix" exactly, with the root as the fourth collection. Announcing
    // them puts the nodes into an arena.
    auto source = std::unique_ptr<MMS::Root>(new (std::nothrow)
            MMS::Root(&result, &memory.structure, &memory.values, &memory.subscriptions, "Mix", 4, 7, 64));
    ASSERT_EQ(0, result);
    ASSERT_EQ(0, mmstest::defineMix(*source));
    ASSERT_EQ(kSoftFailure, source->activate(1));
    const uint32_t gain[] = { MixIds::kChannel, MixIds::kGain };
    const uint32_t third[] = { 3, 0 };
    ASSERT_EQ(0x100, source->setValue(KVariant(int32_t { -7 }), gain, third, 2, 1, 0, 0, 0, 0, nullptr, 0));

    MMS::RootInfo info;
    ASSERT_EQ(0, source->getRootInfo(&info));
    MMS::Root copy(&result, &memory.structure, &memory.values, &memory.subscriptions, info);
    ASSERT_EQ(0, result);
    // The structure arrives finished, so the copy starts out prepared and only needs activating.
    EXPECT_EQ(2, stateOf(copy));
    ASSERT_EQ(0, copy.activate(0));
    // This has to come before source.reset(), because info describes the source through pointers.
    // The reads below then have to be answered from what the copy itself holds, such as the -7
    // written to channel 3.
    ASSERT_EQ(0x100, copy.applyRootInfo(&info, 1));
    source.reset();

    uint32_t ids[5];
    uint32_t depth = 0;
    ASSERT_EQ(0, copy.resolvePath(ids, &depth, 5, "/Mix/Ch/Eq/Freq", 15));
    char text[64];
    ASSERT_EQ(0, copy.getPathText(text, sizeof(text), ids, depth, 1));
    EXPECT_STREQ("/Mix/Ch/Eq/Freq", text);
    KVariant value;
    ASSERT_EQ(0, copy.getValue(&value, nullptr, gain, third, 2, 0, 0));
    EXPECT_EQ(-7, value.toInt());
    const uint32_t first[] = { 0 };
    ASSERT_EQ(0, copy.getValueByPath(&value, nullptr, "Name", 4, first, 1, 0, 0));
    EXPECT_STREQ("init", value.getString());
}

TEST(RootCopies, AttachedRootSharesTheDataImage)
{
    mmstest::RootMemory memory;
    int32_t result = -1;
    MMS::Root source(&result, &memory.structure, &memory.values, &memory.subscriptions, "Mix", 4, 7, 64);
    ASSERT_EQ(0, mmstest::defineMix(source));
    ASSERT_EQ(kSoftFailure, source.activate(1));
    MMS::RootInfo info;
    ASSERT_EQ(0, source.getRootInfo(&info));
    // kShareDataOnly makes both roots work on one set of values: the 9 written through shared is
    // read back through source.
    MMS::Root shared(
        &result, &memory.structure, &memory.values, &memory.subscriptions, info, MMS::RootParts::kShareDataOnly, false);
    ASSERT_EQ(0, result);
    ASSERT_EQ(0, shared.activate(0));
    const uint32_t master[] = { MixIds::kMaster };
    const uint32_t zero[] = { 0 };
    ASSERT_EQ(0x100, shared.setValue(KVariant(int32_t { 9 }), master, zero, 1, 1, 0, 0, 0, 0, nullptr, 0));
    KVariant value;
    ASSERT_EQ(0, source.getValue(&value, nullptr, master, zero, 1, 0, 0));
    EXPECT_EQ(9, value.toInt());

    std::vector<uint8_t> other(info.definitionBlock, info.definitionBlock + info.definitionSize);
    // One flipped bit is enough for the definition to count as a different one, and the
    // information is refused. The change is made in a copy, so the source's own block stays
    // intact.
    other[10] ^= 1;
    info.definitionBlock = other.data();
    EXPECT_EQ(kBadArgument, shared.applyRootInfo(&info, 0));
}

TEST(RootValues, RangeWritesCheckCountsFirst)
{
    MixRoot mix;
    uint8_t bytes[5] = { 1, 2, 3, 4, 5 };
    KVariantArray five(bytes, KVariant::TypeUInt32, 1, 5);
    const uint32_t send[] = { MixIds::kBus, MixIds::kSend };
    const uint32_t first[] = { 0, 0 };
    const uint32_t last[] = { 1, 2 };
    // The range is a box: Bus 0 to 1 by Send 0 to 2 gives 2 * 3 = 6 elements. Five values do not
    // fit, and the call is refused before the first is written, so element { 0, 0 } still reads 0.
    EXPECT_EQ(kBadArgument, mix.root().setValues(five, send, first, last, 2, 1, 0, 0, 0, 0, 0, nullptr, 0, 0));
    EXPECT_EQ(0, mix.getInt({ MixIds::kBus, MixIds::kSend }, { 0, 0 }));
    const uint32_t huge[] = { 0xFFFFFFFF, 0xFFFFFFFF };
    // Each level would span 2^32 elements, and their product 2^64 wraps to 0 even in 64 bits. The
    // range has to be refused, not taken as small.
    EXPECT_EQ(kBadArgument, mix.root().setValues(five, send, first, huge, 2, 1, 1, 0, 0, 0, 0, nullptr, 0, 0));
    const uint32_t backwards[] = { 1, 0 };
    // A range whose first index lies after its last is reported as a bad path, not as a bad
    // argument.
    EXPECT_EQ(kNoPath, mix.root().setValues(five, send, backwards, first, 2, 1, 1, 0, 0, 0, 0, nullptr, 0, 0));

    uint8_t six[6] = { 1, 2, 3, 4, 5, 6 };
    KVariantArray values(six, KVariant::TypeUInt32, 1, 6);
    ASSERT_EQ(0x100, mix.root().setValues(values, send, first, last, 2, 1, 0, 0, 0, 0, 0, nullptr, 0, 0));
    EXPECT_EQ(6, mix.getInt({ MixIds::kBus, MixIds::kSend }, { 1, 2 }));
}

TEST(RootValues, RangeReadsPastTheEndAreSkipped)
{
    MixRoot mix;
    for (uint32_t channel = 0; channel < 8; ++channel)
        ASSERT_EQ(
            0x100, mix.set({ MixIds::kChannel, MixIds::kLevel }, { channel, 0 }, KVariant(uint32_t { 20 + channel })));
    uint8_t read[4] = {};
    KVariantArray values(read, KVariant::TypeUInt32, 1, 4);
    const uint32_t level[] = { MixIds::kChannel, MixIds::kLevel };
    const uint32_t first[] = { 6, 0 };
    const uint32_t last[] = { 9, 0 };
    uint64_t skipped = 0;
    // Channels 6 to 9 are asked for, but only 6 and 7 exist. Their levels 26 and 27 are stored, 8
    // and 9 are counted in skipped, and the call still succeeds. The last two bytes of read keep
    // their zeros.
    ASSERT_EQ(0, mix.root().getValues(&values, nullptr, level, first, last, 2, 0, 0, &skipped));
    EXPECT_EQ(2u, skipped);
    EXPECT_EQ(26, read[0]);
    EXPECT_EQ(27, read[1]);
    EXPECT_EQ(0, read[2]);
}

TEST(RootImages, NodeImageNeedsRoomForTheHeader)
{
    MixRoot mix;
    std::vector<uint8_t> buffer(4096);
    uint32_t size = 0;
    // The room passed in decides, not the real size of the buffer: 87 bytes are refused although
    // the vector has 4096. Below, exactly the computed size is enough and one byte less is not.
    EXPECT_EQ(
        kBadArgument, mix.root().writeNodeImage(buffer.data(), &size, nullptr, 87, nullptr, nullptr, 0, 1, 0, 0, 0, 0));
    uint32_t expected = 0;
    ASSERT_EQ(0, mix.root().getNodeImageSize(&expected, nullptr, 0, 1));
    ASSERT_EQ(
        0, mix.root().writeNodeImage(buffer.data(), &size, nullptr, expected, nullptr, nullptr, 0, 1, 0, 0, 0, 0));
    EXPECT_EQ(expected, size);
    EXPECT_EQ(kBadArgument,
        mix.root().writeNodeImage(buffer.data(), &size, nullptr, expected - 1, nullptr, nullptr, 0, 1, 0, 0, 0, 0));
}

TEST(RootImages, NodeImageSizeBelowTheRootMatchesTheWrittenImage)
{
    MixRoot mix;
    const uint32_t ids[] = { MixIds::kChannel, MixIds::kEq };
    const uint32_t indexes[] = { 3, 1 };
    std::vector<uint8_t> buffer(4096);
    for (uint32_t depth : { 1u, 2u }) {
        for (uint8_t allElements : { 0, 1 }) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " all " << int(allElements));
            uint32_t expected = 0;
            // The size query takes no indexes, so its answer cannot depend on the element chosen.
            // Depth 1 addresses Ch and depth 2 its Eq, each as one element and with all of them.
            ASSERT_EQ(0, mix.root().getNodeImageSize(&expected, ids, depth, allElements));
            uint32_t size = 0;
            ASSERT_EQ(0, mix.root().writeNodeImage(buffer.data(), &size, nullptr, 4096, ids, indexes, depth,
                             allElements, 0, 0, 0, 0));
            EXPECT_EQ(expected, size);
        }
    }
}

TEST(RootImages, MergeInPlaceConvertsAForeignOrderImage)
{
    MixRoot source;
    ASSERT_EQ(0x100, source.set({ MixIds::kChannel, MixIds::kGain }, { 4, 0 }, KVariant(int32_t { -33 })));
    // Picking the order the host does not use forces a real conversion on any machine.
    const uint8_t foreign = mmsIsHostBigEndian() ? MMS::Image::kLittleEndian : MMS::Image::kBigEndian;
    std::vector<uint8_t> image(4096);
    uint32_t size = 0;
    ASSERT_EQ(
        0, source.root().writeNodeImage(image.data(), &size, nullptr, 4096, nullptr, nullptr, 0, 1, 0, 0, foreign, 0));
    image.resize(size);
    EXPECT_EQ(0, std::memcmp(image.data() + 4, MMS::Image::byteOrderTag(foreign), 4));

    MixRoot target;
    ASSERT_EQ(0x100,
        target.root().mergeRootImageInPlace(image.data(), size, nullptr, 0, nullptr, nullptr, 0, 5, 1, 0, 0, 0, 0));
    EXPECT_EQ(-33, target.getInt({ MixIds::kChannel, MixIds::kGain }, { 4, 0 }));
    // The merge rewrites the caller's buffer: its tag now names the host's order, and the tree
    // size can be read as a plain integer. Four collection records of 48 bytes and seven parameter
    // records of 32 make 416.
    EXPECT_EQ(0, std::memcmp(image.data() + 4, MMS::Image::byteOrderTag(MMS::Image::hostByteOrder()), 4));
    uint32_t treeSize = 0;
    std::memcpy(&treeSize, image.data() + MMS::Image::kHeaderRecordSizeAt, 4);
    EXPECT_EQ(4u * 48 + 7u * 32, treeSize);

    std::vector<uint8_t> truncated(image.begin(), image.end() - 1);
    const std::vector<uint8_t> before = truncated;
    // With one byte missing the image is refused, and the buffer must be left byte for byte as it
    // was.
    EXPECT_EQ(kBadArgument,
        target.root().mergeRootImageInPlace(
            truncated.data(), size - 1, nullptr, 0, nullptr, nullptr, 0, 5, 1, 0, 0, 0, 0));
    EXPECT_EQ(before, truncated);
}

TEST(RootDefinition, ReservedOperationsAreRefused)
{
    MixRoot defining(false);
    EXPECT_EQ(static_cast<int32_t>(0x8000000Au), defining.root().reservedDefinition1(0, 0));
    MixRoot running;
    // A running root is turned away for its state, a different code from the one given while
    // defining.
    EXPECT_EQ(kWrongState, running.root().reservedDefinition3(0, 0));
}

} // namespace
