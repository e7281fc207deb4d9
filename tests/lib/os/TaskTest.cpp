/*
 * Drives tasks of the OS layer through their life, from creation, start, wake and wait to
 * terminate, exit and delete, and checks the ids handed to threads the layer did not create. In
 * the usual pattern a test gives a lambda to createTask or runTask, the body stores what it saw in
 * captured locals, and a raised Signal tells the test thread that they may be read. Tests that end
 * a task through osTerminateTask or osFinalize need no Signal, because they expect those calls to
 * return after the body has ended. The rules for waiting are a table of cases run through one
 * body.
 */
#include "OsLayerFixture.h"

#include "os/TaskWakeHold.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <ostream>
#include <pthread.h>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

void doNothing(void*) { }

// The tests create this task but do not start it, so it takes up an id without having a thread.
const OSTaskDescriptor kIdleTask { 0, 0, &doNothing, 0, 0, 0, 0, "Idle" };

uint16_t createIdleTask()
{
    uint16_t id = 0;
    EXPECT_EQ(OS_OK, osCreateTask(&id, &kIdleTask));
    return id;
}

// Whether creation hands out the id again within the test's patience; ids
// above it are held meanwhile so that the id is the highest free one.
bool idComesBack(uint16_t id)
{
    // Creation hands out the highest free id, so the loop works downwards. With 9, 8 and 6 free
    // while 7 is still taken, it gets 9 and 8 and keeps them, then gets 6, deletes it and asks
    // again. Once 7 is free, 7 comes before 6 and the loop ends.
    std::vector<uint16_t> held;
    bool cameBack = false;
    // The id has to be polled for, because a task's thread may still be finishing when its
    // deletion has already returned.
    const auto giveUp = steady_clock::now() + kPatience;
    while (!cameBack && steady_clock::now() < giveUp) {
        const uint16_t next = createIdleTask();
        cameBack = next == id;
        if (next > id) {
            held.push_back(next);
            continue;
        }
        // Reached for the id itself as well as for lower ones, so an id that came back is free
        // again when the function returns.
        EXPECT_EQ(OS_OK, osDeleteTask(next));
        std::this_thread::sleep_for(milliseconds(1));
    }
    for (uint16_t heldId : held)
        EXPECT_EQ(OS_OK, osDeleteTask(heldId));
    return cameBack;
}

using Task = OsLayerFixture;

TEST_F(Task, RunsOnItsOwnThreadAndFindsItsOwnId)
{
    uint16_t seenId = 0;
    std::thread::id seenThread;
    Signal done;
    const uint16_t id = runTask([&] {
        EXPECT_EQ(OS_OK, osGetTaskId(&seenId));
        seenThread = std::this_thread::get_id();
        done.raise();
    });
    ASSERT_TRUE(done.waitFor(kPatience));
    // Compared here and not in the body, which can run before runTask has returned and given id
    // its value.
    EXPECT_EQ(id, seenId);
    EXPECT_NE(std::this_thread::get_id(), seenThread);

    // Its entry has returned: terminating only closes the thread.
    EXPECT_EQ(OS_OK, osTerminateTask(id));
    EXPECT_EQ(OS_OK, osDeleteTask(id));
}

TEST_F(Task, GetsAtLeastAMebibyteOfStackWhateverItAsks)
{
    size_t stackSize = 0;
    Signal done;
    runTask([&] { // the fixture asks for 4096 bytes
        pthread_attr_t attributes;
        // A failing ASSERT inside a lambda leaves just the lambda: done is then not raised, and
        // the wait below fails as well.
        ASSERT_EQ(0, pthread_getattr_np(pthread_self(), &attributes));
        EXPECT_EQ(0, pthread_attr_getstacksize(&attributes, &stackSize));
        pthread_attr_destroy(&attributes);
        done.raise();
    });
    ASSERT_TRUE(done.waitFor(kPatience));
    EXPECT_GE(stackSize, 1024u * 1024u);
}

