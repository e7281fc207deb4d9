// Id hand-out and the argument and state checks shared by every table.
#include "OsLayerFixture.h"

#include <ostream>
#include <string>

namespace {

// A valid entry point for tasks that are created but not started here; a null entry would be
// refused.
void doNothing(void*) { }

// Has the signature of ObjectKind::create, so one test body can fill any of the tables.
int32_t createEventFlag(uint16_t* id)
{
    const OSEventFlagDescriptor descriptor { 0, 0, 0, "Flag" };
    return osCreateEventFlag(id, &descriptor);
}

int32_t createSemaphore(uint16_t* id)
{
    const OSSemaphoreDescriptor descriptor { 0, 0, 1, "Semaphore" };
    return osCreateSemaphore(id, &descriptor);
}

// The task stays dormant, so it can be deleted without being terminated first.
int32_t createIdleTask(uint16_t* id)
{
    OSTaskDescriptor descriptor {};
    descriptor.entry = &doNothing;
    // The tests assert that creation succeeds, so an overlong name must not be a reason to refuse
    // a task.
    descriptor.name = "a task name longer than sixteen characters";
    return osCreateTask(id, &descriptor);
}

// One row per object table. The function pointers let the same tests run on event flags,
// semaphores and tasks.
struct ObjectKind {
    std::string name;
    int32_t (*create)(uint16_t* id);
    int32_t (*remove)(uint16_t id);
    // The first id that a freshly initialised table gives out.
    uint16_t highestId;
    // Ids below this one, down to 1, are still valid arguments: deleting task 1 reports a missing
    // object, not a bad argument.
    uint16_t lowestHandedOut;
};

void PrintTo(const ObjectKind& row, std::ostream* out)
{
    *out << row.name;
}

std::string kindName(const ::testing::TestParamInfo<ObjectKind>& info)
{
    return info.param.name;
}

// The fixture initialises the layer anew for each test, so the first id created is the row's
// highestId.
class IdHandOut : public OsLayerFixture, public ::testing::WithParamInterface<ObjectKind> { };

TEST_P(IdHandOut, HandsOutIdsFromTheTopDownToTheLowestAndThenRunsOut)
{
    const ObjectKind& kind = GetParam();
    // Event flags run from 100 down to 20, which is 81 creations, and tasks from 50 to 10, which
    // is 41. The unsigned counter needs a lowest id above 0, or it would wrap to 65535 and the
    // loop would not end.
    for (uint16_t expected = kind.highestId; expected >= kind.lowestHandedOut; --expected) {
        uint16_t id = 0;
        ASSERT_EQ(OS_OK, kind.create(&id));
        ASSERT_EQ(expected, id);
    }
    // Starts out nonzero to show that a failed creation writes 0 to it.
    uint16_t id = 0xBEEF;
    EXPECT_EQ(OS_E_NO_FREE_ID, kind.create(&id)) << "lower ids stay unused";
    EXPECT_EQ(0, id);
}

TEST_P(IdHandOut, HandsOutTheHighestFreeIdAgainAfterDeletion)
{
    const ObjectKind& kind = GetParam();
    uint16_t first = 0, second = 0, third = 0;
    ASSERT_EQ(OS_OK, kind.create(&first));
    ASSERT_EQ(OS_OK, kind.create(&second));
    ASSERT_EQ(OS_OK, kind.create(&third));
    EXPECT_EQ(kind.highestId - 1, second);

    // With 100, 99 and 98 taken, deleting 99 leaves a gap above the untouched ids, so the next
    // creation must return 99 and not 97.
    ASSERT_EQ(OS_OK, kind.remove(second));
    uint16_t again = 0;
    ASSERT_EQ(OS_OK, kind.create(&again));
    EXPECT_EQ(second, again);

    // Now 100 is the gap, and it is preferred to the free 97.
    ASSERT_EQ(OS_OK, kind.remove(first));
    ASSERT_EQ(OS_OK, kind.create(&again));
    EXPECT_EQ(kind.highestId, again);
}

INSTANTIATE_TEST_SUITE_P(AllTables, IdHandOut,
    ::testing::Values(ObjectKind { "EventFlag", &createEventFlag, &osDeleteEventFlag, 100, 20 },
        ObjectKind { "Semaphore", &createSemaphore, &osDeleteSemaphore, 100, 20 },
        ObjectKind { "Task", &createIdleTask, &osDeleteTask, 50, 10 }),
    kindName);

// ---- Checks on every call --------------------------------------------------

struct CallCase {
    std::string name;
    // Wrapped in a function so that the call runs inside the test body, once the layer is in the
    // state under test, and not while the tables below are being built.
    std::function<int32_t()> call;
    int32_t expected;
};

void PrintTo(const CallCase& row, std::ostream* out)
{
    *out << row.name;
}

// Names need to be unique only within one instantiation, so the tables can reuse names such as
// DeleteEventFlag.
std::string callName(const ::testing::TestParamInfo<CallCase>& info)
{
    return info.param.name;
}

// Valid descriptors at namespace scope, which the lambdas below can use without capturing
// anything.
const OSEventFlagDescriptor kFlag { 0, 0, 0, "F" };
const OSSemaphoreDescriptor kSemaphore { 0, 0, 1, "S" };
const OSTaskDescriptor kTask { 0, 0, &doNothing, 0, 0, 0, 0, "T" };
// Targets for output that these rows do not look at; only the result code is compared.
uint16_t someId = 0;
uint32_t someBits = 0;

// Bad arguments are refused before anything else, initialised or not.
const std::vector<CallCase> kBadArguments = {
    { "CreateEventFlagNullId", [] { return osCreateEventFlag(nullptr, &kFlag); }, OS_E_BAD_ARGUMENT },
    { "CreateEventFlagNullDescriptor", [] { return osCreateEventFlag(&someId, nullptr); }, OS_E_BAD_ARGUMENT },
    { "DeleteEventFlag0", [] { return osDeleteEventFlag(0); }, OS_E_BAD_ARGUMENT },
    { "DeleteEventFlag101", [] { return osDeleteEventFlag(101); }, OS_E_BAD_ARGUMENT },
    { "SetEventFlag0", [] { return osSetEventFlag(0, 1); }, OS_E_BAD_ARGUMENT },
    { "SetEventFlag101", [] { return osSetEventFlag(101, 1); }, OS_E_BAD_ARGUMENT },
    { "PollEventFlagNullPattern", [] { return osPollEventFlag(nullptr, 100, 1, OS_WAIT_ANY); }, OS_E_BAD_ARGUMENT },
    { "PollEventFlag101", [] { return osPollEventFlag(&someBits, 101, 1, OS_WAIT_ANY); }, OS_E_BAD_ARGUMENT },
    { "CreateSemaphoreNullId", [] { return osCreateSemaphore(nullptr, &kSemaphore); }, OS_E_BAD_ARGUMENT },
    { "CreateSemaphoreNullDescriptor", [] { return osCreateSemaphore(&someId, nullptr); }, OS_E_BAD_ARGUMENT },
    { "CreateSemaphoreNegativeCount",
        [] {
            const OSSemaphoreDescriptor negative { 0, 0, -1, "S" };
            return osCreateSemaphore(&someId, &negative);
        },
        OS_E_BAD_ARGUMENT },
    { "DeleteSemaphore0", [] { return osDeleteSemaphore(0); }, OS_E_BAD_ARGUMENT },
    { "SignalSemaphore101", [] { return osSignalSemaphore(101); }, OS_E_BAD_ARGUMENT },
    { "WaitSemaphore0", [] { return osWaitSemaphore(0); }, OS_E_BAD_ARGUMENT },
    { "WaitSemaphoreFFFF", [] { return osWaitSemaphore(0xFFFF); }, OS_E_BAD_ARGUMENT },
    { "CreateTaskNullId", [] { return osCreateTask(nullptr, &kTask); }, OS_E_BAD_ARGUMENT },
    { "CreateTaskNullDescriptor", [] { return osCreateTask(&someId, nullptr); }, OS_E_BAD_ARGUMENT },
    { "CreateTaskNullEntry",
        [] {
            // Copies a valid descriptor and breaks just the entry, so nothing else can cause the
            // refusal.
            OSTaskDescriptor noEntry = kTask;
            noEntry.entry = nullptr;
            return osCreateTask(&someId, &noEntry);
        },
        OS_E_BAD_ARGUMENT },
    { "StartTask0", [] { return osStartTask(0, nullptr); }, OS_E_BAD_ARGUMENT },
    { "StartTask51", [] { return osStartTask(51, nullptr); }, OS_E_BAD_ARGUMENT },
    { "TerminateTask51", [] { return osTerminateTask(51); }, OS_E_BAD_ARGUMENT },
    { "DeleteTask0", [] { return osDeleteTask(0); }, OS_E_BAD_ARGUMENT },
    { "WakeTask51", [] { return osWakeTask(51, 0x20000); }, OS_E_BAD_ARGUMENT },
    { "WaitTaskEventNullBits", [] { return osWaitTaskEvent(nullptr, 0x20000, 0); }, OS_E_BAD_ARGUMENT },
    { "GetTaskIdNull", [] { return osGetTaskId(nullptr); }, OS_E_BAD_ARGUMENT },
};

// Valid ids whose objects were never created.
const std::vector<CallCase> kNeverCreated = {
    { "DeleteEventFlag", [] { return osDeleteEventFlag(100); }, OS_E_NOT_CREATED },
    { "SetEventFlag", [] { return osSetEventFlag(1, 1); }, OS_E_NOT_CREATED },
    { "PollEventFlag", [] { return osPollEventFlag(&someBits, 50, 0, OS_WAIT_ALL); }, OS_E_NOT_CREATED },
    { "DeleteSemaphore", [] { return osDeleteSemaphore(100); }, OS_E_WRONG_STATE },
    { "SignalSemaphore", [] { return osSignalSemaphore(20); }, OS_E_WRONG_STATE },
    { "WaitSemaphore", [] { return osWaitSemaphore(1); }, OS_E_WRONG_STATE },
    { "StartTask", [] { return osStartTask(50, nullptr); }, OS_E_WRONG_STATE },
    { "TerminateTask", [] { return osTerminateTask(50); }, OS_E_WRONG_STATE },
    { "DeleteTask", [] { return osDeleteTask(1); }, OS_E_NOT_CREATED },
    { "WakeTask", [] { return osWakeTask(10, 0x20000); }, OS_E_NOT_CREATED },
};

// Every operation on the tables, with valid arguments.
const std::vector<CallCase> kTableOperations = {
    { "CreateEventFlag", [] { return osCreateEventFlag(&someId, &kFlag); }, OS_E_WRONG_STATE },
    { "DeleteEventFlag", [] { return osDeleteEventFlag(100); }, OS_E_WRONG_STATE },
    { "SetEventFlag", [] { return osSetEventFlag(100, 1); }, OS_E_WRONG_STATE },
    { "PollEventFlag", [] { return osPollEventFlag(&someBits, 100, 1, OS_WAIT_ANY); }, OS_E_WRONG_STATE },
    { "CreateSemaphore", [] { return osCreateSemaphore(&someId, &kSemaphore); }, OS_E_WRONG_STATE },
    { "DeleteSemaphore", [] { return osDeleteSemaphore(100); }, OS_E_WRONG_STATE },
    { "SignalSemaphore", [] { return osSignalSemaphore(100); }, OS_E_WRONG_STATE },
    { "WaitSemaphore", [] { return osWaitSemaphore(100); }, OS_E_WRONG_STATE },
    { "CreateTask", [] { return osCreateTask(&someId, &kTask); }, OS_E_WRONG_STATE },
    { "StartTask", [] { return osStartTask(50, nullptr); }, OS_E_WRONG_STATE },
    { "TerminateTask", [] { return osTerminateTask(50); }, OS_E_WRONG_STATE },
    { "DeleteTask", [] { return osDeleteTask(50); }, OS_E_WRONG_STATE },
    { "ExitTask", [] { return osExitTask(); }, OS_E_WRONG_STATE },
    { "WakeTask", [] { return osWakeTask(50, 0x20000); }, OS_E_WRONG_STATE },
    { "WaitTaskEvent", [] { return osWaitTaskEvent(&someBits, 0x20000, 0); }, OS_E_WRONG_STATE },
    { "GetTaskId", [] { return osGetTaskId(&someId); }, OS_E_WRONG_STATE },
    { "Finalize", [] { return osFinalize(); }, OS_E_WRONG_STATE },
};

// Runs each row on a layer initialised by the fixture, with no objects created beforehand.
class CallsWhenInitialised : public OsLayerFixture, public ::testing::WithParamInterface<CallCase> { };

TEST_P(CallsWhenInitialised, GiveTheExpectedResult)
{
    EXPECT_EQ(GetParam().expected, GetParam().call());
}

INSTANTIATE_TEST_SUITE_P(BadArguments, CallsWhenInitialised, ::testing::ValuesIn(kBadArguments), callName);
// The code for a missing object depends on the table and the call: event flags give
// OS_E_NOT_CREATED, semaphores OS_E_WRONG_STATE, and tasks one or the other.
INSTANTIATE_TEST_SUITE_P(NotCreated, CallsWhenInitialised, ::testing::ValuesIn(kNeverCreated), callName);

// Does not use the fixture, so the layer must be down when a row runs. This relies on earlier
// tests having finalised it in TearDown.
class CallsWhenNotInitialised : public ::testing::TestWithParam<CallCase> { };

TEST_P(CallsWhenNotInitialised, GiveTheExpectedResult)
{
    EXPECT_EQ(GetParam().expected, GetParam().call());
}

// The same rows and results as on the initialised layer, which shows that arguments are checked
// before the layer's state.
INSTANTIATE_TEST_SUITE_P(BadArguments, CallsWhenNotInitialised, ::testing::ValuesIn(kBadArguments), callName);
// Even ids without an object must give OS_E_WRONG_STATE here, so the state of the layer is checked
// before the tables are searched.
INSTANTIATE_TEST_SUITE_P(TableOperations, CallsWhenNotInitialised, ::testing::ValuesIn(kTableOperations), callName);

TEST_F(OsLayerFixture, OutIdIsZeroWhenCreationFails)
{
    // A nonzero start value, set again before the second call, so that each failing creation has
    // to write the 0 itself.
    uint16_t id = 0xBEEF;
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osCreateEventFlag(&id, nullptr));
    EXPECT_EQ(0, id);
    id = 0xBEEF;
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osCreateTask(&id, nullptr));
    EXPECT_EQ(0, id);
}

