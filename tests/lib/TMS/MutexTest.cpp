/*
 * Checks the recursive mutex and its scope guard across real threads. Since an owner may lock
 * again, it takes a second thread to see whether the mutex is free, so the tests start one and
 * watch a flag it sets after locking. Misuse is checked through the text captured in m_Console,
 * which is mostly cleared just before the call in question so that the comparison covers that
 * call's output.
 */
#include "TmsTestSupport.h"

#include "TMS/TMSMutex.h"
#include "TMS/TMSMutexLocker.h"
#include "TMS/TMSResult.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace TMS;
using namespace TmsTest;

namespace {

using MutexTest = TmsFixture;

// The join waits for the other thread's lock() to return, whatever the time limit, so the caller
// must not hold the mutex.
bool lockedElsewhereWithin(TMSMutex& mutex, std::chrono::milliseconds wait)
{
    std::atomic<bool> locked { false };
    std::thread other([&] {
        if (mutex.lock() == 0) {
            locked = true;
            mutex.unlock();
        }
    });
    const bool result = eventually([&] { return locked.load(); }, wait);
    other.join();
    return result;
}

TEST_F(MutexTest, OwnerMayLockAgainAndIsFreeAfterAsManyUnlocks)
{
    TMSMutex mutex("Recursive");
    ASSERT_TRUE(mutex.isValid());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(mutex.lock(), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(mutex.unlock(), 0);
    EXPECT_TRUE(lockedElsewhereWithin(mutex, kPatience));

    m_Console.clear();
    EXPECT_EQ(mutex.unlock(), 0) << "a fourth unlock changes nothing";
    EXPECT_EQ(m_Console.text(), "****** K_DBGBRK lib/TMS/TMSMutex:[109]\n");
    EXPECT_TRUE(lockedElsewhereWithin(mutex, kPatience));
}

TEST_F(MutexTest, SecondThreadWaitsForTheLastUnlock)
{
    TMSMutex mutex("Shared");
    ASSERT_EQ(mutex.lock(), 0);
    ASSERT_EQ(mutex.lock(), 0);
    std::atomic<bool> acquired { false };
    std::thread other([&] {
        if (mutex.lock() == 0) {
            acquired = true;
            mutex.unlock();
        }
    });
    // Gives the other thread time to reach lock(); without the wait the flag could be false simply
    // because the thread had not run yet.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(acquired.load());
    ASSERT_EQ(mutex.unlock(), 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(acquired.load()) << "still held once";
    ASSERT_EQ(mutex.unlock(), 0);
    EXPECT_TRUE(eventually([&] { return acquired.load(); }));
    other.join();
}

TEST_F(MutexTest, UnlockByAnotherThreadIsRefusedAndReported)
{
    TMSMutex mutex("Owned");
    ASSERT_EQ(mutex.lock(), 0);
    m_Console.clear();
    int32_t result = 0;
    std::thread other([&] { result = mutex.unlock(); });
    // Joined before result is read, because it is a plain int32_t written by the other thread.
    other.join();
    EXPECT_EQ(result, TMS_E_NOT_OWNER);
    EXPECT_EQ(m_Console.text(), "****** K_DBGBRK lib/TMS/TMSMutex:[113]\n");
    // The refused unlock left the ownership alone, so the owner's own unlock still succeeds.
    EXPECT_EQ(mutex.unlock(), 0);
}

TEST_F(MutexTest, LockerUnlocksWhenItGoesAndReportsANullMutex)
{
    TMSMutex mutex("Guarded");
    std::atomic<bool> acquired { false };
    // Declared outside the block because the thread starts while the locker exists but can be
    // joined only after the locker has unlocked.
    std::unique_ptr<std::thread> other;
    {
        TMSMutexLocker locker(&mutex);
        other = std::make_unique<std::thread>([&] {
            if (mutex.lock() == 0) {
                acquired = true;
                mutex.unlock();
            }
        });
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(acquired.load());
    }
    EXPECT_TRUE(eventually([&] { return acquired.load(); }));
    other->join();

    m_Console.clear();
    {
        TMSMutexLocker nothing(nullptr);
    }
    EXPECT_EQ(m_Console.text(), "****** K_DBGBRK lib/TMS/TMSMutex:[57]\n");
}

TEST_F(MutexTest, DestroyingAHeldMutexIsReported)
{
    auto mutex = std::make_unique<TMSMutex>("Leaving");
    ASSERT_EQ(mutex->lock(), 0);
    m_Console.clear();
    mutex.reset();
    EXPECT_EQ(m_Console.text(), "****** K_DBGBRK lib/TMS/TMSMutex:[49]\n");
}

TEST_F(MutexTest, MutexWithoutSemaphoreStaysInvalid)
{
    // The OS layer has 81 semaphore ids for the whole program.
    std::vector<std::unique_ptr<TMSMutex>> mutexes;
    // The limit is above the number of ids, so the loop ends at the first failure, with the failed
    // mutex as the last element. The earlier ones stay in the vector to keep their semaphores
    // taken.
    while (mutexes.size() < 100) {
        mutexes.push_back(std::make_unique<TMSMutex>("Exhaust"));
        if (!mutexes.back()->isValid())
            break;
    }
    TMSMutex& invalid = *mutexes.back();
    ASSERT_FALSE(invalid.isValid());
    // Searched for, not compared as a whole, because creation prints more than one line.
    EXPECT_NE(m_Console.text().find("****** K_DBGBRK lib/TMS/TMSMutex:[41]\n"), std::string::npos);
    EXPECT_NE(m_Console.text().find("[E] TMSMutex[Exhaust] - Cannot create semaphore!"), std::string::npos);
    EXPECT_EQ(invalid.lock(), TMS_E_FAILED);
    EXPECT_EQ(invalid.unlock(), TMS_E_FAILED);
}

} // namespace
