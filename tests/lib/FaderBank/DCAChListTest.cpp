/*
 * Exercises DCAChList against the shared surface model. Parameter writes go in through the model,
 * drain() has the model process them, and update() then rebuilds the lists and calls the
 * registered callbacks. The callbacks here record what they hear and can run an extra action from
 * inside the call. A second long-lived thread shows that bank callbacks are delivered on the
 * thread that registered them. Where a test uses initialize(), it does so once with success, since
 * a second call is refused.
 */
#include "support/SurfaceModel.h"

#include "FaderBank/faderbank_DCAChList.h"
#include "ZephraCore/ZephraChInfo.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using FaderBank::DCAChList;
using SurfaceTest::kFailed;
using SurfaceTest::SurfaceModel;
using ZEPHRA::ZephraChInfo;

const std::string kSelectedBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";

// Counts the calls. When the extra action is set it runs inside the call, so a test can change the
// registrations in the middle of a pass.
struct DataChanges : DCAChList::IDataChangeCallback {
    int32_t onDCAChListChanged() override
    {
        ++calls;
        if (then)
            then();
        return 0;
    }
    int calls = 0;
    std::function<void()> then;
};

// Keeps the bank numbers in the order they arrive, so a test can check both the value and how
// often it came.
struct BankChanges : DCAChList::IFaderBankChangedCallback {
    void onFaderBankChanged(int32_t bank) override
    {
        banks.push_back(bank);
        if (then)
            then();
    }
    std::vector<int32_t> banks;
    std::function<void()> then;
};

// For example "InputChannel", 3 and 0 give "/Mixing/InputChannel:3/DCAGroup:0/Assign:0".
std::string assignPath(const char* kind, int32_t channel, int32_t dca)
{
    return std::string("/Mixing/") + kind + ":" + std::to_string(channel) + "/DCAGroup:" + std::to_string(dca)
        + "/Assign:0";
}

// One thread for the whole program that runs the jobs given to it, one at a time: a callback is
// keyed by its thread's task id, so registration and update must run on the same thread.
class Worker {
public:
    Worker()
        : m_thread([this] { loop(); })
    {
    }
    ~Worker()
    {
        // The null job makes loop() return; without it join() would wait forever.
        run(nullptr);
        m_thread.join();
    }
    // Runs the job on the worker and waits for it; a null job ends the worker.
    void run(std::function<void()> job)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait releases the lock so that the worker can take the job, and ends once the worker
        // has cleared m_posted. The job is finished by then, so it may capture the caller's locals
        // by reference. A job must not call run() itself, because the worker holds m_mutex while
        // it runs.
        m_job = std::move(job);
        m_posted = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_posted; });
    }

private:
    void loop()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Both sides wait on the same condition variable, so the flag decides whether a
            // wake-up is meant for this side.
            m_changed.wait(lock, [this] { return m_posted; });
            // The job is moved into a local declared after the lock, so its captures are destroyed
            // while the lock is still held and before the caller can continue.
            const std::function<void()> job = std::move(m_job);
            if (job)
                job();
            m_posted = false;
            m_changed.notify_all();
            // The end of the job is reported first and the thread leaves afterwards, so that
            // run(nullptr) in the destructor returns and join() can follow.
            if (!job)
                return;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job;
    bool m_posted = false;
    // Declared last because members are built in this order: loop() starts at once and needs the
    // mutex, the condition variable and the flag.
    std::thread m_thread;
};

// Built at first use and joined at program exit, so the tests that use it share one thread and one
// task id.
Worker& worker()
{
    static Worker instance;
    return instance;
}

class DCAChListTest : public testing::Test {
protected:
    // The reset on both sides keeps values from passing between tests. It does not cover the DCA
    // assignments, so a test that writes them sets them back to 0 itself.
    void SetUp() override { model().reset(); }
    void TearDown() override { model().reset(); }
    static SurfaceModel& model() { return SurfaceModel::get(); }
};

