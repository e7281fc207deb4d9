/*
 * Checks the two sides of MMSMutex: the exclusive and shared lock, and the separate parameter
 * lock. Blocking is shown by running code on a second thread and seeing whether it finishes in
 * time. Misuse is shown by the result code together with the exact console text, so each case
 * captures the console.
 */
#include "devctrl/devctrl_MMSMutex.h"

#include "klib/ConsoleCapture.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using DeviceControl::MMSMutex;

namespace {

constexpr int32_t kMisuse = static_cast<int32_t>(0x80000000u);
// The short wait shows that a thread is still blocked, and each such check costs its full length.
// The long one is only an upper bound and is used up only on failure.
constexpr auto kShortWait = std::chrono::milliseconds(50);
constexpr auto kPatience = std::chrono::seconds(10);

// Code running on another thread; the destructor waits for it to end.
class Attempt {
public:
    // launch::async forces a real thread. A deferred task would never start under wait_for and
    // would never be reported as ready.
    explicit Attempt(const std::function<void()>& code)
        : m_done(std::async(std::launch::async, code))
    {
    }
    bool finishesWithin(std::chrono::milliseconds wait) const
    {
        return m_done.wait_for(wait) == std::future_status::ready;
    }

private:
    // A future from std::async waits in its destructor, so the code must be able to finish by
    // then, or the test hangs.
    std::future<void> m_done;
};

// The temporary Attempt is destroyed on return, so even a false result comes back only after the
// code has ended.
bool finishesElsewhere(const std::function<void()>& code, std::chrono::milliseconds wait)
{
    return Attempt(code).finishesWithin(wait);
}

class LockTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(osInitialize(), OS_OK); }
    static void TearDownTestSuite() { EXPECT_EQ(osFinalize(), OS_OK); }

    void SetUp() override { ASSERT_TRUE(m_console.isActive()); }

    DBGC::ConsoleCapture m_console;
};

TEST_F(LockTest, ExclusiveSideIsReentrantAndReportsAnUnlockWhileFreeAtLine232)
{
    MMSMutex lock;
    ASSERT_EQ(lock.lockExclusive(), 0);
    ASSERT_EQ(lock.lockExclusive(), 0);
    EXPECT_EQ(lock.lockShared(), 0) << "the writer may read";
    EXPECT_EQ(lock.unlockShared(), 0);
    EXPECT_EQ(lock.unlockExclusive(), 0);
    {
        Attempt reader([&] {
            lock.lockShared();
            lock.unlockShared();
        });
        EXPECT_FALSE(reader.finishesWithin(kShortWait)) << "one unlock of two keeps readers out";
        // Must come before the end of the block, where the reader's destructor waits for the
        // reader to get the lock.
        EXPECT_EQ(lock.unlockExclusive(), 0);
        EXPECT_TRUE(reader.finishesWithin(kPatience));
    }

    m_console.clear();
    EXPECT_EQ(lock.unlockExclusive(), kMisuse);
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/devctrl/devctrl_PrmSemaphore:[232]\n");
    // Another thread can still take and release the lock.
    EXPECT_TRUE(finishesElsewhere(
        [&] {
            lock.lockExclusive();
            lock.unlockExclusive();
        },
        kPatience))
        << "the misuse changed nothing";
}