// Seen in debuggers and in /proc/<pid>/task/<tid>/comm, which keep 15 bytes.
TEST_F(Task, ItsThreadCarriesTheTaskName)
{
    // The last row has 18 letters, of which the thread keeps the first 15, A to O.
    const std::vector<std::pair<const char*, std::string>> rows
        = { { "System", "System" }, { "DeviceControl", "DeviceControl" }, { "ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNO" } };
    for (const auto& [taskName, threadName] : rows) {
        char seen[32] = {};
        Signal done;
        const uint16_t id = createTask(
            [&] {
                EXPECT_EQ(0, pthread_getname_np(pthread_self(), seen, sizeof seen));
                done.raise();
            },
            taskName);
        ASSERT_EQ(OS_OK, startTask(id));
        ASSERT_TRUE(done.waitFor(kPatience));
        EXPECT_EQ(std::string(seen), threadName) << taskName;
    }
}

// ---- Waiting for task events ----------------------------------------------

struct WaitCase {
    // Becomes the end of the test's name through waitName, so it must be unique in the table and
    // made of letters and digits.
    std::string name;
    // With 0 the wake before the start is left out.
    uint32_t bitsBeforeWait;
    uint32_t wantedBits;
    uint32_t timeoutMs;
    int32_t expectedResult;
    // What the wait writes to its output. A stop request shows in the result and not in these
    // bits.
    uint32_t expectedBits;
    uint32_t bitsLeftAfter; // seen by a later test-only wait for every bit
};

// googletest finds this overload by its name and argument type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const WaitCase& row, std::ostream* out)
{
    *out << row.name;
}

std::string waitName(const ::testing::TestParamInfo<WaitCase>& info)
{
    return info.param.name;
}

class TaskWait : public OsLayerFixture, public ::testing::WithParamInterface<WaitCase> { };

// The body waits twice. The first wait is the row's own; the second asks for every bit with
// time-out 0 and so shows what the first one left behind without blocking.
TEST_P(TaskWait, ReturnsAndClearsEverySetBit)
{
    const WaitCase& row = GetParam();
    int32_t result = 0, laterResult = 0;
    // Starting from 0xDEAD proves that a wait writes its output even when it fails: the rows that
    // expect 0 would otherwise still see 0xDEAD.
    uint32_t bits = 0xDEAD, laterBits = 0xDEAD;
    Signal done;
    const uint16_t id = createTask([&] {
        result = osWaitTaskEvent(&bits, row.wantedBits, row.timeoutMs);
        laterResult = osWaitTaskEvent(&laterBits, 0xFFFFFFFF, 0);
        done.raise();
    });
    // Setting the bits before the start avoids a race, since the first wait is sure to find them.
    if (row.bitsBeforeWait) {
        ASSERT_EQ(OS_OK, osWakeTask(id, row.bitsBeforeWait)); // a dormant task collects bits too
    }
    ASSERT_EQ(OS_OK, startTask(id));
    ASSERT_TRUE(done.waitFor(kPatience));

    EXPECT_EQ(row.expectedResult, result);
    EXPECT_EQ(row.expectedBits, bits);
    EXPECT_EQ(row.bitsLeftAfter, laterBits);
    // If no bits are left, the second wait has to time out. In UnwantedBitsWaitTheirTurn 0x40000
    // is set and 0x20000 wanted: the first wait gives OS_E_NOT_MET with 0, the second OS_OK with
    // 0x40000.
    EXPECT_EQ(row.bitsLeftAfter ? OS_OK : OS_E_NOT_MET, laterResult);
    EXPECT_EQ(OS_OK, osDeleteTask(id));
}

constexpr uint32_t kStop = OS_TASK_STOP_REQUEST;

