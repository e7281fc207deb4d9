/*
 * Tests one thread object from initialisation to release: its states, message ring, user events,
 * ticks, log and private heap. Initialisation returns before the thread has settled, so nearly
 * every test first waits for STOP, while start, pause, stop and release themselves wait for the
 * new state. Work that must happen on the thread's task goes through runOnThread, which also
 * forces a round of its loop. Tests on a full ring hold the thread inside a hook with a gate, so
 * that the number of waiting messages is known.
 */
#include "TmsTestSupport.h"

#include "TMS/SystemMessage.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadRepository.h"
#include "os/os.h"

#include <atomic>
#include <thread>

using namespace TMS;
using namespace TmsTest;

namespace {

using ThreadTest = TmsFixture;

// Gives a message of the user kind without parameters. The id is what the receiving thread
// records, so it shows which messages arrived and in what order.
AbstractMessage userMessage(int32_t id)
{
    AbstractMessage message;
    message.prepare(AbstractMessage::KIND_USER, id);
    return message;
}

// Polls because the thread changes its state on its own task. It is needed after init, and
// wherever no waiting request was made.
bool reaches(AbstractThread& thread, int32_t state)
{
    return eventually([&] { return thread.getStatus() == state; });
}

TEST_F(ThreadTest, LifeCycleRunsThroughItsStatesAndLogsEachStep)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Worker"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    ASSERT_EQ(thread.start(AbstractMessage::emptyParameters()), 0);
    // No polling is needed here, because the request returns only after the thread has taken the
    // new state.
    EXPECT_EQ(thread.getStatus(), AbstractThread::RUN);
    ASSERT_EQ(thread.pause(AbstractMessage::emptyParameters()), 0);
    EXPECT_EQ(thread.getStatus(), AbstractThread::PAUSE);
    ASSERT_EQ(thread.stop(AbstractMessage::emptyParameters()), 0);
    EXPECT_EQ(thread.getStatus(), AbstractThread::STOP);
    ASSERT_EQ(thread.release(), 0);

    EXPECT_EQ(thread.getStatus(), AbstractThread::UNINITIALIZED);
    EXPECT_EQ(thread.getName(), nullptr);
    // The ids go back to 0xFFFF and the name to null, so nothing in the object still points to the
    // task that has ended.
    EXPECT_EQ(thread.getTaskId(), 0xFFFF);
    EXPECT_EQ(thread.getUserEventFlagId(), 0xFFFF);
    EXPECT_TRUE(ThreadRepository::findThread("Worker")->isNull());
}

