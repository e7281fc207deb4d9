/*
 * Tests the parts the parameter links are built from, from shared constants, fader table and
 * pairing table up to the plug-ins and their nodes. A plug-in sits at the root of a field and
 * passes a changed write to its nodes in the order they were added; a node answers with link
 * writes, which run no nodes again. Plug-ins must be registered before the field runs, and the
 * nodes are added and initialized after that. Most dispatch tests use nodes that put their name
 * into a shared log, so the log shows who was asked and in which order.
 */
#include "LinkTestSupport.h"

#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkMutex.h"
#include "ZephraMMS/ZephraMMSLinkPlugin.h"
#include "ZephraMMS/ZephraMMSLinkShared.h"
#include "ZephraMMS/ZephraMMSStLinkInfo.h"
#include "klib/ConsoleCapture.h"
#include "mms/CollectionWrapper.h"
#include "mms/IField.h"
#include "mms/PluginWriteContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace LinkTest;
using ::testing::HasSubstr;
using ZEPHRA::getLinkConstant;

namespace {

constexpr int32_t kFailed = ConsoleTest::kFailed;

TEST(LinkConstantsTest, TableOfSharedValues)
{
    const KVariant expected[] = { u(128), u(1), u(0), s(0), s(-63), s(63), s(0), u(1), u(0), s(0), text("Intensity"),
        text("Vocal"), text("Loudness"), u(2), u(2), text("VARI"), text("FIXED") };
    for (uint32_t n = 0; n < 17; ++n) {
        EXPECT_TRUE(getLinkConstant(n) == expected[n]) << n;
        // The type is compared as well, because the table holds both unsigned and signed zeros,
        // such as entries 2 and 3.
        EXPECT_EQ(getLinkConstant(n).getType(), expected[n].getType()) << n;
    }
    // 17 is the first index past the table. An index out of range gives an invalid value.
    EXPECT_FALSE(getLinkConstant(17).isValid());
    EXPECT_FALSE(getLinkConstant(0xFFFFFFFFu).isValid());
    // The same address both times, so a caller may keep the reference.
    EXPECT_EQ(&getLinkConstant(16), &getLinkConstant(16)) << "built once";
}

TEST(LinkSharedTest, PartnerIndexIsTheOddEvenNeighbour)
{
    EXPECT_EQ(ZEPHRA::ZephraMMSPluginNode::partnerIndex(0), 1u);
    EXPECT_EQ(ZEPHRA::ZephraMMSPluginNode::partnerIndex(1), 0u);
    // Even indexes go up by one and odd ones down, so 6 gives 7 and 1 gives 0.
    EXPECT_EQ(ZEPHRA::ZephraMMSPluginNode::partnerIndex(6), 7u);
}

TEST(LinkSharedTest, LevelToTableIndexSnapsToTheFaderTable)
{
    struct Case {
        int32_t level;
        int32_t offset;
        int32_t expected;
    };
    // Level and offset are added first, with -32768 counted as -14400, and the sum goes to the
    // nearest entry. For -32768 and 700 the sum is -13700, 100 from -13800 and 200 from -13500.
    // Sums below -13800 are the exception: -13801 becomes -32768 although -13800 is only 1 away.
    const Case cases[] = {
        { -32768, 0, -32768 }, // counts as -14400, below the lowest finite entry
        { -32768, 600, -13800 }, // -14400 + 600
        { -32768, 700, -13800 }, // -13700 lies nearer -13800 than -13500
        { -13801, 0, -32768 },
        { -13800, 0, -13800 },
        { -13650, 0, -13800 }, // midway between -13800 and -13500: the lower entry
        { -13649, 0, -13500 },
        { -9600, 50, -9600 }, // midway between -9600 and -9500
        { -5010, 0, -5020 }, // steps of 20: midway takes the lower
        { -3000, 4, -3000 },
        { -3000, 6, -2990 },
        { 0, 2, 0 },
        { 0, 3, 5 },
        { 1000, 0, 1000 },
        { 1000, 500, 1000 }, // above the top entry
        { 0, -32768 + 14400, -32768 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZEPHRA::levelToTableIndex(c.level, c.offset), c.expected) << c.level << " + " << c.offset;
}

TEST(LinkMutexTest, NestsForItsOwnerAndRefusesOthers)
{
    ZEPHRA::ZephraMMSLinkMutex mutex;
    // Locked twice and unlocked once, so this thread still holds the mutex once during the checks
    // below.
    ASSERT_EQ(mutex.lock(), 0);
    ASSERT_EQ(mutex.lock(), 0);
    ASSERT_EQ(mutex.unlock(), 0);

    // Has to be in place before the wrong unlock, whose message it catches.
    DBGC::ConsoleCapture console;
    int32_t byOther = 0;
    // Joined at once, so the result can be read without a race and the attempt is over before the
    // next step.
    std::thread([&] { byOther = mutex.unlock(); }).join();
    EXPECT_EQ(byOther, kFailed);
    EXPECT_THAT(console.text(), HasSubstr("K_DBGBRK ZephraMMSLinkMutex"));

    // Atomic because this thread reads it while the other may be writing.
    std::atomic<bool> locked { false };
    std::thread other([&] {
        // Waits here until the main thread gives up its last hold.
        if (mutex.lock() == 0) {
            locked = true;
            EXPECT_EQ(mutex.unlock(), 0);
        }
    });
    // Gives the other thread time to reach the lock. If it starts late, the next check still
    // passes and merely proves less.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(locked) << "still held once";
    ASSERT_EQ(mutex.unlock(), 0);
    // Joined before the flag is read again, so the thread has had its turn by then.
    other.join();
    EXPECT_TRUE(locked) << "two locks and two unlocks leave it free";
}

TEST(StereoRelationTableTest, PartnersRelationsAndRange)
{
    using Table = ZEPHRA::ZephraMMSStLinkInfo;
    Table table;
    // Without a pair the table answers with the channel's own index, not with -1 as the link
    // control does. Entry 19 is the 16 inputs plus index 3.
    EXPECT_EQ(table.getPartner(4, 3), 3) << "entry 19 unpaired";
    ASSERT_EQ(table.setRelation(4, 3, Table::kPairedWithPrevious), 0);
    EXPECT_EQ(table.getPartner(4, 3), 2);
    EXPECT_TRUE(table.isLinked(4, 3));
    EXPECT_EQ(table.getPartner(1, 4), 5) << "stereo inputs are always paired";
    EXPECT_EQ(table.getPartner(7, 4), 4) << "mono never";
    EXPECT_EQ(table.getPartner(10, 4), 4);
    // The three calls use the first index past the end: two matrices, 16 inputs, six mixes.
    EXPECT_EQ(table.setRelation(8, 2, 1), kFailed) << "two matrices only";
    EXPECT_EQ(table.setRelation(0, 16, 1), kFailed);
    EXPECT_EQ(table.setRelation(4, 6, 1), kFailed);

    ASSERT_EQ(table.setRelation(0, 5, Table::kPairedWithNext), 0);
    // 5 and 6 are not odd/even neighbours, so the partner follows the stored relation and not the
    // index.
    EXPECT_EQ(table.getPartner(0, 5), 6) << "inputs pair with any neighbour";
    EXPECT_EQ(table.getRelation(0, 5), Table::kPairedWithNext);
    // An index out of range is answered like an unpaired channel, with the index itself.
    EXPECT_EQ(table.getPartner(0, 16), 16);
    // Nobody set these relations. For a kind that is always paired they follow from the index:
    // even with the next, odd with the previous.
    EXPECT_EQ(table.getRelation(2, 2), Table::kPairedWithNext);
    EXPECT_EQ(table.getRelation(2, 3), Table::kPairedWithPrevious);
    EXPECT_EQ(table.getRelation(7, 3), 0);
    EXPECT_FALSE(table.isLinked(8, 0));
    EXPECT_FALSE(table.isLinked(7, 0));
    EXPECT_TRUE(table.isLinked(6, 0)) << "the stereo bus";
}

// A wrapper with 31 readable elements below the channel except those listed.
class BandWrapper : public MMS::CollectionWrapper {
public:
    // Has no field behind it; the overrides below supply sizes and values and take the writes.
    BandWrapper()
        : MMS::CollectionWrapper(nullptr, nullptr)
    {
    }
    int32_t getArraySize(uint32_t* count, const uint32_t*, uint32_t depth, MMS::MMS_PLUGIN_STRUCT*) override
    {
        *count = depth == 3 ? 31 : 1;
        return 0;
    }
    int32_t getPrmValue(
        KVariant* out, uint32_t, const uint32_t*, const uint32_t* indexes, uint32_t, MMS::MMS_PLUGIN_STRUCT*) override
    {
        // Lets one chosen band fail, to see how a copy deals with it.
        if (indexes[2] == unreadable)
            return kFailed;
        *out = static_cast<int32_t>(indexes[0] * 100 + indexes[2]);
        return 0;
    }
    int32_t setPrmValue(const KVariant* value, uint32_t, const uint32_t*, const uint32_t* indexes, uint32_t,
        MMS::MMS_PLUGIN_STRUCT*) override
    {
        // Only records the write, so reading a channel still gives its computed value.
        written.push_back({ indexes[0], indexes[2], value->getInteger() });
        return 0x100;
    }

    struct Write {
        uint32_t channel;
        uint32_t band;
        int32_t value;
    };
    // 99 is above the last band, 30, so nothing fails until a test picks a band.
    uint32_t unreadable = 99;
    std::vector<Write> written;
};

TEST(LinkNodeTest, CopyAllCopiesEveryElementAndSkipsUnreadableOnes)
{
    std::vector<std::string> log;
    CountingNode node("copy", log);
    BandWrapper wrapper;
    // Set before the copy, which reads and writes through this wrapper.
    ASSERT_EQ(node.setAccessor(&wrapper), 0);
    MMS::MMS_PLUGIN_STRUCT context {};
    const uint32_t ids[4] = { 3, 9, 2, 0 }; // Mix/GEQ/Band/Gain
    int32_t counter = 0;
    // Copies channel 2 to channel 3. The counter gives the number of elements written.
    ASSERT_EQ(node.copyAll(2, 3, ids, 4, &context, &counter), 0);
    EXPECT_EQ(counter, 31);
    ASSERT_EQ(wrapper.written.size(), 31u);
    EXPECT_EQ(wrapper.written[30].channel, 3u);
    // The value names its source: 2 * 100 + 30 is channel 2, band 30.
    EXPECT_EQ(wrapper.written[30].value, 230);

    wrapper.unreadable = 7;
    wrapper.written.clear();
    counter = 0;
    // An unreadable band lowers the count but does not fail the copy.
    ASSERT_EQ(node.copyAll(2, 3, ids, 4, &context, &counter), 0);
    EXPECT_EQ(counter, 30);
    // Without band 7 the later writes move up, so place 7 in the list holds band 8.
    EXPECT_EQ(wrapper.written[7].band, 8u) << "band 7 skipped";

    // A null pointer for the ids, the context or the counter is refused.
    EXPECT_EQ(node.copyAll(2, 3, nullptr, 4, &context, &counter), kFailed);
    EXPECT_EQ(node.copyAll(2, 3, ids, 4, nullptr, &counter), kFailed);
    EXPECT_EQ(node.copyAll(2, 3, ids, 4, &context, nullptr), kFailed);
}

TEST(LinkPluginManagerTest, RegistersTheLinkedFieldsAtTheirRoots)
{
    struct Row {
        int32_t index;
        bool linked;
    };
    const Row rows[]
        = { { 0, true }, { 1, true }, { 2, false }, { 3, true }, { 5, true }, { 6, true }, { 9, false }, { 12, true } };
    // Declared outside the block, so the fields are released first while their plug-ins still
    // exist. The next test takes the opposite order.
    ZEPHRA::ZephraMMSLinkPluginManager manager;
    std::vector<int32_t> answers;
    {
        // The callback gets the fields before they run, the only time at which a plug-in is
        // accepted.
        ConsoleTest::ShippedFields fields({ 0, 1, 2, 3, 5, 6, 9, 12 }, [&](MMS::IField* field, int32_t index) {
            answers.push_back(manager.registerPlugin(field, index));
            if (index == 0) {
                EXPECT_EQ(manager.registerPlugin(field, index), kFailed) << "one plug-in per field";
            }
        });
        for (const Row& row : rows) {
            ZEPHRA::ZephraMMSLinkPlugin* plugin = manager.plugin(row.index);
            EXPECT_EQ(plugin != nullptr, row.linked) << row.index;
            if (plugin != nullptr) {
                EXPECT_NE(plugin->getWrapper(), nullptr) << "attached at the root";
                MMS::ILinkPlugin* registered = nullptr;
                const char* name = MMSFUNC::FieldCollectionForPZ().fieldInfo(row.index)->fieldName;
                const uint32_t none[1] = { 0 };
                // Depth 0 addresses the root of the field, so the index array is a mere
                // placeholder.
                ASSERT_GE(fields.facade(row.index)->getPlugin(&registered, name, none, 0), 0);
                EXPECT_EQ(registered, plugin) << row.index;
            }
        }
        EXPECT_EQ(manager.registerPlugin(nullptr, 0), kFailed);
        ZEPHRA::ZephraMMSLinkPluginManager late;
        // The fields are running by now, so even a new manager is turned down and keeps no
        // plug-in.
        EXPECT_EQ(late.registerPlugin(fields.facade(1), 1), kFailed) << "refused once the field runs";
        EXPECT_EQ(late.plugin(1), nullptr);
    }
    // Eight zeros: the callback came once per field, and registering a field without links counts
    // as success too.
    EXPECT_EQ(answers, std::vector<int32_t>(8, 0));
}

TEST(LinkPluginManagerTest, AManagerGoingBeforeItsFieldsTakesItsPluginsOff)
{
    // Held by pointer so that it can be destroyed while the fields are still alive.
    auto manager = std::make_unique<ZEPHRA::ZephraMMSLinkPluginManager>();
    ConsoleTest::ShippedFields fields({ 0, 3 }, [&](MMS::IField* field, int32_t index) {
        EXPECT_EQ(manager->registerPlugin(field, index), 0) << index;
    });
    // Only two of the linked fields are there. The failed build does not matter for the rest,
    // which is about the registered plug-ins.
    ASSERT_EQ(manager->buildNodes(&fields), kFailed) << "the other linked fields are missing";
    manager.reset();

    const uint32_t none[1] = { 0 };
    for (const int32_t index : { 0, 3 }) {
        const char* name = MMSFUNC::FieldCollectionForPZ().fieldInfo(index)->fieldName;
        MMS::ILinkPlugin* registered = nullptr;
        // The query still succeeds; it just finds no plug-in at the root.
        ASSERT_GE(fields.facade(index)->getPlugin(&registered, name, none, 0), 0) << index;
        EXPECT_EQ(registered, nullptr) << index << ": the field's own release finds none to detach";
    }
}

// Framework cases with counting nodes on the "Mixing" plug-in, without the console's nodes.
class LinkDispatchTest : public testing::Test {
protected:
    LinkDispatchTest()
        : first("first", log)
        , second("second", log)
    {
        ZEPHRA::ZephraMMSLinkPlugin* plugin = model.manager().plugin(kMixing);
        EXPECT_EQ(plugin->addNode(&first), 0);
        EXPECT_EQ(plugin->addNode(&second), 0);
        EXPECT_EQ(plugin->addNode(nullptr), kFailed);
        EXPECT_EQ(plugin->initializeNodes(), 0);
        // A second call succeeds but does not initialize the nodes again, which the first test
        // below checks.
        EXPECT_EQ(plugin->initializeNodes(), 0);
    }

    LinkedModel model { false };
    // Declared before the nodes, which take it in their constructors.
    std::vector<std::string> log;
    CountingNode first;
    CountingNode second;
};

TEST_F(LinkDispatchTest, AChangedWriteRunsTheNodesInOrderAnUnchangedOneNone)
{
    EXPECT_EQ(first.initialized, 1) << "once only";
    EXPECT_NE(first.accessor(), nullptr);
    EXPECT_EQ(model.write(kMixing, "InputChannel/Fader/Level", { 3 }, s(-1000)), 0x100);
    EXPECT_EQ(log, (std::vector<std::string> { "first", "second" }));
    // Writing the value already there gives 0 in place of 0x100.
    EXPECT_EQ(model.write(kMixing, "InputChannel/Fader/Level", { 3 }, s(-1000)), 0);
    EXPECT_EQ(log.size(), 2u) << "an unchanged value runs no node";
}

TEST_F(LinkDispatchTest, LinkWritesReachNoNodeAndReport0x800)
{
    first.action = [](CountingNode& node, const ZEPHRA::LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context) {
        // Acts on input 3 alone. The returned 1 counts the link write made and is what adds 0x800
        // to the result.
        if (address.indexes[0] != 3)
            return 0;
        return node.linkWrite("InputChannel/Fader/Level", { 4 }, s(-500), context) >= 0 ? 1 : 0;
    };
    EXPECT_EQ(model.write(kMixing, "InputChannel/Fader/Level", { 3 }, s(-700)), 0x900);
    EXPECT_EQ(model.readInt(kMixing, "InputChannel/Fader/Level", { 4 }), -500);
    EXPECT_EQ(log, (std::vector<std::string> { "first", "second" })) << "the link write ran no node";
}

TEST_F(LinkDispatchTest, AFailingNodeNeverFailsTheWrite)
{
    first.action = [](CountingNode&, const ZEPHRA::LinkAddress&, MMS::MMS_PLUGIN_STRUCT*) { return kFailed; };
    // The failure does not show in the result: plain 0x100, with no error and no 0x800.
    EXPECT_EQ(model.write(kMixing, "Mix/Fader/Level", { 1 }, s(-300)), 0x100);
    EXPECT_EQ(model.readInt(kMixing, "Mix/Fader/Level", { 1 }), -300);
    EXPECT_EQ(log.size(), 2u) << "the nodes after it still run";

    // Calls the plug-in directly, because its own result is lost in an ordinary write.
    ZEPHRA::ZephraMMSLinkPlugin* plugin = model.manager().plugin(kMixing);
    const uint32_t ids[1] = { 0 };
    const uint32_t indexes[1] = { 0 };
    const KVariant previous = s(0);
    MMS::MMS_PLUGIN_STRUCT context {};
    second.action = [](CountingNode&, const ZEPHRA::LinkAddress&, MMS::MMS_PLUGIN_STRUCT*) { return 2; };
    // The first node still fails and the second reports 2, so the failure bit and the count arrive
    // together.
    EXPECT_EQ(plugin->dispatch(s(1), &previous, 0, ids, indexes, 1, &context), static_cast<int32_t>(0x80000002u))
        << "the counts with the failure bit";
    EXPECT_EQ(plugin->dispatch(s(1), nullptr, 0, ids, indexes, 1, &context), 0) << "no previous value: no node";
}

TEST_F(LinkDispatchTest, OrdinaryWritesOfANodeRunTheNodesNested)
{
    first.action = [&](CountingNode&, const ZEPHRA::LinkAddress& address, MMS::MMS_PLUGIN_STRUCT*) {
        // Uses an ordinary write, not a link write, so the nodes run again for input 6. The
        // condition keeps that inner pass from writing once more.
        if (address.indexes[0] == 5) {
            EXPECT_EQ(model.write(kMixing, "InputChannel/Fader/Level", { 6 }, s(-200)), 0x100);
        }
        return 0;
    };
    EXPECT_EQ(model.write(kMixing, "InputChannel/Fader/Level", { 5 }, s(-100)), 0x100);
    // In order: first for input 5, first and second for input 6, then second for input 5.
    EXPECT_EQ(log, (std::vector<std::string> { "first", "first", "second", "second" }))
        << "the nested write's nodes run before the outer pass goes on";
    EXPECT_EQ(model.readInt(kMixing, "InputChannel/Fader/Level", { 6 }), -200);
}

TEST_F(LinkDispatchTest, CopyAllOverTheModelsGraphicEqBands)
{
    for (uint32_t band = 0; band < 31; ++band) {
        // Band 15 gets 15 * 50 - 750 = 0, the value it already has, so that write reports no
        // change.
        ASSERT_EQ(model.write(kMixing, "Mix/GEQ/Band/Gain", { 0, 0, band }, s(static_cast<int32_t>(band) * 50 - 750)),
            band == 15 ? 0 : 0x100);
    }
    int32_t counter = -1;
    // Set after the bands are filled, so the copy runs for the On write below and not during the
    // setup.
    first.action = [&](CountingNode& node, const ZEPHRA::LinkAddress&, MMS::MMS_PLUGIN_STRUCT* context) {
        const std::vector<uint32_t> ids = node.idsOf("Mix/GEQ/Band/Gain");
        counter = 0;
        return node.copyAll(0, 1, ids.data(), static_cast<uint32_t>(ids.size()), context, &counter);
    };
    // The node returns what copyAll returned, which is 0 on success, so the 31 copies add no
    // 0x800. They show in the counter.
    ASSERT_EQ(model.write(kMixing, "Mix/GEQ/On", { 0 }, u(1)), 0x100);
    EXPECT_EQ(counter, 31);
    for (uint32_t band : { 0u, 14u, 30u })
        EXPECT_EQ(model.readInt(kMixing, "Mix/GEQ/Band/Gain", { 1, 0, band }), static_cast<int32_t>(band) * 50 - 750);
}

// A node that names the collections it acts on is asked only about changes there; the others, and
// a node added late, about every change, always in the order added.
TEST(LinkRoutingTest, NodesNamingTheirCollectionsSeeOnlyChangesThere)
{
    LinkedModel model { false };
    std::vector<std::string> log;
    CountingNode inputs("inputs", log);
    CountingNode any("any", log);
    CountingNode buses("buses", log);
    CountingNode late("late", log);
    // Filled in before the nodes are added and initialized. A watched path may be a whole
    // collection or a part of one, as in "Stereo/Fader".
    inputs.watched = { "InputChannel" };
    buses.watched = { "Mix", "Stereo/Fader" };
    ZEPHRA::ZephraMMSLinkPlugin* plugin = model.manager().plugin(kMixing);
    for (CountingNode* node : { &inputs, &any, &buses })
        ASSERT_EQ(plugin->addNode(node), 0);
    ASSERT_EQ(plugin->initializeNodes(), 0);
    // Added after initialization, so it is asked about everything, as if it watched nothing in
    // particular.
    ASSERT_EQ(plugin->addNode(&late), 0);

    const struct {
        const char* path;
        std::vector<std::string> asked;
    } cases[] = {
        { "InputChannel/Fader/Level", { "inputs", "any", "late" } },
        { "Mix/Fader/Level", { "any", "buses", "late" } },
        { "Stereo/Fader/Level", { "any", "buses", "late" } },
        { "Matrix/Fader/Level", { "any", "late" } },
    };
    for (const auto& change : cases) {
        log.clear();
        EXPECT_EQ(model.write(kMixing, change.path, { 1 }, s(-1000)), 0x100) << change.path;
        EXPECT_EQ(log, change.asked) << change.path;
    }

    // Another parent index or no context fails in every node, whatever the change.
    const std::vector<uint32_t> ids = inputs.idsOf("InputChannel/Fader/Level");
    const uint32_t indexes[3] = { 1, 0, 0 };
    const KVariant previous = s(0);
    MMS::MMS_PLUGIN_STRUCT context {};
    for (uint32_t parentIndex : { 0u, 1u }) {
        log.clear();
        // The first pass has no context, the second a parent index of 1. Both bypass the routing,
        // so the bus node is asked even about an input address. The log is what counts, so the
        // result is dropped.
        static_cast<void>(plugin->dispatch(s(1), &previous, parentIndex, ids.data(), indexes, 3,
            parentIndex == 0 ? nullptr : &context));
        EXPECT_EQ(log, (std::vector<std::string> { "inputs", "any", "buses", "late" })) << parentIndex;
    }
}

TEST(LinkPluginManagerTest, BuildNodesMakesEveryNodeInOrder)
{
    // The default model has already built its nodes, so the manager can be examined straight away.
    LinkedModel model;
    ZEPHRA::ZephraMMSLinkPluginManager& manager = model.manager();
    EXPECT_EQ(manager.nodes().size(), 16u);
    ASSERT_NE(manager.cueStack(), nullptr);
    EXPECT_EQ(manager.refresh(), 0);
    EXPECT_EQ(manager.resync(), 0);
    EXPECT_EQ(manager.readCueMode(), u(0));

    // One path that exists and one that does not. The call returns 0 all the same, and the records
    // tell which was found.
    ZEPHRA::AddressRecord records[2] = { { "UserAccount/Unit/Password", {}, 0, 0 }, { "No/Such", {}, 0, 0 } };
    EXPECT_EQ(ZEPHRA::ZephraMMSPluginAddressSet::resolveRecordsInField(
                  model.fields().facade(kProperty), "Property", records, 2),
        0);
    // One level for each of the three parts of the path.
    EXPECT_EQ(records[0].depth, 3u);
    EXPECT_EQ(records[1].resolved, 0);
    EXPECT_EQ(ZEPHRA::ZephraMMSPluginAddressSet::resolveRecordsInField(nullptr, "Property", records, 2), kFailed);

    MMSFUNC::MMSAddress faders(&model.fields(), kMixing, "Mixing", "Mix/Fader/Level");
    // Success is 0 here, not the 0x100 of a model write.
    ASSERT_EQ(ZEPHRA::writeElement(s(-600), faders, 0, 2, 1), 0);
    KVariant level;
    ASSERT_EQ(ZEPHRA::readElement(level, faders, 0, 2), 0);
    EXPECT_EQ(level.getInteger(), -600);
    EXPECT_EQ(ZEPHRA::readElement(level, faders, 0, 6), kFailed) << "six mixes";
    EXPECT_EQ(ZEPHRA::writeElement(s(0), MMSFUNC::MMSAddress(), 0, 0, 1), kFailed);

    // A manager that was given no fields, to check that its calls fail cleanly.
    ZEPHRA::ZephraMMSLinkPluginManager bare;
    // The cue mode comes back as a value, so the missing collection is reported inside it and not
    // by a result code.
    EXPECT_EQ(bare.readCueMode(), u(0x80000000u)) << "no field collection yet";
    EXPECT_EQ(bare.buildNodes(nullptr), kFailed);
    EXPECT_EQ(bare.buildNodes(&model.fields()), kFailed) << "no plug-ins registered";
    // A failed build leaves no nodes behind, which is why the calls after it find neither stereo
    // link nor cue stack.
    EXPECT_TRUE(bare.nodes().empty());
    EXPECT_EQ(bare.resync(), kFailed) << "no stereo link";
    EXPECT_EQ(bare.refresh(), kFailed);
    EXPECT_EQ(bare.notifyCueMode(), kFailed) << "no cue stack";
}

} // namespace
