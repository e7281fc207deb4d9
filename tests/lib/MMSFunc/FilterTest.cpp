/*
 * Tests the selection filter, a byte map laid out after one field's definition, together with a
 * separate flag that tells whether something was selected. initialize sizes the map, select and
 * deselect change the marks at an address, and merge and assign combine or copy whole filters. An
 * index of -1 in an address stands for every element of that level. The flag is not worked out
 * from the map, so the tests check the two apart. The null filter at the end answers the same
 * calls but holds no map.
 */
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_NullFilter.h"
#include "support/ModelTestAccess.h"
#include "support/TestFieldCollection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using MMSFUNC::AbstractFilter;
using MMSFUNC::MMSAddress;
using MMSFuncTest::addressOf;
using MMSFuncTest::isSelected;
using MMSFuncTest::TestFieldCollection;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
// These sizes must match the mixing field of the test collection. Together they give 4 * 3 * 2 =
// 24 send levels.
constexpr int32_t kChannels = 4;
constexpr int32_t kSends = 3;
constexpr int32_t kSendLevels = 2;

class FilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fields.isBuilt());
        // Starts with nothing marked, so each mark a test finds comes from its own calls.
        ASSERT_EQ(m_filter.initialize(&m_fields, MMSFuncTest::kMixingField, false), 0);
    }

    MMSAddress mixing(const char* path, std::initializer_list<int32_t> indexes = {}) const
    {
        return addressOf(m_fields, MMSFuncTest::kMixingField, path, indexes);
    }

    // Every send level element, and whether the filter marks it.
    std::vector<bool> sendLevelMarks(const AbstractFilter& filter) const
    {
        // The level index runs fastest, so an element sits at channel * 6 + send * 2 + level:
        // channel 2, send 1, level 0 is entry 14. The expected lists must use the same loop order.
        std::vector<bool> marks;
        for (int32_t channel = 0; channel < kChannels; ++channel)
            for (int32_t send = 0; send < kSends; ++send)
                for (int32_t level = 0; level < kSendLevels; ++level)
                    marks.push_back(isSelected(filter, mixing("Channel/Send/Level", { channel, send, level })));
        return marks;
    }

    TestFieldCollection m_fields;
    AbstractFilter m_filter;
};

TEST_F(FilterTest, InitializeRefusesBadArgumentsAndSecondCall)
{
    AbstractFilter filter;
    EXPECT_EQ(filter.initialize(nullptr, MMSFuncTest::kMixingField, false), kFailed);
    EXPECT_EQ(filter.initialize(&m_fields, 7, false), kFailed);
    // A refused initialize leaves the filter without a map, as if it had never been called.
    EXPECT_EQ(filter.data(), nullptr);
    EXPECT_EQ(filter.size(), 0u);
    // The second call asks for everything to be marked. The check on Master shows that it was
    // refused before the map was touched.
    EXPECT_EQ(m_filter.initialize(&m_fields, MMSFuncTest::kMixingField, true), kFailed);
    EXPECT_FALSE(isSelected(m_filter, mixing("Master")));
}

TEST_F(FilterTest, SelectAllFlagOfInitializeMarksEverythingButLeavesTheFlag)
{
    AbstractFilter filter;
    ASSERT_EQ(filter.initialize(&m_fields, MMSFuncTest::kMixingField, true), 0);
    // The map is fully marked, yet the flag stays false. Code that asks isAnySelected after such
    // an initialize gets no for an answer.
    EXPECT_FALSE(filter.isAnySelected());
    EXPECT_TRUE(isSelected(filter, mixing("Master")));
    // The highest index on each level, the last send level of the field.
    EXPECT_TRUE(isSelected(filter, mixing("Channel/Send/Level", { 3, 2, 1 })));
    EXPECT_EQ(filter.size(), m_filter.size());
}

TEST_F(FilterTest, UninitialisedFilterRefusesEveryChange)
{
    AbstractFilter filter;
    const MMSAddress master = mixing("Master");
    EXPECT_EQ(filter.select(master), kFailed);
    EXPECT_EQ(filter.deselect(master), kFailed);
    EXPECT_EQ(filter.selectAll(), kFailed);
    EXPECT_EQ(filter.clearAll(), kFailed);
    EXPECT_EQ(filter.merge(m_filter), kFailed);
    EXPECT_FALSE(filter.isAnySelected());
    // The other way round: a working filter refuses an address that points at nothing.
    EXPECT_EQ(m_filter.select(MMSAddress()), kFailed);
}

// One select call and the send levels it should mark. indexes may stop above the last level; the
// address then names a collection element and covers all that lies below it.
struct WildcardCase {
    const char* name;
    const char* path;
    std::vector<int32_t> indexes;
    std::function<bool(int32_t channel, int32_t send, int32_t level)> expected;
};

class FilterWildcardTest : public FilterTest, public testing::WithParamInterface<WildcardCase> { };