TEST_F(OsLayerFixture, DeletingTwiceReportsTheObjectGone)
{
    uint16_t flag = 0, semaphore = 0;
    ASSERT_EQ(OS_OK, createEventFlag(&flag));
    ASSERT_EQ(OS_OK, createSemaphore(&semaphore));
    EXPECT_EQ(OS_OK, osDeleteEventFlag(flag));
    EXPECT_EQ(OS_E_NOT_CREATED, osDeleteEventFlag(flag));
    EXPECT_EQ(OS_OK, osDeleteSemaphore(semaphore));
    // Semaphores have no separate code for a deleted object, unlike the event flag above.
    EXPECT_EQ(OS_E_WRONG_STATE, osDeleteSemaphore(semaphore));
}

// ---- Initialisation ------------------------------------------------------------

TEST_F(OsLayerFixture, InitialisingTwiceIsRefusedAndKeepsTheTables)
{
    // The pattern 0x5 serves as a mark by which the flag is recognised later.
    const OSEventFlagDescriptor descriptor { 0, 0, 0x5, "Kept" };
    uint16_t id = 0;
    ASSERT_EQ(OS_OK, osCreateEventFlag(&id, &descriptor));

    EXPECT_EQ(OS_E_WRONG_STATE, osInitialize());

    uint32_t pattern = 0;
    // Succeeds only if the flag kept both its id and its bits, so the refused call cannot have
    // reset the table.
    EXPECT_EQ(OS_OK, osPollEventFlag(&pattern, id, 0x5, OS_WAIT_ALL));
    EXPECT_EQ(0x5u, pattern);
}