// A successful wait takes the unwanted bits too: 0x80000 is wanted in the first row, but 0xC0000
// comes out and nothing stays. A stop request wins over the wanted bits and is used up by the wait
// that reports it, as the second wait of those rows finds nothing.
INSTANTIATE_TEST_SUITE_P(Cases, TaskWait,
    ::testing::Values(
        // name, bits before, wanted, time-out, result, bits out, bits left after
        WaitCase { "WantedBitBringsUnwantedOneAlong", 0xC0000, 0x80000, OS_WAIT_FOREVER, OS_OK, 0xC0000, 0 },
        WaitCase { "TimeOutZeroAnswersAtOnce", 0, 0x20000, 0, OS_E_NOT_MET, 0, 0 },
        WaitCase { "UnwantedBitsWaitTheirTurn", 0x40000, 0x20000, 0, OS_E_NOT_MET, 0, 0x40000 },
        WaitCase { "StopRequestAnswersAnyWait", kStop | 0x20000, 0x80000, 0, OS_E_STOP_REQUESTED, 0x20000, 0 },
        WaitCase { "StopRequestAlone", kStop, 0, OS_WAIT_FOREVER, OS_E_STOP_REQUESTED, 0, 0 },
        WaitCase { "NothingWantedWaitsOnlyForStop", 0x20000, 0, 0, OS_E_NOT_MET, 0, 0x20000 },
        WaitCase { "ShortTimeOutExpires", 0, 0x20000, 20, OS_E_NOT_MET, 0, 0 },
        WaitCase { "LowBitsWorkToo", 0x1, 0x1, 0, OS_OK, 0x1, 0 }),
    waitName);

TEST_F(Task, AWakeWithUnwantedBitsDoesNotEndTheWait)
{
    int32_t result = 0;
    uint32_t bits = 0;
    Signal done;
    const uint16_t id = runTask([&] {
        result = osWaitTaskEvent(&bits, 0x20000, OS_WAIT_FOREVER);
        done.raise();
    });
    // This bit is kept although it does not end the wait, so it comes out with the wanted one:
    // 0x40000 | 0x20000 = 0x60000.
    ASSERT_EQ(OS_OK, osWakeTask(id, 0x40000));
    // The outcome does not depend on whether the task has reached its wait by now, because bits
    // set earlier are collected for it.
    EXPECT_FALSE(done.waitFor(milliseconds(50)));
    ASSERT_EQ(OS_OK, osWakeTask(id, 0x20000));
    ASSERT_TRUE(done.waitFor(kPatience));
    EXPECT_EQ(OS_OK, result);
    EXPECT_EQ(0x60000u, bits);
}

// Whether the thread (0: not known yet) sleeps in the kernel.
bool isAsleep(pid_t thread)
{
    if (thread == 0)
        return false;
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The line reads like "77 (name) S 1 ...", with the state two characters after the closing
    // bracket. The search runs from the end because a thread name may itself contain brackets. If
    // the thread is gone the line stays empty, nothing is found and the answer is false.
    const size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S';
}

// A thread holding its wakes sets the bits at once and signals each waiting task when its
// outermost hold ends: no task misses its wake, however many were woken and however often.
TEST_F(Task, WakesHeldByAThreadReachEveryWaitingTaskWhenTheHoldEnds)
{
    // Shared between the vector and the task's lambda, so that a task still running after a failed
    // ASSERT has left the test writes to living memory.
    struct Waiter {
        // Atomic because the test thread polls it while the task runs; bits is read after done and
        // needs no such care.
        std::atomic<pid_t> thread { 0 };
        uint32_t bits = 0;
        Signal done;
    };
    for (const size_t taskCount : { size_t { 1 }, size_t { 20 } }) { // 20: more than a hold keeps
        std::vector<std::shared_ptr<Waiter>> waiters;
        std::vector<uint16_t> ids;
        for (size_t i = 0; i < taskCount; ++i) {
            auto waiter = std::make_shared<Waiter>();
            waiters.push_back(waiter);
            ids.push_back(runTask([waiter] {
                // The kernel's thread id, which names the directory under /proc that isAsleep
                // reads; pthread_self gives a different kind of value.
                waiter->thread = static_cast<pid_t>(syscall(SYS_gettid));
                EXPECT_EQ(OS_OK, osWaitTaskEvent(&waiter->bits, 0x2, OS_WAIT_FOREVER));
                waiter->done.raise();
            }));
        }
        // Asleep, all at once, they wait for their wakes: none holds the layer's lock then.
        const auto giveUp = steady_clock::now() + kPatience;
        while (!std::all_of(waiters.begin(), waiters.end(),
            [](const std::shared_ptr<Waiter>& waiter) { return isAsleep(waiter->thread.load()); })) {
            ASSERT_LT(steady_clock::now(), giveUp);
            std::this_thread::yield();
        }
        {
            const TaskWakeHold outer;
            for (const uint16_t id : ids)
                ASSERT_EQ(OS_OK, osWakeTask(id, 0x1));
            // Both holds end at the same closing brace, inner first. The end of the inner one must
            // not signal yet, as outer still holds the wakes.
            const TaskWakeHold inner;
            for (const uint16_t id : ids)
                ASSERT_EQ(OS_OK, osWakeTask(id, 0x2));
        }
        for (size_t i = 0; i < taskCount; ++i) {
            ASSERT_TRUE(waiters[i]->done.waitFor(kPatience)) << "task " << i << " of " << taskCount;
            // Both wakes show up, 0x1 | 0x2 = 0x3, although the task waited for 0x2 alone.
            EXPECT_EQ(0x3u, waiters[i]->bits);
            EXPECT_EQ(OS_OK, osDeleteTask(ids[i]));
        }
    }
}

