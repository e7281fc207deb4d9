/*
 * Exercises one SCP session's state without a server: its format and decoder, its settings, the
 * keep-alive timer and the meter subscriptions. The fixture installs a clock that reads a global
 * counter, so a test moves time by adding milliseconds to it and timers expire at exact values.
 * Each test builds its own session, but the counter and the clock hook are shared, which is why
 * the fixture resets the one and restores the other around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScpTestSupport.h"
#include "os/os.h"
#include "scp/ScpDecoderJSON.h"
#include "scp/ScpDecoderRAW.h"
#include "scp/ScpSessionData.h"

namespace {

using namespace ScpTest;
using SCP::ScpSessionData;

uint32_t g_now = 0;

// Hands out the counter through the pointer; time stands still until a test adds to the counter.
int32_t testClock(uint32_t* milliseconds)
{
    *milliseconds = g_now;
    return 0;
}

// The layer's clock reads g_now while a test runs.
class SessionDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The counter is set before the hook goes in, so the first reading through the hook is
        // 1000 and nothing left by an earlier test.
        g_now = 1000;
        // Installing a hook returns the one it replaces; it is kept so that TearDown can put it
        // back for whatever runs next in this process.
        m_previous = osSetTimeHook(&testClock);
    }
    void TearDown() override { osSetTimeHook(m_previous); }

    // Reads the ids by position, so a comparison checks the order of the subscriptions as well as
    // which ones exist.
    std::vector<int32_t> meters(const ScpSessionData& session)
    {
        std::vector<int32_t> ids;
        for (uint32_t k = 0; k < session.subscriptionCount(); ++k)
            ids.push_back(session.subscriptionAt(k)->meterId);
        return ids;
    }

private:
    OSTimeHook m_previous = nullptr;
};

TEST_F(SessionDataTest, StartsRawWithItsDecoder)
{
    ScpSessionData session(16);
    EXPECT_EQ(session.getFormat(), 0);
    // The cast gives null for a decoder of another type, so this checks the class that was built
    // and not just that there is one.
    EXPECT_NE(dynamic_cast<SCP::ScpDecoderRAW*>(session.decoder()), nullptr);
    EXPECT_EQ(session.getEncoding(), 0);
    EXPECT_EQ(session.getValueType(), 0);
    EXPECT_EQ(session.getResolution(), 100u);
    EXPECT_EQ(session.getCapacity(), 16u);
    EXPECT_FALSE(session.getKeepAliveTimer().isRunning());
    EXPECT_EQ(session.subscriptionCount(), 0u);
}

TEST_F(SessionDataTest, FormatBuildsItsDecoderOnlyWhenItChanges)
{
    ScpSessionData session(4);
    std::string allocations;
    {
        ProcessHeapTrace trace;
        EXPECT_EQ(session.setFormat(1), 0);
        EXPECT_EQ(session.setFormat(1), 0);
        allocations = trace.take();
    }
    // First and last match at the same place means at most one decoder allocation for the two
    // setFormat(1) calls; the next check rules out none at all.
    EXPECT_EQ(allocations.find("= ScpSessionData::m_pDecoder\n"), allocations.rfind("= ScpSessionData::m_pDecoder\n"));
    EXPECT_NE(allocations.find("= ScpSessionData::m_pDecoder\n"), std::string::npos);
    SCP::ScpAbstractDecoder* json = session.decoder();
    EXPECT_NE(dynamic_cast<SCP::ScpDecoderJSON*>(json), nullptr);
    EXPECT_EQ(session.setFormat(0), 0);
    EXPECT_NE(dynamic_cast<SCP::ScpDecoderRAW*>(session.decoder()), nullptr);
    // Format 7 is accepted and reported back as 7, and it gets the JSON decoder just as 1 does.
    EXPECT_EQ(session.setFormat(7), 0);
    EXPECT_EQ(session.getFormat(), 7);
    EXPECT_NE(dynamic_cast<SCP::ScpDecoderJSON*>(session.decoder()), nullptr);
    // The new decoder reads a command.
    EXPECT_EQ(feedText(*session.decoder(), "{\"a\":1}").back(), 3);
}

TEST_F(SessionDataTest, SettingsRefuseValuesOutOfRange)
{
    ScpSessionData session(4);
    struct Row
    {
        const char* name;
        int32_t result;
    };
    // A braced list is evaluated in order, so these calls run on the session from top to bottom.
    // Refused values come after accepted ones, and the getters below show that a refusal leaves
    // the setting alone: encoding stays 1 after -1, and resolution stays 256 after 0.
    const std::vector<Row> rows = {
        {"encoding 2", session.setEncoding(2)},
        {"encoding 1", session.setEncoding(1)},
        {"encoding -1", session.setEncoding(-1)},
        {"value type 2", session.setValueType(2)},
        {"value type 1", session.setValueType(1)},
        {"resolution 99", session.setResolution(99)},
        {"resolution 100", session.setResolution(100)},
        {"resolution 256", session.setResolution(256)},
        {"resolution 0", session.setResolution(0)},
    };
    const std::vector<int32_t> expected = {SCP::kScpBadArgument, 0, SCP::kScpBadArgument, SCP::kScpBadArgument, 0, SCP::kScpBadArgument, 0, 0,
                                           SCP::kScpBadArgument};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].result, expected[i]) << rows[i].name;
    EXPECT_EQ(session.getEncoding(), 1);
    EXPECT_EQ(session.getValueType(), 1);
    EXPECT_EQ(session.getResolution(), 256u);
}

TEST_F(SessionDataTest, TimeoutRestartsTheKeepAliveTimer)
{
    ScpSessionData session(4);
    // 1999 is one below the smallest accepted time-out, and a refusal must not start the timer.
    EXPECT_EQ(session.setTimeout(1999), SCP::kScpBadArgument);
    EXPECT_FALSE(session.getKeepAliveTimer().isRunning());
    EXPECT_EQ(session.setTimeout(2000), 0);
    EXPECT_EQ(session.getTimeout(), 2000u);
    EXPECT_TRUE(session.getKeepAliveTimer().isRunning());
    // The first start at 1000 would expire at 3000. The restart at 2500 with 3000 ms moves that to
    // 5500: at 5000 the timer is still running down, and at exactly 5500 it counts as expired.
    g_now += 1500;
    EXPECT_EQ(session.setTimeout(3000), 0);
    g_now += 2500;  // past the first time-out, within the new one
    EXPECT_FALSE(session.getKeepAliveTimer().hasExpired());
    g_now += 500;
    EXPECT_TRUE(session.getKeepAliveTimer().hasExpired());
    EXPECT_EQ(session.setTimeout(100), SCP::kScpBadArgument);
    EXPECT_EQ(session.getTimeout(), 3000u);
}

TEST_F(SessionDataTest, RepeatedStartRenewsTheSubscription)
{
    ScpSessionData session(8);
    EXPECT_EQ(session.addMeter(3, 500), 0);
    // The second start comes at 1400. It replaces the interval but adds no second entry for the
    // same meter.
    g_now += 400;
    EXPECT_EQ(session.addMeter(3, 300), 0);
    ASSERT_EQ(session.subscriptionCount(), 1u);
    const SCP::ScpMeterSubscription* subscription = session.findMeter(3);
    ASSERT_NE(subscription, nullptr);
    EXPECT_EQ(subscription->interval, 300u);
    // The interval timer kept its first start; the life timer started again.
    g_now += 100;
    // It is now 1500. An interval timer restarted at 1400 would have to wait until 1700, so expiry
    // here proves that it still counts from 1000.
    EXPECT_TRUE(subscription->intervalTimer.hasExpired());
    // At 11300 the life timer is 9900 ms past its restart at 1400; counted from 1000 it would
    // already have ended. It expires at 11400, after 10000 ms.
    g_now += 9800;
    EXPECT_FALSE(subscription->lifeTimer.hasExpired());
    g_now += 100;
    EXPECT_TRUE(subscription->lifeTimer.hasExpired());
}

TEST_F(SessionDataTest, SubscriptionsKeepTheirOrder)
{
    ScpSessionData session(10);
    for (int32_t meter : {5, 2, 7})
        EXPECT_EQ(session.addMeter(meter, 100), 0);
    EXPECT_EQ(meters(session), (std::vector<int32_t>{5, 2, 7}));
    // Removing from the middle closes the gap without reordering the rest, and a new meter goes to
    // the end.
    EXPECT_EQ(session.removeMeter(2), 0);
    EXPECT_EQ(session.addMeter(9, 100), 0);
    EXPECT_EQ(meters(session), (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(session.findMeter(2), nullptr);
    EXPECT_EQ(session.removeMeter(2), 0);  // not subscribed: no error
    EXPECT_EQ(session.removeMeter(5), 0);
    EXPECT_EQ(session.removeMeter(9), 0);
    EXPECT_EQ(meters(session), (std::vector<int32_t>{7}));
}

TEST_F(SessionDataTest, MeterIdsBeyondTheCapacityAreUnknown)
{
    ScpSessionData session(10);
    // Valid ids run from 0 to capacity minus 1, so 10 is refused here and 9 is accepted. Removing
    // an id outside that range is an error, unlike removing a valid one that is not subscribed.
    EXPECT_EQ(session.addMeter(10, 100), SCP::kScpNoSuchItem);
    EXPECT_EQ(session.addMeter(-1, 100), SCP::kScpNoSuchItem);
    EXPECT_EQ(session.removeMeter(10), SCP::kScpNoSuchItem);
    EXPECT_EQ(session.addMeter(9, 100), 0);
    EXPECT_EQ(session.subscriptionCount(), 1u);

    ScpSessionData empty(0);
    EXPECT_EQ(empty.addMeter(0, 100), SCP::kScpNoSuchItem);
}

TEST_F(SessionDataTest, RemovedSubscriptionStopsItsTimers)
{
    ScpSessionData session(4);
    ASSERT_EQ(session.addMeter(1, 100), 0);
    const SCP::ScpMeterSubscription* subscription = session.findMeter(1);
    ASSERT_NE(subscription, nullptr);
    EXPECT_TRUE(subscription->intervalTimer.isRunning());
    EXPECT_EQ(session.removeMeter(1), 0);
    // The pointer was taken before the removal and is still read here, so the test relies on the
    // entry being reset in place and not freed.
    EXPECT_EQ(subscription->meterId, -1);
    EXPECT_EQ(subscription->interval, 0u);
    EXPECT_FALSE(subscription->intervalTimer.isRunning());
    EXPECT_FALSE(subscription->lifeTimer.isRunning());
}

} // namespace
