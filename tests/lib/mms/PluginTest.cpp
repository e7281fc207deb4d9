/*
 * Checks how writes to a parameter tree reach the plug-ins registered on its collections, and what
 * comes back to the writer and to the subscribers. A test builds plug-ins, attaches them by ids
 * while the root is not yet active, calls start() and then writes through mix. Each CountingPlugin
 * records the calls it gets, and its answer or action decides how the write goes on. The wrapper a
 * plug-in gets on registration lets it read and write the tree from inside such a call. Later
 * tests add a linker that spreads one write over several channels, and merge an image taken from a
 * second root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LinkTestDoubles.h"
#include "RootFixture.h"
#include "klib/KVariantArray.h"
#include "mms/CollectionWrapper.h"
#include "mms/MmsResult.h"

using mmstest::CountingPlugin;
using mmstest::Ids;
using mmstest::MixIds;
using mmstest::MixRoot;
using mmstest::RelativeLinker;

namespace {

// The result codes have the top bit set, so as int32_t they are negative; the cast from an
// unsigned literal keeps the bit pattern readable.
constexpr int32_t kInternal = static_cast<int32_t>(0x80000001u);
constexpr int32_t kWrongState = static_cast<int32_t>(0x80000004u);
constexpr int32_t kNoPath = static_cast<int32_t>(0x80000006u);
constexpr int32_t kExists = static_cast<int32_t>(0x80000009u);
constexpr uint32_t kObserver = 0x10002;
constexpr uint32_t kLinkBlind = 0x10003; // ignores changes made by links

class PluginTest : public ::testing::Test {
protected:
    PluginTest()
        : mix(false)
    {
    }

    // The expected answer is a failure code, not 0. The root still accepts registrations after it,
    // which the tests rely on.
    void SetUp() override { ASSERT_EQ(static_cast<int32_t>(0x80000005u), mix.root().prepare(1)); }

    // Call this after the plug-ins are attached: once the root is active, registration answers
    // kWrongState. The two subscribers let a test tell a write's own change from the changes that
    // follow from it.
    void start()
    {
        ASSERT_EQ(0, mix.root().activate(0));
        ASSERT_EQ(0, mix.root().subscribe(0, kObserver, 1));
        ASSERT_EQ(0, mix.root().subscribe(1, kLinkBlind, 1));
    }

    // The ids lead from the root to the collection the plug-in sits on; an empty list attaches it
    // to the root itself. Only a raw pointer is handed over, so ownership stays with plugins.
    int32_t attach(CountingPlugin& plugin, const Ids& ids)
    {
        return mix.root().registerPlugin(&plugin, ids.data(), static_cast<uint32_t>(ids.size()));
    }

    // Plug-ins belong to whoever registered them and must outlive the root: they are made
    // before it and go after it.
    CountingPlugin& makePlugin(std::vector<std::string> paths)
    {
        // Each plug-in has its own heap allocation, so the returned references and the pointers
        // given to the root stay valid when the vector grows.
        plugins.push_back(std::make_unique<CountingPlugin>(std::move(paths)));
        return *plugins.back();
    }

    // Members are destroyed in reverse order of declaration, so mix has to stay below plugins for
    // the root to go first.
    std::vector<std::unique_ptr<CountingPlugin>> plugins;
    MixRoot mix;
};

TEST_F(PluginTest, AttachResolvesTheTableAndKeepsUnresolvedEntries)
{
    // The misspelt middle path must not spoil its neighbours. The table keeps the order of the
    // paths, so entry 1 stays in place with depth 0, and entry 2 resolves to two ids, Eq and then
    // Freq.
    CountingPlugin& plugin = makePlugin({ "Gain", "Eq/Freqq", "Eq/Freq" });
    ASSERT_EQ(0, attach(plugin, { MixIds::kChannel }));
    const auto& table = plugin.table();
    EXPECT_EQ(1, table[0].resolved);
    EXPECT_EQ(1u, table[0].depth);
    EXPECT_EQ(MixIds::kGain, table[0].ids[0]);
    EXPECT_EQ(0, table[1].resolved);
    EXPECT_EQ(0u, table[1].depth);
    EXPECT_EQ(2u, table[2].depth);
    EXPECT_NE(nullptr, plugin.getWrapper());

    // A collection takes one plug-in. The refused one gets no wrapper, and the first keeps its
    // place.
    CountingPlugin& second = makePlugin({ "Gain" });
    EXPECT_EQ(kExists, attach(second, { MixIds::kChannel }));
    EXPECT_EQ(nullptr, second.getWrapper());
    CountingPlugin& onParameter = makePlugin({ "Gain" });
    EXPECT_EQ(kNoPath, attach(onParameter, { MixIds::kMaster }));
    // One path that resolves is enough for the first plug-in above; here none does, and the
    // registration fails as a whole.
    CountingPlugin& unresolvable = makePlugin({ "Nothing" });
    EXPECT_EQ(kExists, attach(unresolvable, { MixIds::kBus })); // attach refused it: 0x80000003
    EXPECT_EQ(nullptr, unresolvable.getWrapper());

    // Unregistering goes by the collection's ids, not by the plug-in. The temporary vector lives
    // until the end of the full expression, so its data outlasts the call.
    ASSERT_EQ(0, mix.root().unregisterPlugin(std::vector<uint32_t> { MixIds::kChannel }.data(), 1));
    EXPECT_EQ(nullptr, plugin.getWrapper());
    start();
    CountingPlugin& late = makePlugin({ "Gain" });
    EXPECT_EQ(kWrongState, attach(late, { MixIds::kBus }));
}

TEST_F(PluginTest, UpperPluginRunsFirstAndAPositiveAnswerStopsTheWalk)
{
    // One plug-in sits on the root and one on the channels, so a write to a channel's Gain passes
    // both.
    CountingPlugin& upper = makePlugin({ "Ch" });
    CountingPlugin& deeper = makePlugin({ "Gain" });
    ASSERT_EQ(0, attach(upper, {}));
    ASSERT_EQ(0, attach(deeper, { MixIds::kChannel }));
    start();

    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { 2, 0 }, KVariant(int32_t { 7 })));
    ASSERT_EQ(1u, upper.calls.size());
    ASSERT_EQ(1u, deeper.calls.size());
    // Ids and element are relative to the collection a plug-in sits on. For the write at { 2, 0 }
    // the root's plug-in sees element 0 and the whole path, while the channel plug-in sees element
    // 2 and only Gain.
    EXPECT_EQ(0u, upper.calls[0].element);
    EXPECT_EQ((std::vector<uint32_t> { MixIds::kChannel, MixIds::kGain }), upper.calls[0].ids);
    EXPECT_EQ((std::vector<uint32_t> { 2, 0 }), upper.calls[0].indexes);
    EXPECT_TRUE(upper.calls[0].hadPrevious);
    EXPECT_EQ(0, upper.calls[0].previous.toInt());
    EXPECT_EQ(7, upper.calls[0].value.toInt());
    EXPECT_EQ(2u, deeper.calls[0].element);
    EXPECT_EQ((std::vector<uint32_t> { MixIds::kGain }), deeper.calls[0].ids);

    // A positive answer ends the walk before the deeper plug-in, whose count stays at 1, and the
    // writer gets 0x900 instead of 0x100.
    upper.answer = 1;
    EXPECT_EQ(0x900, mix.set({ MixIds::kChannel, MixIds::kGain }, { 2, 0 }, KVariant(int32_t { 8 })));
    EXPECT_EQ(2u, upper.calls.size());
    EXPECT_EQ(1u, deeper.calls.size());

    // The answer 0 also shows that the stopped walk before it did store the 8: writing 8 again is
    // no change.
    EXPECT_EQ(0, mix.set({ MixIds::kChannel, MixIds::kGain }, { 2, 0 }, KVariant(int32_t { 8 })));
    EXPECT_EQ(2u, upper.calls.size()); // an unchanged value calls no plug-in
}

TEST_F(PluginTest, AFailingPluginFailsTheWriteButTheValueStays)
{
    CountingPlugin& plugin = makePlugin({ "Level" });
    // The writer gets kInternal, not the plug-in's own -5. A failed answer therefore does not mean
    // that the tree is unchanged: 33 can be read afterwards.
    plugin.answer = -5;
    ASSERT_EQ(0, attach(plugin, { MixIds::kChannel }));
    start();
    EXPECT_EQ(kInternal, mix.set({ MixIds::kChannel, MixIds::kLevel }, { 1, 0 }, KVariant(uint32_t { 33 })));
    EXPECT_EQ(33, mix.getInt({ MixIds::kChannel, MixIds::kLevel }, { 1, 0 }));
}

// The channel plug-in follows Gain onto the next channel through its wrapper; the Eq plug-in
// below is called for that partner write with no previous value, before the value is stored.
TEST_F(PluginTest, PartnerWritesCarryNoPreviousValueAndChangeKindOne)
{
    CountingPlugin& channels = makePlugin({ "Gain" });
    CountingPlugin& eq = makePlugin({ "Freq" });
    ASSERT_EQ(0, attach(channels, { MixIds::kChannel }));
    ASSERT_EQ(0, attach(eq, { MixIds::kChannel, MixIds::kEq }));
    start();
    KVariant eqSawStored;
    // Reads the target from inside the call, to catch what the tree holds at that moment. It is
    // still the default 1000, not the 2000 being written.
    eq.action = [&](CountingPlugin&, const CountingPlugin::Call&, MMS::MMS_PLUGIN_STRUCT*) {
        eqSawStored = mix.get({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 5, 1, 0 });
        return 0;
    };
    channels.action = [](CountingPlugin& self, const CountingPlugin::Call& call, MMS::MMS_PLUGIN_STRUCT* context) {
        // A call without a previous value stands for a partner write. Returning here keeps the
        // copy from running on from channel to channel.
        if (!call.hadPrevious)
            return 0;
        // Ids and indexes start below the channel, whose element is passed separately. With
        // call.element 4, freq and second address { 5, 1, 0 }: channel 5, Eq element 1, Freq.
        const uint32_t gain[] = { MixIds::kGain };
        const uint32_t freq[] = { MixIds::kEq, MixIds::kFreq };
        const uint32_t zero[] = { 0 };
        const uint32_t second[] = { 1, 0 };
        // The context of the current call is passed on with each wrapper write made inside it.
        int32_t result = self.getWrapper()->setPrmValue(&call.value, call.element + 1, gain, zero, 1, context);
        if (MMS::isFailure(result))
            return result;
        const KVariant frequency(uint32_t { 2000 });
        result = self.getWrapper()->setPrmValue(&frequency, call.element + 1, freq, second, 2, context);
        return MMS::isFailure(result) ? result : 2;
    };

    // The positive answer 2 and the partner writes together give 0xD00, which is the 0x900 of a
    // plain positive answer plus 0x400.
    EXPECT_EQ(0xD00, mix.set({ MixIds::kChannel, MixIds::kGain }, { 4, 0 }, KVariant(int32_t { -9 })));
    EXPECT_EQ(-9, mix.getInt({ MixIds::kChannel, MixIds::kGain }, { 5, 0 }));
    EXPECT_EQ(2000, mix.getInt({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 5, 1, 0 }));
    ASSERT_EQ(1u, eq.calls.size());
    EXPECT_FALSE(eq.calls[0].hadPrevious);
    // The Eq plug-in sits on the Eq collection, so its element is the Eq index 1, not channel 5.
    EXPECT_EQ(1u, eq.calls[0].element);
    EXPECT_EQ(1000, eqSawStored.toInt());
    // Only the written element's own change reaches the subscriber that ignores link changes.
    const std::vector<std::pair<Ids, Ids>> own = { { { MixIds::kChannel, MixIds::kGain }, { 4, 0 } } };
    EXPECT_EQ(own, mix.drain(kLinkBlind));
    // The three changes are Gain on channel 4, Gain on channel 5 and Freq at { 5, 1, 0 }.
    EXPECT_EQ(3u, mix.drain(kObserver).size());
}

// A plug-in that answers 0 after rewriting the very element it was told of: the write stores the
// value the plug-in was handed once more, on parameters whose bytes read back as written (Gain),
// whose number the type cuts (Level 300 is stored as 44) and on a bit (Mute).
TEST_F(PluginTest, ThePassStoresTheHandedValueOverAPluginsRewriteOfIt)
{
    CountingPlugin& plugin = makePlugin({ "Level", "Mute", "Gain" });
    ASSERT_EQ(0, attach(plugin, { MixIds::kChannel }));
    start();
    // The action captures this by reference, so each row of the table can change what the plug-in
    // writes without a new action.
    KVariant rewrite;
    plugin.action = [&rewrite](CountingPlugin& self, const CountingPlugin::Call& call, MMS::MMS_PLUGIN_STRUCT* context) {
        const uint32_t zero[] = { 0 };
        // Same element and same ids as the call itself, so this hits the very value being written.
        const int32_t result
            = self.getWrapper()->setPrmValue(&rewrite, call.element, call.ids.data(), zero, 1, context);
        return MMS::isFailure(result) ? result : 0;
    };
    struct Case {
        uint32_t id;
        KVariant written;
        KVariant rewritten;
        int32_t stored;
    };
    // Each row has its own parameter, so its write is a real change and calls the plug-in. Level
    // keeps the low eight bits: 300 - 256 = 44, and the plug-in's 99 must not survive.
    const Case cases[] = {
        { MixIds::kGain, KVariant(int32_t { 7 }), KVariant(int32_t { 9 }), 7 },
        { MixIds::kLevel, KVariant(uint32_t { 300 }), KVariant(uint32_t { 99 }), 44 },
        { MixIds::kMute, KVariant(uint32_t { 1 }), KVariant(uint32_t { 0 }), 1 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.id);
        rewrite = row.rewritten;
        const std::size_t calls = plugin.calls.size();
        EXPECT_EQ(0x100, mix.set({ MixIds::kChannel, row.id }, { 3, 0 }, row.written));
        // Exactly one more call: the rewrite from inside the action does not call the plug-in
        // again.
        ASSERT_EQ(calls + 1, plugin.calls.size());
        // The plug-in is handed the value as stored, 44 for Level, not the 300 that was passed in.
        EXPECT_EQ(row.stored, plugin.calls.back().value.toInt());
        EXPECT_EQ(row.stored, mix.getInt({ MixIds::kChannel, row.id }, { 3, 0 }));
        const std::vector<std::pair<Ids, Ids>> changed = { { { MixIds::kChannel, row.id }, { 3, 0 } } };
        // Several stores to one element still make a single entry. Draining empties the list, so
        // the next row starts afresh.
        EXPECT_EQ(changed, mix.drain(kObserver));
    }
}

TEST_F(PluginTest, WrapperReadsNamesSizesAndAttributes)
{
    CountingPlugin& plugin = makePlugin({ "Gain" });
    ASSERT_EQ(0, attach(plugin, { MixIds::kChannel }));
    start();
    MMS::CollectionWrapper* wrapper = plugin.getWrapper();
    // The checks sit in the action because the wrapper calls need the context, which is handed in
    // with a plug-in call.
    plugin.action = [&](CountingPlugin&, const CountingPlugin::Call& call, MMS::MMS_PLUGIN_STRUCT* context) {
        char text[64];
        const uint32_t freq[] = { MixIds::kEq, MixIds::kFreq };
        // Path text starts below the plug-in's collection, so "Ch" is not part of it; with depth 0
        // the text is the collection's own name.
        EXPECT_EQ(0, wrapper->getPathText(text, sizeof(text), freq, 2, context));
        EXPECT_STREQ("Eq/Freq", text);
        EXPECT_EQ(0, wrapper->getPathText(text, sizeof(text), nullptr, 0, context));
        EXPECT_STREQ("Ch", text);
        uint32_t count = 0;
        // Depth 0 asks for the plug-in's own collection, 8 channels. Depth 1 uses only the first
        // id of freq, so it asks for Eq, which has 2 elements.
        EXPECT_EQ(0, wrapper->getArraySize(&count, nullptr, 0, context));
        EXPECT_EQ(8u, count);
        EXPECT_EQ(0, wrapper->getArraySize(&count, freq, 1, context));
        EXPECT_EQ(2u, count);
        KVariant value;
        const uint32_t gain[] = { MixIds::kGain };
        const uint32_t zero[] = { 0 };
        // For a direct write the value is already stored when the plug-in runs, unlike a partner
        // write.
        EXPECT_EQ(0, wrapper->getPrmValue(&value, call.element, gain, zero, 1, context));
        EXPECT_EQ(call.value.toInt(), value.toInt());
        EXPECT_EQ(0, wrapper->getPrmMin(&value, gain, 1, context));
        EXPECT_EQ(-50, value.toInt());
        EXPECT_EQ(0, wrapper->getPrmDefault(&value, freq, zero, 2, context));
        EXPECT_EQ(1000, value.toInt());
        // Valid elements are 0 to 7, so 8 is the first one outside.
        EXPECT_EQ(static_cast<int32_t>(0x80000002u),
            wrapper->getPrmValue(&value, 8, gain, zero, 1, context)); // element beyond the collection
        EXPECT_EQ(static_cast<int32_t>(0x80000002u), wrapper->getName(text, gain, 1, nullptr));
        // Ranges below the written element: both Eq elements' Freq, written and read back.
        uint8_t frequencies[2] = { 11, 12 };
        // The buffer holds one byte per item, two items. Both ends of the range are included: { 0,
        // 0 } to { 1, 0 } covers Eq elements 0 and 1.
        KVariantArray values(frequencies, KVariant::TypeUInt32, 1, 2);
        const uint32_t first[] = { 0, 0 };
        const uint32_t last[] = { 1, 0 };
        EXPECT_EQ(0x100, wrapper->setPrmValues(&values, call.element, freq, first, last, 2, false, context));
        uint8_t read[3] = {};
        KVariantArray readBack(read, KVariant::TypeUInt32, 1, 3);
        // The range reaches one past the last Eq element. The read still answers 0 and fills the
        // two items that exist; the buffer has room for three.
        const uint32_t beyond[] = { 2, 0 };
        EXPECT_EQ(0, wrapper->getPrmValues(&readBack, call.element, freq, first, beyond, 2, context));
        EXPECT_EQ(11, read[0]);
        EXPECT_EQ(12, read[1]);
        return 0;
    };
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { 6, 0 }, KVariant(int32_t { 21 })));
    // Proves that the checks in the action ran, and ran once: the Freq writes inside it do not
    // match the plug-in's only path, Gain.
    EXPECT_EQ(1u, plugin.calls.size());
}

// A parameter prepared once reads what a read by its ids reads, with the same answer for an index
// or element beyond its array; ids that end at a collection are not prepared.
TEST_F(PluginTest, PreparedParameterReadsAsItsIdsDo)
{
    CountingPlugin& plugin = makePlugin({ "Gain" });
    ASSERT_EQ(0, attach(plugin, { MixIds::kChannel }));
    start();
    // Two different values, so that a read from the wrong Eq element would show.
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 0, 0 }, KVariant(uint32_t { 11 })));
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kEq, MixIds::kFreq }, { 6, 1, 0 }, KVariant(uint32_t { 12 })));
    MMS::CollectionWrapper* wrapper = plugin.getWrapper();
    const uint32_t freq[] = { MixIds::kEq, MixIds::kFreq };
    const uint32_t eq[] = { MixIds::kEq };
    MMS::PreparedParameter prepared;
    ASSERT_EQ(0, wrapper->prepareParameter(freq, 2, &prepared));
    MMS::PreparedParameter collection;
    // A refused prepare leaves the parameter pointer null, and a later read through it answers the
    // same 0x80000006.
    EXPECT_EQ(static_cast<int32_t>(0x80000006u), wrapper->prepareParameter(eq, 1, &collection));
    EXPECT_EQ(nullptr, collection.parameter);
    int reads = 0;
    plugin.action = [&](CountingPlugin&, const CountingPlugin::Call& call, MMS::MMS_PLUGIN_STRUCT* context) {
        const struct {
            uint32_t element;
            uint32_t indexes[2];
            int32_t value; // -1: not readable
        } cases[] = {
            { call.element, { 0, 0 }, 11 },
            { call.element, { 1, 0 }, 12 },
            { call.element, { 2, 0 }, -1 }, // beyond the Eq array
            { 8, { 0, 0 }, -1 }, // beyond the channels
        };
        // The read by ids sets the expected answer for the prepared read. Where it fails, -1 is
        // compared with the row's -1 and the unread variant is left alone.
        for (const auto& read : cases) {
            KVariant byIds;
            KVariant byPrepared;
            const int32_t expected = wrapper->getPrmValue(&byIds, read.element, freq, read.indexes, 2, context);
            EXPECT_EQ(expected, wrapper->getPrmValue(&byPrepared, read.element, prepared, read.indexes, context));
            EXPECT_EQ(read.value, expected < 0 ? -1 : byPrepared.toInt()) << read.indexes[0];
            ++reads;
        }
        KVariant value;
        EXPECT_EQ(static_cast<int32_t>(0x80000006u), wrapper->getPrmValue(&value, call.element, collection, freq, context));
        return 0;
    };
    ASSERT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { 6, 0 }, KVariant(int32_t { 21 })));
    // One read per row; without this count the test would also pass if the action never ran.
    EXPECT_EQ(4, reads);
}

// A three-channel link group with a counting plug-in on the channels: one write stores all three
// channels, and the drained change list holds each of the three addresses exactly once.
TEST_F(PluginTest, ThreeChannelGroupStoresEveryChannelOnce)
{
    CountingPlugin& plugin = makePlugin({ "Gain" });
    ASSERT_EQ(0, attach(plugin, { MixIds::kChannel }));
    start();
    // The last list holds each channel's offset. Writing 10 to channel 1, offset 3, puts the base
    // at 7, so channel 0 gets 7 + 0 = 7 and channel 2 gets 7 - 4 = 3.
    RelativeLinker linker({ MixIds::kChannel, MixIds::kGain }, { 0, 1, 2 }, { 0, 3, -4 });
    ASSERT_EQ(0, mix.root().setChannelLinker(&linker));

    EXPECT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { 1, 0 }, KVariant(int32_t { 10 })));
    EXPECT_EQ(7, mix.getInt({ MixIds::kChannel, MixIds::kGain }, { 0, 0 }));
    EXPECT_EQ(10, mix.getInt({ MixIds::kChannel, MixIds::kGain }, { 1, 0 }));
    EXPECT_EQ(3, mix.getInt({ MixIds::kChannel, MixIds::kGain }, { 2, 0 }));
    // The plug-in is called for the linked channels too, once for each of the three.
    EXPECT_EQ(3u, plugin.calls.size());

    const auto drained = mix.drain(kObserver);
    std::vector<std::pair<Ids, Ids>> expected;
    // The list is expected in channel order, although the write was addressed to channel 1.
    for (uint32_t channel : { 0u, 1u, 2u })
        expected.push_back({ { MixIds::kChannel, MixIds::kGain }, { channel, 0 } });
    EXPECT_EQ(expected, drained);
    const std::vector<std::pair<Ids, Ids>> own = { { { MixIds::kChannel, MixIds::kGain }, { 1, 0 } } };
    EXPECT_EQ(own, mix.drain(kLinkBlind));
}

// A write of a visit that fails ends the visit early: the linker hears of it once, and a visit
// the linker ended itself is not ended again.
TEST_F(PluginTest, AVisitLeftByAFailedWriteIsEndedForTheLinker)
{
    CountingPlugin& plugin = makePlugin({ "Gain" });
    ASSERT_EQ(0, attach(plugin, { MixIds::kChannel }));
    start();
    RelativeLinker linker({ MixIds::kChannel, MixIds::kGain }, { 0, 1, 2 }, { 0, 3, -4 });
    ASSERT_EQ(0, mix.root().setChannelLinker(&linker));
    EXPECT_EQ(0x100, mix.set({ MixIds::kChannel, MixIds::kGain }, { 1, 0 }, KVariant(int32_t { 10 })));
    // The count covers only visits ended from outside; a write that runs to its end leaves it at
    // 0.
    EXPECT_EQ(0, linker.endedVisits);

    plugin.answer = static_cast<int32_t>(0x80000000u);
    // The value has to differ from the stored 10, since an unchanged value would not call the
    // plug-in and nothing would fail.
    EXPECT_LT(mix.set({ MixIds::kChannel, MixIds::kGain }, { 1, 0 }, KVariant(int32_t { 20 })), 0);
    EXPECT_EQ(1, linker.endedVisits);
}

TEST_F(PluginTest, RangeWritesAskWhetherTheGroupTakesRanges)
{
    start();
    RelativeLinker linker({ MixIds::kChannel, MixIds::kGain }, { 0, 1 }, { 0, 1 });
    // The linker turns down range writes, yet the group must still follow: 5 on channel 0 gives 5
    // + 1 = 6 on channel 1.
    linker.rangeWritable = false;
    ASSERT_EQ(0, mix.root().setChannelLinker(&linker));
    int32_t values[1] = { 5 };
    KVariantArray array(values, KVariant::TypeInt32, 4, 1);
    const uint32_t gain[] = { MixIds::kChannel, MixIds::kGain };
    const uint32_t first[] = { 0, 0 };
    const uint32_t last[] = { 0, 0 };
    EXPECT_EQ(0x100, mix.root().setValues(array, gain, first, last, 2, 1, 0, 1, 0, 0, 0, nullptr, 0, 0));
    EXPECT_EQ(1, linker.pairQuestions);
    EXPECT_EQ(6, mix.getInt({ MixIds::kChannel, MixIds::kGain }, { 1, 0 }));
    // The array reads from this buffer, so changing it is enough for the second write. Were the 5
    // written again, nothing would change and the answer would not be 0x100.
    values[0] = 9;
    EXPECT_EQ(0x100, mix.root().setValues(array, gain, first, last, 2, 1, 0, 1, 0, 0, 0, nullptr, 1, 0));
    EXPECT_EQ(1, linker.pairQuestions); // noLinkGroup: the linker is not asked
    // Channel 1 keeps its 6; with the group in force it would have become 9 + 1 = 10.
    EXPECT_EQ(6, mix.getInt({ MixIds::kChannel, MixIds::kGain }, { 1, 0 }));
}

TEST_F(PluginTest, MergeRunsPluginsForTheRecordedChanges)
{
    CountingPlugin& plugin = makePlugin({ "Level" });
    plugin.answer = 1;
    ASSERT_EQ(0, attach(plugin, { MixIds::kChannel }));
    start();
    // A second, separate root supplies the image, so the merge is the only way its values reach
    // mix.
    MixRoot source;
    ASSERT_EQ(0x100, source.set({ MixIds::kChannel, MixIds::kLevel }, { 3, 0 }, KVariant(uint32_t { 55 })));
    std::vector<uint8_t> image(4096);
    uint32_t size = 0;
    ASSERT_EQ(0, source.root().writeNodeImage(image.data(), &size, nullptr, 4096, nullptr, nullptr, 0, 1, 0, 0, 0, 0));

    // This merge changes Level but passes 0 where the next one passes 0x10, and no plug-in is
    // called yet. The change stays recorded.
    EXPECT_EQ(0x100, mix.root().mergeRootImage(image.data(), size, nullptr, 0, nullptr, nullptr, 0, 4, 1, 0, 0, 0, 0));
    EXPECT_TRUE(plugin.calls.empty());
    ASSERT_EQ(0x100, source.set({ MixIds::kChannel, MixIds::kLevel }, { 3, 0 }, KVariant(uint32_t { 56 })));
    ASSERT_EQ(0, source.root().writeNodeImage(image.data(), &size, nullptr, 4096, nullptr, nullptr, 0, 1, 0, 0, 0, 0));
    // Now the plug-in runs, and its positive answer 1 turns 0x100 into 0x900, as in a direct
    // write.
    EXPECT_EQ(
        0x900, mix.root().mergeRootImage(image.data(), size, nullptr, 0, nullptr, nullptr, 0, 4, 1, 0x10, 0, 0, 0));
    // Recorded by the first merge and this one; both are drained now.
    ASSERT_EQ(1u, plugin.calls.size());
    EXPECT_TRUE(plugin.calls[0].hadPrevious);
    EXPECT_EQ(56, plugin.calls[0].value.toInt());
    // The previous value is the merged 56 as well, not the 55 of the first merge, so a plug-in
    // cannot work out the size of a merged change from it.
    EXPECT_EQ(56, plugin.calls[0].previous.toInt());
}

} // namespace