TEST_F(Task, WaitAndExitAreOnlyForTasksOfTheLayer)
{
    uint32_t bits = 0xDEAD;
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osWaitTaskEvent(&bits, 0x20000, 0));
    // The refused wait still clears its output.
    EXPECT_EQ(0u, bits);
    // Called from the test's own thread, which must get an error back and go on running.
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osExitTask());
}

// ---- Start, terminate, exit and delete ---------------------------------------

TEST_F(Task, StartsOnceAndTerminatesOnlyARunningTask)
{
    // Captures nothing, because the task is still waiting when this function returns and its
    // locals are gone.
    const uint16_t id = createTask([] {
        uint32_t bits = 0;
        EXPECT_EQ(OS_E_STOP_REQUESTED, osWaitTaskEvent(&bits, 0x20000, OS_WAIT_FOREVER));
    });
    EXPECT_EQ(OS_E_WRONG_STATE, osTerminateTask(id)) << "dormant";
    EXPECT_EQ(OS_OK, startTask(id));
    EXPECT_EQ(OS_E_WRONG_STATE, startTask(id)) << "already started";
    // Finalising the layer stops it.
}

TEST_F(Task, TerminateStopsAWaitingTaskAndReturnsOnceItHasEnded)
{
    std::atomic<int32_t> result { 0 };
    std::atomic<bool> ended { false };
    const uint16_t id = runTask([&] {
        uint32_t bits = 0;
        result = osWaitTaskEvent(&bits, 0x20000, OS_WAIT_FOREVER);
        // Keeps the body running for a while after its wait, so that an osTerminateTask returning
        // too early would find ended still false.
        std::this_thread::sleep_for(milliseconds(30));
        ended = true;
    });
    ASSERT_EQ(OS_OK, osTerminateTask(id));
    EXPECT_TRUE(ended);
    EXPECT_EQ(OS_E_STOP_REQUESTED, result);

    EXPECT_EQ(OS_E_WRONG_STATE, osTerminateTask(id)) << "no thread left";
    EXPECT_EQ(OS_E_WRONG_STATE, startTask(id)) << "a task starts only once";
    EXPECT_EQ(OS_OK, osDeleteTask(id));
}

