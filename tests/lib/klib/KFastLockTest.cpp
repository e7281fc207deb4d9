/*
 * Exercises a lock for many readers or one writer, where callers pass in their own thread id. The
 * writer may lock again and also read, and stays the owner until its write locks are all undone.
 * An unlock that does not match is refused and leaves the state alone; for writers it also prints
 * a console line. The last lock tests use real threads to show waiting and exclusion.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ConsoleFixture.h"
#include "klib/KFastLock.h"

using KLIB::KFastLock;

namespace {

// Result of an unlock without a matching lock, and of asking for the thread id with a null
// pointer.
constexpr int32_t kMisuse = static_cast<int32_t>(0x80000000);

uint32_t currentThreadId()
{
    uint32_t id = 0;
    EXPECT_EQ(getCurrentThreadIdValue(&id), 0);
    return id;
}

class KFastLockTest : public ConsoleFixture
{
};

TEST_F(KFastLockTest, WriterLocksAgainAndReads)
{
    KFastLock lock;
    const uint32_t me = currentThreadId();
    ASSERT_EQ(lock.lockWrite(me), 0);
    ASSERT_EQ(lock.lockWrite(me), 0);
    // The writer must pass its own lock here; waiting for the writer to leave would hang the test.
    ASSERT_EQ(lock.lockRead(me), 0);
    EXPECT_EQ(lock.getOwner(), me);
    EXPECT_EQ(lock.getWriterRecursion(), 2);
    EXPECT_EQ(lock.getReaderCount(), 1);

    EXPECT_EQ(lock.unlockRead(me), 0);
    EXPECT_EQ(lock.unlockWrite(me), 0);
    // One of two write locks is undone, so ownership has to remain.
    EXPECT_EQ(lock.getOwner(), me);
    EXPECT_EQ(lock.unlockWrite(me), 0);
    EXPECT_EQ(lock.getOwner(), KFastLock::kNoOwner);
    EXPECT_EQ(lock.getWriterRecursion(), 0);
    EXPECT_EQ(m_console.text(), "");
}

TEST_F(KFastLockTest, UnlockByAnotherThreadIsReported)
{
    KFastLock lock;
    const uint32_t me = currentThreadId();
    ASSERT_EQ(lock.lockWrite(me), 0);
    // An id that differs from the owner is enough; no second thread is needed.
    EXPECT_EQ(lock.unlockWrite(me + 1), kMisuse);
    // Compared exactly, with the bracketed number, so this text and the one below must follow if
    // that number changes.
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/klib/klib_KFastLock:[97]\n");
    EXPECT_EQ(lock.getOwner(), me);
    EXPECT_EQ(lock.getWriterRecursion(), 1);
    EXPECT_EQ(lock.unlockWrite(me), 0);

    m_console.clear();
    EXPECT_EQ(lock.unlockWrite(me), kMisuse);  // no writer at all
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/klib/klib_KFastLock:[97]\n");
}

TEST_F(KFastLockTest, UnlockReadWithoutReaderIsRefused)
{
    KFastLock lock;
    EXPECT_EQ(lock.unlockRead(currentThreadId()), kMisuse);
    // The refused unlock must not take the count to -1, which would upset later locks.
    EXPECT_EQ(lock.getReaderCount(), 0);
}

// Global because the hooks receive nothing but the thread id. Unlocks are stored as id + 1000, so
// one list shows both the kind and the order; ids used with it must stay below 1000.
std::vector<uint32_t> g_hookCalls;
void recordLock(uint32_t threadId)
{
    g_hookCalls.push_back(threadId);
}
void recordUnlock(uint32_t threadId)
{
    g_hookCalls.push_back(threadId + 1000);
}

TEST_F(KFastLockTest, HooksSeeTheThreadId)
{
    // Calls left by an earlier run in the same process would break the comparison.
    g_hookCalls.clear();
    KFastLock lock(recordLock, recordUnlock);
    ASSERT_EQ(lock.lockRead(5), 0);
    ASSERT_EQ(lock.unlockRead(5), 0);
    ASSERT_EQ(lock.lockWrite(7), 0);
    ASSERT_EQ(lock.lockWrite(7), 0);  // recursion: no lock hook
    ASSERT_EQ(lock.unlockWrite(7), 0);
    ASSERT_EQ(lock.unlockWrite(7), 0);
    // The repeated write lock adds no 7, but each of the two unlocks adds a 1007.
    EXPECT_EQ(g_hookCalls, (std::vector<uint32_t>{5, 1005, 7, 1007, 1007}));
}

TEST_F(KFastLockTest, WriterWaitsForReaders)
{
    KFastLock lock;
    ASSERT_EQ(lock.lockRead(1), 0);
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        ASSERT_EQ(lock.lockWrite(2), 0);
        writing = true;
        ASSERT_EQ(lock.unlockWrite(2), 0);
    });
    // Gives the writer time to reach the lock. A thread that starts late leaves the flag false as
    // well, so slowness cannot fail the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(writing.load());
    // Must come before join(), as the writer waits for this reader.
    ASSERT_EQ(lock.unlockRead(1), 0);
    writer.join();
    EXPECT_TRUE(writing.load());
}

TEST_F(KFastLockTest, WritersExcludeEachOtherAndReaders)
{
    KFastLock lock;
    int counter = 0;  // guarded by the lock only
    std::atomic<bool> readerSawWriter{false};
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            const uint32_t me = currentThreadId();
            for (int i = 0; i < kRounds; ++i) {
                ASSERT_EQ(lock.lockWrite(me), 0);
                const int seen = counter;
                // Yielding between the read and the write of the counter invites a lost update: if
                // two writers got in together, the sum would fall short of 4 * 200 = 800.
                std::this_thread::yield();
                counter = seen + 1;
                ASSERT_EQ(lock.unlockWrite(me), 0);

                ASSERT_EQ(lock.lockRead(me), 0);
                // While this thread holds a read lock, a recursion above 0 would mean that a
                // writer is inside too.
                if (lock.getWriterRecursion() != 0)
                    readerSawWriter = true;
                ASSERT_EQ(lock.unlockRead(me), 0);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, kThreads * kRounds);
    EXPECT_FALSE(readerSawWriter.load());
    EXPECT_EQ(lock.getReaderCount(), 0);
    EXPECT_EQ(lock.getOwner(), KFastLock::kNoOwner);
}

TEST(ThreadIdTest, DistinctPerThread)
{
    EXPECT_EQ(getCurrentThreadIdValue(nullptr), kMisuse);
    const uint32_t mine = currentThreadId();
    // Starts equal to mine, so the test fails if the thread does not store its id.
    uint32_t other = mine;
    std::thread([&] { other = currentThreadId(); }).join();
    EXPECT_NE(mine, other);
    EXPECT_EQ(mine, currentThreadId());
}

} // namespace
