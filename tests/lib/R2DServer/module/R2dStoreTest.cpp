/*
 * Exercises the item store as its callers see it: cell reads and writes, clamping, latched
 * minimums, the fault history, sensor channels and the attach sequence. The R2dStore fixture fills
 * a fresh store before each of its tests, while the plain tests build an empty one to see the
 * answers before makeReady. Values enter through setValue or recordFault and come back through
 * getValue or getHistoryEntry, with a selector choosing copy 0, copy 1 or both. Reads can change
 * the state, so the order of calls within a test matters.
 */
#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dParameterInfo.h"
#include "R2dTestOwner.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace R2D;

namespace {

constexpr uint8_t kBoth = 255;
constexpr int32_t kFail = kR2dFailure;

class R2dStore : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(fillR2dStore(store), 0); }

    // On a latching item such as 35, a read with selector 0 or 1 acknowledges the value, so two
    // calls in a row can return different numbers. Read with kBoth where that state must stay as
    // it is.
    int64_t read(uint8_t selector, uint32_t item, uint32_t row = 0, uint32_t column = 0)
    {
        KVariant value;
        EXPECT_EQ(store.getValue(selector, item, row, column, value), 0);
        return value.getType() == KVariant::TypeInt32 ? int64_t(value.getInteger())
                                                       : int64_t(uint32_t(value.getInteger()));
    }

    // Collects entries from index 0, the oldest, up to the first one that is unused or cannot be
    // read. The size is the true count only as long as the store fills its slots without gaps.
    std::vector<R2dHistoryEntry> history()
    {
        std::vector<R2dHistoryEntry> entries;
        R2dHistoryEntry entry;
        for (uint32_t n = 0; store.getHistoryEntry(n, entry) == 0 && entry.inUse != 0; ++n)
            entries.push_back(entry);
        return entries;
    }

    // Reports a fault for both copies with the shared stamp. For the state faults below, a nonzero
    // value raises the fault and 0 clears it.
    int32_t fault(uint32_t item, uint32_t value, uint32_t row = 0, uint32_t column = 0)
    {
        return store.recordFault(kBoth, item, row, column, KVariant(value), stamp);
    }

    R2dParameterInfo store;
    // The same stamp goes with every fault a test reports; the up-time of 3600 and the month 12
    // are looked for again in the history entry.
    R2dFaultStamp stamp = {1, 0, 7, 3600, 126, 12, 14, 15, 40, 0, {}, {}, {}, 0};
};

// Two refusals are told apart before makeReady: value, fault, sensor and update calls answer
// kR2dNotReady, whereas starting and stopping statistics is a plain failure. The statistics size
// is known even with no item attached, and a refused read leaves the output invalid.
TEST(R2dStoreNotReady, ValueOperationsAnswerNotReady)
{
    R2dParameterInfo store;
    KVariant out;
    R2dSensorChannel channel;
    EXPECT_EQ(store.getValue(kBoth, 35, 0, 0, out), kR2dNotReady);
    EXPECT_EQ(store.setValue(kBoth, 35, 0, 0, KVariant(1u)), kR2dNotReady);
    EXPECT_EQ(store.recordFault(kBoth, 75, 0, 0, KVariant(1u), R2dFaultStamp{}), kR2dNotReady);
    EXPECT_EQ(store.getSensorChannel(channel, 0), kR2dNotReady);
    EXPECT_EQ(store.updateStatistics(kBoth, 27, 0, 0, KVariant(1)), kR2dNotReady);
    EXPECT_EQ(store.startStatistics(), kFail);
    EXPECT_EQ(store.stopStatistics(), kFail);
    EXPECT_EQ(store.statisticsSize(), 408u);
    EXPECT_FALSE(out.isValid());
}

// kR2dItemCount is the first index behind the table, which a bound written with > instead of >=
// would let through.
TEST_F(R2dStore, ItemOnePastTheTableIsRefusedEverywhere)
{
    KVariant out;
    EXPECT_EQ(store.getValue(kBoth, kR2dItemCount, 0, 0, out), kFail);
    EXPECT_EQ(store.setValue(kBoth, kR2dItemCount, 0, 0, KVariant(1u)), kFail);
    EXPECT_EQ(fault(kR2dItemCount, 1), kFail);
    EXPECT_EQ(store.updateStatistics(kBoth, kR2dItemCount, 0, 0, KVariant(1u)), kFail);
    EXPECT_EQ(store.attachItem(kR2dItemCount, 1, false), kFail);
}