// The body blocks in read, which a wake from the layer cannot end. Terminating calls the notifier,
// which writes one byte, so read returns 1 and the body ends. If the stop comes before the task
// has reached read, the byte waits in the pipe.
TEST_F(Task, TerminateReachesATaskWaitingOutsideTheLayerThroughItsNotifier)
{
    int pipeEnds[2] = { -1, -1 };
    ASSERT_EQ(0, pipe(pipeEnds));
    const uint16_t id = createTask([&] {
        char signal = 0;
        EXPECT_EQ(1, read(pipeEnds[0], &signal, 1)); // no timeout: only the notifier ends it
    });
    const auto notify = [](void* writeEnd) { EXPECT_EQ(1, write(*static_cast<int*>(writeEnd), "x", 1)); };
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osSetTaskStopNotifier(0, notify, &pipeEnds[1]));
    // Set before the start, so the task does not run without its notifier. The layer is given the
    // address of pipeEnds[1], which has to stay valid until the task has been terminated.
    ASSERT_EQ(OS_OK, osSetTaskStopNotifier(id, notify, &pipeEnds[1]));
    ASSERT_EQ(OS_OK, startTask(id));
    EXPECT_EQ(OS_OK, osTerminateTask(id));
    EXPECT_EQ(OS_OK, osDeleteTask(id));
    EXPECT_EQ(OS_E_NOT_CREATED, osSetTaskStopNotifier(id, notify, &pipeEnds[1]));
    // Closed after the terminate has returned, when neither the read nor the notifier can be using
    // the pipe.
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

// A task waiting for its own end would wait forever, so the call has to refuse and return.
TEST_F(Task, CannotTerminateItself)
{
    int32_t result = 0;
    Signal done;
    runTask([&] {
        uint16_t self = 0;
        EXPECT_EQ(OS_OK, osGetTaskId(&self));
        result = osTerminateTask(self);
        done.raise();
    });
    ASSERT_TRUE(done.waitFor(kPatience));
    EXPECT_EQ(OS_E_WRONG_STATE, result);
}

TEST_F(Task, ExitEndsTheThreadAndLeavesTheTaskDormant)
{
    std::atomic<bool> ranOn { false };
    Signal unwound;
    // Its destructor raises the signal when the body's stack is unwound, which shows that
    // osExitTask runs destructors on its way out. Had the call returned, ranOn would be set before
    // the destructor ran, so checking ranOn after the signal is conclusive.
    struct UnwindWitness {
        Signal& signal;
        ~UnwindWitness() { signal.raise(); }
    };
    const uint16_t id = runTask([&] {
        UnwindWitness witness { unwound };
        osExitTask();
        ranOn = true;
    });
    ASSERT_TRUE(unwound.waitFor(kPatience));
    EXPECT_FALSE(ranOn);

    EXPECT_EQ(OS_E_WRONG_STATE, osTerminateTask(id)) << "dormant";
    EXPECT_EQ(OS_E_WRONG_STATE, startTask(id)) << "the thread handle is kept";
    EXPECT_EQ(OS_OK, osDeleteTask(id));
    // The signal came from a thread that was still unwinding, so the id may take a moment to
    // become free.
    EXPECT_TRUE(idComesBack(id));
}

