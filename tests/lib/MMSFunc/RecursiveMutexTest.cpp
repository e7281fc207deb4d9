/*
 * Drives one mutex from the test's own thread while a competitor, either a MutexHolder or a
 * short-lived std::thread, tries to take or release it. What the competitor manages to do at each
 * point shows whether the nesting count, the owner check and the scope of the locker work.
 */
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "MMSFunc/mmsf_RecursiveMutexLocker.h"
#include "klib/ConsoleCapture.h"
#include "support/MutexHolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace MMSFUNC;
using namespace std::chrono_literals;
using FrontEndTest::MutexHolder;
using ::testing::HasSubstr;

namespace {

// The long limit is for locks that must succeed and leaves room for a slow machine; the short one
// is for locks that must stay blocked.
constexpr auto kPatience = 30s;
constexpr auto kBlocked = 50ms;

bool freeForOtherThreads(RecursiveMutex& mutex)
{
    MutexHolder other(mutex);
    return other.holdsWithin(kPatience);
}

TEST(RecursiveMutexTest, NestedLocksNeedAsManyUnlocks)
{
    RecursiveMutex mutex("UserLevelFilter");
    ASSERT_TRUE(mutex.isValid());
    ASSERT_EQ(mutex.lock(), kResultOk);
    ASSERT_EQ(mutex.lock(), kResultOk);
    ASSERT_EQ(mutex.unlock(), kResultOk);

    MutexHolder other(mutex);
    EXPECT_FALSE(other.holdsWithin(kBlocked)) << "still held once";
    ASSERT_EQ(mutex.unlock(), kResultOk);
    EXPECT_TRUE(other.holdsWithin(kPatience));
}

TEST(RecursiveMutexTest, UnlockByAnotherTaskIsRefusedAndReported)
{
    DBGC::ConsoleCapture console;
    RecursiveMutex mutex;
    ASSERT_EQ(mutex.lock(), kResultOk);
    // Empties the capture so that the text checked below comes from the foreign unlock.
    console.clear();
    int32_t byOther = 0;
    std::thread([&] { byOther = mutex.unlock(); }).join();
    EXPECT_EQ(byOther, kResultNotOwner);
    EXPECT_THAT(console.text(), HasSubstr("K_DBGBRK lib/MMSFunc/mmsf_RecursiveMutex:["));
    EXPECT_EQ(mutex.unlock(), kResultOk) << "the owner still holds it";
    EXPECT_TRUE(freeForOtherThreads(mutex));
}

TEST(RecursiveMutexTest, UnlockOfAFreeMutexIsRefused)
{
    DBGC::ConsoleCapture console;
    RecursiveMutex mutex;
    EXPECT_EQ(mutex.unlock(), kResultNotOwner);
    EXPECT_TRUE(freeForOtherThreads(mutex));
}

TEST(RecursiveMutexTest, LockerHoldsForItsScope)
{
    RecursiveMutex mutex;
    // Lives outside the inner scope, because the same waiting holder must get the mutex once the
    // locker is destroyed.
    std::optional<MutexHolder> other;
    {
        RecursiveMutexLocker locker(mutex);
        ASSERT_EQ(locker.result(), kResultOk);
        other.emplace(mutex);
        EXPECT_FALSE(other->holdsWithin(kBlocked));
    }
    EXPECT_TRUE(other->holdsWithin(kPatience));
}

} // namespace
