/*
 * Checks the UserLevel and UserLevelFilter front ends, and their mutex-guarded Exclusive
 * counterparts, against mock implementations. ScopedFrontEndBindings supplies the mocks: a test
 * requests one and sets its expectations before initialize(), which picks it up; with none
 * requested, initialize() fails. After that, calls are expected to reach the mock with unchanged
 * arguments and to return its answer. The Exclusive variants also take a mutex in initialize(),
 * and their tests use a second thread to show that calls wait for it.
 */
#include "MMSFunc/mmsf_ExclusiveUserLevel.h"
#include "MMSFunc/mmsf_ExclusiveUserLevelFilter.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "MMSFunc/mmsf_UserLevel.h"
#include "MMSFunc/mmsf_UserLevelFilter.h"
#include "ModelFramework/UserLevelCheck.h"
#include "klib/ConsoleCapture.h"
#include "support/FrontEndTestBindings.h"
#include "support/MutexHolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace MMSFUNC;
using namespace std::chrono_literals;
using FrontEndTest::MutexHolder;
using FrontEndTest::ScopedFrontEndBindings;
using ::testing::_;
using ::testing::HasSubstr;
using ::testing::Return;

namespace {

// Upper bound for things that should happen soon. It is only used up when a check fails, so it can
// be generous on a slow machine.
constexpr auto kPatience = 30s;
// How long a call has to stay unfinished to count as blocked. A passing check spends this whole
// time, so it is kept short.
constexpr auto kBlocked = 50ms;

// Any non-null collection: the test implementations only pass it on.
FieldCollection* const kCollection = reinterpret_cast<FieldCollection*>(0x1000);

// Members are destroyed in reverse order, so the bindings go away while console output is still
// being captured.
class UserLevelTest : public ::testing::Test {
protected:
    DBGC::ConsoleCapture m_console;
    ScopedFrontEndBindings m_bindings;
};

TEST_F(UserLevelTest, WithoutImplementationEveryOperationFails)
{
    // Not initialized yet, so there is nothing to forward to and each call below has to report
    // kResultFailed itself.
    UserLevel userLevel;
    uint8_t buffer[4] = {};
    uint32_t size = 0;
    EXPECT_EQ(userLevel.copyUserLevel(1, 3), kResultFailed);
    EXPECT_EQ(userLevel.setUserLevelData(buffer, 4, 0), kResultFailed);
    EXPECT_EQ(userLevel.getUserLevelData(buffer, 4, 0), kResultFailed);
    EXPECT_EQ(userLevel.userLevelDataSize(&size), kResultFailed);
    EXPECT_EQ(userLevel.loadFile("Template.tz8u", 1, 4, 0), kResultFailed);
    EXPECT_EQ(userLevel.saveFile("Template.tz8u", 3, 0), kResultFailed);

    EXPECT_EQ(userLevel.initialize(kCollection), kResultFailed) << "no implementation to be had";
    // The expected text stops at the opening bracket, so whatever is printed inside the brackets
    // does not affect the result.
    EXPECT_THAT(m_console.text(), HasSubstr("K_DBGBRK lib/MMSFunc/mmsf_UserLevel:["));
}

TEST_F(UserLevelTest, ForwardsToItsImplementationAndDeletesIt)
{
    // The mock has to be requested before initialize() runs, because that is when the front end
    // obtains its implementation.
    auto& impl = m_bindings.nextUserLevel();
    EXPECT_CALL(impl, initialize(kCollection)).WillOnce(Return(kResultOk));
    uint8_t buffer[4] = {};
    uint32_t size = 0;
    EXPECT_CALL(impl, copyUserLevel(1, 3)).WillOnce(Return(kResultOk));
    EXPECT_CALL(impl, setUserLevelData(buffer, 4, 2)).WillOnce(Return(kResultOk));
    // One call answers kResultFailed among successes, which shows that the implementation's result
    // is passed on and not replaced by kResultOk.
    EXPECT_CALL(impl, getUserLevelData(buffer, 4, 2)).WillOnce(Return(kResultFailed));
    EXPECT_CALL(impl, userLevelDataSize(&size)).WillOnce(Return(kResultOk));
    // An unusual error code has to come back bit for bit; a front end that folded errors into
    // kResultFailed would be caught here.
    EXPECT_CALL(impl, loadFile(_, 1, 4, 0)).WillOnce(Return(static_cast<int32_t>(0x80000009u)));
    EXPECT_CALL(impl, saveFile(_, 3, 0)).WillOnce(Return(kResultOk));
    // Without a cardinality this means exactly one call, so both a leaked and a twice deleted
    // implementation fail the test.
    EXPECT_CALL(impl, destroyed());
    {
        // Lives in an inner block, so its destructor runs before the mock's expectations are
        // verified, while buffer and size still exist.
        UserLevel userLevel;
        ASSERT_EQ(userLevel.initialize(kCollection), kResultOk);
        EXPECT_EQ(userLevel.copyUserLevel(1, 3), kResultOk);
        EXPECT_EQ(userLevel.setUserLevelData(buffer, 4, 2), kResultOk);
        EXPECT_EQ(userLevel.getUserLevelData(buffer, 4, 2), kResultFailed);
        EXPECT_EQ(userLevel.userLevelDataSize(&size), kResultOk);
        EXPECT_EQ(userLevel.loadFile("Template.tz8u", 1, 4, 0), static_cast<int32_t>(0x80000009u));
        EXPECT_EQ(userLevel.saveFile("Accounts.tz8u", 3, 0), kResultOk);
    }
}

TEST_F(UserLevelTest, SecondInitializeKeepsTheFirstImplementation)
{
    auto& first = m_bindings.nextUserLevel();
    // WillOnce also limits the number of calls: if the second initialize() reached this mock
    // again, the test would fail.
    EXPECT_CALL(first, initialize(_)).WillOnce(Return(kResultFailed));
    UserLevel userLevel;
    EXPECT_EQ(userLevel.initialize(kCollection), kResultFailed) << "the implementation's answer";
    // Offers a second implementation with no expectations of its own. The front end must not
    // switch to it, even though the first one answered kResultFailed.
    m_bindings.nextUserLevel();
    EXPECT_EQ(userLevel.initialize(kCollection), kResultFailed);
    // Proves which implementation is in use: the call has to arrive at the first mock after both
    // initialize() calls failed.
    EXPECT_CALL(first, copyUserLevel(0, 1)).WillOnce(Return(kResultOk));
    EXPECT_EQ(userLevel.copyUserLevel(0, 1), kResultOk);
}

TEST_F(UserLevelTest, FilterWithoutImplementationAllowsEveryChange)
{
    UserLevelFilter filter;
    const uint32_t ids[2] = { 1, 2 };
    const uint32_t indexes[2] = { 0, 0 };
    // Questions and commands differ without an implementation: a question is answered with true,
    // so nothing is locked, while refresh() and initialize() report failure.
    EXPECT_TRUE(filter.isPathChangeAllowed("Mixing", ids, indexes, 2, 0));
    EXPECT_TRUE(filter.isChangeAllowed(MMSAddress(), 0));
    EXPECT_EQ(filter.refresh(), kResultFailed);
    EXPECT_EQ(filter.initialize(kCollection), kResultFailed);
    EXPECT_THAT(m_console.text(), HasSubstr("K_DBGBRK lib/MMSFunc/mmsf_UserLevelFilter:["));
    // Asked again because a failed initialize() must leave the filter as permissive as it was
    // before.
    EXPECT_TRUE(filter.isChangeAllowed(MMSAddress(), 0));
}

TEST_F(UserLevelTest, FilterForwardsItsQuestions)
{
    auto& impl = m_bindings.nextUserLevelFilter();
    EXPECT_CALL(impl, initialize(kCollection)).WillOnce(Return(kResultOk));
    UserLevelFilter filter;
    ASSERT_EQ(filter.initialize(kCollection), kResultOk);
    // A filter accepts one initialize() only; the mock expects a single call, so the refusal comes
    // from the front end.
    EXPECT_EQ(filter.initialize(kCollection), kResultFailed);

    const uint32_t ids[1] = { 4 };
    const uint32_t indexes[1] = { 3 };
    const MMSAddress address;
    // The two arrays are matched as pointers, so the filter has to hand on the caller's own arrays
    // and not copies.
    EXPECT_CALL(impl, isPathChangeAllowed(::testing::StrEq("Mixing"), ids, indexes, 1, 7)).WillOnce(Return(false));
    // Ref compares the object's address, so a copied MMSAddress would not match. The answer is
    // false because true is also what a filter without an implementation says.
    EXPECT_CALL(impl, isChangeAllowed(::testing::Ref(address), 7)).WillOnce(Return(false));
    EXPECT_CALL(impl, refresh()).WillOnce(Return(kResultOk));
    EXPECT_FALSE(filter.isPathChangeAllowed("Mixing", ids, indexes, 1, 7));
    EXPECT_FALSE(filter.isChangeAllowed(address, 7));
    EXPECT_EQ(filter.refresh(), kResultOk);
}

TEST_F(UserLevelTest, ExclusiveProxiesWithoutMutex)
{
    // Before initialize() there is no mutex to lock. Operations then return kResultMissing, which
    // tells this case apart from the kResultFailed of a plain front end.
    ExclusiveUserLevel userLevel;
    uint32_t size = 0;
    EXPECT_EQ(userLevel.copyUserLevel(0, 1), kResultMissing);
    EXPECT_EQ(userLevel.userLevelDataSize(&size), kResultMissing);
    EXPECT_EQ(userLevel.saveFile("a.tz8u", 3, 0), kResultMissing);

    ExclusiveUserLevelFilter filter;
    EXPECT_EQ(filter.refresh(), kResultMissing);
    // The filter's questions have no error result, so without a mutex they fall back to true like
    // those of the plain filter.
    EXPECT_TRUE(filter.isChangeAllowed(MMSAddress(), 0));
    EXPECT_TRUE(filter.isPathChangeAllowed("Mixing", nullptr, nullptr, 0, 0));
}

TEST_F(UserLevelTest, ExclusiveProxiesKeepTheirFirstMutex)
{
    RecursiveMutex first("UserLevelFilter");
    RecursiveMutex second("Other");
    auto& levelImpl = m_bindings.nextUserLevel();
    auto& filterImpl = m_bindings.nextUserLevelFilter();
    EXPECT_CALL(levelImpl, initialize(kCollection)).WillOnce(Return(kResultOk));
    EXPECT_CALL(filterImpl, initialize(kCollection)).WillOnce(Return(kResultOk));

    ExclusiveUserLevel userLevel;
    ExclusiveUserLevelFilter filter;
    // Both proxies share one mutex, so a single holder can block the two of them at once further
    // down.
    ASSERT_EQ(userLevel.initialize(kCollection, &first), kResultOk);
    ASSERT_EQ(filter.initialize(kCollection, &first), kResultOk);
    // A second initialize() is refused with kResultMissing and must not replace the mutex; the
    // blocking check below would fail if it had.
    EXPECT_EQ(userLevel.initialize(kCollection, &second), kResultMissing);
    EXPECT_EQ(filter.initialize(kCollection, &second), kResultMissing);

    // Both wait for the first mutex while another thread holds it.
    EXPECT_CALL(levelImpl, copyUserLevel(1, 3)).WillOnce(Return(kResultOk));
    EXPECT_CALL(filterImpl, isChangeAllowed(_, 0)).WillOnce(Return(false));
    MutexHolder holder(first);
    // The calls may start only once the other thread really owns the mutex; otherwise they could
    // finish before it is taken.
    ASSERT_TRUE(holder.holdsWithin(kPatience));
    // launch::async forces a real thread. A deferred task would make wait_for() return deferred
    // instead of timeout, and would only run inside get().
    auto copy = std::async(std::launch::async, [&] { return userLevel.copyUserLevel(1, 3); });
    auto question = std::async(std::launch::async, [&] { return filter.isChangeAllowed(MMSAddress(), 0); });
    EXPECT_EQ(copy.wait_for(kBlocked), std::future_status::timeout);
    EXPECT_EQ(question.wait_for(kBlocked), std::future_status::timeout);
    // Has to come before get(), which would otherwise wait forever for calls that are blocked on
    // this mutex.
    holder.release();
    EXPECT_EQ(copy.get(), kResultOk);
    EXPECT_FALSE(question.get());
}

TEST_F(UserLevelTest, ExclusiveFilterMayBeAskedWhileTheMutexIsHeld)
{
    RecursiveMutex mutex("UserLevelFilter");
    auto& impl = m_bindings.nextUserLevelFilter();
    EXPECT_CALL(impl, initialize(_)).WillOnce(Return(kResultOk));
    ExclusiveUserLevelFilter filter;
    ASSERT_EQ(filter.initialize(kCollection, &mutex), kResultOk);
    // The mock calls back into the same proxy while refresh() is still running, which needs a
    // mutex that one thread can lock repeatedly.
    EXPECT_CALL(impl, refresh()).WillOnce([&] {
        // A question from inside a refresh on the same thread does not deadlock.
        EXPECT_TRUE(filter.isPathChangeAllowed("Mixing", nullptr, nullptr, 0, 0));
        return kResultOk;
    });
    EXPECT_CALL(impl, isPathChangeAllowed(_, _, _, _, _)).WillOnce(Return(true));
    // The test thread takes the first lock, refresh() the second and the nested question the
    // third, all on one thread.
    ASSERT_EQ(mutex.lock(), kResultOk);
    EXPECT_EQ(filter.refresh(), kResultOk);
    ASSERT_EQ(mutex.unlock(), kResultOk);

    // A recursive mutex becomes free only after as many unlocks as locks, so another thread can
    // take it only if both proxied calls released theirs.
    MutexHolder other(mutex);
    EXPECT_TRUE(other.holdsWithin(kPatience)) << "every lock was given back";
}

TEST_F(UserLevelTest, ExclusiveFilterServesTheModelFrameworkCheck)
{
    RecursiveMutex mutex("UserLevelFilter");
    auto& impl = m_bindings.nextUserLevelFilter();
    EXPECT_CALL(impl, initialize(_)).WillOnce(Return(kResultOk));
    ExclusiveUserLevelFilter filter;
    ASSERT_EQ(filter.initialize(kCollection, &mutex), kResultOk);

    // {depth, ids..., indexes...} of "Mixing" 2/5 at elements 0/3.
    const std::vector<uint32_t> address { 2, 2, 5, 0, 3 };
    // The packed address has to arrive split: depth 2, ids {2, 5} and indexes {0, 3}. The 9 is the
    // last argument of the check, passed through.
    EXPECT_CALL(impl, isPathChangeAllowed(::testing::StrEq("Mixing"), _, _, 2, 9))
        .WillOnce([](const char*, const uint32_t* ids, const uint32_t* indexes, uint32_t, uint32_t) {
            // Denies only when the second level is id 5 at element 3. A wrong split, such as
            // reading the indexes one place early, would give true and fail the test.
            return !(ids[1] == 5 && indexes[1] == 3);
        });
    ModelFramework::setUserLevelFilter(&filter);
    const bool allowed = ModelFramework::checkUserLevelForModelData("Mixing", address, 9);
    // The hook is global and points at a local filter, so it is cleared before the filter goes out
    // of scope. No ASSERT lies between setting and clearing it, so it cannot be skipped.
    ModelFramework::setUserLevelFilter(nullptr);
    EXPECT_FALSE(allowed);
}

} // namespace