TEST_F(DCAChListTest, ThisConsoleHasNoListsButUpdatesStillTellTheCallbacks)
{
    DCAChList lists;
    EXPECT_EQ(lists.listCount(), 0u);
    // A refused call does not use up the initialization: the call with a real collection below
    // still succeeds.
    EXPECT_EQ(lists.initialize(nullptr), kFailed);
    DataChanges changes;
    // Registered before initialize(), so that the update made inside it is counted.
    ASSERT_EQ(lists.addDataChangeCallback(&changes), 0);
    ASSERT_EQ(lists.initialize(&model().collection()), 0);
    EXPECT_EQ(changes.calls, 1) << "initialize updates a dirty list";
    EXPECT_EQ(lists.initialize(&model().collection()), kFailed);
    EXPECT_TRUE(lists.getMemberList(0).empty());
    // With no lists even index 0 is out of range: reading gives an empty list, rebuilding fails.
    EXPECT_EQ(lists.rebuildMembers(0), kFailed);

    EXPECT_EQ(lists.update(), 0);
    EXPECT_EQ(changes.calls, 1) << "nothing changed";
    model().set(assignPath("InputChannel", 3, 0), KVariant(1u));
    model().drain();
    EXPECT_TRUE(lists.isDirty()) << "an assignment below an observed node marks the lists";
    EXPECT_EQ(lists.update(), 0);
    EXPECT_EQ(changes.calls, 2);
    model().set(assignPath("InputChannel", 3, 0), KVariant(0u));
    model().drain();
}

TEST_F(DCAChListTest, RegistrationsAreRefusedTwiceAndWhenAbsent)
{
    DCAChList lists;
    DataChanges changes;
    BankChanges banks;
    EXPECT_EQ(lists.addDataChangeCallback(nullptr), kFailed);
    EXPECT_EQ(lists.removeDataChangeCallback(&changes), kFailed);
    EXPECT_EQ(lists.addDataChangeCallback(&changes), 0);
    EXPECT_EQ(lists.addDataChangeCallback(&changes), kFailed);
    EXPECT_EQ(lists.removeDataChangeCallback(&changes), 0);

    EXPECT_EQ(lists.addFaderBankChangedCallback(nullptr), kFailed);
    EXPECT_EQ(lists.removeFaderBankChangedCallback(&banks), kFailed);
    EXPECT_EQ(lists.addFaderBankChangedCallback(&banks), 0);
    int32_t fromOtherThread = 0;
    worker().run([&] { fromOtherThread = lists.addFaderBankChangedCallback(&banks); });
    // run() has waited for the job, so the result can be read here without a lock.
    EXPECT_EQ(fromOtherThread, kFailed) << "registered under any thread counts";
    EXPECT_EQ(lists.removeFaderBankChangedCallback(&banks), 0);
}

TEST_F(DCAChListTest, FaderBankCallbacksHearTheSelectedBankOnTheirOwnThreadOnly)
{
    DCAChList lists;
    BankChanges here;
    BankChanges there;
    ASSERT_EQ(lists.addFaderBankChangedCallback(&here), 0);
    // Bank 7 and 8 are passed as they are: 7 is the group bank, and the strip views read every
    // bank number up to 8 on opening; a 0 here would show the input bank under the group bank.
    for (uint32_t selected : { 0u, 1u, 6u, 7u, 8u }) {
        model().set(kSelectedBank, KVariant(selected));
        here.banks.clear();
        // initialize() is not called in this test, so the lists are marked dirty by hand instead
        // of through a parameter change.
        lists.markDirty();
        EXPECT_EQ(lists.update(), 0);
        EXPECT_EQ(here.banks, std::vector<int32_t> { static_cast<int32_t>(selected) });
        EXPECT_EQ(lists.update(), 0);
        EXPECT_EQ(here.banks.size(), 1u) << "at most once per rebuild";
    }

    worker().run([&] {
        ASSERT_EQ(lists.addFaderBankChangedCallback(&there), 0);
        lists.markDirty();
    });
    here.banks.clear();
    EXPECT_EQ(lists.update(), 0);
    EXPECT_EQ(here.banks.size(), 1u);
    EXPECT_TRUE(there.banks.empty()) << "an update on another thread does not deliver";
    // No new markDirty() comes before this. The update on the main thread left the worker's
    // delivery pending, so this one still hands over bank 8, the last value set in the loop.
    worker().run([&] { EXPECT_EQ(lists.update(), 0); });
    EXPECT_EQ(there.banks, std::vector<int32_t> { 8 });
    // Removal is not tied to the thread: the worker registered this callback and the main thread
    // takes it out.
    EXPECT_EQ(lists.removeFaderBankChangedCallback(&there), 0);
}

