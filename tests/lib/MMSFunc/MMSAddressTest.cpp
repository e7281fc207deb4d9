/*
 * Tests an address that points to one parameter, or with wildcards to many, inside a field, and
 * reads or writes through it. A path or a list of ids fixes the levels, then each level gets an
 * index, and only then do value calls reach the field. Writes also pass a user level check that
 * can refuse them, and wildcard access walks the elements under the lock the fields share. The
 * fixture builds a small collection with channels, sends and a master, and most tests start from
 * its mixing() helper.
 */
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "mms/Field.h"
#include "support/TestFieldCollection.h"
#include "support/UserLevelTestBindings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using MMSFUNC::MMSAddress;
using MMSFuncTest::ScopedUserLevelBinding;
using MMSFuncTest::TestFieldCollection;

namespace {

// Failure and refusal are separate codes, so a test can tell a write that could not be done from
// one the user level did not allow.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Eu);
// Passed with the writes so that a test can check it arrives at the user level check.
constexpr uint32_t kOrigin = 7;

std::vector<int32_t> integersOf(const std::vector<KVariant>& values)
{
    std::vector<int32_t> numbers;
    for (const KVariant& value : values)
        numbers.push_back(value.toInt());
    return numbers;
}

// The fields share one model lock, as registered fields do.
class MMSAddressTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_fields.isBuilt()); }

    // A constructor has no result, so a path that cannot be resolved shows up as depth 0.
    MMSAddress mixing(const char* path) { return MMSAddress(&m_fields, MMSFuncTest::kMixingField, nullptr, path); }

    // Channel ch's level, read directly from the field.
    int32_t channelLevel(int32_t ch)
    {
        MMSAddress level = mixing("Channel/Level");
        // Channel/Level has two levels, so the last three zeros are not used.
        EXPECT_EQ(level.setIndices(ch, 0, 0, 0, 0), 0);
        return level.value().toInt();
    }

    // Writes one channel at a time, in order. An ASSERT failing here leaves only this helper, not
    // the test that called it.
    void setChannelLevels(const std::vector<int32_t>& levels)
    {
        MMSAddress level = mixing("Channel/Level");
        for (size_t ch = 0; ch < levels.size(); ++ch) {
            ASSERT_EQ(level.setIndex(0, static_cast<int32_t>(ch)), 0);
            ASSERT_EQ(level.setValue(KVariant(levels[ch]), kOrigin), 0);
        }
    }

    // Declared before the fields, which receive a pointer to it, so it is built earlier and
    // destroyed later than they are.
    DeviceControl::MMSMutex m_lock { "AddrTestPrm", "AddrTestCtrl" };
    TestFieldCollection m_fields { &m_lock };
};

// An address without a field fails with a code and never leaves an old value in a number it was
// handed.
TEST_F(MMSAddressTest, DefaultAddressFailsEveryAccess)
{
    MMSAddress empty;
    KVariant value;
    std::vector<KVariant> values;
    // Starts at 99 so that the resets show: a failed getScaling() writes 1 and a failed getKind()
    // writes 0.
    int32_t number = 99;
    EXPECT_EQ(empty.getValue(value), kFailed);
    EXPECT_EQ(empty.getValues(MMSAddress::kAccessValue, values), kFailed);
    EXPECT_EQ(empty.setValue(KVariant(int32_t { 1 }), kOrigin), kFailed);
    EXPECT_EQ(empty.setValues({ KVariant(int32_t { 1 }) }, kOrigin), kFailed);
    EXPECT_EQ(empty.getMinimum(value), kFailed);
    EXPECT_EQ(empty.getMaximum(value), kFailed);
    EXPECT_EQ(empty.getDefaultValue(value), kFailed);
    EXPECT_EQ(empty.getNominal(value), kFailed);
    EXPECT_EQ(empty.getStep(value), kFailed);
    EXPECT_EQ(empty.getScaling(number), kFailed);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(empty.getKind(number), kFailed);
    EXPECT_EQ(number, 0);
    int32_t result = 0;
    EXPECT_EQ(empty.type(&result), 0u);
    EXPECT_EQ(result, kFailed);
    EXPECT_EQ(empty.getIndex(0), 0);
    // The wildcard -1 counts as valid even where there is no level, while 0 needs an element to
    // exist.
    EXPECT_TRUE(empty.isValidIndex(0, -1));
    EXPECT_FALSE(empty.isValidIndex(0, 0));
    EXPECT_EQ(empty.childCount(), 0u);
    EXPECT_EQ(empty.pathLength(), 0u);
    EXPECT_FALSE(empty.isChanged());
    EXPECT_FALSE(empty.value(&result).isValid());
    EXPECT_EQ(result, kFailed);
}

