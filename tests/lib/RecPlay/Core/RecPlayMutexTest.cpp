/*
 * Checks a lock that one task or thread may take several times, and the host proxy that holds such
 * a lock while it runs a request. Where two tasks compete, signals fix the order: the holder
 * raises held once it owns the lock and keeps it until the test raises release. In between, the
 * other task gets 50 ms in which it must not finish. The last two tests cover a proxy that makes
 * its own lock, with the OS layer running and without it.
 */
#include "RecPlay/Core/RecPlayHost.h"
#include "RecPlay/Core/RecPlayMutex.h"
#include "lib/os/OsLayerFixture.h"

#include <atomic>
#include <thread>

namespace {

using std::chrono::milliseconds;
using RecPlay::RecPlayMutex;
constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

class RecPlayLock : public OsLayerFixture {};

TEST_F(RecPlayLock, NestsPerTaskAndHandsOverAfterTheLastUnlock)
{
    RecPlayMutex mutex;
    ASSERT_TRUE(mutex.isValid());
    Signal held;
    Signal release;
    Signal done;
    runTask([&] {
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(mutex.lock(), 0);
        held.raise();
        EXPECT_TRUE(release.waitFor(kPatience));
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(mutex.unlock(), 0);
        done.raise();
    });
    ASSERT_TRUE(held.waitFor(kPatience));
    std::atomic<bool> got{false};
    Signal waiterDone;
    runTask([&] {
        EXPECT_EQ(mutex.lock(), 0);
        got = true;
        EXPECT_EQ(mutex.unlock(), 0);
        waiterDone.raise();
    });
    // A timeout is the expected result: the waiter raises its signal after lock() has returned,
    // which must not happen while the first task still has three unlocks to make.
    EXPECT_FALSE(waiterDone.waitFor(milliseconds(50))) << "the first task still holds it";
    EXPECT_FALSE(got);
    release.raise();
    EXPECT_TRUE(done.waitFor(kPatience));
    EXPECT_TRUE(waiterDone.waitFor(kPatience));
    EXPECT_TRUE(got);
}

TEST_F(RecPlayLock, ForeignThreadOwnsItLikeATask)
{
    RecPlayMutex mutex;
    ASSERT_EQ(mutex.lock(), 0);  // the test thread has a foreign-thread id
    ASSERT_EQ(mutex.lock(), 0);
    Signal tried;
    runTask([&] {
        EXPECT_EQ(mutex.unlock(), kFailure);  // not the owner: reported, nothing changes
        tried.raise();
    });
    ASSERT_TRUE(tried.waitFor(kPatience));
    // The refused unlock must have left the count at two, so two unlocks succeed and the third
    // fails.
    EXPECT_EQ(mutex.unlock(), 0);
    EXPECT_EQ(mutex.unlock(), 0);
    EXPECT_EQ(mutex.unlock(), kFailure);  // free now
}

TEST_F(RecPlayLock, ProxyRunsEveryOperationUnderItsLock)
{
    RecPlay::ExclusiveRecPlayHost proxy;
    RecPlayMutex mutex;
    proxy.attachLock(&mutex);
    Signal held;
    Signal release;
    runTask([&] {
        EXPECT_EQ(mutex.lock(), 0);
        held.raise();
        EXPECT_TRUE(release.waitFor(kPatience));
        EXPECT_EQ(mutex.unlock(), 0);
    });
    ASSERT_TRUE(held.waitFor(kPatience));
    Signal done;
    runTask([&] {
        EXPECT_EQ(proxy.requestPause(), kFailure);  // no link, but only once the lock is free
        done.raise();
    });
    EXPECT_FALSE(done.waitFor(milliseconds(50)));
    release.raise();
    EXPECT_TRUE(done.waitFor(kPatience));
    // The request failed, yet it has to release the lock on that path too, or this thread could
    // not take it.
    EXPECT_EQ(mutex.lock(), 0) << "the proxy gave it back";
    EXPECT_EQ(mutex.unlock(), 0);
}

TEST_F(RecPlayLock, ProcessProxyMakesItsLockOnceTheLayerRuns)
{
    RecPlay::ExclusiveRecPlayHost proxy(true);
    EXPECT_EQ(proxy.lock(), nullptr);
    // The constructor leaves the lock null and the first request creates it, even though that
    // request itself fails.
    EXPECT_EQ(proxy.requestGetFileList(), kFailure);
    ASSERT_NE(proxy.lock(), nullptr);
    EXPECT_TRUE(proxy.lock()->isValid());
}

TEST(RecPlayLockWithoutLayer, EveryCallFails)
{
    RecPlayMutex mutex;  // the OS layer is not running: no semaphore
    EXPECT_FALSE(mutex.isValid());
    EXPECT_EQ(mutex.lock(), kFailure);
    EXPECT_EQ(mutex.unlock(), kFailure);
    RecPlay::ExclusiveRecPlayHost proxy(true);
    EXPECT_EQ(proxy.requestPause(), kFailure);
    EXPECT_EQ(proxy.lock(), nullptr) << "runs unserialised until the layer runs";
}

} // namespace
