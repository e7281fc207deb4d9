/*
 * Drives the timers with a clock set by hand, so that expiries fall on an exact millisecond
 * without sleeping. The fixture hooks fakeClock into the OS layer; a test moves the clock with
 * at(), calls check() or checkTimers(), and reads the recorded calls. Moving the clock fires
 * nothing until a check follows. Single timers come first, then the list that holds them under a
 * lock, and last the watch that predicts when a check will find something due.
 */
#include "TmsTestSupport.h"

#include "TMS/IObjectTimerObserver.h"
#include "TMS/ObjectTimer.h"
#include "TMS/ObjectTimerList.h"
#include "TMS/TMSMutex.h"
#include "TMS/TMSResult.h"
#include "os/os.h"

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

using namespace TMS;
using namespace TmsTest;

namespace {

// The clock the timers read, set by the test.
std::atomic<uint32_t> g_Now { 0 };

int32_t fakeClock(uint32_t* milliseconds)
{
    *milliseconds = g_Now.load();
    return 0;
}

class RecordingObserver : public IObjectTimerObserver {
public:
    int32_t onTimer(int32_t timerId, uint32_t count) override
    {
        // Recorded before the reaction runs, so a timer that is removed in its own callback still
        // shows up.
        calls.emplace_back(timerId, count);
        if (reaction)
            reaction(timerId);
        return 0;
    }
    std::vector<std::pair<int32_t, uint32_t>> calls;
    std::function<void(int32_t)> reaction;
};

class ObjectTimerTest : public TmsFixture {
protected:
    void SetUp() override
    {
        TmsFixture::SetUp();
        // The tests count from here: a timer of 50 ms started at once is due at 1050.
        g_Now = 1000;
        // The hook outlasts the test object, so the previous one is kept for TearDown to put back.
        m_PreviousClock = osSetTimeHook(&fakeClock);
        m_List.attach(&m_Lock);
    }
    void TearDown() override { osSetTimeHook(m_PreviousClock); }

    static void at(uint32_t now) { g_Now = now; }

    OSTimeHook m_PreviousClock = nullptr;
    RecordingObserver m_Observer;
    // Declared before the list that is attached to it, so the lock is destroyed after the list.
    TMSMutex m_Lock { "TMSThread" };
    ObjectTimerList m_List;
};

using Calls = std::vector<std::pair<int32_t, uint32_t>>;

TEST_F(ObjectTimerTest, TimerNeedsSetupAndAnInterval)
{
    ObjectTimer timer;
    EXPECT_FALSE(timer.isCreated());
    EXPECT_EQ(timer.getId(), -1);
    EXPECT_EQ(timer.start(), TMS_E_FAILED);
    EXPECT_EQ(timer.stop(), TMS_E_FAILED);
    EXPECT_EQ(timer.setup(4, 0, false, &m_Observer), TMS_E_BAD_ARGUMENT);
    EXPECT_FALSE(timer.isCreated());
    ASSERT_EQ(timer.setup(4, 100, false, &m_Observer), 0);
    EXPECT_TRUE(timer.isCreated());
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.check(), 0);
    EXPECT_TRUE(m_Observer.calls.empty()) << "a stopped timer never fires";
    timer.clear();
    EXPECT_EQ(timer.getId(), -1);
    EXPECT_EQ(timer.check(), 0) << "without observer nothing is checked";
}

TEST_F(ObjectTimerTest, PeriodicTimerBlockedForThreeAndAHalfIntervalsCatchesUpInPhase)
{
    ObjectTimer timer;
    ASSERT_EQ(timer.setup(2, 1000, false, &m_Observer), 0);
    ASSERT_EQ(timer.start(), 0);
    at(1999);
    timer.check();
    EXPECT_TRUE(m_Observer.calls.empty());
    at(2000);
    timer.check();
    EXPECT_EQ(m_Observer.calls, (Calls { { 2, 1 } }));
    EXPECT_EQ(timer.getElapsed(), 0u);

    // Expiries at 3000, 4000 and 5000 were missed. The observer gets one call with 2, the old
    // count plus one, while the count itself goes up by three to 4. The phase continues from 5000,
    // not from 5500, so 500 ms have elapsed and the next call is due at 6000.
    at(5500); // the thread was blocked for 3500 ms
    timer.check();
    EXPECT_EQ(m_Observer.calls, (Calls { { 2, 1 }, { 2, 2 } })) << "one call, one higher than before";
    EXPECT_EQ(timer.getCount(), 4u) << "three higher than before";
    EXPECT_EQ(timer.getElapsed(), 500u) << "in phase with the start";

    at(5999);
    timer.check();
    EXPECT_EQ(m_Observer.calls.size(), 2u);
    at(6000);
    timer.check();
    // The count had reached 4, so this call carries 5.
    EXPECT_EQ(m_Observer.calls.back(), std::make_pair(2, 5u));
}