TEST_F(MMSAddressTest, PathResolution)
{
    const MMSAddress level = mixing("Channel/Level");
    EXPECT_EQ(level.depth(), 2u);
    EXPECT_EQ(level.field(), m_fields.facade(MMSFuncTest::kMixingField));
    EXPECT_EQ(level.getIndex(0), 0);

    // The leading field name is given separately and does not count as a level, leaving Channel,
    // Send and Level.
    const MMSAddress rooted(m_fields.facade(MMSFuncTest::kMixingField), "Mixing", "/Mixing/Channel/Send/Level");
    EXPECT_EQ(rooted.depth(), 3u);

    // The ids of an address's levels are enough to rebuild it without a path. The default value
    // read back shows that it reaches the same parameter.
    uint32_t ids[2] = { level.id(0), level.id(1) };
    MMSAddress byIds;
    ASSERT_EQ(byIds.setIds(m_fields.facade(MMSFuncTest::kMixingField), nullptr, ids, 2), 0);
    KVariant defaultLevel;
    EXPECT_EQ(byIds.getDefaultValue(defaultLevel), 0);
    EXPECT_EQ(defaultLevel.toInt(), -200);
    // Six is more than the five levels an address can hold. The array has just two entries, so the
    // count has to be refused before any id is read.
    EXPECT_EQ(byIds.setIds(m_fields.facade(MMSFuncTest::kMixingField), nullptr, ids, 6), kFailed);
    EXPECT_EQ(byIds.setIds(nullptr, nullptr, ids, 2), kFailed);

    EXPECT_EQ(mixing("Channel/Nothing").depth(), 0u);
    EXPECT_EQ(MMSAddress(nullptr, 0, nullptr, "Channel/Level").depth(), 0u);
    EXPECT_EQ(MMSAddress(&m_fields, 99, nullptr, "Channel/Level").depth(), 0u);
}

// Missing arguments are refused before anything changes, so the old address survives. A path that
// is looked up and not found has already replaced it, which leaves the address empty.
TEST_F(MMSAddressTest, FailedSetPathKeepsOrEmptiesTheAddress)
{
    MMSAddress address = mixing("Channel/Level");
    // An index other than 0 shows that the kept address has its indices as well as its levels.
    ASSERT_EQ(address.setIndex(0, 2), 0);
    EXPECT_EQ(address.setPath(nullptr, nullptr, "Master"), kFailed);
    EXPECT_EQ(address.depth(), 2u); // untouched
    EXPECT_EQ(address.getIndex(0), 2);
    EXPECT_EQ(address.setPath(m_fields.facade(0), nullptr, nullptr), kFailed);
    EXPECT_EQ(address.depth(), 2u);
    EXPECT_EQ(address.setPath(m_fields.facade(0), nullptr, "No/Such/Path"), kFailed);
    EXPECT_EQ(address.depth(), 0u);
    EXPECT_EQ(address.setPathInCollection(nullptr, 0, nullptr, "Master"), kFailed);
    ASSERT_EQ(address.setPathInCollection(&m_fields, MMSFuncTest::kMixingField, nullptr, "Master"), 0);
    EXPECT_EQ(address.depth(), 1u);
}

// One row of the index table: the level, the index tried there and whether it should be accepted.
struct IndexCase {
    uint32_t level;
    int32_t index;
    bool accepted;
};

