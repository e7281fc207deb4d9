/*
 * Exercises a log store with two rings through the process-wide logger, which tests attach to the
 * fixture's own store. A record logged to ring 0, the event log, is also put into ring 1, the
 * debug log, while one logged to ring 1 stays there. Records are read back by index, where 0 is
 * the oldest one still held. The count tells how many are held now, the total how many were
 * logged, so the two part once a ring wraps.
 */
#include "dbgc/dbgc_DataLogger.h"

#include "TmsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
constexpr int32_t kBadIndex = static_cast<int32_t>(0x80000001);
constexpr int32_t kNotAllocated = static_cast<int32_t>(0x80000003);

class LogStoreTest : public TmsTest::TmsFixture {
protected:
    void SetUp() override
    {
        TmsFixture::SetUp();
        ASSERT_EQ(m_store.initialize(0, 300, 1000), 0);
        // The logger outlives the fixture and is handed the address of this store, so it has to be
        // attached anew for this test and detached again before the store goes away.
        DBGC::DataLogger::getInstance().attachStore(&m_store);
    }
    void TearDown() override
    {
        // Detaching comes first so that the logger does not keep pointing at a finalized store.
        // The result of finalize() is ignored because a test may have finalized the store already,
        // and a second call fails.
        DBGC::DataLogger::getInstance().detachStore();
        m_store.finalize();
    }

    DBGC::DataLogger& logger() { return DBGC::DataLogger::getInstance(); }

    DBGC::DataLoggerStore m_store;
};

TEST_F(LogStoreTest, TheEventLogKeepsTheNewest300AndTheDebugLogHoldsThemToo)
{
    // Ring 0 was set up for 300 records, so the 301st write pushes out "event 0": index 0 then
    // reads "event 1" and index 299 reads "event 300". Ring 1 has room for 1000 and still holds
    // all 301, with the last at index 300.
    for (int i = 0; i < 301; ++i)
        ASSERT_EQ(logger().log(0, 2, nullptr, 0, "event %d", i), 0);
    EXPECT_EQ(logger().getCount(0), 300u);
    EXPECT_EQ(logger().getTotalCount(0), 301u);
    EXPECT_EQ(logger().getCount(1), 301u);
    EXPECT_EQ(logger().getTotalCount(1), 301u);
    DBGC::LogRecord record;
    ASSERT_EQ(logger().getRecord(0, 0, record), 0);
    EXPECT_EQ(record.message, "event 1");
    ASSERT_EQ(logger().getRecord(0, 299, record), 0);
    EXPECT_EQ(record.message, "event 300");
    ASSERT_EQ(logger().getRecord(1, 300, record), 0);
    EXPECT_EQ(record.message, "event 300");
    EXPECT_GE(record.year, 2020);
}

TEST_F(LogStoreTest, DebugRecordsStayOutOfTheEventLog)
{
    ASSERT_EQ(logger().log(1, 5, "Foo.cpp", 12, "K_DBGBRK %s:[%d]", "Foo.cpp", 12), 0);
    EXPECT_EQ(logger().getCount(0), 0u);
    EXPECT_EQ(logger().getTotalCount(0), 0u);
    EXPECT_EQ(logger().getTotalCount(1), 1u);
    DBGC::LogRecord record;
    ASSERT_EQ(logger().getRecord(1, 0, record), 0);
    EXPECT_EQ(record.kind, 1u);
    EXPECT_EQ(record.level, 5);
    EXPECT_EQ(record.sourceFile, "Foo.cpp");
    EXPECT_EQ(record.line, 12);
    EXPECT_EQ(record.message, "K_DBGBRK Foo.cpp:[12]");
}

TEST_F(LogStoreTest, LongTextIsCutAndANullFileIsEmpty)
{
    const std::string text(400, 'x');
    ASSERT_EQ(logger().log(0, 1, nullptr, 7, "%s", text.c_str()), 0);
    DBGC::LogRecord record;
    ASSERT_EQ(logger().getRecord(0, 0, record), 0);
    EXPECT_EQ(record.message, std::string(255, 'x'));
    EXPECT_EQ(record.sourceFile, "");
    EXPECT_EQ(record.line, 7);
}

TEST_F(LogStoreTest, RefusedCallsAndBadIndexes)
{
    const char* noFormat = nullptr;
    EXPECT_EQ(logger().log(2, 1, nullptr, 0, "x"), kFailure);
    // with an argument: a lone text as the format reads as printing untrusted text
    EXPECT_EQ(logger().log(1, 1, nullptr, 0, noFormat, 1), kFailure);
    EXPECT_EQ(logger().getTotalCount(1), 0u);
    EXPECT_EQ(logger().getCount(2), 0u);
    EXPECT_EQ(logger().getTotalCount(2), 0u);

    struct Case {
        uint32_t buffer;
        uint32_t index;
        int32_t result;
    };
    // Indexes 300 and 1000 equal the capacities given in SetUp, one past the last slot. Buffer 2
    // does not exist and gives the general failure instead of the index error.
    const Case cases[] = { { 2, 0, kFailure }, { 0, 300, kBadIndex }, { 1, 1000, kBadIndex } };
    for (const Case& c : cases) {
        DBGC::LogRecord record;
        // Old values are planted to show that a refused read resets the record to 2000-01-01 with
        // an empty message instead of leaving it as it was.
        record.message = "stale";
        record.year = 1999;
        EXPECT_EQ(logger().getRecord(c.buffer, c.index, record), c.result) << c.buffer << "/" << c.index;
        EXPECT_EQ(record.year, 2000);
        EXPECT_EQ(record.month, 1);
        EXPECT_EQ(record.day, 1);
        EXPECT_EQ(record.message, "");
    }
}

TEST_F(LogStoreTest, AnUnallocatedRingRefusesWhileTheOtherWorks)
{
    // Sets the attached store up again with no room in ring 0. The call reports an error, yet ring
    // 1 gets its 10 slots, and the event refused by ring 0 still lands there, which is why its
    // count becomes 1.
    ASSERT_EQ(m_store.initialize(0, 0, 10), kBadIndex);
    EXPECT_EQ(logger().log(0, 1, nullptr, 0, "event"), kNotAllocated);
    EXPECT_EQ(logger().getCount(1), 1u);
    DBGC::LogRecord record;
    EXPECT_EQ(logger().getRecord(0, 0, record), kNotAllocated);
}

TEST_F(LogStoreTest, AFinalizedStoreRefusesAndASecondFinalizeFails)
{
    ASSERT_EQ(m_store.finalize(), 0);
    EXPECT_EQ(m_store.finalize(), kFailure);
    // The logger is still attached to the finalized store here, so this covers a store that
    // refuses, not a logger without one.
    EXPECT_EQ(logger().log(0, 1, nullptr, 0, "event"), kFailure);
    EXPECT_EQ(logger().getCount(1), 0u);
}

} // namespace