// The task gets no stop request and sits in its wait until the delete gives up after five seconds
// and closes the wake-up event. The body then stays alive on purpose, so the test can look at the
// id of a thread whose task no longer exists.
TEST_F(Task, DeleteWaitsFiveSecondsWithoutStallingTheLayerAndKeepsTheIdWhileTheThreadRuns)
{
    std::atomic<int32_t> waitResult { 0 }, laterWaitResult { 0 }, idResult { -1 };
    std::atomic<uint16_t> idAfterOthersCame { 0 };
    // These order the two threads: the task reports that its wait is over, the test fills the
    // table, the task asks for its id, and the test lets it end.
    Signal waitReturned, othersCreated, asked, release;
    const uint16_t id = runTask([&] {
        uint32_t bits = 0;
        waitResult = osWaitTaskEvent(&bits, 0x20000, OS_WAIT_FOREVER);
        laterWaitResult = osWaitTaskEvent(&bits, 0x20000, 0);
        waitReturned.raise();
        othersCreated.waitFor(kPatience);
        uint16_t self = 0;
        idResult = osGetTaskId(&self);
        idAfterOthersCame = self;
        asked.raise();
        release.waitFor(kPatience); // still running after its task is gone
    });

    // Taken before the delete, so deleteTook covers the whole call; the limit below leaves 100 ms
    // of slack under five seconds.
    const auto started = steady_clock::now();
    // Another call made while the delete waits ends before the delete does (not timed: a busy
    // machine may run the other thread late, but not five seconds late).
    std::atomic<bool> otherCallDone { false };
    std::thread otherCaller([&] {
        // Gives the delete time to begin its wait, so that the event flag is created in the middle
        // of it.
        std::this_thread::sleep_for(milliseconds(100));
        uint16_t flag = 0;
        const OSEventFlagDescriptor descriptor { 0, 0, 0, "Meanwhile" };
        EXPECT_EQ(OS_OK, osCreateEventFlag(&flag, &descriptor));
        otherCallDone = true;
    });

    EXPECT_EQ(OS_OK, osDeleteTask(id));
    // Copied before the join, after which the flag would be true in either case.
    const bool otherCallDoneMeanwhile = otherCallDone;
    const auto deleteTook = steady_clock::now() - started;
    otherCaller.join();
    EXPECT_GE(deleteTook, milliseconds(4900));
    EXPECT_TRUE(otherCallDoneMeanwhile) << "the delete held the layer's lock while waiting";

    ASSERT_TRUE(waitReturned.waitFor(kPatience));
    EXPECT_EQ(OS_E_SYSTEM, waitResult) << "its wake-up event was closed under the wait";
    EXPECT_EQ(OS_E_NOT_CREATED, laterWaitResult);

    // While the old thread still runs, its id is not handed out at all.
    std::vector<uint16_t> handedOut;
    // Creates tasks until the layer refuses, so that an id free for use must turn up in handedOut.
    uint16_t next = 0;
    while (osCreateTask(&next, &kIdleTask) == OS_OK)
        handedOut.push_back(next);
    EXPECT_EQ(std::find(handedOut.begin(), handedOut.end(), id), handedOut.end());
    EXPECT_EQ(OS_MAX_TASKS - 10u, handedOut.size()) << "only its id is held back";
    // The old thread keeps its id, which no new task shares.
    othersCreated.raise();
    ASSERT_TRUE(asked.waitFor(kPatience));
    EXPECT_EQ(OS_OK, idResult);
    EXPECT_EQ(id, idAfterOthersCame);
    // The table has to be emptied first: idComesBack creates tasks itself and would fail on a full
    // one.
    for (uint16_t created : handedOut)
        ASSERT_EQ(OS_OK, osDeleteTask(created));

    // Lets the old thread end, which is what frees its id.
    release.raise();
    EXPECT_TRUE(idComesBack(id));
}

TEST_F(Task, FinalizeStopsRunningTasks)
{
    std::atomic<int32_t> result { 0 };
    runTask([&] {
        uint32_t bits = 0;
        result = osWaitTaskEvent(&bits, 0x20000, OS_WAIT_FOREVER);
    });
    ASSERT_EQ(OS_OK, osFinalize());
    // Can be read without a Signal because osFinalize returns after the stopped body has stored
    // its result.
    EXPECT_EQ(OS_E_STOP_REQUESTED, result);
    // Leaves the layer initialised, as the test found it.
    ASSERT_EQ(OS_OK, osInitialize());
}

// ---- Ids of foreign threads --------------------------------------------------

TEST_F(Task, AForeignThreadKeepsItsOwnId)
{
    uint16_t first = 0, second = 0, other = 0;
    ASSERT_EQ(OS_OK, osGetTaskId(&first));
    ASSERT_EQ(OS_OK, osGetTaskId(&second));
    EXPECT_EQ(first, second);
    EXPECT_GE(first, OS_FOREIGN_TASK_ID_BASE);

    // The calling thread is alive and holds its id meanwhile, so the new thread must get a
    // different one.
    std::thread([&] { EXPECT_EQ(OS_OK, osGetTaskId(&other)); }).join();
    EXPECT_NE(first, other);
    EXPECT_GE(other, OS_FOREIGN_TASK_ID_BASE);

    ASSERT_EQ(OS_OK, osFinalize()); // slots outlive the layer's tables
    ASSERT_EQ(OS_OK, osInitialize());
    ASSERT_EQ(OS_OK, osGetTaskId(&second));
    EXPECT_EQ(first, second);
}