TEST_F(DCAChListTest, ACallbackRemovedDuringAPassIsNotCalled)
{
    DCAChList lists;
    DataChanges firstChange;
    DataChanges secondChange;
    BankChanges firstBank;
    BankChanges secondBank;
    firstChange.then = [&] { lists.removeDataChangeCallback(&secondChange); };
    // The bank callback removes its neighbour and then itself, so the pass must survive losing the
    // very entry it is calling. Both cases rely on the first callback being called before the
    // second.
    firstBank.then = [&] {
        lists.removeFaderBankChangedCallback(&secondBank);
        lists.removeFaderBankChangedCallback(&firstBank);
    };
    ASSERT_EQ(lists.addDataChangeCallback(&firstChange), 0);
    ASSERT_EQ(lists.addDataChangeCallback(&secondChange), 0);
    ASSERT_EQ(lists.addFaderBankChangedCallback(&firstBank), 0);
    ASSERT_EQ(lists.addFaderBankChangedCallback(&secondBank), 0);
    lists.markDirty();
    EXPECT_EQ(lists.update(), 0);
    EXPECT_EQ(firstChange.calls, 1);
    EXPECT_EQ(secondChange.calls, 0);
    EXPECT_EQ(firstBank.banks.size(), 1u);
    EXPECT_TRUE(secondBank.banks.empty());

    // Once the lock is gone the lists work unlocked.
    EXPECT_EQ(lists.finalize(), 0);
    lists.markDirty();
    EXPECT_EQ(lists.update(), 0);
    // The data callback outlives finalize(), so the count goes from 1 to 2. Its action tries to
    // remove secondChange a second time and ignores the result.
    EXPECT_EQ(firstChange.calls, 2);
}

TEST_F(DCAChListTest, MembersFollowTheAssignmentsWithAStereoPairListedOnce)
{
    // Explicit counts give the object lists to fill, unlike the default constructor. Eight DCAs
    // make 0 to 7 valid, which is why index 8 below reads as empty and cannot be rebuilt.
    DCAChList::ChannelCounts counts;
    counts.dcas = 8;
    counts.inputs = 16;
    counts.stereoInputs = 2;
    counts.fxReturns = 4;
    DCAChList lists(counts);
    const char* const writes[][2]
        = { { "InputChannel", "3" }, { "StInChannel", "0" }, { "StInChannel", "1" }, { "FxRtnChannel", "3" } };
    for (const auto& write : writes)
        model().set(assignPath(write[0], std::stoi(write[1]), 0), KVariant(1u));
    model().set(assignPath("InputChannel", 5, 7), KVariant(1u));
    // The assignments are written first, so the update inside initialize() already finds them.
    ASSERT_EQ(lists.initialize(&model().collection()), 0);

    // Input 3 becomes (3, 3), and stereo inputs 0 and 1, both assigned, become the single entry
    // (5, 0).
    const std::vector<ZephraChInfo> expected = { ZephraChInfo(3, 3), ZephraChInfo(5, 0) };
    EXPECT_EQ(lists.getMemberList(0), expected) << "FX return 3 is the right side: only left sides are read";
    EXPECT_EQ(lists.getMemberList(7), std::vector<ZephraChInfo> { ZephraChInfo(3, 5) });
    EXPECT_TRUE(lists.getMemberList(1).empty());
    EXPECT_TRUE(lists.getMemberList(8).empty());
    EXPECT_EQ(lists.rebuildMembers(8), kFailed);

    for (const auto& write : writes)
        model().set(assignPath(write[0], std::stoi(write[1]), 0), KVariant(0u));
    model().set(assignPath("InputChannel", 5, 7), KVariant(0u));
    // rebuildMembers() reads the assignments as they stand now, so the list empties although
    // drain() has not run yet.
    EXPECT_EQ(lists.rebuildMembers(0), 0);
    EXPECT_TRUE(lists.getMemberList(0).empty());
    model().drain();
}

} // namespace
