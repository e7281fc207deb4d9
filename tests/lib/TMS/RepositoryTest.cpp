/*
 * Exercises the lookup side of the thread system and the tick timer that starts along with it.
 * Threads are looked up by name, by task id or from the task that is running, and a failed lookup
 * gives the shared null thread, never a null pointer. The timer tests replace the callback of the
 * one shared OSTimer, so they must stop it first, and they rebuild the repository afterwards to
 * get the normal timer running again.
 */
#include "TmsTestSupport.h"

#include "TMS/IOSTimerCallback.h"
#include "TMS/OSTimer.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadRepository.h"

#include <atomic>

using namespace TMS;
using namespace TmsTest;

namespace {

using RepositoryTest = TmsFixture;

TEST_F(RepositoryTest, UnknownNamesResolveToTheNullThreadWhichIgnoresEverything)
{
    AbstractThread* nullThread = ThreadRepository::findThread("NoSuchThread");
    ASSERT_NE(nullThread, nullptr);
    EXPECT_TRUE(nullThread->isNull());
    EXPECT_STREQ(nullThread->getName(), "NullThread");
    EXPECT_EQ(nullThread, getNullThread());
    EXPECT_EQ(ThreadRepository::findThread(nullptr), nullThread);
    EXPECT_EQ(findThreadByTaskId(0x1234), nullThread);
    EXPECT_EQ(nullThread->getStatus(), AbstractThread::UNINITIALIZED);

    AbstractMessage message;
    ASSERT_EQ(message.prepare(AbstractMessage::KIND_USER, 1), 0);
    // Sends and requests to the null thread report success although nothing happens, so callers
    // need no check after a failed lookup. The status and log count further down show that nothing
    // was kept. Only registering and unregistering it are refused.
    EXPECT_EQ(nullThread->sendMessage(message), 0);
    EXPECT_EQ(nullThread->sendMessageWithWaiting(message), 0);
    EXPECT_EQ(nullThread->setUserEvent(40), 0);
    EXPECT_EQ(nullThread->start(AbstractMessage::emptyParameters()), 0);
    EXPECT_EQ(nullThread->stop(AbstractMessage::emptyParameters()), 0);
    EXPECT_EQ(nullThread->pause(AbstractMessage::emptyParameters()), 0);
    EXPECT_EQ(nullThread->release(), 0);
    EXPECT_EQ(nullThread->initialize("X", 0, 0, 1, 1, 1, 1, AbstractMessage::emptyParameters()), 0);
    EXPECT_EQ(nullThread->getStatus(), AbstractThread::UNINITIALIZED);
    EXPECT_EQ(nullThread->getLogger().getCount(), 0u);
    EXPECT_EQ(registerThread(nullThread), TMS_E_REFUSED);
    EXPECT_EQ(unregisterThread(nullThread), TMS_E_REFUSED);
}

TEST_F(RepositoryTest, ThreadsOutsideTheSystemAreTheNullThread)
{
    EXPECT_TRUE(getCurrentThread()->isNull());
    EXPECT_STREQ(getCurrentThread()->getName(), "NullThread");
}

TEST_F(RepositoryTest, ThreadsAreFoundByNameTaskIdAndFromTheirOwnTask)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Finder"), 0);
    EXPECT_EQ(ThreadRepository::findThread("Finder"), &thread);
    EXPECT_EQ(findThreadByTaskId(thread.getTaskId()), &thread);
    AbstractThread* seenFromItself = nullptr;
    // The lambda runs on the task of the thread itself, so getCurrentThread can match that task to
    // its object. From the task of the test it would give the null thread.
    ASSERT_TRUE(thread.runOnThread([&] { seenFromItself = getCurrentThread(); }));
    EXPECT_EQ(seenFromItself, &thread);

    bool listed = false;
    for (auto it = getThreadMapBegin(); it != getThreadMapEnd(); ++it)
        listed = listed || (it->first == "Finder" && it->second == &thread);
    EXPECT_TRUE(listed);