TEST_P(FilterWildcardTest, SelectMarksEveryCombinationOfTheWildcardLevels)
{
    const WildcardCase& row = GetParam();
    MMSAddress address(&m_fields, MMSFuncTest::kMixingField, nullptr, row.path);
    // The indexes go in as a raw array so that -1 reaches the address unchanged.
    ASSERT_EQ(address.setIndexArray(row.indexes.data(), static_cast<uint32_t>(row.indexes.size())), 0);
    ASSERT_EQ(m_filter.select(address), 0);
    EXPECT_TRUE(m_filter.isAnySelected());
    std::vector<bool> expected;
    for (int32_t channel = 0; channel < kChannels; ++channel)
        for (int32_t send = 0; send < kSends; ++send)
            for (int32_t level = 0; level < kSendLevels; ++level)
                expected.push_back(row.expected(channel, send, level));
    // Comparing all 24 marks catches elements marked by mistake as well as missing ones.
    EXPECT_EQ(sendLevelMarks(m_filter), expected);
    // Nothing outside the sends.
    EXPECT_FALSE(isSelected(m_filter, mixing("Channel/Level", { 0 })));
    EXPECT_FALSE(isSelected(m_filter, mixing("Master")));

    // Deselecting the same address unmarks exactly that, and keeps the flag.
    ASSERT_EQ(m_filter.deselect(address), 0);
    // Deselecting resolves the wildcards the same way, so no mark of the selection is left over.
    EXPECT_EQ(sendLevelMarks(m_filter), std::vector<bool>(expected.size(), false));
    EXPECT_TRUE(m_filter.isAnySelected());
}

// The wildcards multiply: { -1, -1, 1 } marks 4 * 3 = 12 levels and { -1, 0, -1 } marks 4 * 2 = 8.
// The Channel/Send rows leave out the level index, so { 1, 2 } marks both levels of that one send,
// and { 0, -1 } marks the 3 * 2 = 6 levels of channel 0.
INSTANTIATE_TEST_SUITE_P(Combinations, FilterWildcardTest,
    testing::Values(WildcardCase { "NoWildcard", "Channel/Send/Level", { 2, 1, 0 },
                        [](int32_t c, int32_t s, int32_t l) { return c == 2 && s == 1 && l == 0; } },
        WildcardCase { "OuterLevel", "Channel/Send/Level", { -1, 1, 0 },
            [](int32_t, int32_t s, int32_t l) { return s == 1 && l == 0; } },
        WildcardCase { "InnerLevel", "Channel/Send/Level", { 3, 2, -1 },
            [](int32_t c, int32_t s, int32_t) { return c == 3 && s == 2; } },
        WildcardCase {
            "TwoLevels", "Channel/Send/Level", { -1, -1, 1 }, [](int32_t, int32_t, int32_t l) { return l == 1; } },
        WildcardCase {
            "OuterAndInner", "Channel/Send/Level", { -1, 0, -1 }, [](int32_t, int32_t s, int32_t) { return s == 0; } },
        WildcardCase {
            "AllLevels", "Channel/Send/Level", { -1, -1, -1 }, [](int32_t, int32_t, int32_t) { return true; } },
        WildcardCase { "CollectionElement", "Channel/Send", { 1, 2 },
            [](int32_t c, int32_t s, int32_t) { return c == 1 && s == 2; } },
        WildcardCase {
            "CollectionWildcard", "Channel/Send", { 0, -1 }, [](int32_t c, int32_t, int32_t) { return c == 0; } }),
    [](const testing::TestParamInfo<WildcardCase>& info) { return info.param.name; });

TEST_F(FilterTest, OnlyClearAllResetsTheFlag)
{
    const MMSAddress master = mixing("Master");
    ASSERT_EQ(m_filter.select(master), 0);
    ASSERT_EQ(m_filter.deselect(master), 0);
    EXPECT_FALSE(isSelected(m_filter, master));
    // The map is empty again, but the flag still records that a select took place.
    EXPECT_TRUE(m_filter.isAnySelected());
    ASSERT_EQ(m_filter.selectAll(), 0);
    EXPECT_TRUE(isSelected(m_filter, mixing("Channel/On", { 2 })));
    ASSERT_EQ(m_filter.clearAll(), 0);
    EXPECT_FALSE(m_filter.isAnySelected());
    EXPECT_FALSE(isSelected(m_filter, mixing("Channel/On", { 2 })));
}

