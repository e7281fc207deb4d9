/*
 * Checks the constant tables and the hook functions that tell a channel link engine which
 * parameters follow one another. The table tests call free functions and compare rows with
 * literals, and one test resolves the listed paths against the shipped field definitions. The hook
 * tests use a mock linker: a test prepares it in a global, the registered factory function moves
 * it out, and createHeadAmpLinker hands it to the engine, which then owns it. A linker therefore
 * has to be prepared before creation is called, and the fixture resets the globals around its
 * tests.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/config/mmsf_HeadAmpLinkerHooks.h"
#include "MMSFunc/config/mmsf_IChannelLinkEngine.h"
#include "MMSFunc/config/mmsf_ChannelLinkerHooks.h"
#include "mms/IField.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing::_;
using testing::Return;
using testing::StrEq;

// Result codes with the top bit set, so they turn negative as int32_t; success is compared with 0.
constexpr int32_t kCannotMake = static_cast<int32_t>(0x80000003u);
constexpr int32_t kNoField = static_cast<int32_t>(0x80000004u);

// --- link kinds -----------------------------------------------------------------------------

struct KindCase {
    int32_t kind;
    int32_t isBus;
    // Kinds 3, 4, 5 and -1 share code 3, so the code cannot tell a mix from a matrix.
    int32_t code;
    int32_t codeFlag;
    // There is no column for the set flag because the slot is then 5 whatever the kind.
    int32_t slot; // flag clear
    const char* collection;
    // Counts the terminating null: "Mix" gives 4 and "InputChannel" gives 13. It is 0 when there
    // is no collection.
    uint32_t nameSize;
};

class LinkKindTest : public testing::TestWithParam<KindCase> { };

// Runs the kind functions against one table row, including their optional outputs.
TEST_P(LinkKindTest, KindFunctionsFollowTheTable)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(MMSFUNC::linkKindIsBus(c.kind), c.isBus);
    // Starts at -1, which no row expects, so a call that leaves the flag unwritten fails the check
    // below.
    int32_t flag = -1;
    EXPECT_EQ(MMSFUNC::linkKindCode(c.kind, &flag), c.code);
    EXPECT_EQ(flag, c.codeFlag);
    // The flag output may be null, and the returned code must not change because of it.
    EXPECT_EQ(MMSFUNC::linkKindCode(c.kind, nullptr), c.code);
    EXPECT_EQ(MMSFUNC::linkKindSlot(0, c.kind), c.slot);
    EXPECT_EQ(MMSFUNC::linkKindSlot(1, c.kind), 5);
    // 99 matches no row, so the size has to be written even for kinds without a collection, where
    // 0 is expected.
    uint32_t size = 99;
    const char* name = MMSFUNC::linkKindCollection(&size, c.kind);
    EXPECT_EQ(size, c.nameSize);
    if (c.collection == nullptr) {
        EXPECT_EQ(name, nullptr);
    } else {
        EXPECT_STREQ(name, c.collection);
    }
}

// Kinds 5 and -1 lie outside the named range. They get the same bus answers as 3 and 4, but a null
// collection name with size 0.
INSTANTIATE_TEST_SUITE_P(Kinds, LinkKindTest,
    testing::Values(KindCase { 0, 0, 0, 0, 0, "InputChannel", 13 }, KindCase { 1, 0, 1, 0, 1, "StInChannel", 12 },
        KindCase { 2, 0, 2, 0, 2, "FxRtnChannel", 13 }, KindCase { 3, 1, 3, 1, 5, "Mix", 4 },
        KindCase { 4, 1, 3, 1, 5, "Matrix", 7 }, KindCase { 5, 1, 3, 1, 5, nullptr, 0 },
        KindCase { -1, 1, 3, 1, 5, nullptr, 0 }));

// Shares its suite name with the parameterized test above. Those cases register under
// "Kinds/LinkKindTest", so googletest does not see two fixtures in one suite.
TEST(LinkKindTest, BaseDependsOnTheFlagOnly)
{
    EXPECT_EQ(MMSFUNC::linkKindBase(0), 3);
    EXPECT_EQ(MMSFUNC::linkKindBase(1), 0);
}

// --- tables ---------------------------------------------------------------------------------

std::vector<std::string> texts(const char* const* list, uint32_t count)
{
    // Copies the C strings so that lists compare by text and not by pointer. A count of 0 gives an
    // empty vector, as for the first trigger row.
    return std::vector<std::string>(list, list + count);
}

TEST(ChannelLinkTableTest, GroupIdsRelativeValuesAndTemporaryOff)
{
    int32_t field = -1;
    const MMSFUNC::ChannelLinkParameterRow* rows = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(MMSFUNC::channelLinkGroupIdTable(&field, &rows, &count), 0);
    EXPECT_EQ(field, 0);
    // Fatal on purpose: the lines below index the rows, so a shorter table has to stop the test
    // here.
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(rows[0].path, "InputChannel/ChannelLink/GroupId");
    EXPECT_STREQ(rows[1].path, "StInChannel/ChannelLink/GroupId");
    EXPECT_STREQ(rows[2].path, "FxRtnChannel/ChannelLink/GroupId");
    // Row order is the link kind: row 0 is kind 0, row 1 is kind 1 and row 2 is kind 2. Reordering
    // the table breaks this.
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(rows[i].linkKind, static_cast<int32_t>(i));

    const char* prefix = nullptr;
    uint32_t prefixSize = 0;
    uint32_t levels = 0;
    ASSERT_EQ(MMSFUNC::channelLinkRelativeValueLocation(&field, &prefix, &prefixSize, &levels), 0);
    EXPECT_EQ(field, 6);
    EXPECT_STREQ(prefix, "ChannelLink/RelativeValue");
    // The 25 characters of the prefix plus the terminating null.
    EXPECT_EQ(prefixSize, 26u);
    EXPECT_EQ(levels, 2u);

    ASSERT_EQ(MMSFUNC::channelLinkTemporaryOffTable(&field, &rows, &count), 0);
    EXPECT_EQ(field, 6);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(rows[0].path, "ChannelLink/Input/TemporaryOff");
    EXPECT_EQ(rows[0].flagWord, 1u);
    EXPECT_EQ(rows[0].linkKind, 0);

    EXPECT_EQ(MMSFUNC::channelLinkGroupIdTable(nullptr, nullptr, nullptr), 0) << "every output is optional";
}

TEST(ChannelLinkTableTest, ThereIsNoParameterFlagTable)
{
    int32_t field = -1;
    // A real row for the pointer to start at. With the count starting at 7, the test can see that
    // the failing call clears both outputs.
    const MMSFUNC::ChannelLinkParameterRow stale {};
    const MMSFUNC::ChannelLinkParameterRow* rows = &stale;
    uint32_t count = 7;
    // Failure still writes the outputs: the field index is reported, and the null table comes with
    // count 0, so a loop over the count does nothing.
    EXPECT_EQ(MMSFUNC::channelLinkParameterFlagTable(&field, &rows, &count), ConsoleTest::kFailed);
    EXPECT_EQ(field, 18);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(ChannelLinkTableTest, ExtraLinkersFollowTheirSwitches)
{
    const MMSFUNC::ChannelLinkExtraLinkerRow* rows = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(MMSFUNC::channelLinkExtraLinkerTable(&rows, &count), 0);
    ASSERT_EQ(count, 4u);
    // The stereo input and FX return delays follow this same Input switch; there is no separate
    // switch per channel kind.
    const std::vector<std::string> delay { "ChannelLink/Input/Delay" };
    EXPECT_STREQ(rows[0].path, "InputChannel/PEQ");
    EXPECT_EQ(texts(rows[0].followSwitches, rows[0].followSwitchCount),
        (std::vector<std::string> { "ChannelLink/Input/Filters", "ChannelLink/Input/EQ" }));
    const char* const delayPaths[] = { "InputChannel/Delay", "StInChannel/Delay", "FxRtnChannel/Delay" };
    // Row 0 is the equalizer with two switches, so the delay rows are shifted by one: row 1 has
    // link kind 0 and row 3 has link kind 2.
    for (uint32_t i = 1; i < 4; ++i) {
        EXPECT_STREQ(rows[i].path, delayPaths[i - 1]);
        EXPECT_EQ(rows[i].linkKind, static_cast<int32_t>(i - 1));
        EXPECT_EQ(texts(rows[i].followSwitches, rows[i].followSwitchCount), delay);
    }
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].fieldIndex, 0);
        EXPECT_EQ(rows[i].rootName, nullptr) << "the first root";
    }
}

TEST(ChannelLinkTableTest, TriggersNameTheSwitchesToReRead)
{
    const MMSFUNC::ChannelLinkTriggerRow* rows = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(MMSFUNC::channelLinkTriggerTable(&rows, &count), 0);
    // The expected array below has nine entries and the loop runs up to count, so this fatal check
    // also keeps the loop inside that array.
    ASSERT_EQ(count, 9u);
    struct Expected {
        int32_t field;
        const char* trigger;
        int32_t linkKind;
        uint32_t flagWord;
        // May be empty: the first row names a trigger without listing a switch or a kind.
        std::vector<std::string> switches;
        // Link kinds listed beside the switches. They can differ from the trigger's own kind: the
        // Mix/BusType trigger has kind 3 but lists kinds 0, 1 and 2.
        std::vector<int32_t> kinds;
    };
    const std::string headAmp = "ChannelLink/Input/HeadAmp/Gain";
    const std::string channelGain = "ChannelLink/Input/ChannelGain";
    // Rows are compared by position, so a row inserted in the table needs its entry at the same
    // place here.
    const Expected expected[] = {
        { 0, "InputChannel/Signal/Relation", 0, 0, {}, {} },
        { 0, "Mix/BusType", 3, 0, { "ChannelLink/Input/ToMix/On" }, { 0, 1, 2 } },
        { 0, "InputChannel/Patch/Source", 0, 0, { headAmp }, { 0 } },
        { 0, "StInChannel/Patch/Source", 1, 0, { headAmp }, { 1 } },
        { 0, "FxRtnChannel/Patch/Source", 2, 0, { headAmp }, { 2 } },
        { 6, "InputChannel/GainUnlink", 0, 0, { headAmp, channelGain }, { 0 } },
        { 6, "StInChannel/GainUnlink", 1, 0, { headAmp, channelGain }, { 1 } },
        { 6, "FxRtnChannel/GainUnlink", 2, 0, { headAmp, channelGain }, { 2 } },
        { 7, "Dante/RemoteDevice/HeadAmp/Enable", 0, 1, { headAmp }, { 0 } },
    };
    for (uint32_t i = 0; i < count; ++i) {
        const MMSFUNC::ChannelLinkTriggerRow& row = rows[i];
        EXPECT_EQ(row.fieldIndex, expected[i].field) << i;
        EXPECT_STREQ(row.trigger.path, expected[i].trigger) << i;
        EXPECT_EQ(row.trigger.linkKind, expected[i].linkKind) << i;
        EXPECT_EQ(row.trigger.flagWord, expected[i].flagWord) << i;
        EXPECT_EQ(texts(row.followSwitches, row.followSwitchCount), expected[i].switches) << i;
        // The kinds come as a pointer and a count, so they are copied into a vector to compare
        // length and contents in one step.
        EXPECT_EQ(std::vector<int32_t>(row.followKinds, row.followKinds + row.followKindCount), expected[i].kinds) << i;
    }
}

// Every path of the tables names a node of the shipped definitions: a typo would leave the engine
// without links.
TEST(ChannelLinkTableTest, EveryPathResolvesInTheShippedFields)
{
    // Loads the field indices that the tables use: 0, 6 and 7. A table row that names another
    // field needs its index added here, or the null check below stops the test.
    const ConsoleTest::ShippedFields fields { 0, 6, 7 };
    // Paths are gathered first as pairs of field index and path, so that one loop can resolve them
    // with the same checks.
    std::vector<std::pair<int32_t, std::string>> paths;
    int32_t field = -1;
    const MMSFUNC::ChannelLinkParameterRow* rows = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(MMSFUNC::channelLinkGroupIdTable(&field, &rows, &count), 0);
    for (uint32_t i = 0; i < count; ++i)
        paths.emplace_back(field, rows[i].path);
    ASSERT_EQ(MMSFUNC::channelLinkTemporaryOffTable(&field, &rows, &count), 0);
    for (uint32_t i = 0; i < count; ++i)
        paths.emplace_back(field, rows[i].path);
    const char* prefix = nullptr;
    // The size and the level count are not needed here, and these outputs may be null.
    ASSERT_EQ(MMSFUNC::channelLinkRelativeValueLocation(&field, &prefix, nullptr, nullptr), 0);
    paths.emplace_back(field, prefix);
    // Follow switches sit below the link groups of the Mixing field.
    const MMSFUNC::ChannelLinkExtraLinkerRow* linkers = nullptr;
    ASSERT_EQ(MMSFUNC::channelLinkExtraLinkerTable(&linkers, &count), 0);
    for (uint32_t i = 0; i < count; ++i) {
        paths.emplace_back(linkers[i].fieldIndex, linkers[i].path);
        for (const std::string& name : texts(linkers[i].followSwitches, linkers[i].followSwitchCount))
            paths.emplace_back(0, name);
    }
    const MMSFUNC::ChannelLinkTriggerRow* triggers = nullptr;
    ASSERT_EQ(MMSFUNC::channelLinkTriggerTable(&triggers, &count), 0);
    for (uint32_t i = 0; i < count; ++i) {
        // The trigger resolves in its own field while its switches resolve in field 0. For
        // "InputChannel/GainUnlink" that means field 6 for the trigger and field 0 for
        // "ChannelLink/Input/ChannelGain".
        paths.emplace_back(triggers[i].fieldIndex, triggers[i].trigger.path);
        for (const std::string& name : texts(triggers[i].followSwitches, triggers[i].followSwitchCount))
            paths.emplace_back(0, name);
    }
    for (const auto& [fieldIndex, path] : paths) {
        MMS::IField* shipped = fields.facade(fieldIndex);
        // A missing field ends the test, since the pointer is used next. An unresolved path below
        // is a non-fatal failure, so one run reports the other bad paths too.
        ASSERT_NE(shipped, nullptr) << fieldIndex;
        uint32_t ids[5] = {};
        uint32_t depth = 0;
        // Zero or more means the path was found. The length passed includes the terminating null,
        // and ids has room for five levels.
        EXPECT_GE(
            shipped->resolvePath(ids, &depth, 5, nullptr, path.c_str(), static_cast<uint32_t>(path.size() + 1)), 0)
            << "field " << fieldIndex << ": " << path;
    }
}

// --- the head-amp linker hooks --------------------------------------------------------------

class MockHeadAmpLinker : public MMSFUNC::ISpecialChannelLinker {
public:
    MOCK_METHOD(uint32_t, isLinkedPair, (const uint32_t*, const uint32_t*, uint32_t, const uint32_t*), (override));
    MOCK_METHOD(ILinkedChannel*, firstLinkedChannel,
        (const uint32_t*, const uint32_t*, uint32_t, const uint32_t*, uint8_t*), (override));
    MOCK_METHOD(
        ILinkedChannel*, nextLinkedChannel, (const uint32_t*, const uint32_t*, uint32_t, ILinkedChannel*), (override));
    MOCK_METHOD(int32_t, update, (const uint32_t*, const uint32_t*, uint32_t), (override));
    MOCK_METHOD(void, endVisit, (ILinkedChannel*), (override));
    MOCK_METHOD(int32_t, attach, (MMSFUNC::IChannelLinkEngine&, MMS::IField&), (override));
    MOCK_METHOD(int32_t, initialize, (), (override));
    MOCK_METHOD(int32_t, preferBuiltInMember, (int32_t*, int32_t, const int32_t*, uint32_t), (override));
    MOCK_METHOD(int32_t, groupChanged, (int32_t, int32_t, int32_t, const char*, int32_t), (override));
    MOCK_METHOD(int32_t, captureGroup, (int32_t, int32_t, int32_t, const char*, int32_t), (override));
    MOCK_METHOD(int32_t, refreshPorts, (int32_t), (override));
    MOCK_METHOD(int32_t, captureAll, (int32_t, const char*), (override));
    MOCK_METHOD(bool, takeStaleFlag, (), (override));
};

// An engine over shipped fields that keeps the special linker it is given.
class TestEngine : public MMSFUNC::IChannelLinkEngine {
public:
    // Keeps a plain pointer and does not own the collection, which has to outlive the engine.
    explicit TestEngine(MMSFUNC::FieldCollection* collection)
        : m_collection(collection)
    {
    }
    MMSFUNC::FieldCollection* fieldCollection() override { return m_collection; }
    // The id under which the engine subscribes; the creation test uses the same number to
    // unsubscribe it.
    uint32_t subscriberId() override { return 0x10033; }
    // Lends the linker without giving it away. The result is null until a linker has been set.
    MMS::IChannelLinker* specialLinker() override { return m_special.get(); }
    // Takes ownership; a linker held before is destroyed by the assignment.
    void setSpecialLinker(std::unique_ptr<MMS::IChannelLinker> linker) override { m_special = std::move(linker); }

    // The engine stores the base interface, so the mock has to be recovered by a cast. It gives
    // null when no linker is set.
    MockHeadAmpLinker* headAmp() { return dynamic_cast<MockHeadAmpLinker*>(m_special.get()); }

private:
    MMSFUNC::FieldCollection* m_collection;
    std::unique_ptr<MMS::IChannelLinker> m_special;
};

// The factory hands out the linker a test prepared (or none).
std::unique_ptr<MockHeadAmpLinker> g_nextLinker;
// Counts factory calls, including those that return null.
int g_factoryCalls = 0;

// A plain function, because its address is what gets registered; the prepared linker therefore has
// to travel through a global.
std::unique_ptr<MMSFUNC::ISpecialChannelLinker> takePreparedLinker()
{
    ++g_factoryCalls;
    // The move leaves the global null, so a second call without a new preparation returns no
    // linker.
    return std::move(g_nextLinker);
}

class HeadAmpHooksTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The counter is a global and would otherwise carry over from the test before.
        g_factoryCalls = 0;
        MMSFUNC::setHeadAmpLinkerFactory(&takePreparedLinker);
    }
    void TearDown() override
    {
        // Unregisters the factory so that tests run later in the same program do not find it.
        MMSFUNC::setHeadAmpLinkerFactory(nullptr);
        // Destroys a linker that was prepared but not taken, so gmock checks its expectations
        // within this test and not at program exit.
        g_nextLinker.reset();
    }

    // Prepares a linker that attaches and initialises without complaint.
    MockHeadAmpLinker& prepareLinker()
    {
        g_nextLinker = std::make_unique<MockHeadAmpLinker>();
        // WillRepeatedly also accepts zero calls, so tests in which creation stops early still
        // pass.
        EXPECT_CALL(*g_nextLinker, attach(_, _)).WillRepeatedly(Return(0));
        EXPECT_CALL(*g_nextLinker, initialize()).WillRepeatedly(Return(0));
        // The reference stays good when the factory moves the pointer, because the object itself
        // does not move. It ends with whoever owns the linker then.
        return *g_nextLinker;
    }

    // Declared before the engine, which stores its address. Members are destroyed in reverse
    // order, so the fields outlive the engine.
    ConsoleTest::ShippedFields m_fields { 1, 7 };
    TestEngine m_engine { &m_fields };
};

TEST_F(HeadAmpHooksTest, CreatesOneLinkerAndSubscribesTheEngineOnTheStatusField)
{
    prepareLinker();
    ASSERT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 0, nullptr, 0), 0);
    ASSERT_NE(m_engine.headAmp(), nullptr);
    EXPECT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 0, nullptr, 0), 0);
    EXPECT_EQ(g_factoryCalls, 1) << "a second call makes no second linker";
    EXPECT_EQ(m_fields.facade(7)->unsubscribe(0x10033), 0) << "the engine was subscribed on Status";
}

TEST_F(HeadAmpHooksTest, CreationDoesNothingWhenFlaggedOrProcessingIsLeftOut)
{
    prepareLinker();
    // Lists field indices to leave out. Index 1 is the processing field that creation needs, so
    // its presence in the list makes creation a successful no-op.
    const int32_t leaveOut[] = { 0, 1 };
    EXPECT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 1, nullptr, 0), 0);
    EXPECT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 0, leaveOut, 2), 0);
    EXPECT_EQ(g_factoryCalls, 0);
    EXPECT_EQ(m_engine.specialLinker(), nullptr);
}

TEST_F(HeadAmpHooksTest, CreationFailures)
{
    // Holds field 7 but not field 1. No linker is prepared yet either, so getting kNoField and not
    // kCannotMake shows that the missing field decides first.
    ConsoleTest::ShippedFields statusOnly { 7 };
    TestEngine noProcessing(&statusOnly);
    EXPECT_EQ(MMSFUNC::createHeadAmpLinker(&noProcessing, 0, nullptr, 0), kNoField);

    EXPECT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 0, nullptr, 0), kCannotMake) << "the factory had none";

    MockHeadAmpLinker& failing = prepareLinker();
    // gmock tries the newest expectation first, so this one takes precedence over the successful
    // initialize set in prepareLinker.
    EXPECT_CALL(failing, initialize()).WillOnce(Return(static_cast<int32_t>(0x80000123u)));
    // The linker's own error code has to come through unchanged; its value differs from both
    // constants above. The reference must not be used after this call, as the engine does not keep
    // the object.
    EXPECT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 0, nullptr, 0), static_cast<int32_t>(0x80000123u));
    EXPECT_EQ(m_engine.specialLinker(), nullptr) << "a linker that failed is not kept";
}

// The engine is valid but has no special linker, which has to be an ordinary state for the hooks
// and not an error.
TEST_F(HeadAmpHooksTest, HooksAnswerZeroWithoutHeadAmpLinker)
{
    int32_t position = 0;
    const uint8_t entries[] = { 1 };
    EXPECT_EQ(MMSFUNC::headAmpStepToFollowedChannel(&m_engine, &position, 0, nullptr, 0), 0);
    EXPECT_EQ(MMSFUNC::headAmpGroupSwitchChanged(&m_engine, 0, 1, -1, "ChannelLink/Input/EQ", 1), 0);
    EXPECT_EQ(MMSFUNC::headAmpGroupSwitchCaptured(&m_engine, 0, 1, -1, "ChannelLink/Input/EQ", 1), 0);
    EXPECT_EQ(MMSFUNC::updateHeadAmpLinker(&m_engine, 0), 0);
    EXPECT_EQ(MMSFUNC::resetHeadAmpSwitches(&m_engine, entries, 1), 0);
    EXPECT_EQ(MMSFUNC::onHeadAmpSwitchChanged(&m_engine, 0, "ChannelLink/Input/HeadAmp/Gain"), 0);
    // A null engine is accepted here as well and answers 0.
    EXPECT_EQ(MMSFUNC::updateHeadAmpLinker(nullptr, 0), 0);
    EXPECT_FALSE(MMSFUNC::takeHeadAmpStaleFlag(&m_engine));
}

TEST_F(HeadAmpHooksTest, HooksForwardToTheHeadAmpLinker)
{
    prepareLinker();
    ASSERT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 0, nullptr, 0), 0);
    MockHeadAmpLinker& linker = *m_engine.headAmp();
    const int32_t members[] = { 4, 5 };
    int32_t position = 0;
    // Each mocked result is a different number, so a hook that forwards to the wrong method shows
    // up. The pointers are matched by address: the hook has to pass on the caller's own position
    // and members.
    EXPECT_CALL(linker, preferBuiltInMember(&position, 1, members, 2)).WillOnce(Return(11));
    // StrEq compares the text; a bare literal would be compared by address.
    EXPECT_CALL(linker, groupChanged(2, 3, -1, StrEq("ChannelLink/Input/HeadAmp/Gain"), 1)).WillOnce(Return(12));
    EXPECT_CALL(linker, captureGroup(2, 3, 4, StrEq("ChannelLink/Input/HeadAmp/Gain"), 0)).WillOnce(Return(13));
    EXPECT_CALL(linker, refreshPorts(1)).WillOnce(Return(14));
    EXPECT_CALL(linker, takeStaleFlag()).WillOnce(Return(true));
    EXPECT_EQ(MMSFUNC::headAmpStepToFollowedChannel(&m_engine, &position, 1, members, 2), 11);
    EXPECT_EQ(MMSFUNC::headAmpGroupSwitchChanged(&m_engine, 2, 3, -1, "ChannelLink/Input/HeadAmp/Gain", 1), 12);
    EXPECT_EQ(MMSFUNC::headAmpGroupSwitchCaptured(&m_engine, 2, 3, 4, "ChannelLink/Input/HeadAmp/Gain", 0), 13);
    EXPECT_EQ(MMSFUNC::updateHeadAmpLinker(&m_engine, 1), 14);
    EXPECT_TRUE(MMSFUNC::takeHeadAmpStaleFlag(&m_engine));
}

// The head-amp linker keeps no per-channel switch: resetting answers 0 and asks nothing.
TEST_F(HeadAmpHooksTest, ResetHasNothingToReset)
{
    prepareLinker();
    ASSERT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 0, nullptr, 0), 0);
    const uint8_t entries[] = { 1, 0, 3, 0 };
    EXPECT_EQ(MMSFUNC::resetHeadAmpSwitches(&m_engine, entries, 4), 0);
    // A null array with a count of 4 answers 0 too, so the count alone must not lead to a read.
    EXPECT_EQ(MMSFUNC::resetHeadAmpSwitches(&m_engine, nullptr, 4), 0);
}

TEST_F(HeadAmpHooksTest, OnlyTheHeadAmpGainSwitchIsForwardedWithTheBusFlag)
{
    prepareLinker();
    ASSERT_EQ(MMSFUNC::createHeadAmpLinker(&m_engine, 0, nullptr, 0), 0);
    MockHeadAmpLinker& linker = *m_engine.headAmp();
    // The first argument is the bus flag and not the link kind: kind 2 arrives as 0 and kind 3 as
    // 1, in line with linkKindIsBus.
    EXPECT_CALL(linker, captureAll(0, StrEq("ChannelLink/Input/HeadAmp/Gain"))).WillOnce(Return(21));
    EXPECT_CALL(linker, captureAll(1, StrEq("ChannelLink/Input/HeadAmp/Gain"))).WillOnce(Return(22));
    EXPECT_EQ(MMSFUNC::onHeadAmpSwitchChanged(&m_engine, 2, "ChannelLink/Input/HeadAmp/Gain"), 21);
    EXPECT_EQ(MMSFUNC::onHeadAmpSwitchChanged(&m_engine, 3, "ChannelLink/Input/HeadAmp/Gain"), 22);
    // Another switch name or a null name answers 0. Both captureAll expectations are used up by
    // now, so forwarding either call would fail the test.
    EXPECT_EQ(MMSFUNC::onHeadAmpSwitchChanged(&m_engine, 0, "ChannelLink/Input/EQ"), 0);
    EXPECT_EQ(MMSFUNC::onHeadAmpSwitchChanged(&m_engine, 0, nullptr), 0);
}

} // namespace