TEST_F(ObjectTimerTest, OneShotTimerFiresOnceAndStops)
{
    ObjectTimer timer;
    ASSERT_EQ(timer.setup(7, 50, true, &m_Observer), 0);
    ASSERT_EQ(timer.start(), 0);
    // Four intervals have passed since the start, but a one-shot timer makes one call and then
    // stops with its count back at 0.
    at(1200);
    timer.check();
    EXPECT_EQ(m_Observer.calls, (Calls { { 7, 1 } }));
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.getCount(), 0u);
    at(5000);
    timer.check();
    EXPECT_EQ(m_Observer.calls.size(), 1u);
}

TEST_F(ObjectTimerTest, RestartBeginsANewPhase)
{
    ObjectTimer timer;
    ASSERT_EQ(timer.setup(1, 100, false, &m_Observer), 0);
    ASSERT_EQ(timer.start(), 0);
    // The expiry at 1100 passed without a check; restart() drops it and counts 100 ms from 1150,
    // which makes 1250 the next one.
    at(1150);
    ASSERT_EQ(timer.restart(), 0);
    at(1249);
    timer.check();
    EXPECT_TRUE(m_Observer.calls.empty());
    at(1250);
    timer.check();
    EXPECT_EQ(m_Observer.calls, (Calls { { 1, 1 } }));
}

TEST_F(ObjectTimerTest, UnknownIdsGiveTheNullTimer)
{
    // The returned object answers start() with 0 but does not run, so a caller needs isNull() to
    // notice that the id is unknown.
    IObjectTimer& missing = m_List.getTimer(99);
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.getId(), -1);
    EXPECT_EQ(missing.start(), 0);
    EXPECT_FALSE(missing.isRunning());
    EXPECT_EQ(m_List.removeTimer(99, false), TMS_E_UNKNOWN);
    EXPECT_EQ(m_List.findTimer(99), m_List.end());
}

TEST_F(ObjectTimerTest, ListSetsUpChecksAndRemovesTimers)
{
    ASSERT_EQ(m_List.setTimer(0, 50, false, &m_Observer), 0);
    ASSERT_EQ(m_List.setTimer(1, 8000, false, &m_Observer), 0);
    ASSERT_EQ(m_List.getTimer(0).start(), 0);
    ASSERT_EQ(m_List.getTimer(1).start(), 0);
    at(1100);
    EXPECT_EQ(m_List.checkTimers(), 0);
    EXPECT_EQ(m_Observer.calls, (Calls { { 0, 1 } }));

    ASSERT_EQ(m_List.setTimer(0, 50, false, &m_Observer), 0);
    EXPECT_FALSE(m_List.getTimer(0).isRunning()) << "setting a timer again stops it";

    ASSERT_EQ(m_List.removeTimer(1, true), 0);
    EXPECT_FALSE(m_List.getTimer(1).isCreated()) << "a cleared timer has id -1";
    EXPECT_EQ(m_List.removeTimer(0, false), 0);
    EXPECT_TRUE(m_List.getTimer(0).isNull());
}

TEST_F(ObjectTimerTest, IntervalZeroLeavesAnEntryThatNeverFires)
{
    // The list reports success although a timer refuses an interval of 0. The entry stays with id
    // -1, so it is found under -1 and not under 5.
    EXPECT_EQ(m_List.setTimer(5, 0, false, &m_Observer), 0);
    EXPECT_TRUE(m_List.getTimer(5).isNull());
    EXPECT_NE(m_List.findTimer(-1), m_List.end());
}