TEST_F(R2dStore, BatteryLatchesTheMinimumThenPromotesTheRawValue)
{
    // After 30, 25 and 28 the latched minimum is 25 and the raw value 28. The first read of copy 0
    // returns 25 and acknowledges it, which puts 28 in its place for later reads.
    for (uint32_t percent : {30u, 25u, 28u})
        ASSERT_EQ(store.setValue(kBoth, 35, 0, 0, KVariant(percent)), 0);
    EXPECT_EQ(read(0, 35), 25);
    EXPECT_EQ(read(0, 35), 28);
    EXPECT_EQ(read(0, 35), 28);
    EXPECT_EQ(read(1, 35), 25);  // the other copy keeps its own acknowledgement
}

// The kBoth reads see 30 before and after the write of 40. The first read with selector 0 still
// returns 30 but acknowledges it, so only the next one gives 40.
TEST_F(R2dStore, ReadingBothCopiesNeverAcknowledges)
{
    ASSERT_EQ(store.setValue(kBoth, 35, 0, 0, KVariant(30u)), 0);
    EXPECT_EQ(read(kBoth, 35), 30);
    ASSERT_EQ(store.setValue(kBoth, 35, 0, 0, KVariant(40u)), 0);
    EXPECT_EQ(read(kBoth, 35), 30);  // still latched: the minimum since the first write
    EXPECT_EQ(read(0, 35), 30);
    EXPECT_EQ(read(0, 35), 40);
}

// Numbers outside the range are accepted and moved to the nearest bound: on item 37, 0 becomes 1
// and 9 becomes 5. Callers get result 0 either way and cannot tell that the value was changed.
TEST_F(R2dStore, ValuesAreClampedToTheItemRange)
{
    const struct {
        uint32_t item;
        KVariant written;
        uint8_t selector;
        int64_t expected;
    } cases[] = {
        {35, KVariant(150u), 0, 100},       {37, KVariant(0u), 0, 1},      {37, KVariant(9u), 0, 5},
        {27, KVariant(-6000), 1, -3000},    {27, KVariant(12000), 1, 10000}, {54, KVariant(-101), 1, -100},
        {23, KVariant(100u), 0, 20900},     {11, KVariant(4294967295u), 0, 4294967295},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_EQ(store.setValue(kBoth, c.item, 0, 0, c.written), 0);
        EXPECT_EQ(read(c.selector, c.item), c.expected);
    }
}

TEST_F(R2dStore, TextCellsAreCutAndTerminated)
{
    // The cell sets the limit, not the size given to KVariant: of 40 characters 17 are kept, and
    // the eighteenth byte is the terminator.
    const std::string longName(40, 'm');
    ASSERT_EQ(store.setValue(kBoth, 3, 0, 0, KVariant(longName.c_str(), 100)), 0);  // cell of 18 bytes
    KVariant out;
    ASSERT_EQ(store.getValue(0, 3, 0, 0, out), 0);
    EXPECT_EQ(std::string(out.getString()), std::string(17, 'm'));
    // The shorter text has to end after its own two characters; any of the earlier letters left
    // visible behind it would fail the comparison.
    ASSERT_EQ(store.setValue(kBoth, 3, 0, 0, KVariant("ab", 100)), 0);
    ASSERT_EQ(store.getValue(0, 3, 0, 0, out), 0);
    EXPECT_STREQ(out.getString(), "ab");
    // A text item converts neither numbers nor an unset value; both are refused.
    EXPECT_EQ(store.setValue(kBoth, 3, 0, 0, KVariant(5u)), kFail);
    EXPECT_EQ(store.setValue(kBoth, 3, 0, 0, KVariant()), kFail);
    EXPECT_EQ(store.setValue(kBoth, 14, 0, 2, KVariant("x", 10)), kFail);  // one past the second port
}