// Keeps the collection and helpers of the fixture and adds one table row per test run.
class MMSAddressIndexTest : public MMSAddressTest, public ::testing::WithParamInterface<IndexCase> { };

// Channel/Send/Level: 4 channels, 3 sends, 1 element on the Send level's parameter.
TEST_P(MMSAddressIndexTest, SetIndexChecksTheLevelRange)
{
    MMSAddress address = mixing("Channel/Send/Level");
    ASSERT_EQ(address.depth(), 3u);
    const IndexCase& row = GetParam();
    // The query and the setter must agree for every row, so callers may ask first and then set.
    EXPECT_EQ(address.isValidIndex(row.level, row.index), row.accepted);
    EXPECT_EQ(address.setIndex(row.level, row.index), row.accepted ? 0 : kFailed);
    // The row with level 4 is accepted but lies beyond the address's three levels, so there is no
    // stored index to compare.
    if (row.accepted && row.level < 3) {
        EXPECT_EQ(address.getIndex(row.level), row.index);
    }
}

// Rows sit on both sides of the limits: channel 3 is the last of four and 4 is refused, send 2 is
// the last of three and 3 is refused. The wildcard -1 is accepted, even on the unused level 4, but
// -2 is not.
INSTANTIATE_TEST_SUITE_P(Levels, MMSAddressIndexTest,
    ::testing::Values(IndexCase { 0, 0, true }, IndexCase { 0, 3, true }, IndexCase { 0, 4, false },
        IndexCase { 0, -1, true }, IndexCase { 0, -2, false }, IndexCase { 1, 2, true }, IndexCase { 1, 3, false },
        IndexCase { 2, 1, true }, IndexCase { 2, 2, false }, IndexCase { 3, 0, false }, IndexCase { 4, -1, true }));

TEST_F(MMSAddressTest, SetIndexBeyondFiveLevelsIsRefused)
{
    MMSAddress address = mixing("Channel/Level");
    // Level 5 would be the sixth. Even the wildcard, which passes on unused levels below that, is
    // refused here.
    EXPECT_EQ(address.setIndex(5, -1), kFailed);
}

TEST_F(MMSAddressTest, SetIndicesAndIndexArrayTouchOnlyUsedLevels)
{
    MMSAddress address = mixing("Channel/Level");
    // The three 99s fall on levels this address does not have and are not checked.
    EXPECT_EQ(address.setIndices(3, 0, 99, 99, 99), 0);
    EXPECT_EQ(address.getIndex(0), 3);
    // Channel 4 is out of range, and the refused call leaves the index at 3.
    EXPECT_EQ(address.setIndices(4, 0, 0, 0, 0), kFailed);
    EXPECT_EQ(address.getIndex(0), 3);

    const int32_t one[] = { 2 };
    // An array shorter than the address sets the remaining levels to 0.
    EXPECT_EQ(address.setIndexArray(one, 1), 0);
    EXPECT_EQ(address.getIndex(0), 2);
    EXPECT_EQ(address.getIndex(1), 0);
    ASSERT_EQ(address.setAllWildcards(), 0);
    EXPECT_TRUE(address.isWildcard(0));
    EXPECT_TRUE(address.isWildcard(1));
    EXPECT_FALSE(address.isWildcard(2));
    // With no indices at all every level goes back to 0, which also clears the wildcards set just
    // before.
    EXPECT_EQ(address.setIndexArray(nullptr, 0), 0);
    EXPECT_EQ(address.getIndex(0), 0);
    EXPECT_EQ(address.getIndex(1), 0);
    EXPECT_EQ(address.setWildcard(1), 0);
    EXPECT_TRUE(address.isWildcard(1));
}

// getValue() has room for one value, so it fails as soon as a level is a wildcard; getValues() is
// the call for that case.
TEST_F(MMSAddressTest, ReadsOneValueOnlyWhenFullyIndexed)
{
    setChannelLevels({ -10, -20, -30, -40 });
    MMSAddress level = mixing("Channel/Level");
    ASSERT_EQ(level.setIndex(0, 2), 0);
    KVariant value;
    ASSERT_EQ(level.getValue(value), 0);
    EXPECT_EQ(value.toInt(), -30);
    ASSERT_EQ(level.setWildcard(0), 0);
    EXPECT_EQ(level.getValue(value), kFailed);
}