    ASSERT_EQ(thread.release(), 0);
    EXPECT_TRUE(ThreadRepository::findThread("Finder")->isNull());
}

TEST_F(RepositoryTest, SecondThreadOfTheSameNameReplacesTheFirst)
{
    TestThread first;
    TestThread second;
    ASSERT_EQ(first.init("Twin"), 0);
    ASSERT_EQ(second.init("Twin"), 0);
    EXPECT_EQ(ThreadRepository::findThread("Twin"), &second);
    // The newcomer takes over only the name. The first thread keeps its own task id and can still
    // be found by it.
    EXPECT_EQ(findThreadByTaskId(first.getTaskId()), &first);

    // Releasing the first leaves the name with the second.
    ASSERT_EQ(first.release(), 0);
    EXPECT_EQ(ThreadRepository::findThread("Twin"), &second);
    ASSERT_EQ(second.release(), 0);
    EXPECT_TRUE(ThreadRepository::findThread("Twin")->isNull());
}

class CountingCallback : public IOSTimerCallback {
public:
    uint32_t onTimer() override
    {
        ++calls;
        return quietMs.load();
    }
    std::atomic<int> calls { 0 };
    std::atomic<uint32_t> quietMs { 0 };
};

TEST_F(RepositoryTest, TickTimerRunsAndRefusesASecondStart)
{
    OSTimer& timer = OSTimer::getInstance();
    ASSERT_TRUE(timer.isRunning()) << "started with the repository";
    CountingCallback callback;
    // The refused start must leave the running timer and its callback alone, so the local callback
    // stays at zero calls during the ten periods of 10 ms slept below.
    EXPECT_EQ(timer.start(10, &callback), TMS_E_FAILED);
    EXPECT_TRUE(timer.isRunning());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(callback.calls.load(), 0) << "the first timer keeps its callback";
}

TEST_F(RepositoryTest, TimerCallsItsCallbackEveryPeriodUntilStopped)
{
    // A timer of its own: the repository's timer is stopped for the test and started again.
    OSTimer& timer = OSTimer::getInstance();
    ASSERT_EQ(timer.stop(), 0);
    EXPECT_EQ(timer.stop(), TMS_E_FAILED);
    CountingCallback callback;
    ASSERT_EQ(timer.start(10, &callback), 0);
    EXPECT_TRUE(eventually([&] { return callback.calls.load() >= 5; }));
    ASSERT_EQ(timer.stop(), 0);
    // The count is taken only after stop has returned. It must not move during the next 50 ms,
    // five periods long, because the callback is a local object that no timer may call once the
    // test ends.
    const int calls = callback.calls.load();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(callback.calls.load(), calls);
    // Creating the repository starts the timer with the callback of the system, so this pair
    // undoes the stop above.
    ASSERT_EQ(destroyThreadRepository(), 0);
    ASSERT_EQ(createThreadRepository(), 0);
    EXPECT_TRUE(timer.isRunning());
}

TEST_F(RepositoryTest, TheTimerSleepsThroughQuietRoundsUntilWorkMayBeDue)
{
    OSTimer& timer = OSTimer::getInstance();
    ASSERT_EQ(timer.stop(), 0);
    CountingCallback callback;
    // The value returned by onTimer tells the timer how many milliseconds it may skip. With 60000
    // the first round is also the last for a minute, although the period is 10 ms.
    callback.quietMs = 60000;
    ASSERT_EQ(timer.start(10, &callback), 0);
    ASSERT_TRUE(eventually([&] { return callback.calls.load() == 1; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(callback.calls.load(), 1) << "a minute without work: no round is called";

    // The quiet time goes back to 0 before the wake-up. In the other order the woken round could
    // still return 60000 and put the timer back to sleep.
    callback.quietMs = 0;
    timer.wakeForWork();
    EXPECT_TRUE(eventually([&] { return callback.calls.load() >= 4; })) << "every round again";
    ASSERT_EQ(timer.stop(), 0);
    ASSERT_EQ(destroyThreadRepository(), 0);
    ASSERT_EQ(createThreadRepository(), 0);
}

} // namespace
