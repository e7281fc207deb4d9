/*
 * Checks how writes to the "Mix" root turn into change flags and how subscribers read them back.
 * The fixture subscribes three keys before a test writes, and each key has flags of its own. A
 * write that changes a value flags the element and the summary slots above it; tests then query
 * single flags, scan for the next one or drain them all, and clearing affects the asking key
 * alone. set answers 0x100 for a change and 0 for a value already stored. The last test compares
 * drains with a plain model over pseudo-random writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RootFixture.h"
#include "mms/MmsResult.h"
#include "mms/RootInfo.h"

using mmstest::Ids;
using mmstest::MixIds;
using mmstest::MixRoot;

namespace {

constexpr int32_t kNotFound = static_cast<int32_t>(0x80000007u);
constexpr uint32_t kWriter = 0x10001;
constexpr uint32_t kReader = 0x10002;
constexpr uint32_t kGui = 0x80000000u;

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (uint32_t key : { kWriter, kReader, kGui })
            ASSERT_EQ(0, mix.root().subscribe(0, key, 1));
    }

    // Asks for one flag on behalf of one subscriber; with clear it also takes the flag away. The
    // start value 0xFF is neither 0 nor 1, so a call that writes no flag fails either expectation.
    uint8_t changed(uint32_t key, const Ids& ids, const Ids& indexes, bool clear = false)
    {
        uint8_t flag = 0xFF;
        mix.root().isChanged(&flag, ids.data(), indexes.data(), static_cast<uint32_t>(ids.size()), clear ? 1 : 0, key);
        return flag;
    }

    MixRoot mix;
};

// Level already holds 10, so set answers 0 and not 0x100, and no subscriber gets a flag.
TEST_F(WalkTest, WritingTheStoredValueChangesNothing)
{
    EXPECT_EQ(0, mix.set({ MixIds::kChannel, MixIds::kLevel }, { 2, 0 }, KVariant(uint32_t { 10 })));
    for (uint32_t key : { kWriter, kReader, kGui })
        EXPECT_TRUE(mix.drain(key).empty());
}

TEST_F(WalkTest, AWriteFlagsEverySubscriberButTheWriter)
{
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { 3, 0 }, KVariant(int32_t { 12 }), kWriter, 0));
    for (uint32_t key : { kReader, kGui }) {
        EXPECT_EQ(1, changed(key, { MixIds::kChannel }, { 3 })) << key; // the element's summary slot
        EXPECT_EQ(1, changed(key, { MixIds::kChannel, MixIds::kGain }, { 3, 0 })) << key;
        EXPECT_EQ(0, changed(key, { MixIds::kChannel }, { 2 })) << key;
        EXPECT_EQ(0, changed(key, { MixIds::kChannel, MixIds::kLevel }, { 3, 0 })) << key;
    }
    EXPECT_EQ(0, changed(kWriter, { MixIds::kChannel }, { 3 }));
    EXPECT_EQ(0, changed(kWriter, { MixIds::kChannel, MixIds::kGain }, { 3, 0 }));

    // The value has to differ from the 12 stored above, or the write would change nothing and flag
    // nobody. With notifyOrigin 1 the writer is told as well.
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { 3, 0 }, KVariant(int32_t { 13 }), kWriter, 1));
    EXPECT_EQ(1, changed(kWriter, { MixIds::kChannel, MixIds::kGain }, { 3, 0 }));
}

// A write locates its whole path before it stores: an address that fails anywhere answers its
// code and leaves values, status bytes and every subscriber's changes as they were.
TEST_F(WalkTest, AWriteWhoseAddressFailsChangesNothing)
{
    struct Case {
        const char* what;
        Ids ids;
        Ids indexes;
        int32_t expected;
    };
    const Case cases[] = {
        { "collection element beyond its array", { MixIds::kChannel, MixIds::kGain }, { 8, 0 },
            MMS::kResultBadArgument },
        { "parameter element beyond its array", { MixIds::kBus, MixIds::kSend }, { 1, 4 }, MMS::kResultBadArgument },
        { "deep collection element beyond", { MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 1, 2, 0 },
            MMS::kResultBadArgument },
        { "ids go on past a parameter", { MixIds::kChannel, MixIds::kGain, 0 }, { 1, 0, 0 }, MMS::kResultNoPath },
        { "address ends at a collection", { MixIds::kChannel, MixIds::kEq }, { 1, 0 }, MMS::kResultNoPath },
        { "unknown id", { MixIds::kChannel, 9 }, { 1, 0 }, MMS::kResultNoPath },
    };
    MMS::RootInfo info {};
    ASSERT_EQ(0, mix.root().getRootInfo(&info));
    // Copies, because info points at the root's own memory: the comparisons below read through the
    // same pointers after each write, and only a copy taken beforehand can show a difference.
    const std::vector<uint8_t> data(info.dataImage, info.dataImage + info.dataSize);
    const std::vector<uint8_t> status(info.statusBytes, info.statusBytes + info.statusSize);
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, mix.set(c.ids, c.indexes, KVariant(int32_t { 7 }))) << c.what;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), info.dataImage)) << c.what;
        EXPECT_TRUE(std::equal(status.begin(), status.end(), info.statusBytes)) << c.what;
        for (uint32_t key : { kWriter, kReader, kGui })
            EXPECT_TRUE(mix.drain(key).empty()) << c.what << " " << key;
    }
}

// Writes come in the order Bus, Channel, Master, but the scan follows the tree. Freq is written
// twice, with 5 and 6, and reported once, since a flag holds no count. Draining kReader leaves the
// three changes of kGui in place.
TEST_F(WalkTest, ScansReportEachChangeOnceInTreeOrder)
{
    ASSERT_EQ(0x100, mix.set({ MixIds::kBus, MixIds::kSend }, { 1, 3 }, KVariant(uint32_t { 1 })));
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 1, 0 }, KVariant(uint32_t { 5 })));
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 1, 0 }, KVariant(uint32_t { 6 })));
    ASSERT_EQ(0x100, mix.set({ MixIds::kMaster }, { 0 }, KVariant(int32_t { -1 })));
    const auto found = mix.drain(kReader);
    const std::vector<std::pair<Ids, Ids>> expected = {
        { { MixIds::kMaster }, { 0 } },
        { { MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 1, 0 } },
        { { MixIds::kBus, MixIds::kSend }, { 1, 3 } },
    };
    EXPECT_EQ(expected, found);
    // Draining cleared the summaries on the way: nothing under them is left.
    EXPECT_EQ(0, changed(kReader, { MixIds::kChannel }, { 6 }));
    EXPECT_EQ(0, changed(kReader, {}, {}));
    EXPECT_TRUE(mix.drain(kReader).empty());
    EXPECT_EQ(3u, mix.drain(kGui).size());
}

TEST_F(WalkTest, ScanWithoutClearingResumesAfterItsCursor)
{
    for (uint32_t channel : { 1u, 4u })
        ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kLevel }, { channel, 0 }, KVariant(uint32_t { 1 })));
    uint32_t ids[5];
    uint32_t indexes[5];
    uint32_t depth = 0;
    ASSERT_EQ(0x8000, mix.root().nextChange(ids, indexes, &depth, 5, nullptr, nullptr, 0, 0, kReader));
    EXPECT_EQ(1u, indexes[0]);
    // The cursor is a copy because the next call writes its answer into ids and indexes. As
    // nothing is cleared, the flag of channel 1 stays set, and only the cursor moves the scan on
    // to channel 4.
    const uint32_t cursorIds[] = { ids[0], ids[1] };
    const uint32_t cursorIndexes[] = { indexes[0], indexes[1] };
    ASSERT_EQ(0x8000, mix.root().nextChange(ids, indexes, &depth, 5, cursorIds, cursorIndexes, 2, 0, kReader));
    EXPECT_EQ(4u, indexes[0]);
    const uint32_t last[] = { ids[0], ids[1] };
    const uint32_t lastIndexes[] = { indexes[0], indexes[1] };
    EXPECT_EQ(kNotFound, mix.root().nextChange(ids, indexes, &depth, 5, last, lastIndexes, 2, 0, kReader));
    // The change found first lies two levels deep, so room for one level cannot hold its address
    // and the call fails.
    EXPECT_EQ(static_cast<int32_t>(0x80000002u),
        mix.root().nextChange(ids, indexes, &depth, 1, nullptr, nullptr, 0, 0, kReader));
}

// The text names the root but the indexes do not cover it: four names, three indexes. The first
// call clears the only change, so the second finds nothing although it has no cursor either.
TEST_F(WalkTest, ScansAnswerWithPathTexts)
{
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 3, 1, 0 }, KVariant(uint32_t { 8 })));
    char text[64];
    uint32_t indexes[5];
    uint32_t depth = 0;
    ASSERT_EQ(0x8100,
        mix.root().nextChangePath(text, sizeof(text), indexes, &depth, 5, nullptr, 0, nullptr, 0, 1, kReader, 1));
    EXPECT_STREQ("/Mix/Ch/Eq/Freq", text);
    EXPECT_EQ(3u, depth);
    EXPECT_EQ((std::vector<uint32_t> { 3, 1, 0 }), std::vector<uint32_t>(indexes, indexes + 3));
    EXPECT_EQ(kNotFound,
        mix.root().nextChangePath(text, sizeof(text), indexes, &depth, 5, nullptr, 0, nullptr, 0, 1, kReader, 1));
}

// Each round passes the indexes found last as the new start, with null for the first round, and
// ends at the first code other than 0x8100. The change to Level in channel 3 must neither be
// reported nor lose its flag.
TEST_F(WalkTest, NextChangedElementFollowsOneParameter)
{
    for (uint32_t channel : { 0u, 5u, 7u })
        ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { channel, 0 }, KVariant(int32_t { 3 })));
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kLevel }, { 3, 0 }, KVariant(uint32_t { 3 })));
    const uint32_t gain[] = { MixIds::kChannel, MixIds::kGain };
    uint32_t indexes[5];
    uint32_t depth = 0;
    std::vector<uint32_t> channels;
    Ids start;
    while (
        mix.root().nextChangedElement(indexes, &depth, 5, gain, start.empty() ? nullptr : start.data(), 2, 1, kReader)
        == 0x8100) {
        channels.push_back(indexes[0]);
        start.assign(indexes, indexes + depth);
    }
    EXPECT_EQ((std::vector<uint32_t> { 0, 5, 7 }), channels);
    EXPECT_EQ(1, changed(kReader, { MixIds::kChannel, MixIds::kLevel }, { 3, 0 }));
}

// Clearing at channel 2 reaches the parameters directly below it and those inside Eq. Nothing else
// was written, so the root's summary has to drop to 0 too.
TEST_F(WalkTest, ClearingACollectionElementClearsAllItsSlots)
{
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kLevel }, { 2, 0 }, KVariant(uint32_t { 1 })));
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 2, 0, 0 }, KVariant(uint32_t { 1 })));
    EXPECT_EQ(1, changed(kReader, { MixIds::kChannel }, { 2 }, true));
    EXPECT_EQ(0, changed(kReader, { MixIds::kChannel, MixIds::kLevel }, { 2, 0 }));
    EXPECT_EQ(0, changed(kReader, { MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 2, 0, 0 }));
    EXPECT_EQ(0, changed(kReader, {}, {}));
}

TEST_F(WalkTest, ReadingWithClearTakesTheFlagAndItsSummary)
{
    ASSERT_EQ(0x100, mix.set({ MixIds::kBus, MixIds::kSend }, { 2, 1 }, KVariant(uint32_t { 9 })));
    KVariant value;
    uint8_t status = 0;
    const uint32_t ids[] = { MixIds::kBus, MixIds::kSend };
    const uint32_t indexes[] = { 2, 1 };
    ASSERT_EQ(0x100, mix.root().getValue(&value, &status, ids, indexes, 2, 1, kReader));
    EXPECT_EQ(9, value.toInt());
    EXPECT_EQ(1, status); // the writer tag of the last change
    EXPECT_EQ(0, changed(kReader, { MixIds::kBus }, { 2 }));
    EXPECT_EQ(1, changed(kGui, { MixIds::kBus }, { 2 }));
}

// Draining kReader after the two writes takes their flags away, so whatever it reports later comes
// from the reset. Elements that already held their default are not reported.
TEST_F(WalkTest, ResetFlagsOnlyTheElementsThatDiffered)
{
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kLevel }, { 4, 0 }, KVariant(uint32_t { 77 })));
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 1, 0 }, KVariant(uint32_t { 7 })));
    mix.drain(kReader);
    const int32_t result = mix.root().resetToDefaults(9, 1, 0);
    EXPECT_EQ(static_cast<int32_t>(0x80000105u), result); // changed, and parameters without default
    const std::vector<std::pair<Ids, Ids>> expected = {
        { { MixIds::kChannel, MixIds::kLevel }, { 4, 0 } },
        { { MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 1, 0 } },
    };
    EXPECT_EQ(expected, mix.drain(kReader));
    EXPECT_EQ(10, mix.getInt({ MixIds::kChannel, MixIds::kLevel }, { 4, 0 }));
    EXPECT_EQ(1000, mix.getInt({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 1, 0 }));
}

// The subscriber's mask 1 keeps out the write whose last argument is 1, though the value is stored
// and set still answers 0x100. The same write with 0 gets through.
TEST_F(WalkTest, IgnoreMaskKeepsChangeKindsAway)
{
    ASSERT_EQ(0, mix.root().subscribe(1, 0x10009, 1));
    ASSERT_EQ(0x100, mix.set({ MixIds::kMaster }, { 0 }, KVariant(int32_t { 4 }), 0, 1, 1));
    EXPECT_TRUE(mix.drain(0x10009).empty());
    ASSERT_EQ(0x100, mix.set({ MixIds::kMaster }, { 0 }, KVariant(int32_t { 5 }), 0, 1, 0));
    EXPECT_EQ(1u, mix.drain(0x10009).size());
}

// Every element of "Mix" in tree order: the order a drain must report them in.
std::vector<std::pair<Ids, Ids>> everyElementInTreeOrder()
{
    // Parameters come before collections on each level, so Master and Name lead, and Level, Mute
    // and Gain stand ahead of Eq in each channel. That makes 2 + 8 * 5 + 3 * 4 = 54 elements.
    std::vector<std::pair<Ids, Ids>> elements = { { { MixIds::kMaster }, { 0 } }, { { MixIds::kName }, { 0 } } };
    for (uint32_t channel = 0; channel < 8; ++channel) {
        for (uint32_t parameter : { MixIds::kLevel, MixIds::kMute, MixIds::kGain })
            elements.push_back({ { MixIds::kChannel, parameter }, { channel, 0 } });
        for (uint32_t band = 0; band < 2; ++band)
            elements.push_back({ { MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { channel, band, 0 } });
    }
    for (uint32_t bus = 0; bus < 3; ++bus) {
        for (uint32_t send = 0; send < 4; ++send)
            elements.push_back({ { MixIds::kBus, MixIds::kSend }, { bus, send } });
    }
    return elements;
}

// Write patterns (the last element alone, every element, random sparse and dense sets, by
// writers that are subscribers themselves with notifyOrigin 0 and 1) drained by every
// subscriber, against a reference: the written elements in tree order, without a writer's own
// writes unless it asked to be told.
TEST_F(WalkTest, DrainsReportWhatAPlainReferenceExpectsInTreeOrder)
{
    const auto elements = everyElementInTreeOrder();
    const uint32_t keys[] = { kWriter, kReader, kGui };
    // The fixed start value gives the same sequence in each run, so a failing round can be
    // repeated. The shift drops the low bits, which repeat quickly in this kind of generator.
    uint32_t state = 11;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
    for (uint32_t round = 0; round < 40; ++round) {
        std::vector<std::vector<bool>> expected(3, std::vector<bool>(elements.size(), false));
        // Density is a percentage: 100 in round 1 writes every element, and a drawn 0 writes none,
        // so the drains must be empty. Round 0 ignores it and writes the last element alone.
        const uint32_t density = round == 1 ? 100 : next() % 101;
        for (std::size_t element = 0; element < elements.size(); ++element) {
            const bool written = round == 0 ? element + 1 == elements.size() : next() % 100 < density;
            if (!written)
                continue;
            const uint32_t writer = next() % 4; // 3: no subscriber's key
            const uint8_t notifyOrigin = static_cast<uint8_t>(next() % 2);
            const auto& [ids, indexes] = elements[element];
            const KVariant stored = mix.get(ids, indexes);
            // The new value must differ from the stored one, or set would answer 0 and the ASSERT
            // below would fail. Strings switch between "x" and "y", numbers between 0 and 1.
            const KVariant value = stored.getType() == KVariant::TypeString
                ? KVariant(stored.equals(KVariant("x", 8)) ? "y" : "x", 8)
                : KVariant(int32_t { stored.toInt() == 0 ? 1 : 0 });
            ASSERT_EQ(0x100, mix.set(ids, indexes, value, writer < 3 ? keys[writer] : 0x10009, notifyOrigin))
                << round << " " << element;
            // A subscriber expects the change unless it made the write itself with notifyOrigin 0.
            // Writer 3 matches no key here, so its writes are expected by all three.
            for (uint32_t key = 0; key < 3; ++key)
                expected[key][element] = expected[key][element] || key != writer || notifyOrigin == 1;
        }
        for (uint32_t key = 0; key < 3; ++key) {
            std::vector<std::pair<Ids, Ids>> reference;
            for (std::size_t element = 0; element < elements.size(); ++element) {
                if (expected[key][element])
                    reference.push_back(elements[element]);
            }
            // The reference needs no sorting, as elements is already in tree order. Each drain
            // also empties its subscriber, which is why expected can start from false in each
            // round.
            ASSERT_EQ(reference, mix.drain(keys[key])) << "round " << round << ", subscriber " << key;
        }
    }
}

} // namespace