TEST_F(ObjectTimerTest, ObserverMayRemoveTimersWhileTheyAreChecked)
{
    ASSERT_EQ(m_List.setTimer(0, 10, false, &m_Observer), 0);
    ASSERT_EQ(m_List.setTimer(1, 10, false, &m_Observer), 0);
    ASSERT_EQ(m_List.setTimer(2, 10, false, &m_Observer), 0);
    for (int32_t id = 0; id < 3; ++id)
        ASSERT_EQ(m_List.getTimer(id).start(), 0);
    // Timer 0 removes itself and timer 1; timer 2 is still checked.
    m_Observer.reaction = [this](int32_t id) {
        if (id == 0) {
            m_List.removeTimer(0, false);
            m_List.removeTimer(1, false);
        }
    };
    // All three are due in the same pass. The callback for timer 0 takes away the current entry
    // and the next one, so the pass must go on to timer 2 without using either.
    at(1010);
    EXPECT_EQ(m_List.checkTimers(), 0);
    EXPECT_EQ(m_Observer.calls, (Calls { { 0, 1 }, { 2, 1 } }));
}

TEST_F(ObjectTimerTest, ListWithoutLockRefuses)
{
    // The calls that return a result report the missing lock; getTimer() returns a reference and
    // answers with the null timer.
    ObjectTimerList unattached;
    EXPECT_EQ(unattached.setTimer(0, 10, false, &m_Observer), TMS_E_NOT_AVAILABLE);
    EXPECT_EQ(unattached.removeTimer(0, false), TMS_E_NOT_AVAILABLE);
    EXPECT_EQ(unattached.checkTimers(), TMS_E_NOT_AVAILABLE);
    EXPECT_TRUE(unattached.getTimer(0).isNull());
}

} // namespace

// The tick timer reads the watch to decide whether waking the thread is worth it and how long it
// may sleep: a tick it skips must find no timer due, once the timers were checked a tick it raises
// must find one, and the next one due is where it said.
TEST_F(ObjectTimerTest, TheWatchSaysExactlyWhenATickFindsATimerDue)
{
    struct Case {
        const char* name;
        uint32_t start;
    };
    // The second clock starts 256 ms before the 32-bit value returns to 0, so the wrap falls
    // inside the loop, between +250 and +260.
    const Case cases[] = { { "plain clock", 1000 }, { "clock wrapping", 0xFFFFFF00u } };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ObjectTimerList list;
        list.attach(&m_Lock);
        RecordingObserver observer;
        at(each.start);
        EXPECT_FALSE(list.watch().mayBeDue(each.start)) << "no timer runs";
        EXPECT_EQ(list.watch().msUntilDue(each.start), TimerWatch::kNeverDue);
        list.setTimer(1, 50, false, &observer);
        list.setTimer(2, 120, false, &observer);
        list.setTimer(3, 30, false, &observer); // never started
        EXPECT_FALSE(list.watch().mayBeDue(each.start)) << "none started";
        list.getTimer(1).start();
        at(each.start + 10);
        list.getTimer(2).start();
        EXPECT_TRUE(list.watch().mayBeDue(each.start + 10)) << "a start is looked at on the next tick";
        list.checkTimers();
        // The check after the starts makes the watch exact. At +10 timer 1 has 40 ms left and
        // timer 2 has 120, so nextDue is +50.
        uint32_t nextDue = each.start + 10 + list.watch().msUntilDue(each.start + 10);

        for (uint32_t tick = 20; tick <= 600; tick += 10) {
            const uint32_t now = each.start + tick;
            // Asked before the check, because the check moves the watch on to the next expiry.
            const bool said = list.watch().mayBeDue(now);
            const size_t before = observer.calls.size();
            at(now);
            list.checkTimers();
            const bool fired = observer.calls.size() > before;
            EXPECT_EQ(said, fired) << "at +" << tick;
            EXPECT_EQ(fired, now == nextDue) << "at +" << tick;
            if (fired)
                nextDue = now + list.watch().msUntilDue(now);
        }
        // Timer 1 fires at +50, +100 and so on to +600, 12 times. Timer 2 started at +10, so it
        // fires at +130, +250, +370 and +490. At +250 both fire in one pass, which adds two calls.
        EXPECT_EQ(observer.calls.size(), 12u + 4u) << "every 50 ms, every 120 ms";
    }
}