// The last wildcard level runs fastest: all sends of channel 0 come first, then those of channel
// 1. With level = channel * 10 + send, the list starts 0, 1, 2, 10, 11, 12, so a wrong order would
// show at once.
TEST_F(MMSAddressTest, GetValuesExpandsWildcardsRowMajor)
{
    MMSAddress send = mixing("Channel/Send/Level");
    std::vector<int32_t> expected;
    for (int32_t ch = 0; ch < 4; ++ch) {
        for (int32_t bus = 0; bus < 3; ++bus) {
            ASSERT_EQ(send.setIndices(ch, bus, 0, 0, 0), 0);
            const int32_t level = ch * 10 + bus;
            ASSERT_EQ(send.setValue(KVariant(level), kOrigin), 0);
            expected.push_back(level);
        }
    }
    ASSERT_EQ(send.setWildcard(0), 0);
    ASSERT_EQ(send.setWildcard(1), 0);
    // The old entry must be gone afterwards, as the result replaces the list instead of being
    // added to it.
    std::vector<KVariant> values { KVariant(int32_t { 555 }) };
    ASSERT_EQ(send.getValues(MMSAddress::kAccessValue, values), 0);
    EXPECT_EQ(integersOf(values), expected);

    // Fixing the channel leaves the send as the only wildcard, so three values come back.
    ASSERT_EQ(send.setIndex(0, 1), 0);
    ASSERT_EQ(send.getValues(MMSAddress::kAccessValue, values), 0);
    EXPECT_EQ(integersOf(values), (std::vector<int32_t> { 10, 11, 12 }));

    // The access kind chooses what is read from each element; here it is the default, which is 10
    // for each send whatever was written.
    ASSERT_EQ(send.getValues(MMSAddress::kAccessDefault, values), 0);
    EXPECT_EQ(integersOf(values), (std::vector<int32_t> { 10, 10, 10 }));
}

// An access binding that cannot read channel 2.
int32_t accessWithoutChannel2(
    int32_t kind, KVariant& value, const MMSAddress& address, uint8_t* changed, uint8_t option, uint32_t subscriber)
{
    // Every other channel goes on to the normal field access, so just one element of a walk fails.
    if (address.getIndex(0) == 2)
        return kFailed;
    return MMSFUNC::accessAddressOnField(kind, value, address, changed, option, subscriber);
}

TEST_F(MMSAddressTest, UnreadableElementIsLeftOutOfAWildcardRead)
{
    setChannelLevels({ -10, -20, -30, -40 });
    // The bindings apply to all addresses, so a copy is kept and set again at the end for the
    // tests that follow.
    const MMSFUNC::ProductBindings previous = MMSFUNC::productBindings();
    MMSFUNC::ProductBindings failing = previous;
    failing.mmsAddressAccess = &accessWithoutChannel2;
    MMSFUNC::setProductBindings(failing);

    MMSAddress level = mixing("Channel/Level");
    ASSERT_EQ(level.setWildcard(0), 0);
    std::vector<KVariant> values;
    EXPECT_EQ(level.getValues(MMSAddress::kAccessValue, values), 0);
    // The missing element leaves no gap: channel 3's value sits at place 2. After such a read a
    // place in the list is no longer a channel number.
    EXPECT_EQ(integersOf(values), (std::vector<int32_t> { -10, -20, -40 }));

    ASSERT_EQ(level.setIndex(0, 2), 0); // no wildcard: the failure is the answer
    EXPECT_EQ(level.getValues(MMSAddress::kAccessValue, values), kFailed);
    // A failed read also empties the list, so the values of the previous call cannot be taken for
    // new ones.
    EXPECT_TRUE(values.empty());

    MMSFUNC::setProductBindings(previous);
}