TEST_F(OsLayerFixture, FinalizeClosesEverythingAndANewStartBeginsAfresh)
{
    uint16_t flag = 0, semaphore = 0, task = 0;
    ASSERT_EQ(OS_OK, createEventFlag(&flag));
    // Overwrites the first id on purpose: ids 100 and 99 are now both in use, and the checks below
    // name the ids directly.
    ASSERT_EQ(OS_OK, createEventFlag(&flag));
    ASSERT_EQ(OS_OK, createSemaphore(&semaphore));
    ASSERT_EQ(OS_OK, createIdleTask(&task));

    // Finalising must succeed although four objects still exist.
    ASSERT_EQ(OS_OK, osFinalize());
    // Needed for the checks below and also for TearDown, which expects to finalise a running
    // layer.
    ASSERT_EQ(OS_OK, osInitialize());

    // 99, 100 and 50 are ids that were in use before the restart, so each call would succeed or
    // fail differently had its object survived.
    EXPECT_EQ(OS_E_NOT_CREATED, osSetEventFlag(99, 1));
    EXPECT_EQ(OS_E_WRONG_STATE, osSignalSemaphore(100));
    EXPECT_EQ(OS_E_NOT_CREATED, osWakeTask(50, 0x20000));
    ASSERT_EQ(OS_OK, createEventFlag(&flag));
    // With the old flags still in the table this would be 98.
    EXPECT_EQ(100, flag);
}

} // namespace
