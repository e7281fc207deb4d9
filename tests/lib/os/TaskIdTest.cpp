#include "OsLayerFixture.h"

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Answer {
    int32_t result = -1;
    uint16_t id = 0xFFFF;
};

Answer ask()
{
    Answer answer;
    answer.result = osGetTaskId(&answer.id);
    return answer;
}

Answer askOnNewThread()
{
    Answer answer;
    std::thread([&] { answer = ask(); }).join();
    return answer;
}

bool isForeignId(uint16_t id)
{
    return id >= OS_FOREIGN_TASK_ID_BASE && id < OS_FOREIGN_TASK_ID_BASE + OS_MAX_FOREIGN_THREADS;
}

using TaskId = OsLayerFixture;

TEST_F(TaskId, AnswersEachKindOfThread)
{
    enum class Expect { ThatTask, AForeignId, Nothing };
    struct Row {
        std::string name;
        std::function<Answer(uint16_t* task)> run; // sets *task when the row expects a task's id
        int32_t result;
        Expect expect;
    };
    const auto onTask = [this](std::function<void(Answer&)> body) {
        return [this, body](uint16_t* task) {
            Answer answer;
            Signal done;
            *task = runTask([&] {
                body(answer);
                done.raise();
            });
            EXPECT_TRUE(done.waitFor(kPatience));
            return answer;
        };
    };
    const std::vector<Row> rows = {
        { "TaskThread", onTask([](Answer& answer) { answer = ask(); }), OS_OK, Expect::ThatTask },
        { "TaskThreadAskingTwice", onTask([](Answer& answer) {
             const Answer first = ask();
             answer = ask();
             if (first.id != answer.id)
                 answer.result = -2;
         }),
            OS_OK, Expect::ThatTask },
        { "ForeignThread", [](uint16_t*) { return askOnNewThread(); }, OS_OK, Expect::AForeignId },
        // Once out of its task, the thread is a foreign one for the rest of its life.
        { "TaskThreadUnwindingFromExit",
            [this](uint16_t*) {
                Answer answer;
                Signal unwound;
                struct AskOnTheWayOut {
                    Answer& answer;
                    Signal& unwound;
                    ~AskOnTheWayOut()
                    {
                        answer = ask();
                        unwound.raise();
                    }
                };
                runTask([&] {
                    AskOnTheWayOut witness { answer, unwound };
                    osExitTask();
                });
                EXPECT_TRUE(unwound.waitFor(kPatience));
                return answer;
            },
            OS_OK, Expect::AForeignId },
        { "ForeignThreadAfterFinalize",
            [](uint16_t*) {
                EXPECT_EQ(OS_OK, osFinalize());
                const Answer answer = askOnNewThread();
                EXPECT_EQ(OS_OK, osInitialize());
                return answer;
            },
            OS_E_WRONG_STATE, Expect::Nothing },
        { "ThreadWithASlotAfterFinalize",
            [](uint16_t*) {
                EXPECT_EQ(OS_OK, ask().result); // this thread holds a slot
                EXPECT_EQ(OS_OK, osFinalize());
                const Answer answer = ask();
                EXPECT_EQ(OS_OK, osInitialize());
                return answer;
            },
            OS_E_WRONG_STATE, Expect::Nothing },
    };
    for (const Row& row : rows) {
        uint16_t task = 0;
        const Answer answer = row.run(&task);
        EXPECT_EQ(row.result, answer.result) << row.name;
        switch (row.expect) {
        case Expect::ThatTask:
            EXPECT_NE(0, task) << row.name;
            EXPECT_EQ(task, answer.id) << row.name;
            break;
        case Expect::AForeignId:
            EXPECT_TRUE(isForeignId(answer.id)) << row.name << ": " << answer.id;
            break;
        case Expect::Nothing:
            EXPECT_EQ(0, answer.id) << row.name;
            break;
        }
    }
}

TEST(TaskIdOutsideTheLayer, IsRefusedBeforeInitialize)
{
    const Answer answer = askOnNewThread();
    EXPECT_EQ(OS_E_WRONG_STATE, answer.result);
    EXPECT_EQ(0, answer.id);
}