TEST_F(ThreadTest, HookLinesAppearInOrder)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Worker"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    ASSERT_EQ(thread.start(AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(userMessage(7).sendTo("Worker"), 0);
    // Sending only puts the message into the ring. The log is read after the thread has recorded
    // the id, as its last line could still be missing otherwise.
    ASSERT_TRUE(eventually([&] { return thread.userMessageIds().size() == 1; }));
    const std::vector<std::string> expected {
        "[i] AbstractThread[Worker] - onChangeStatus(OPENING)\n",
        "[i] AbstractThread[Worker] - onInitialize\n",
        "[i] AbstractThread[Worker] - onChangeStatus(STOP)\n",
        "[i] AbstractThread[Worker] - onChangeStatus(RUN)\n",
        "[i] AbstractThread[Worker] - onReceiveMessage(USER:7)\n",
    };
    // The complete log is compared, so an extra line at start-up breaks this test as well as a
    // missing one.
    EXPECT_EQ(logLines(thread), expected);
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, ReleasedThreadCanBeInitialisedAgain)
{
    TestThread thread;
    ASSERT_EQ(thread.init("First"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    ASSERT_EQ(thread.release(), 0);
    // The last two arguments are the stage and the tick interval in milliseconds. The same object
    // takes a new name and a new interval after its release.
    ASSERT_EQ(thread.init("Second", 0, 100), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    EXPECT_STREQ(thread.getName(), "Second");
    EXPECT_EQ(ThreadRepository::findThread("Second"), &thread);
    EXPECT_TRUE(logContains(thread, "[i] AbstractThread[Second] - onInitialize\n"));
    EXPECT_FALSE(logContains(thread, "First")) << "the log was emptied by the release";
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, InitializeChecksNameAndState)
{
    TestThread thread;
    // A refused name leaves the object unused, so the proper initialisation below still works on
    // it.
    EXPECT_EQ(thread.init(""), TMS_E_BAD_ARGUMENT);
    EXPECT_EQ(thread.init(nullptr), TMS_E_BAD_ARGUMENT);
    ASSERT_EQ(thread.init("Once"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    ASSERT_EQ(thread.start(AbstractMessage::emptyParameters()), 0);
    // The second call must change nothing: the old name and the RUN state are still there.
    EXPECT_EQ(thread.init("Twice"), TMS_ALREADY_INITIALIZED);
    EXPECT_STREQ(thread.getName(), "Once");
    EXPECT_EQ(thread.getStatus(), AbstractThread::RUN);
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, RequestsToAThreadThatWasNeverInitialisedFailAtOnce)
{
    TestThread thread;
    m_Console.clear();
    // Its ring has no lock yet.
    EXPECT_EQ(thread.start(AbstractMessage::emptyParameters()), TMS_E_NOT_AVAILABLE);
    EXPECT_EQ(thread.release(), TMS_E_NOT_AVAILABLE);
    const std::string console = m_Console.text();
    // The name is empty because the thread never got one. The caller appears as NullThread because
    // the test's own task is not a thread of the system.
    EXPECT_NE(
        console.find("[E] AbstractThread[]::sendMessage (call from [NullThread]) - Ignored!\n"), std::string::npos);
    EXPECT_NE(console.find("[E] AbstractThread[]::start - Cannot send 'start request'!\n"), std::string::npos);
    EXPECT_NE(console.find("[E] AbstractThread[]::release - Cannot send 'release request'!\n"), std::string::npos);
}

TEST_F(ThreadTest, StatusNames)
{
    const char* const names[] = { "UNINITIALIZED", "OPENING", "STOP", "RUN", "PAUSE", "CLOSING", "CLOSED", "DESTROY" };
    for (int32_t state = 0; state < 8; ++state)
        EXPECT_STREQ(AbstractThread::statusName(state), names[state]);
    EXPECT_STREQ(AbstractThread::statusName(8), "??");
    EXPECT_STREQ(AbstractThread::statusName(-1), "??");
}

TEST_F(ThreadTest, StatusChangesAreToldBeforeTheyHappen)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Teller"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    int32_t seen = -1;
    int32_t bad = 0;
    ASSERT_TRUE(thread.runOnThread([&] {
        // The number 8 is one past DESTROY, the last state, and is turned down.
        bad = thread.setStatus(8, AbstractMessage::emptyParameters());
        // The log is cleared just before, so a count of 0 shows that asking for the current state
        // did not even reach the logging hook.
        thread.getLogger().clear();
        thread.setStatus(AbstractThread::STOP, AbstractMessage::emptyParameters());
        seen = thread.getLogger().getCount();
    }));
    EXPECT_EQ(bad, TMS_E_BAD_ARGUMENT);
    EXPECT_EQ(seen, 0) << "setting the current state again does nothing";
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, UserEventsWaitWhileStoppedAndArriveLowestBitFirstAfterRun)
{
    TestThread thread;
    EXPECT_EQ(thread.setUserEvent(3), TMS_E_FAILED) << "no user event flag before initialize";
    ASSERT_EQ(thread.init("Events"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    // An event is one bit of a 32-bit flag, so 0 to 31 are valid and 32 is the first number
    // refused.
    EXPECT_EQ(thread.setUserEvent(32), TMS_E_BAD_ARGUMENT);
    ASSERT_EQ(thread.setUserEvent(17), 0);
    ASSERT_EQ(thread.setUserEvent(3), 0);
    ASSERT_EQ(thread.setUserEvent(5), 0);
    // The empty job makes the thread go through its loop while stopped. It gets the chance to see
    // the three events and has to hold them back.
    ASSERT_TRUE(thread.runOnThread([] {})) << "a round in STOP";
    EXPECT_TRUE(thread.userEvents().empty());

    ASSERT_EQ(thread.start(AbstractMessage::emptyParameters()), 0);
    ASSERT_TRUE(thread.runOnThread([] {})) << "the first wake-up after RUN";
    EXPECT_TRUE(eventually([&] { return thread.userEvents().size() == 3; }));
    // The events were set as 17, 3 and 5 but arrive as 3, 5 and 17. A flag keeps bits, not the
    // order in which they were set.
    EXPECT_EQ(thread.userEvents(), (std::vector<uint32_t> { 3, 5, 17 }));
    ASSERT_EQ(thread.release(), 0);
}

// A thread without object timers sleeps through its ticks, except while it holds events back:
// after RUN its next tick brings them, with nothing else waking it.
TEST_F(ThreadTest, EventsHeldWhileStoppedComeBackWithTheFirstTickAfterRun)
{
    TestThread thread;
    // The interval of 100 ms matters here: after the start the test sends nothing more, so the
    // tick is the one thing left to bring the event.
    ASSERT_EQ(thread.init("Holder", 0, 100), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    ASSERT_EQ(thread.setUserEvent(4), 0);
    ASSERT_TRUE(thread.runOnThread([] {})) << "a round in STOP";
    ASSERT_EQ(thread.start(AbstractMessage::emptyParameters()), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::RUN));
    EXPECT_TRUE(eventually([&] { return thread.userEvents() == std::vector<uint32_t> { 4 }; }));
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, RingOfOneAnswersBusyAndWaitingSendSucceedsOnceTaken)
{
    // The argument is the size of the message ring. With one place, a single waiting message makes
    // it full.
    TestThread receiver(1);
    Gate gate;
    // The thread stays inside the handling of message 1 until the gate opens. Message 2 can then
    // take the only place in the ring, and it stays there.
    receiver.onMessageHook = [&](const AbstractMessage&) { gate.wait(); };
    ASSERT_EQ(receiver.init("Receiver"), 0);
    ASSERT_TRUE(reaches(receiver, AbstractThread::STOP));

    ASSERT_EQ(userMessage(1).sendTo("Receiver"), 0);
    ASSERT_TRUE(eventually([&] { return gate.isWaiting(); })) << "the first is being handled";
    ASSERT_EQ(userMessage(2).sendTo("Receiver"), 0) << "the second waits in the ring";
    EXPECT_EQ(userMessage(3).sendTo("Receiver"), TMS_E_FULL);
    EXPECT_TRUE(logContains(receiver, "[i] AbstractThread[Receiver]::sendMessage (call from [NullThread]) - Busy!\n"));

    std::atomic<int32_t> waited { 1 };
    std::thread sender([&] { waited = userMessage(4).sendWithWaitingTo("Receiver"); });
    // Gives the sender time to find the ring full at least once. Tries are 100 ms apart, so 150 ms
    // leaves it in the middle of its waiting.
    std::this_thread::sleep_for(150ms);
    gate.open();
    sender.join();
    EXPECT_EQ(waited.load(), 0);
    EXPECT_TRUE(eventually([&] { return receiver.userMessageIds().size() == 3; }));
    // Message 3 is missing because it was refused and not stored. Message 4 got in once the thread
    // had taken message 2.
    EXPECT_EQ(receiver.userMessageIds(), (std::vector<int32_t> { 1, 2, 4 }));
    ASSERT_EQ(receiver.release(), 0);
}

TEST_F(ThreadTest, UserMessagesAreRefusedBeforeStopSystemMessagesAreQueued)
{
    TestThread thread;
    EXPECT_EQ(thread.sendMessage(userMessage(1)), TMS_E_FAILED) << "not initialised";
    Gate gate;
    // Holds the thread in OPENING, a state it would otherwise leave too quickly to be tested.
    thread.onInitializeHook = [&] { gate.wait(); };
    ASSERT_EQ(thread.init("Opening"), 0);
    ASSERT_TRUE(eventually([&] { return gate.isWaiting(); }));
    EXPECT_EQ(thread.getStatus(), AbstractThread::OPENING);
    EXPECT_EQ(thread.sendMessage(userMessage(1)), TMS_E_FAILED);
    // User messages are refused in this state, but a start request may wait in the ring. It is
    // applied when the gate opens, and the thread goes on to RUN without a further call.
    EXPECT_EQ(thread.sendMessage(SystemMessage(SystemMessage::REQUEST_START, AbstractMessage::emptyParameters())), 0);
    AbstractMessage none;
    // This message was never prepared, so it has no kind and is refused for that reason.
    EXPECT_EQ(thread.sendMessage(none), TMS_E_BAD_KIND);
    gate.open();
    EXPECT_TRUE(reaches(thread, AbstractThread::RUN)) << "the queued start request is applied";
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, MessageToOneselfIsHandledBeforeSendReturns)
{
    TestThread thread(1);
    ASSERT_EQ(thread.init("Self"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    size_t handledBeforeReturn = 0;
    int32_t sent = -1;
    ASSERT_TRUE(thread.runOnThread([&] {
        // A thread that sends to itself handles the message directly inside the call. The id is
        // therefore recorded before sendTo returns, and the ring with its single place is not
        // used.
        sent = userMessage(5).sendTo("Self");
        handledBeforeReturn = thread.userMessageIds().size();
    }));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(handledBeforeReturn, 1u);
    // One more round would bring a queued copy to light. The list must still hold the id once.
    ASSERT_TRUE(thread.runOnThread([] {}));
    EXPECT_EQ(thread.userMessageIds(), (std::vector<int32_t> { 5 })) << "nothing went into the ring";
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, RequestsOfAThreadToItselfAreRefusedInsteadOfWaitingForever)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Selfish"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    std::vector<int32_t> results;
    // Each of these requests waits for a state change that only this same task can carry out. They
    // fail at once with a debug report, and the thread stays in STOP and usable.
    ASSERT_TRUE(thread.runOnThread([&] {
        results.push_back(thread.start(AbstractMessage::emptyParameters()));
        results.push_back(thread.stop(AbstractMessage::emptyParameters()));
        results.push_back(thread.pause(AbstractMessage::emptyParameters()));
        results.push_back(thread.release());
    }));
    EXPECT_EQ(results, std::vector<int32_t>(4, TMS_E_FAILED));
    EXPECT_NE(m_Console.text().find("****** K_DBGBRK AbstractThread.cpp:"), std::string::npos);
    EXPECT_TRUE(logContains(thread, "K_DBGBRK AbstractThread.cpp:"));
    EXPECT_EQ(thread.getStatus(), AbstractThread::STOP);
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, PausedThreadDropsUserMessagesAndStillObeysRequests)
{
    TestThread thread(5);
    ASSERT_EQ(thread.init("Paused"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    ASSERT_EQ(thread.start(AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(thread.pause(AbstractMessage::emptyParameters()), 0);
    const size_t linesBefore = logLines(thread).size();
    // A paused thread still accepts the message into its ring, so the sender sees 0, but the
    // message is dropped without a log line.
    ASSERT_EQ(userMessage(9).sendTo("Paused"), 0);
    // The stop request follows the message and returns once STOP is reached. After that the
    // message has had its turn, and the empty list shows that it was dropped.
    ASSERT_EQ(thread.stop(AbstractMessage::emptyParameters()), 0);
    EXPECT_TRUE(thread.userMessageIds().empty());
    const std::vector<std::string> lines = logLines(thread);
    EXPECT_EQ(lines.size(), linesBefore + 1) << "only the STOP line was added";
    EXPECT_EQ(lines.back(), "[i] AbstractThread[Paused] - onChangeStatus(STOP)\n");
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, PauseAskedOfAStoppedThreadKeepsTheCallerWaitingAndLogging)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Stopped"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    std::atomic<bool> returned { false };
    // The call needs a thread of its own because it does not return: a stopped thread does not go
    // to PAUSE, and the caller keeps waiting for that state.
    std::thread caller([&] {
        thread.pause(AbstractMessage::emptyParameters());
        returned = true;
    });
    // The missing response is reported only after an interval, so this wait is given five seconds.
    EXPECT_TRUE(eventually(
        [&] {
            return logContains(
                thread, "[E] AbstractThread[Stopped]::waitStatus(STOP->PAUSE) - no response for status change!\n");
        },
        5s));
    EXPECT_FALSE(returned.load());
    EXPECT_EQ(thread.getStatus(), AbstractThread::STOP);
    // Run, then pause from here too: the waiting caller sees PAUSE and returns.
    ASSERT_EQ(thread.start(AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(thread.pause(AbstractMessage::emptyParameters()), 0);
    caller.join();
    EXPECT_TRUE(returned.load());
    ASSERT_EQ(thread.release(), 0);
}

// A start the thread carries out for longer than the report interval (its start-up reads and
// writes files on a slow disk) has responded: the waiting caller logs nothing.
TEST_F(ThreadTest, AStatusChangeUnderWayLongerThanTheReportIntervalLogsNoMissingResponse)
{
    TestThread thread;
    std::atomic<bool> release { false };
    // The hook runs before the new state is taken and blocks only on the way to RUN. The thread
    // gets to STOP as usual, and its status does not become RUN until the flag is set.
    thread.onChangeStatusHook = [&](int32_t newState) {
        while (newState == AbstractThread::RUN && !release.load())
            std::this_thread::sleep_for(1ms);
    };
    ASSERT_EQ(thread.init("Slow"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    std::atomic<bool> returned { false };
    std::thread caller([&] {
        thread.start(AbstractMessage::emptyParameters());
        returned = true;
    });
    // The change lasts past the interval in which a missing response would be reported.
    const uint32_t begun = osGetMilliseconds();
    // Twice the report interval plus half a second is long enough for a caller without a response
    // to have logged its complaint.
    while (osGetMilliseconds() - begun < 2 * AbstractThread::kNoResponseReportMs + 500)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(returned.load());
    release = true;
    caller.join();
    EXPECT_EQ(thread.getStatus(), AbstractThread::RUN);
    EXPECT_FALSE(logContains(thread, "no response for status change"));
    ASSERT_EQ(thread.release(), 0);
}

TEST_F(ThreadTest, WaitingSendGivesUpAfterOneHundredBusyTries)
{
    TestThread receiver(1);
    Gate gate;
    // The gate keeps message 1 in handling and message 2 in the ring for the whole test, so each
    // of the tries meets a full ring.
    receiver.onMessageHook = [&](const AbstractMessage&) { gate.wait(); };
    ASSERT_EQ(receiver.init("Stuck"), 0);
    ASSERT_TRUE(reaches(receiver, AbstractThread::STOP));
    ASSERT_EQ(userMessage(1).sendTo("Stuck"), 0);
    ASSERT_TRUE(eventually([&] { return gate.isWaiting(); }));
    ASSERT_EQ(userMessage(2).sendTo("Stuck"), 0);

    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(userMessage(3).sendWithWaitingTo("Stuck"), TMS_E_REFUSED);
    // One hundred tries have 99 gaps between them, and 99 * 100 ms gives the 9900 ms used as the
    // lower bound.
    EXPECT_GE(std::chrono::steady_clock::now() - began, 9900ms) << "100 tries, 100 ms apart";
    EXPECT_TRUE(logContains(
        receiver, "[E] AbstractThread[Stuck]::sendMessageWithWaiting (call from [NullThread]) - Busy Timeout!\n"));
    // The thread must leave its hook before the release, because it can answer the release request
    // only from its loop.
    gate.open();
    ASSERT_EQ(receiver.release(), 0);
}

TEST_F(ThreadTest, TicksDriveTheObjectTimersOnlyWithATickInterval)
{
    // The three threads differ in one point each. The first has a tick interval and a running
    // timer, the second a timer but no interval, and the third an interval but no timer. Only the
    // first may see timer calls.
    TestThread ticking;
    TestThread silent;
    TestThread idle;
    ASSERT_EQ(ticking.init("Ticking", 0, 100), 0);
    ASSERT_EQ(silent.init("Silent", 0, 0), 0);
    ASSERT_EQ(idle.init("Idle", 0, 100), 0);
    ASSERT_TRUE(reaches(idle, AbstractThread::STOP));
    EXPECT_EQ(idle.msUntilTick(osGetMilliseconds() + 1000), AbstractThread::kNoTickDue)
        << "ticks without a running timer find nothing to do";
    for (TestThread* thread : { &ticking, &silent }) {
        ASSERT_TRUE(reaches(*thread, AbstractThread::STOP));
        ASSERT_EQ(thread->start(AbstractMessage::emptyParameters()), 0);
        // The timers are set up on the thread that uses them, so its loop does not work on the
        // list at the same moment.
        ASSERT_TRUE(thread->runOnThread([thread] {
            ObjectTimerList& timers = thread->getObjectTimerList();
            timers.setTimer(2, 100, false, thread);
            timers.getTimer(2).start();
        }));
    }
    EXPECT_TRUE(eventually([&] { return ticking.timerCalls().size() >= 3; }));
    EXPECT_EQ(ticking.timerCalls().front(), std::make_pair(2, 1u));
    EXPECT_TRUE(silent.timerCalls().empty());
    // A thread without an interval has nothing to check and returns 0. A thread that was never
    // initialised gives an error for the same call further down.
    EXPECT_EQ(silent.checkTick(osGetMilliseconds()), 0);
    EXPECT_EQ(silent.msUntilTick(osGetMilliseconds()), AbstractThread::kNoTickDue);
    // How long the tick timer may sleep: with the clock standing a second ahead, the next round
    // ticks and the next tick is one interval away.
    static std::atomic<uint32_t> standingClock;
    // The variable is static so that the hook below can use it without a capture, which a lambda
    // needs to stay convertible to a plain function pointer.
    standingClock = osGetMilliseconds() + 1000;
    const OSTimeHook realClock = osSetTimeHook([](uint32_t* now) {
        *now = standingClock.load();
        return int32_t(OS_OK);
    });
    const uint32_t now = standingClock.load();
    // The clock stands still, so the answer settles at a full interval once the thread has ticked
    // at this time. Polling covers the moment until that tick has happened.
    EXPECT_TRUE(eventually([&] { return ticking.msUntilTick(now) == 100; }));
    // With the last tick at the standing time and an interval of 100, a time 60 later leaves 40.
    EXPECT_EQ(ticking.msUntilTick(now + 60), 40u);
    EXPECT_EQ(ticking.msUntilTick(now + 100), 0u);
    // A tick that is long overdue gives 0. A plain unsigned subtraction of 5000 from 100 would
    // wrap round to a huge wait.
    EXPECT_EQ(ticking.msUntilTick(now + 5000), 0u);
    // The real clock comes back before the releases, so that nothing after this point has to work
    // with a time that does not move.
    osSetTimeHook(realClock);

    TestThread unborn;
    EXPECT_EQ(unborn.checkTick(osGetMilliseconds()), TMS_E_FAILED);
    EXPECT_EQ(unborn.msUntilTick(osGetMilliseconds()), AbstractThread::kNoTickDue);
    ASSERT_EQ(ticking.release(), 0);
    ASSERT_EQ(silent.release(), 0);
    ASSERT_EQ(idle.release(), 0);
}

TEST_F(ThreadTest, LoopCountsItsRounds)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Counter"), 0);
    ASSERT_TRUE(reaches(thread, AbstractThread::STOP));
    const uint32_t before = thread.getLoopRoundCount();
    // Each job needs a round of the loop to run in, so two jobs raise the count by at least two.
    // Other wake-ups may add more, hence the lower bound.
    ASSERT_TRUE(thread.runOnThread([] {}));
    ASSERT_TRUE(thread.runOnThread([] {}));
    EXPECT_TRUE(eventually([&] { return thread.getLoopRoundCount() >= before + 2; }));
    EXPECT_EQ(thread.getListedRoundCount(), 0u);
    ASSERT_EQ(thread.release(), 0);
    EXPECT_TRUE(logLines(thread).empty());
}

TEST_F(ThreadTest, PrivateHeapHoldsAtMostItsSize)
{
    TestThread thread;
    ASSERT_EQ(thread.init("Heaped"), 0);
    // The reference is still used after the release, since the manager is reached through the
    // thread object and stays with it. By then it reports a size of -1 and hands out nothing.
    ThreadHeapManager& heap = thread.getHeapManager();
    EXPECT_EQ(heap.getSize(), 20000);
    EXPECT_STREQ(heap.getName(), "Heaped");
    // One byte more than the whole heap can never fit, even while it is empty.
    EXPECT_EQ(heap.allocate(20001, 0, "Test"), nullptr);
    std::vector<void*> blocks;
    // Takes blocks until the heap is used up. At most 20 blocks of 1000 bytes fit into 20000, and
    // the lower limit of 10 leaves room for the heap's own bookkeeping.
    while (void* block = heap.allocate(1000, 0, "Test"))
        blocks.push_back(block);
    EXPECT_GE(blocks.size(), 10u);
    EXPECT_LE(blocks.size(), 20u);
    EXPECT_LE(heap.getUsedBytes(), 20000u);
    for (void* block : blocks)
        EXPECT_EQ(heap.free(block, 0), 0);
    // The used bytes return to exactly 0 after the last block is freed, so bookkeeping does not
    // pile up.
    EXPECT_EQ(heap.getUsedBytes(), 0u);
    EXPECT_EQ(heap.free(nullptr, 0), TMS_E_FAILED);
    ASSERT_EQ(thread.release(), 0);
    EXPECT_EQ(heap.getSize(), -1);
    EXPECT_EQ(heap.allocate(10, 0, "Test"), nullptr);
}

} // namespace