TEST_F(FilterTest, MergeOrsTheMapsAndTheFlags)
{
    AbstractFilter other;
    ASSERT_EQ(other.initialize(&m_fields, MMSFuncTest::kMixingField, false), 0);
    ASSERT_EQ(other.select(mixing("Channel/Level", { 1 })), 0);
    ASSERT_EQ(m_filter.select(mixing("Master")), 0);

    AbstractFilter empty;
    ASSERT_EQ(empty.initialize(&m_fields, MMSFuncTest::kMixingField, false), 0);
    // The flag is merged along with the map, so a filter that never had a select of its own now
    // reports a selection.
    ASSERT_EQ(empty.merge(other), 0);
    EXPECT_TRUE(empty.isAnySelected());
    EXPECT_TRUE(isSelected(empty, mixing("Channel/Level", { 1 })));

    ASSERT_EQ(m_filter.merge(other), 0);
    EXPECT_TRUE(isSelected(m_filter, mixing("Master")));
    EXPECT_TRUE(isSelected(m_filter, mixing("Channel/Level", { 1 })));
    // Merging adds marks of single elements; channel 0 was in neither filter and stays unmarked.
    EXPECT_FALSE(isSelected(m_filter, mixing("Channel/Level", { 0 })));
}

TEST_F(FilterTest, MergeRefusesAnotherLayoutAndChangesNothing)
{
    // A map has meaning only for the layout it was made for, so merging the setup field's map into
    // a mixing map has to fail. It is fully marked so that any byte let through would show.
    AbstractFilter setup;
    ASSERT_EQ(setup.initialize(&m_fields, MMSFuncTest::kSetupField, true), 0);
    ASSERT_EQ(setup.selectAll(), 0);
    // A copy of the bytes, as the map itself is what the refused merges could change.
    const std::vector<uint8_t> before(m_filter.data(), m_filter.data() + m_filter.size());
    EXPECT_EQ(m_filter.merge(setup), kFailed);
    EXPECT_EQ(m_filter.merge(AbstractFilter()), kFailed);
    EXPECT_EQ(std::vector<uint8_t>(m_filter.data(), m_filter.data() + m_filter.size()), before);
    EXPECT_FALSE(m_filter.isAnySelected());
}

TEST_F(FilterTest, AssignAndCopiesTakeMapAndFlag)
{
    ASSERT_EQ(m_filter.select(mixing("Channel/Name", { 3 })), 0);
    AbstractFilter copy(m_filter);
    ASSERT_NE(copy.data(), nullptr);
    // The copy owns a map of its own, so later changes to one filter don't reach the other.
    ASSERT_NE(copy.data(), m_filter.data());
    EXPECT_EQ(copy.size(), m_filter.size());
    EXPECT_EQ(std::memcmp(copy.data(), m_filter.data(), m_filter.size()), 0);
    EXPECT_TRUE(copy.isAnySelected());

    // A copy of a filter of another size is reallocated; a copy of an empty filter is empty.
    AbstractFilter setup;
    ASSERT_EQ(setup.initialize(&m_fields, MMSFuncTest::kSetupField, false), 0);
    // Unlike merge, assignment accepts another layout: it replaces the map and its size as a
    // whole.
    setup = m_filter;
    EXPECT_EQ(setup.size(), m_filter.size());
    EXPECT_TRUE(isSelected(setup, mixing("Channel/Name", { 3 })));
    // Assigning an uninitialised filter gives up the map and clears the flag too.
    setup = AbstractFilter();
    EXPECT_EQ(setup.data(), nullptr);
    EXPECT_EQ(setup.size(), 0u);
    EXPECT_FALSE(setup.isAnySelected());
}

TEST_F(FilterTest, CheckArgumentsNeedsBothPointers)
{
    int value = 0;
    // Only null matters here, not what the pointers refer to, so one int can serve as both
    // arguments.
    EXPECT_EQ(m_filter.checkArguments(&value, &value), 0);
    EXPECT_EQ(m_filter.checkArguments(nullptr, &value), kFailed);
    EXPECT_EQ(m_filter.checkArguments(&value, nullptr), kFailed);
    EXPECT_EQ(m_filter.reserved11(), 0);
}

TEST_F(FilterTest, NullFilterAcceptsEverythingAndSelectsNothing)
{
    MMSFUNC::NullFilter& null = MMSFUNC::NullFilter::instance();
    // There is one shared instance, which works because none of the calls below leaves any state
    // in it.
    EXPECT_EQ(&null, &MMSFUNC::NullFilter::instance());
    EXPECT_EQ(null.initialize(&m_fields, MMSFuncTest::kMixingField, true), 0);
    EXPECT_EQ(null.select(mixing("Master")), 0);
    EXPECT_EQ(null.selectAll(), 0);
    // Reports success but takes nothing over: the flag and the map are still empty below.
    EXPECT_EQ(null.merge(m_filter), 0);
    EXPECT_EQ(null.assign(m_filter), 0);
    // Accepts the null pointers that AbstractFilter refuses.
    EXPECT_EQ(null.checkArguments(nullptr, nullptr), 0);
    EXPECT_FALSE(null.isAnySelected());
    EXPECT_EQ(null.data(), nullptr);
    EXPECT_EQ(null.size(), 0u);

    // Copying the null filter into a real one leaves that one empty.
    ASSERT_EQ(m_filter.assign(null), 0);
    EXPECT_EQ(m_filter.data(), nullptr);
}

} // namespace
