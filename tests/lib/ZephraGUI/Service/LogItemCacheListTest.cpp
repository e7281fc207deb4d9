/*
 * Feeds scripted log rings to the data logger and checks the rows a log list builds from them. The
 * logger is a shared instance, so the fixture attaches its store before a test and detaches it
 * afterwards, while the store still exists. refresh() takes the number of the ring to read and
 * lists its records in stored order; sorting is a separate step, by time key or message. Failing
 * records and an empty ring are covered as well.
 */
#include "ZephraGUI/Service/LogItemCacheList.h"

#include "klib/DataLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DBGC::LogRecord;
using ZEPHRA::LogItemCache;
using ZEPHRA::LogItemCacheList;

namespace {

// Sets time and message; kind, level, source file and line keep the defaults of LogRecord.
LogRecord recordAt(int32_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
    const char* message)
{
    LogRecord record;
    record.year = year;
    record.month = month;
    record.day = day;
    record.hour = hour;
    record.minute = minute;
    record.second = second;
    record.message = message;
    return record;
}

// Scripted rings; a record index listed in m_unreadable answers a failure.
class ScriptedLogStore : public DBGC::ILogStore {
public:
    // The tests fill m_rings directly, so appending has nothing to do and just reports success.
    int32_t append(uint32_t, uint32_t, const char*, int32_t, const char*) override { return 0; }
    uint32_t getCount(uint32_t buffer) override { return static_cast<uint32_t>(m_rings[buffer].size()); }
    // The offset makes the total differ from the count in ring 1, so a list that mixed them up
    // would be noticed: two records give 2 and 1002.
    uint32_t getTotalCount(uint32_t buffer) override { return getCount(buffer) + 1000 * buffer; }
    int32_t getRecord(uint32_t buffer, uint32_t index, LogRecord& record) override
    {
        // The message is filled in before the failure is returned, so a caller that ignored the
        // result would show "garbage". The index fails in both rings.
        if (index == m_unreadable) {
            record.message = "garbage";
            return static_cast<int32_t>(0x80000000);
        }
        record = m_rings[buffer].at(index);
        return 0;
    }

    std::vector<LogRecord> m_rings[2];
    // No ring in these tests reaches this index, so by default every record can be read.
    uint32_t m_unreadable = 0xFFFFFFFF;
};

class LogItemCacheListTest : public ::testing::Test {
protected:
    void SetUp() override { DBGC::DataLogger::getInstance().attachStore(&m_store); }
    void TearDown() override { DBGC::DataLogger::getInstance().detachStore(); }

    static std::vector<std::string> messages(const LogItemCacheList& list)
    {
        std::vector<std::string> result;
        for (const LogItemCache& row : list.rows())
            result.push_back(row.message);
        return result;
    }

    ScriptedLogStore m_store;
};

TEST_F(LogItemCacheListTest, TimeOrderHoldsAcrossMonthsAndYearsUpTo2128)
{
    // Stored out of time order. The January and February records are one second apart, but day and
    // hour fall from 31 and 23 to 1 and 0, so a key that gave the month too little weight would
    // swap them.
    m_store.m_rings[0] = { recordAt(2128, 12, 31, 23, 59, 59, "last"), recordAt(2000, 2, 1, 0, 0, 0, "february"),
        recordAt(2000, 1, 31, 23, 59, 59, "january"), recordAt(2064, 6, 15, 12, 0, 0, "middle") };
    LogItemCacheList list(0, 0, 0);
    ASSERT_EQ(list.refresh(0), 0);
    EXPECT_EQ(messages(list), std::vector<std::string>({ "last", "february", "january", "middle" }));
    // The index is the position in the ring, not in the sorted display.
    EXPECT_EQ(list.row(2).index, 2);

    list.setSortKey(LogItemCacheList::kColumnTime, false);
    list.sort();
    EXPECT_EQ(messages(list), std::vector<std::string>({ "january", "february", "middle", "last" }));
    list.setSortKey(LogItemCacheList::kColumnTime, true);
    list.sort();
    EXPECT_EQ(messages(list).front(), "last");

    list.setSortKey(LogItemCacheList::kColumnMessage, false);
    list.sort();
    EXPECT_EQ(messages(list), std::vector<std::string>({ "february", "january", "last", "middle" }));
    EXPECT_EQ(list.sortColumn(), LogItemCacheList::kColumnMessage);

    // The first wrap of the key comes only in 2129.
    EXPECT_LT(LogItemCacheList::timeKeyOf(2128, 12, 31, 23, 59, 59), LogItemCacheList::timeKeyOf(2129, 3, 25, 17, 6, 3));
    // One second later the key has wrapped and compares lower than the end of 2128, so ordering by
    // time cannot be relied on from there.
    EXPECT_GT(LogItemCacheList::timeKeyOf(2128, 12, 31, 23, 59, 59), LogItemCacheList::timeKeyOf(2129, 3, 25, 17, 6, 4));
}

TEST_F(LogItemCacheListTest, TheChosenRingUnreadableRecordsAndEmptyRings)
{
    LogRecord debug = recordAt(2020, 5, 6, 7, 8, 9, "debug");
    debug.kind = 1;
    debug.level = 3;
    debug.sourceFile = "file.cpp";
    debug.line = 42;
    m_store.m_rings[1] = { debug, debug };
    m_store.m_unreadable = 1;

    LogItemCacheList list(0, 0, 0);
    ASSERT_EQ(list.refresh(1), 0);
    // The second record cannot be read, yet refresh() succeeds and the record keeps its place as a
    // row with an empty message, the year 2000 and its own index.
    ASSERT_EQ(list.rowCount(), 2);
    const LogItemCache& row = list.row(0);
    EXPECT_EQ(row.kind, 1);
    EXPECT_EQ(row.level, 3);
    EXPECT_EQ(row.source, "file.cpp");
    EXPECT_EQ(row.line, 42);
    EXPECT_EQ(row.year, 2020);
    EXPECT_EQ(row.second, 9);
    EXPECT_EQ(row.owner(), &list);
    EXPECT_FALSE(row.isValid()); // log rows carry no key
    const LogItemCache& unreadable = list.row(1);
    EXPECT_EQ(unreadable.message, "");
    EXPECT_EQ(unreadable.year, 2000);
    EXPECT_EQ(unreadable.index, 1);
    EXPECT_EQ(list.loggedCount(1), 1002u);
    // Counts are asked per ring, whichever ring the list is showing.
    EXPECT_EQ(list.loggedCount(0), 0u);

    list.select(0);
    ASSERT_EQ(list.refresh(0), 0);
    EXPECT_EQ(list.rowCount(), 0);
    // Starts at 0 so that the -1 for "nothing selected" must come from the call. The selection
    // made in ring 1 does not survive the change to the empty ring.
    int32_t position = 0;
    list.selectedItem(position);
    EXPECT_EQ(position, -1);
}

} // namespace