TEST_F(R2dStore, InertAndUnsetItems)
{
    KVariant out;
    // A result of 0 from setValue does not prove that anything was stored, as the failing read
    // shows.
    EXPECT_EQ(store.setValue(kBoth, 28, 0, 0, KVariant(100)), 0);  // not served: nothing kept
    EXPECT_EQ(store.getValue(kBoth, 28, 0, 0, out), kFail);
    // An unknown selector makes a write fail but a read succeed, so a reader has to look at
    // isValid as well as at the result.
    EXPECT_EQ(store.setValue(7, 35, 0, 0, KVariant(1u)), kFail);  // no such copy
    EXPECT_EQ(store.getValue(7, 35, 0, 0, out), 0);  // nothing to read: success, value untouched
    EXPECT_FALSE(out.isValid());
}

TEST_F(R2dStore, FaultsWithoutEventFlagRecordNothing)
{
    // Here too success says little: the call returns 0 although no entry is made.
    EXPECT_EQ(fault(65, 2), 0);
    EXPECT_TRUE(history().empty());
}

struct FaultCodeCase {
    uint32_t item, row, column;
    int32_t result;
    uint32_t code;
};

// R2dStore already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class R2dFaultCode : public R2dStore, public testing::WithParamInterface<FaultCodeCase> {};

TEST_P(R2dFaultCode, CodeOfTheElement)
{
    const FaultCodeCase& c = GetParam();
    EXPECT_EQ(fault(c.item, 1, c.row, c.column), c.result);
    const std::vector<R2dHistoryEntry> entries = history();
    // A refused fault must leave no entry behind. The return also keeps entries[0] from being read
    // on an empty vector.
    if (c.result != 0) {
        EXPECT_TRUE(entries.empty());
        return;
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].code, c.code);
    EXPECT_EQ(entries[0].kind, uint32_t(R2dFaultRaised));
    EXPECT_EQ(entries[0].stamp.upTimeSeconds, 3600u);
    EXPECT_EQ(entries[0].stamp.month, 12);
}

// On item 99 the code rises with the column, from 0x800B0201 for column 0 to 0x800B0202 for column
// 1. The kFail rows go one step past the item's shape, such as column 2 of item 99 or row 1 of
// item 75, and their code is not looked at.
INSTANTIATE_TEST_SUITE_P(Codes, R2dFaultCode,
                         testing::Values(FaultCodeCase{75, 0, 0, 0, 0x80030001}, FaultCodeCase{97, 0, 0, 0, 0x800B0000},
                                         FaultCodeCase{99, 0, 1, 0, 0x800B0202}, FaultCodeCase{99, 0, 0, 0, 0x800B0201},
                                         FaultCodeCase{86, 0, 0, 0, 0x80060000}, FaultCodeCase{105, 0, 0, 0, 0x800B0800},
                                         FaultCodeCase{75, 1, 0, kFail, 0}, FaultCodeCase{99, 0, 2, kFail, 0},
                                         FaultCodeCase{97, 0, 1, kFail, 0}),
                         [](const testing::TestParamInfo<FaultCodeCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, hence all three numbers.
                             return "item" + std::to_string(info.param.item) + "_row" + std::to_string(info.param.row)
                                    + "_column" + std::to_string(info.param.column);
                         });

TEST_F(R2dStore, StateFaultRaisedRepeatedAndCleared)
{
    // The first 2 raises the fault, the second only lifts that entry's count to 2, and 0 adds a
    // separate cleared entry. That entry carries the value that was raised, 2, and not the 0 that
    // cleared it.
    for (uint32_t value : {2u, 2u, 0u})
        ASSERT_EQ(fault(75, value), 0);
    const std::vector<R2dHistoryEntry> entries = history();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, uint32_t(R2dFaultRaised));
    EXPECT_EQ(entries[0].value, 2u);
    EXPECT_EQ(entries[0].count, 2u);
    EXPECT_EQ(entries[1].kind, uint32_t(R2dFaultCleared));
    EXPECT_EQ(entries[1].value, 2u);
    EXPECT_EQ(entries[1].count, 1u);
    EXPECT_EQ(fault(76, 0), 0);  // a first clear of a fault never raised records nothing
    EXPECT_EQ(history().size(), 2u);
    EXPECT_EQ(fault(76, 7), 0);
    EXPECT_EQ(history().back().value, 3u);  // clamped to the item's maximum
}

