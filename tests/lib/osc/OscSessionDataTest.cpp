/*
 * Drives OscSessionData and OscTimer against a clock that the tests control. The fixture swaps the
 * layer's time hook for testClock, which hands out g_now, so a test moves time by assigning that
 * variable between calls and then reads the start times the timers recorded. The meter tests add
 * and remove ids and compare the resulting order through meters().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "os/os.h"
#include "osc/OscSessionData.h"
#include "osc/OscTimer.h"

namespace {

using KOSC::OscSessionData;
using KOSC::OscTimer;

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000004);
constexpr int32_t kUnknownAddress = static_cast<int32_t>(0x80000005);

// Global because the hook is a plain function pointer without a context argument. It outlives each
// fixture, so SetUp has to reset it.
uint32_t g_now = 0;

int32_t testClock(uint32_t* milliseconds)
{
    *milliseconds = g_now;
    return 0;
}

// The layer's clock reads g_now while a test runs.
class OscSessionDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 1000;
        // The replaced hook is kept so that TearDown can put it back; otherwise later tests in the
        // same process would go on reading g_now.
        m_previous = osSetTimeHook(&testClock);
    }
    void TearDown() override { osSetTimeHook(m_previous); }

    // Lists the ids in subscription order, which need not be the order of their places in the
    // table.
    static std::vector<uint32_t> meters(const OscSessionData& session)
    {
        std::vector<uint32_t> ids;
        for (uint32_t k = 0; k < session.subscriptionCount(); ++k)
            ids.push_back(session.subscriptionAt(k)->meterId);
        return ids;
    }

private:
    OSTimeHook m_previous = nullptr;
};

TEST_F(OscSessionDataTest, TimerStartsIdleAndCopiesItsRecord)
{
    OscTimer timer;
    EXPECT_FALSE(timer.isActive());
    ASSERT_EQ(timer.start(250), 0);
    const OscTimer copy = timer;
    EXPECT_TRUE(copy.isActive());
    EXPECT_EQ(copy.getStartTime(), 1000u);
    EXPECT_EQ(copy.getTimeout(), 250u);
    // Clearing the original after the copy was taken shows that the copy holds its own state.
    EXPECT_EQ(timer.clear(), 0);
    EXPECT_FALSE(timer.isActive());
    EXPECT_TRUE(copy.isActive());
}

TEST_F(OscSessionDataTest, KeepAliveIntervalIsHeldToItsRange)
{
    // Values outside 2000 to 100000 are moved to the nearer bound and still return 0: 1999 is
    // stored as 2000, 100001 as 100000.
    const std::vector<std::pair<uint32_t, uint32_t>> rows = {
        {0, 2000}, {1999, 2000}, {2000, 2000}, {100000, 100000}, {100001, 100000}, {0xFFFFFFFF, 100000}};
    for (const auto& [requested, stored] : rows) {
        OscSessionData session(4);
        EXPECT_EQ(session.setKeepAliveInterval(requested), 0);
        EXPECT_EQ(session.getKeepAliveInterval(), stored) << requested;
    }
}

TEST_F(OscSessionDataTest, KeepAliveStartsWithTwoSecondsWhenNoIntervalWasSet)
{
    OscSessionData session(4);
    EXPECT_EQ(session.getKeepAliveInterval(), 0u);
    EXPECT_FALSE(session.isKeepAliveEnabled());
    EXPECT_FALSE(session.getKeepAliveTimer().isActive());
    // The unset interval 0 is raised to 2000 here, and the same number becomes the timer's
    // timeout.
    EXPECT_EQ(session.startKeepAlive(), 0);
    EXPECT_TRUE(session.isKeepAliveEnabled());
    EXPECT_EQ(session.getKeepAliveInterval(), 2000u);
    EXPECT_TRUE(session.getKeepAliveTimer().isActive());
    EXPECT_EQ(session.getKeepAliveTimer().getTimeout(), 2000u);
}

TEST_F(OscSessionDataTest, SettersRefuseValuesOutOfRangeAndKeepTheOld)
{
    OscSessionData session(4);
    EXPECT_EQ(session.setResolution(99), kBadArgument);
    EXPECT_EQ(session.setResolution(100), 0);
    EXPECT_EQ(session.setResolution(4096), 0);
    // Comes after the accepted 4096, so the getter below proves that a refused value leaves the
    // stored one alone.
    EXPECT_EQ(session.setResolution(0), kBadArgument);
    EXPECT_EQ(session.getResolution(), 4096u);
    EXPECT_EQ(session.setValueType(1), 0);
    EXPECT_EQ(session.setValueType(2), kBadArgument);
    EXPECT_EQ(session.setValueType(-1), kBadArgument);
    EXPECT_EQ(session.getValueType(), 1);
}

TEST_F(OscSessionDataTest, MetersBelowTheCapacityOnly)
{
    // Capacity 3 admits the ids 0 to 2, so 3 is the first one refused, for adding and removing
    // alike.
    OscSessionData session(3);
    EXPECT_EQ(session.addMeter(3, 50), kUnknownAddress);
    EXPECT_EQ(session.addMeter(0xFFFFFFFF, 50), kUnknownAddress);
    EXPECT_EQ(session.removeMeter(3), kUnknownAddress);
    EXPECT_EQ(session.removeMeter(1), 0);  // not subscribed
    EXPECT_EQ(session.subscriptionCount(), 0u);
}

TEST_F(OscSessionDataTest, RenewingKeepsARunningSendTimerAndRestartsTheLifeTimer)
{
    OscSessionData session(4);
    ASSERT_EQ(session.addMeter(2, 50), 0);
    // The renewal comes 3000 ms later. The new interval 80 is stored at once, but the running send
    // timer keeps its start 1000 and timeout 50, while the life timer starts over at 4000.
    g_now = 4000;
    ASSERT_EQ(session.addMeter(2, 80), 0);
    ASSERT_EQ(meters(session), std::vector<uint32_t>{2});
    const KOSC::OscMeterSubscription& subscription = *session.subscriptionAt(0);
    EXPECT_EQ(subscription.interval, 80u);
    EXPECT_EQ(subscription.sendTimer.getStartTime(), 1000u);
    EXPECT_EQ(subscription.sendTimer.getTimeout(), 50u);
    EXPECT_EQ(subscription.lifeTimer.getStartTime(), 4000u);
    EXPECT_EQ(subscription.lifeTimer.getTimeout(), 10000u);
}

TEST_F(OscSessionDataTest, AFreedPlaceIsTakenAgainAndTheNewMeterGoesLast)
{
    OscSessionData session(8);
    for (uint32_t id : {5u, 6u, 7u})
        ASSERT_EQ(session.addMeter(id, 100), 0);
    // Removing 6 frees table index 1 and closes the gap in the order. Id 1 then takes index 1 but
    // is listed last, so table place and list order are separate things.
    ASSERT_EQ(session.removeMeter(6), 0);
    EXPECT_EQ(meters(session), (std::vector<uint32_t>{5, 7}));
    ASSERT_EQ(session.addMeter(1, 20), 0);
    EXPECT_EQ(meters(session), (std::vector<uint32_t>{5, 7, 1}));
    EXPECT_EQ(session.tableIndexOf(1), 1);
    EXPECT_EQ(session.tableIndexOf(6), -1);
}

// Ids are below the capacity and never twice in the table, so every new meter finds a place.
TEST_F(OscSessionDataTest, EveryMeterBelowTheCapacityFindsAPlace)
{
    OscSessionData session(3);
    for (uint32_t id : {2u, 0u, 1u})
        ASSERT_EQ(session.addMeter(id, 10), 0);
    EXPECT_EQ(meters(session), (std::vector<uint32_t>{2, 0, 1}));
    // With capacity 0 even id 0 is not below the capacity.
    OscSessionData none(0);
    EXPECT_EQ(none.addMeter(0, 10), kUnknownAddress);
    EXPECT_EQ(none.subscriptionCount(), 0u);
}

} // namespace