TEST_F(MMSAddressTest, ShorterWriteListWritesLeadingElements)
{
    setChannelLevels({ -10, -20, -30, -40 });
    MMSAddress level = mixing("Channel/Level");
    ASSERT_EQ(level.setWildcard(0), 0);
    // Two values for four channels: channels 0 and 1 are written, 2 and 3 keep their levels, and
    // the call still succeeds.
    EXPECT_EQ(level.setValues({ KVariant(int32_t { 5 }), KVariant(int32_t { 10 }) }, kOrigin), 0);
    std::vector<KVariant> values;
    ASSERT_EQ(level.getValues(MMSAddress::kAccessValue, values), 0);
    EXPECT_EQ(integersOf(values), (std::vector<int32_t> { 5, 10, -30, -40 }));

    EXPECT_EQ(level.setValue(KVariant(int32_t { 15 }), kOrigin), 0); // the first element only
    ASSERT_EQ(level.getValues(MMSAddress::kAccessValue, values), 0);
    EXPECT_EQ(integersOf(values), (std::vector<int32_t> { 15, 10, -30, -40 }));

    // A fixed address has one element that needs a value, so the empty list fails there and
    // channel 3 stays at -40.
    ASSERT_EQ(level.setIndex(0, 3), 0);
    EXPECT_EQ(level.setValues({}, kOrigin), kFailed); // a single element with nothing to write
    EXPECT_EQ(channelLevel(3), -40);
}