// Threads come and go faster than slots are given back, while tasks start and end: an answer is
// always the asker's own id, never one another living thread holds, or "no slot". How many threads
// find every slot taken depends on how many of them the scheduler keeps alive at once, so that is
// not counted. Once the churn is over, the slots hold for any scheduling: living threads take them
// until one is refused, and a slot one of them gives back by ending goes to the next ask.
TEST_F(TaskId, ManyThreadsComingAndGoingNeverShareAnId)
{
    constexpr int kThreads = 300;
    constexpr int kAsksPerThread = 20;
    std::mutex mutex;
    std::set<uint16_t> held; // ids of living foreign threads that got one
    std::atomic<int> faults { 0 };
    std::atomic<bool> threadsDone { false };

    std::thread taskChurn([&] {
        while (!threadsDone) {
            std::atomic<uint16_t> seen { 0 };
            const uint16_t id = runTask([&] {
                uint16_t self = 0;
                if (osGetTaskId(&self) == OS_OK)
                    seen = self;
            });
            EXPECT_EQ(OS_OK, osTerminateTask(id));
            if (seen != id)
                ++faults;
            EXPECT_EQ(OS_OK, osDeleteTask(id));
        }
    });

    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&] {
            uint16_t own = 0;
            for (int turn = 0; turn < kAsksPerThread; ++turn) {
                const Answer answer = ask();
                if (answer.result == OS_NO_FOREIGN_SLOT && answer.id == 0 && own == 0) {
                    // every slot belongs to a living thread: allowed, the next turn asks again
                } else if (answer.result != OS_OK || !isForeignId(answer.id)) {
                    ++faults;
                } else if (own == 0) {
                    own = answer.id;
                    std::lock_guard<std::mutex> hold(mutex);
                    if (!held.insert(own).second)
                        ++faults; // another living thread answers the same id
                } else if (answer.id != own) {
                    ++faults;
                }
                std::this_thread::yield();
            }
            if (own != 0) {
                std::lock_guard<std::mutex> hold(mutex);
                held.erase(own); // before this thread's end gives the slot back
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    threadsDone = true;
    taskChurn.join();
    EXPECT_EQ(0, faults);

    // Every churned thread has ended, so its slot is free again: living threads take the slots
    // one by one until one is refused (this thread may hold a slot since an earlier test).
    std::condition_variable changed;
    bool finish = false;
    size_t released = SIZE_MAX; // the holder that ends before the others
    std::vector<Answer> answers;
    std::vector<std::thread> holders;
    const auto startHolder = [&] {
        const size_t index = holders.size();
        holders.emplace_back([&, index] {
            const Answer answer = ask();
            std::unique_lock<std::mutex> hold(mutex);
            answers.push_back(answer);
            changed.notify_all();
            changed.wait(hold, [&] { return finish || released == index; });
        });
        std::unique_lock<std::mutex> hold(mutex);
        const bool answered = changed.wait_for(hold, kPatience, [&] { return answers.size() == holders.size(); });
        EXPECT_TRUE(answered);
        return answered ? answers.back() : Answer {};
    };
    std::set<uint16_t> ids;
    bool refused = false;
    while (!refused && holders.size() <= OS_MAX_FOREIGN_THREADS) {
        const Answer answer = startHolder();
        if (answer.result == OS_NO_FOREIGN_SLOT) {
            EXPECT_EQ(0, answer.id);
            refused = true;
        } else {
            EXPECT_EQ(OS_OK, answer.result);
            EXPECT_TRUE(isForeignId(answer.id)) << answer.id;
            EXPECT_TRUE(ids.insert(answer.id).second) << "two living threads hold " << answer.id;
        }
    }
    EXPECT_TRUE(refused) << "no more than " << OS_MAX_FOREIGN_THREADS << " slots";
    EXPECT_GE(ids.size(), static_cast<size_t>(OS_MAX_FOREIGN_THREADS - 1)) << "the churn gave every slot back";

    // One holder ends; its slot is given back by the time it is joined, and the next ask gets it.
    if (refused && !ids.empty()) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            released = 0;
        }
        changed.notify_all();
        holders[0].join();
        const Answer next = askOnNewThread();
        EXPECT_EQ(OS_OK, next.result);
        EXPECT_EQ(answers[0].id, next.id) << "the slot given back";
    }
    {
        std::lock_guard<std::mutex> hold(mutex);
        finish = true;
    }
    changed.notify_all();
    for (std::thread& holder : holders) {
        if (holder.joinable())
            holder.join();
    }
}

// A thread-local object made before the thread's first ask, so destroyed after whatever the layer
// keeps per thread.
struct AskAtThreadEnd {
    std::function<void()> ask;
    ~AskAtThreadEnd()
    {
        if (ask)
            ask();
    }
};

thread_local AskAtThreadEnd t_askAtThreadEnd;

// A thread still asks while its thread-local objects are destroyed: its id must not be one that
// another thread can take meanwhile.
TEST_F(TaskId, AThreadEndingKeepsItsIdUntilItsLastAsk)
{
    Signal endingBegun, othersHoldSlots, lastAskDone;
    Answer before, last;
    std::thread ending([&] {
        t_askAtThreadEnd.ask = [&] {
            endingBegun.raise();
            othersHoldSlots.waitFor(kPatience);
            last = ask();
            lastAskDone.raise();
        };
        before = ask();
    });
    ASSERT_TRUE(endingBegun.waitFor(kPatience));

    // Living threads take every slot they can get.
    std::mutex mutex;
    std::condition_variable changed;
    bool finish = false;
    std::vector<uint16_t> held;
    size_t answered = 0;
    bool refused = false;
    std::vector<std::thread> holders;
    for (size_t count = 1; count <= OS_MAX_FOREIGN_THREADS; ++count) {
        holders.emplace_back([&] {
            const Answer answer = ask();
            std::unique_lock<std::mutex> hold(mutex);
            if (answer.result == OS_OK)
                held.push_back(answer.id);
            else
                refused = true;
            ++answered;
            changed.notify_all();
            changed.wait(hold, [&] { return finish; });
        });
        std::unique_lock<std::mutex> hold(mutex);
        const bool settled = changed.wait_for(hold, kPatience, [&] { return answered == count; });
        EXPECT_TRUE(settled);
        if (!settled || refused)
            break;
    }
    othersHoldSlots.raise();
    ASSERT_TRUE(lastAskDone.waitFor(kPatience));
    {
        std::lock_guard<std::mutex> hold(mutex);
        finish = true;
    }
    changed.notify_all();
    for (std::thread& holder : holders)
        holder.join();
    ending.join();

    EXPECT_EQ(OS_OK, before.result);
    EXPECT_EQ(OS_OK, last.result);
    EXPECT_EQ(before.id, last.id);
    EXPECT_EQ(std::find(held.begin(), held.end(), last.id), held.end()) << "another living thread holds " << last.id;
}

} // namespace