// Repeats share one entry, and its count sticks at the top; an 8-bit count that wrapped would show
// 300 - 256 = 44.
TEST_F(R2dStore, CountsStopAt255)
{
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ(fault(77, 1), 0);
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history()[0].count, 255u);
}

TEST_F(R2dStore, FullHistoryRefusesNewEntriesButStillCounts)
{
    // Alternating 1 and 0 makes each call a change, so none is merged as a repeat and each takes a
    // new entry. The last n is odd and therefore a clear, which is why the 0 that follows counts
    // as a repeat.
    for (uint32_t n = 0; n < R2dParameterInfo::kHistoryEntries; ++n)
        ASSERT_EQ(fault(75, n % 2 == 0 ? 1 : 0), 0) << n;
    EXPECT_EQ(fault(75, 0), 0);  // a repeat raises the count of the last entry
    EXPECT_EQ(history().back().count, 2u);
    EXPECT_EQ(fault(75, 1), kFail);  // the 129th entry
    // The first raise of another item needs an entry of its own, so it is refused as well.
    EXPECT_EQ(fault(87, 1), kFail);
    EXPECT_EQ(history().size(), R2dParameterInfo::kHistoryEntries);
}

TEST_F(R2dStore, SensorChannelsNameTheirItemsInAscii)
{
    ASSERT_EQ(store.sensorChannelCount(), 2u);
    const struct {
        uint32_t channel, item, id;
        const char* name;
    } cases[] = {{0, 27, 20001, "R2D:Mon/IntTemp"}, {1, 54, 20028, "R2D.DANTE:Mon/FreqOffset"}};
    for (const auto& c : cases) {
        R2dSensorChannel channel;
        ASSERT_EQ(store.getSensorChannel(channel, c.channel), 0);
        EXPECT_EQ(channel.itemIndex, c.item);
        EXPECT_EQ(channel.itemId, c.id);
        EXPECT_STREQ(channel.name, c.name);
        // The size includes the terminator: "R2D:Mon/IntTemp" has 15 characters and gives 16.
        EXPECT_EQ(channel.nameSize, std::string(c.name).size() + 1);
        EXPECT_EQ(channel.row, 0u);
        EXPECT_EQ(channel.column, 0u);
    }
    R2dSensorChannel channel;
    EXPECT_EQ(store.getSensorChannel(channel, 2), kFail);
}

// Writing a sensor item also logs it, and that step comes after the value is stored. A failure
// from setValue therefore does not mean that the old value is still there.
TEST_F(R2dStore, SensorLoggingNeedsTheUpTimeOfItsCopy)
{
    EXPECT_EQ(store.setValue(kBoth, 27, 0, 0, KVariant(2000)), 0);
    EXPECT_EQ(store.setValue(0, 27, 0, 0, KVariant(2000)), 0);
    EXPECT_EQ(store.setValue(1, 27, 0, 0, KVariant(2000)), kFail);  // the up-time has no copy 1
    EXPECT_EQ(read(1, 27), 2000);  // the value itself was stored before
}

// An owner attaches each item once and then calls makeReady once. A second attach of item 35 fails
// even with other arguments, and three copies are refused where fillR2dStore asks for two at most.
TEST(R2dStoreOwner, AttachRefusesRepeatsAndMisfits)
{
    R2dParameterInfo store;
    EXPECT_EQ(store.attachItem(35, 2, true), 0);
    EXPECT_EQ(store.attachItem(35, 1, false), kFail);
    EXPECT_EQ(store.attachItem(121, 1, true), kFail);  // no sensor columns
    EXPECT_EQ(store.attachItem(36, 3, false), kFail);
    EXPECT_EQ(store.makeReady(), 0);
    EXPECT_EQ(store.makeReady(), kFail);
}

} // namespace