// A list write and a wildcard read each hold the model lock for the whole walk, so a reader
// never sees a half-written list.
TEST_F(MMSAddressTest, WildcardReadNeverSeesAHalfWrittenList)
{
    MMSAddress writer = mixing("Channel/Level");
    ASSERT_EQ(writer.setWildcard(0), 0);
    // Makes all four levels equal before the threads start, so that the very first read is already
    // uniform.
    ASSERT_EQ(writer.setValues(std::vector<KVariant>(4, KVariant(int32_t { -100 })), kOrigin), 0);
    std::atomic<bool> done { false };
    std::thread writing([&] {
        for (int round = 0; round < 2000; ++round) {
            // Each round writes one level to all four channels, alternating between two levels. A
            // list with both in it must have been read in the middle of a write.
            const int32_t level = round % 2 == 0 ? -50 : -100;
            EXPECT_EQ(writer.setValues(std::vector<KVariant>(4, KVariant(level)), kOrigin), 0);
        }
        done = true;
    });
    MMSAddress reader = writer;
    int torn = 0;
    while (!done) {
        std::vector<KVariant> values;
        // A failed or short read counts as torn too, and skipping it keeps front() from being
        // called on an empty list.
        if (reader.getValues(MMSAddress::kAccessValue, values) != 0 || values.size() != 4u) {
            ++torn;
            continue;
        }
        for (const KVariant& value : values)
            torn += value.toInt() != values.front().toInt() ? 1 : 0;
    }
    // The thread uses writer and done by reference, so it has to end before they go out of scope.
    writing.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(MMSAddressTest, StringValues)
{
    MMSAddress name = mixing("Channel/Name");
    ASSERT_EQ(name.setIndex(0, 1), 0);
    EXPECT_STREQ(name.value().getString(), "ch");
    EXPECT_EQ(name.setStringValue("Vocal", kOrigin), 0);
    EXPECT_STREQ(name.value().getString(), "Vocal");
    // A null text is an error and not an empty string.
    EXPECT_EQ(name.setStringValue(nullptr, kOrigin), kFailed);
}

struct RefusalCase {
    const char* name;
    int32_t written; // the value the refused write carries
    int reports; // expected "WMID_PERMISSION_DENIED" reports
};

class MMSAddressRefusalTest : public MMSAddressTest, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(MMSAddressRefusalTest, RefusedWriteWarnsOnlyWhenTheValueWouldChange)
{
    // The levels have to be set first, because the refusing binding below would turn these writes
    // down as well.
    setChannelLevels({ -10, -20, -30, -40 });
    ScopedUserLevelBinding userLevel(ScopedUserLevelBinding::Policy::Refusing);
    MMSAddress level = mixing("Channel/Level");
    ASSERT_EQ(level.setIndex(0, 1), 0);

    // The write is refused in both cases; whether the value would change decides only if a denial
    // is reported.
    EXPECT_EQ(level.setValue(KVariant(GetParam().written), kOrigin), kRefused);
    EXPECT_EQ(userLevel.deniedReports(), GetParam().reports);
    EXPECT_EQ(userLevel.lastOrigin(), kOrigin);
    EXPECT_EQ(level.setValues({ KVariant(GetParam().written) }, kOrigin), kRefused);
    // The list write is judged afresh and adds its own report, so the changed case goes from 1 to
    // 2 and the unchanged one stays at 0.
    EXPECT_EQ(userLevel.deniedReports(), 2 * GetParam().reports);
    EXPECT_EQ(channelLevel(1), -20);
}

// The case name becomes part of the test name, so it may hold only characters GoogleTest accepts
// there.
INSTANTIATE_TEST_SUITE_P(Values, MMSAddressRefusalTest,
    ::testing::Values(RefusalCase { "Unchanged", -20, 0 }, RefusalCase { "Changed", 50, 1 }),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// A refused list write goes unreported only if the list matches the current values in both count
// and content. The report counter is cumulative: 0 after the equal list, then 1, then 2.
TEST_F(MMSAddressTest, RefusedListWriteComparesEveryElement)
{
    setChannelLevels({ -10, -20, -30, -40 });
    ScopedUserLevelBinding userLevel(ScopedUserLevelBinding::Policy::Refusing);
    MMSAddress level = mixing("Channel/Level");
    ASSERT_EQ(level.setWildcard(0), 0);
    const std::vector<KVariant> same { KVariant(int32_t { -10 }), KVariant(int32_t { -20 }), KVariant(int32_t { -30 }),
        KVariant(int32_t { -40 }) };
    EXPECT_EQ(level.setValues(same, kOrigin), kRefused);
    EXPECT_EQ(userLevel.deniedReports(), 0);
    EXPECT_EQ(level.setValues({ same[0], same[1] }, kOrigin), kRefused); // count differs
    EXPECT_EQ(userLevel.deniedReports(), 1);
    // A single write on a wildcard address compares with an empty value.
    EXPECT_EQ(level.setValue(same[0], kOrigin), kRefused);
    EXPECT_EQ(userLevel.deniedReports(), 2);
}

TEST_F(MMSAddressTest, RefusedStringWrite)
{
    ScopedUserLevelBinding userLevel(ScopedUserLevelBinding::Policy::Refusing);
    MMSAddress name = mixing("Channel/Name");
    // The current name is already "ch", so the refusal goes unreported; "Bass" would change it and
    // is reported.
    EXPECT_EQ(name.setStringValue("ch", kOrigin), kRefused);
    EXPECT_EQ(userLevel.deniedReports(), 0);
    EXPECT_EQ(name.setStringValue("Bass", kOrigin), kRefused);
    EXPECT_EQ(userLevel.deniedReports(), 1);
    EXPECT_STREQ(name.value().getString(), "ch");
}

TEST_F(MMSAddressTest, ExemptAddressSkipsTheUserLevel)
{
    ScopedUserLevelBinding userLevel(ScopedUserLevelBinding::Policy::Refusing);
    MMSAddress level = mixing("Channel/Level");
    EXPECT_FALSE(level.isWritable(kOrigin));
    level.setUserLevelExempt();
    EXPECT_TRUE(level.isWritable(kOrigin));
    // Taken after the isWritable() calls, so an equal count below means that the write itself did
    // not ask the user level.
    const int asked = userLevel.questions();
    EXPECT_EQ(level.setValue(KVariant(int32_t { 45 }), kOrigin), 0);
    EXPECT_EQ(userLevel.questions(), asked);
    EXPECT_EQ(channelLevel(0), 45);
    // The exemption is part of the address and goes along with a copy, so a copy of an exempt
    // address can write past the check as well.
    const MMSAddress copy = level;
    EXPECT_TRUE(copy.isUserLevelExempt());
}

TEST_F(MMSAddressTest, AttributesOfAParameter)
{
    const MMSAddress level = mixing("Channel/Level");
    EXPECT_EQ(level.minimum().toInt(), -1000);
    EXPECT_EQ(level.maximum().toInt(), 100);
    EXPECT_EQ(level.defaultValue().toInt(), -200);
    EXPECT_EQ(level.step().toInt(), 5);
    EXPECT_EQ(level.nominal().toInt(), 0);
    EXPECT_EQ(level.scaling(), 10);
    int32_t kind = 0;
    // The return value is the kind itself, not 0 for success. By contrast, kind() returns the kind
    // and puts the result code in its argument.
    EXPECT_EQ(level.getKind(kind), 3);
    EXPECT_EQ(kind, 3);
    // Starts at -1, so the 0 afterwards proves that the call wrote it.
    int32_t result = -1;
    EXPECT_EQ(level.kind(&result), 3);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(level.type(), 0x2u);
    EXPECT_EQ(mixing("Channel/Name").type(), 0x201u);
    EXPECT_EQ(mixing("Gain").type(), 0x304u);
    EXPECT_EQ(mixing("Channel").type(&result), 0u); // a collection has no type
    EXPECT_EQ(result, kFailed);
}

TEST_F(MMSAddressTest, ChildrenAndPaths)
{
    const MMSAddress channel = mixing("Channel");
    EXPECT_EQ(channel.childCount(), 4u);
    // Channel has four children, so 3 is the last valid number and 4 gives an empty address.
    const MMSAddress send = channel.child(3);
    EXPECT_EQ(send.depth(), 2u);
    EXPECT_EQ(send.childCount(), 1u);
    EXPECT_EQ(channel.child(4).depth(), 0u);

    const MMSAddress sendLevel = send.child(0);
    // The length includes the terminating zero: "Channel/Send/Level" has 18 characters, so it is
    // 19. A buffer of exactly this size is enough for getPath().
    const uint32_t length = sendLevel.pathLength();
    ASSERT_GT(length, 1u);
    std::string path(length, '\0');
    ASSERT_EQ(sendLevel.getPath(&path[0], length), 0);
    EXPECT_EQ(std::string(path.c_str()), "Channel/Send/Level");
    EXPECT_EQ(path.size(), std::string(path.c_str()).size() + 1);
    EXPECT_EQ(sendLevel.getPath(nullptr, length), kFailed);
    EXPECT_EQ(sendLevel.getPath(&path[0], 0), kFailed);

    // Five ids fill every level an address has, so there is no room left for a child.
    uint32_t ids[5] = {};
    MMSAddress deepest;
    ASSERT_EQ(deepest.setIds(m_fields.facade(0), nullptr, ids, 5), 0);
    EXPECT_EQ(deepest.child(0).depth(), 0u); // reported, empty
}

TEST_F(MMSAddressTest, ChangeFlagsOfASubscriber)
{
    constexpr uint32_t kSubscriber = 0x1234;
    // Change flags are kept per subscriber, so this one must be registered before the write whose
    // flag it wants to see.
    ASSERT_GE(m_fields.field(MMSFuncTest::kMixingField).subscribe(0, kSubscriber, 1, 0), 0);
    MMSAddress master = mixing("Master");
    // Subscribing alone marks nothing as changed; the flag appears with the write that follows.
    EXPECT_FALSE(master.isChanged(0, kSubscriber));
    ASSERT_EQ(master.setValue(KVariant(int32_t { 3 }), kOrigin), 0);
    EXPECT_TRUE(master.isChanged(0, kSubscriber));

    MMSAddress level = mixing("Channel/Level");
    ASSERT_EQ(level.setWildcard(0), 0);
    EXPECT_FALSE(level.isChanged(0, kSubscriber)); // reported: a wildcard has no single flag
}

} // namespace