TEST_F(Task, ShortLivedThreadsGiveTheirIdsBack)
{
    // Three times as many threads as slots, one after the other: each ended thread frees its id.
    std::set<uint16_t> ids;
    for (int thread = 0; thread < 3 * OS_MAX_FOREIGN_THREADS; ++thread) {
        uint16_t id = 0, again = 0;
        int32_t result = -1, second = -1;
        // Joined before the next one starts, so no two of these threads live at once.
        std::thread([&] {
            result = osGetTaskId(&id);
            second = osGetTaskId(&again);
        }).join();
        // If ended threads kept their slots, this would fail at the latest when the slots ran out,
        // well before the loop ends.
        ASSERT_EQ(OS_OK, result) << "thread " << thread;
        ASSERT_EQ(OS_OK, second);
        EXPECT_EQ(id, again) << "a thread keeps its id while it lives";
        ids.insert(id);
    }
    EXPECT_LT(ids.size(), static_cast<size_t>(OS_MAX_FOREIGN_THREADS)) << "ids came back";
}

// Holds every free slot with living threads; exits 0 when one more thread is refused with id 0,
// each held id was distinct, and a thread started after the holders ended gets an id again.
[[noreturn]] void holdEveryForeignSlot()
{
    // Guards settled and finish. A waiting holder releases it but stays alive, and so keeps its
    // slot while the next one starts.
    std::mutex mutex;
    std::condition_variable changed;
    bool finish = false;
    int settled = 0;
    // One entry more than there are slots, for the holder that is to be refused. The size is fixed
    // here because the threads write into the elements.
    std::vector<uint16_t> ids(OS_MAX_FOREIGN_THREADS + 1, 0);
    std::vector<int32_t> results(OS_MAX_FOREIGN_THREADS + 1, -1);
    std::vector<std::thread> holders;
    for (int index = 0; index <= OS_MAX_FOREIGN_THREADS; ++index) {
        holders.emplace_back([&, index] {
            std::unique_lock<std::mutex> hold(mutex);
            results[index] = osGetTaskId(&ids[index]);
            ++settled;
            changed.notify_all();
            changed.wait(hold, [&] { return finish; });
        });
        std::unique_lock<std::mutex> hold(mutex);
        // Starting the holders one at a time makes them take slots in index order, so it is the
        // last that finds none left.
        changed.wait(hold, [&] { return settled == index + 1; });
    }
    {
        // Under the lock, finish cannot change between a holder's check and its sleep, which would
        // lose the notification. The block ends before the joins because each holder needs the
        // mutex to leave its wait.
        std::lock_guard<std::mutex> hold(mutex);
        finish = true;
    }
    changed.notify_all();
    for (std::thread& holder : holders)
        holder.join();

    const int refused = static_cast<int>(std::count(results.begin(), results.end(), OS_NO_FOREIGN_SLOT));
    // Leaves out the last holder, whose id is the 0 of a refusal.
    const std::set<uint16_t> distinct(ids.begin(), ids.end() - 1);
    const bool lastRefused = results.back() == OS_NO_FOREIGN_SLOT && ids.back() == 0;
    uint16_t later = 0;
    int32_t laterResult = -1;
    std::thread([&] { laterResult = osGetTaskId(&later); }).join();
    // Ends the process, as the death test reads the verdict from the exit code: 0 if each
    // condition holds, otherwise 1.
    std::exit(refused == 1 && lastRefused && distinct.size() == OS_MAX_FOREIGN_THREADS && laterResult == OS_OK ? 0 : 1);
}

using ForeignThreadDeathTest = OsLayerFixture;

// The slot count must start from zero. In the process of the other tests the main thread may
// already hold a slot, and then two holders would be refused instead of one. googletest also runs
// suites whose names end in DeathTest ahead of the rest.
TEST_F(ForeignThreadDeathTest, AHundredLivingThreadsHoldEverySlot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process with no slot taken
    EXPECT_EXIT(holdEveryForeignSlot(), ::testing::ExitedWithCode(0), "");
}

} // namespace