TEST_F(LockTest, ParameterUnlockByAnotherThreadIsReportedAtLine239AndTheOwnerKeepsIt)
{
    MMSMutex lock;
    ASSERT_EQ(lock.lockParameter(), 0);
    ASSERT_EQ(lock.lockParameter(), 0) << "nested on one thread does not wait";

    int32_t foreignUnlock = 0;
    // The side is held, but by another thread: that is reported at 239, while unlocking a free
    // side is reported at 232.
    ASSERT_TRUE(finishesElsewhere([&] { foreignUnlock = lock.unlockParameter(); }, kPatience));
    EXPECT_EQ(foreignUnlock, kMisuse);
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/devctrl/devctrl_PrmSemaphore:[239]\n");

    m_console.clear();
    int32_t foreignExclusiveUnlock = 0;
    ASSERT_EQ(lock.lockExclusive(), 0);
    ASSERT_TRUE(finishesElsewhere([&] { foreignExclusiveUnlock = lock.unlockExclusive(); }, kPatience));
    EXPECT_EQ(foreignExclusiveUnlock, kMisuse);
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/devctrl/devctrl_PrmSemaphore:[239]\n");
    EXPECT_EQ(lock.unlockExclusive(), 0);

    Attempt other([&] {
        lock.lockParameter();
        lock.unlockParameter();
    });
    EXPECT_FALSE(other.finishesWithin(kShortWait));
    // Two locks were taken, so the other thread stays blocked after the first unlock and gets
    // through after the second.
    EXPECT_EQ(lock.unlockParameter(), 0);
    EXPECT_FALSE(other.finishesWithin(kShortWait));
    EXPECT_EQ(lock.unlockParameter(), 0);
    EXPECT_TRUE(other.finishesWithin(kPatience));
}

TEST_F(LockTest, SidesAreIndependentAndReadersShare)
{
    MMSMutex lock;
    // Held until the end of the test, so all the exclusive and shared locking below happens beside
    // it.
    ASSERT_EQ(lock.lockParameter(), 0);
    EXPECT_TRUE(finishesElsewhere(
        [&] {
            lock.lockExclusive();
            lock.unlockExclusive();
        },
        kPatience))
        << "the parameter side does not keep writers out";
    ASSERT_EQ(lock.lockShared(), 0);
    EXPECT_TRUE(finishesElsewhere(
        [&] {
            lock.lockShared();
            lock.unlockShared();
        },
        kPatience));
    Attempt writer([&] {
        lock.lockExclusive();
        lock.unlockExclusive();
    });
    EXPECT_FALSE(writer.finishesWithin(kShortWait)) << "a reader keeps writers out";
    EXPECT_EQ(lock.unlockShared(), 0);
    EXPECT_TRUE(writer.finishesWithin(kPatience));
    EXPECT_EQ(lock.unlockParameter(), 0);
}

TEST_F(LockTest, WritersExcludeEachOther)
{
    MMSMutex lock;
    // A plain int, so only the lock protects it. Four threads with 500 rounds each must give 2000.
    int counter = 0;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                lock.lockExclusive();
                lock.lockExclusive();
                ++counter;
                lock.unlockExclusive();
                lock.unlockExclusive();
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(counter, 2000);
}

TEST_F(LockTest, WithoutSemaphoresTheLockGoesOnAndMisuseIsNotReported)
{
    std::vector<uint16_t> fillers;
    OSSemaphoreDescriptor descriptor {};
    descriptor.initialCount = 1;
    // Uses up the semaphores until creation fails, so that the lock built next gets none.
    for (uint16_t id = 0; osCreateSemaphore(&id, &descriptor) == OS_OK;)
        fillers.push_back(id);

    {
        MMSMutex lock;
        EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/devctrl/devctrl_MMSMutex:[45]\n");
        m_console.clear();
        // The exclusive side still counts its holder, so the extra unlock is recognised, though
        // without a console report.
        EXPECT_EQ(lock.lockExclusive(), 0);
        EXPECT_EQ(lock.unlockExclusive(), 0);
        EXPECT_EQ(lock.unlockExclusive(), kMisuse);
        // The result is 0 although nothing was taken, which the unlock that follows reveals.
        EXPECT_EQ(lock.lockParameter(), 0);
        EXPECT_EQ(lock.unlockParameter(), kMisuse) << "a failed wait leaves the side untaken";
        EXPECT_EQ(m_console.text(), "");
    }
    // Gives the semaphores back for the tests that follow, after the lock itself is gone.
    for (uint16_t id : fillers)
        osDeleteSemaphore(id);
}

} // namespace
