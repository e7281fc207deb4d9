/*
 * Tests counting, blocking and deletion of the layer's semaphores with plain threads as waiters. A
 * waiter raises a Signal once it gets through, so the test can tell blocked from released. Short
 * waits of 50 ms check that nothing happens, while kPatience bounds what must happen. Where a
 * waiter is joined, the test signals the semaphore first, or the join would hang.
 */
#include "OsLayerFixture.h"

#include <memory>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

class Semaphore : public OsLayerFixture {
protected:
    uint16_t create(int32_t initialCount)
    {
        const OSSemaphoreDescriptor descriptor { 0, 0, initialCount, "Semaphore" };
        uint16_t id = 0;
        EXPECT_EQ(OS_OK, osCreateSemaphore(&id, &descriptor));
        return id;
    }
};

TEST_F(Semaphore, CountsUnitsAndBlocksWhenNoneIsLeft)
{
    const uint16_t id = create(2);
    ASSERT_EQ(OS_OK, osWaitSemaphore(id));
    ASSERT_EQ(OS_OK, osWaitSemaphore(id));

    Signal taken;
    std::thread waiter([&] {
        EXPECT_EQ(OS_OK, osWaitSemaphore(id));
        taken.raise();
    });
    EXPECT_FALSE(taken.waitFor(milliseconds(50))) << "no unit is left";
    EXPECT_EQ(OS_OK, osSignalSemaphore(id));
    EXPECT_TRUE(taken.waitFor(kPatience));
    waiter.join();
}

TEST_F(Semaphore, CountOneIsAMutexThatDoesNotNest)
{
    const uint16_t id = create(1);
    ASSERT_EQ(OS_OK, osWaitSemaphore(id));

    Signal entered;
    std::thread other([&] {
        EXPECT_EQ(OS_OK, osWaitSemaphore(id));
        entered.raise();
        // Gives the unit back, so the count ends at 1 again.
        EXPECT_EQ(OS_OK, osSignalSemaphore(id));
    });
    EXPECT_FALSE(entered.waitFor(milliseconds(50)));
    ASSERT_EQ(OS_OK, osSignalSemaphore(id));
    EXPECT_TRUE(entered.waitFor(kPatience));
    other.join();
}

TEST_F(Semaphore, AWaiterDoesNotHoldTheLayerWhileBlocked)
{
    const uint16_t id = create(0);
    std::thread waiter([&] { EXPECT_EQ(OS_OK, osWaitSemaphore(id)); });
    std::this_thread::sleep_for(milliseconds(50)); // let it block

    Signal created;
    std::thread creator([&] {
        uint16_t flag = 0;
        const OSEventFlagDescriptor descriptor { 0, 0, 0, "Free" };
        EXPECT_EQ(OS_OK, osCreateEventFlag(&flag, &descriptor));
        created.raise();
    });
    // The waiter is still blocked at this point. If it held a lock of the layer, the creation
    // could not finish before the signal below.
    EXPECT_TRUE(created.waitFor(milliseconds(2000)));
    EXPECT_EQ(OS_OK, osSignalSemaphore(id));
    waiter.join();
    creator.join();
}

TEST_F(Semaphore, ReleasingPastTheMaximumFails)
{
    const uint16_t id = create(OS_SEMAPHORE_MAX_COUNT);
    EXPECT_EQ(OS_E_SYSTEM, osSignalSemaphore(id));
    // Taking one unit makes room below the maximum, so the same signal now succeeds.
    ASSERT_EQ(OS_OK, osWaitSemaphore(id));
    EXPECT_EQ(OS_OK, osSignalSemaphore(id));
}

TEST_F(Semaphore, AWaiterOfADeletedSemaphoreIsNotWokenByTheNextOneInItsSlot)
{
    const uint16_t id = create(0);
    // Shared ownership, because the detached thread may outlive this test and must not refer to
    // its locals.
    const auto woken = std::make_shared<Signal>();
    // It waits for good, as on a semaphore nobody can signal any more.
    std::thread([id, woken] {
        osWaitSemaphore(id);
        woken->raise();
    }).detach();
    std::this_thread::sleep_for(milliseconds(50)); // let it block
    ASSERT_EQ(OS_OK, osDeleteSemaphore(id));
    ASSERT_EQ(id, create(0)) << "the slot is handed out again";

    EXPECT_EQ(OS_OK, osSignalSemaphore(id));
    const bool wokenByIt = woken->waitFor(milliseconds(50));
    EXPECT_FALSE(wokenByIt);
    // If the old waiter did take the unit, this wait would block for good, so it runs only when
    // the unit must still be there.
    if (!wokenByIt) {
        EXPECT_EQ(OS_OK, osWaitSemaphore(id)) << "the unit is still there";
    }
}

TEST_F(Semaphore, ThreadsSignalAndWaitWhileOtherSemaphoresComeAndGo)
{
    const uint16_t guard = create(1);
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    // A plain int guarded only by the semaphore: if two threads got in at once, increments could
    // be lost and the total fall short of 8 * 2000 = 16000.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                ASSERT_EQ(OS_OK, osWaitSemaphore(guard));
                ++counter;
                ASSERT_EQ(OS_OK, osSignalSemaphore(guard));
            }
        });
    }
    // Meanwhile this thread keeps creating and deleting another semaphore, which must not disturb
    // the guard.
    for (int round = 0; round < 200; ++round) {
        const uint16_t other = create(0);
        EXPECT_EQ(OS_OK, osSignalSemaphore(other));
        EXPECT_EQ(OS_OK, osDeleteSemaphore(other));
        EXPECT_EQ(OS_E_WRONG_STATE, osSignalSemaphore(other));
    }
    // All threads are joined before counter is read, so the read does not race with them.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kThreads * kRounds, counter);
}

} // namespace
