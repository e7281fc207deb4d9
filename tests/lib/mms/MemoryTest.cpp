// Model memory, string pool, set-order notifier, mutex guard and the plain functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "klib/Heap.h"
#include "mms/IMemoryAllocator.h"
#include "mms/IMutex.h"
#include "mms/ISetOrderListener.h"
#include "mms/MmsBits.h"
#include "mms/MmsBytes.h"
#include "mms/MmsFile.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/MutexLock.h"
#include "mms/SetOrderNotifyWrapper.h"
#include "mms/SharedMemWrapper.h"
#include "mms/StringMemoryFactory.h"
#include "mms/WakeupList.h"

using namespace MMS;

namespace {

// Counts requests rather than successes: a refused allocation still raises allocations, and
// freeing null would raise frees. The tests use this to see which calls get through to the
// allocator.
class CountingAllocator : public IMemoryAllocator
{
public:
    void* allocate(uint32_t size) override
    {
        ++allocations;
        return failNext ? nullptr : ::operator new(size);
    }
    void free(void* block) override
    {
        ++frees;
        ::operator delete(block);
    }
    int allocations = 0;
    int frees = 0;
    // Stays in force until the test clears it, so every allocation fails while it is set, not just
    // the next one.
    bool failNext = false;
};

// With the flag set, heap 0 reports its blocks on standard output, which the test captures to find
// the tag.
TEST(SharedMemWrapper, GlobalHeapBlocksAreTaggedMmsWrap)
{
    const uint8_t flags = KLIB::heapFlagsById(0);
    ASSERT_EQ(KLIB::setHeapFlags(0, 1), 0);
    testing::internal::CaptureStdout();
    SharedMemWrapper memory;
    void* block = memory.allocate(48);
    memory.free(block);
    const std::string trace = testing::internal::GetCapturedStdout();
    // The old flags go back before the first assertion on the results, because a failing ASSERT
    // leaves the test at once and would keep tracing on for the tests that follow.
    KLIB::setHeapFlags(0, flags);
    ASSERT_NE(block, nullptr);
    EXPECT_THAT(trace, testing::HasSubstr("= MMS Wrap"));
}

// A size of 0 and a null block are dealt with by the wrapper itself: of the two allocate and two
// free calls, one of each reaches the allocator.
TEST(SharedMemWrapper, UsesTheGivenAllocatorAndAnswersNullForNothing)
{
    CountingAllocator allocator;
    SharedMemWrapper memory(&allocator);
    EXPECT_EQ(memory.allocate(0), nullptr);
    void* block = memory.allocate(16);
    EXPECT_EQ(memory.free(block), 0);
    EXPECT_EQ(memory.free(nullptr), 0);
    EXPECT_EQ(allocator.allocations, 1);
    EXPECT_EQ(allocator.frees, 1);
    EXPECT_EQ(mmsAllocate(0, 0), nullptr);
    EXPECT_EQ(mmsFree(nullptr), 0);
}

TEST(SharedMemWrapper, ReallocateCopiesOnlyWhatBothSizesHold)
{
    SharedMemWrapper memory;
    auto* block = static_cast<uint8_t*>(memory.allocate(8));
    std::memcpy(block, "ABCDEFGH", 8);

    // A shrink must not read past the new block: only min(old, new) bytes are copied.
    auto* smaller = static_cast<uint8_t*>(memory.reallocate(block, 8, 3));
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(std::memcmp(smaller, "ABC", 3), 0);

    auto* larger = static_cast<uint8_t*>(memory.reallocate(smaller, 3, 6));
    ASSERT_NE(larger, nullptr);
    // The old block held 3 bytes, so the 3 added by growing to 6 must read as zero rather than as
    // leftover memory.
    const uint8_t expected[6] = {'A', 'B', 'C', 0, 0, 0};
    EXPECT_EQ(std::memcmp(larger, expected, 6), 0);
    EXPECT_EQ(memory.reallocate(larger, 6, 0), nullptr);
}

// When no new block can be had, the old one is neither freed nor replaced. The caller still owns
// it, which is why the test frees it at the end.
TEST(SharedMemWrapper, FailedReallocateKeepsTheOldBlock)
{
    CountingAllocator allocator;
    SharedMemWrapper memory(&allocator);
    void* block = memory.allocate(4);
    allocator.failNext = true;
    EXPECT_EQ(memory.reallocate(block, 4, 8), nullptr);
    EXPECT_EQ(allocator.frees, 0);
    allocator.failNext = false;
    memory.free(block);
}

// The stored bytes are the expected pool content, and their number is also the expected length.
struct StoreCase
{
    const char* text;
    uint32_t length;
    // Decides what an empty text costs: with it set nothing is stored, without it a single NUL is.
    bool skipEmpty;
    std::vector<uint8_t> stored;
};

class StringPoolStore : public testing::TestWithParam<StoreCase>
{
};

TEST_P(StringPoolStore, StoresTheTextWithItsNulWhenRoomAllows)
{
    const StoreCase& row = GetParam();
    SharedMemWrapper memory;
    StringMemoryFactory pool;
    ASSERT_EQ(pool.create(&memory, 32), kResultOk);
    uint32_t first = 0;
    uint32_t firstLength = 0;
    // "x" and its NUL take 2 bytes, so the text under test must begin at offset 2. In an empty
    // pool a wrong offset of 0 would go unnoticed.
    ASSERT_EQ(pool.store(&first, &firstLength, "x", 4, false), kResultOk);  // offsets follow the used count

    // Starting from 99 proves that store() sets both outputs, even in the rows where nothing is
    // stored and both must become 0.
    uint32_t offset = 99;
    uint32_t length = 99;
    ASSERT_EQ(pool.store(&offset, &length, row.text, row.length, row.skipEmpty), kResultOk);
    EXPECT_EQ(length, row.stored.size());
    // A text that takes no room gets offset 0, not the current used count of 2.
    EXPECT_EQ(offset, row.stored.empty() ? 0u : 2u);
    EXPECT_EQ(pool.getUsed(), 2 + row.stored.size());
    EXPECT_EQ(std::vector<uint8_t>(pool.getBlock() + 2, pool.getBlock() + 2 + row.stored.size()), row.stored);
    pool.release(&memory);
}

// The length is an upper limit that includes the NUL. "dB" takes 3 bytes under a limit of 8, loses
// its NUL at 2 and its second letter at 1. A null text is different: it fills the whole limit with
// zeros, here 3 bytes.
INSTANTIATE_TEST_SUITE_P(Texts, StringPoolStore,
                         testing::Values(StoreCase{"dB", 8, false, {'d', 'B', 0}},
                                         StoreCase{"dB", 2, false, {'d', 'B'}},
                                         StoreCase{"dB", 1, false, {'d'}},
                                         StoreCase{"", 4, true, {}},
                                         StoreCase{"", 4, false, {0}},
                                         StoreCase{nullptr, 3, false, {0, 0, 0}},
                                         StoreCase{"dB", 0, false, {}}));

// "ab" with its NUL uses 3 of the 4 bytes, so "cd", which needs 3 more, is refused. The limit of 8
// is above the capacity in both calls, so what counts is the room the text really needs. The last
// byte must still be 0, which shows that no part of "cd" was written.
TEST(StringMemoryFactory, RefusesATextWithoutRoomAndKeepsThePool)
{
    SharedMemWrapper memory;
    StringMemoryFactory pool;
    ASSERT_EQ(pool.create(&memory, 4), kResultOk);
    uint32_t offset = 0;
    uint32_t length = 0;
    ASSERT_EQ(pool.store(&offset, &length, "ab", 8, false), kResultOk);
    EXPECT_EQ(pool.store(&offset, &length, "cd", 8, false), kResultBadArgument);
    EXPECT_EQ(pool.getUsed(), 3u);
    EXPECT_EQ(pool.getBlock()[3], 0);
    pool.release(&memory);
}

TEST(StringMemoryFactory, CreateAttachAndReleaseFollowOwnership)
{
    SharedMemWrapper memory;
    StringMemoryFactory pool;
    EXPECT_EQ(pool.create(nullptr, 8), kResultInternal);
    // A size of 0 succeeds without a block, so the pool still counts as empty and createFrom can
    // fill it next.
    EXPECT_EQ(pool.create(&memory, 0), kResultOk);
    EXPECT_EQ(pool.getBlock(), nullptr);
    // All 6 bytes are taken over by count, so the NUL in the middle does not end the copy.
    ASSERT_EQ(pool.createFrom(&memory, reinterpret_cast<const uint8_t*>("unit\0x"), 6), kResultOk);
    EXPECT_EQ(pool.getUsed(), 6u);
    // A pool that holds a block refuses to create another and has to be released first.
    EXPECT_EQ(pool.create(&memory, 8), kResultBadArgument);

    uint8_t foreign[4] = {'a', 0, 'b', 0};
    EXPECT_EQ(pool.attach(foreign, 4), kResultInternal);  // owns a block
    pool.release(&memory);
    EXPECT_EQ(pool.getBlock(), nullptr);
    ASSERT_EQ(pool.attach(foreign, 4), kResultOk);
    // An attached block counts as completely used, so capacity and used count are both its full
    // size.
    EXPECT_EQ(pool.getCapacity(), 4u);
    EXPECT_EQ(pool.getUsed(), 4u);
    pool.release(&memory);  // not owned: only forgotten
    EXPECT_EQ(foreign[2], 'b');
}

// Answers 5 so that a result passed on from the listener differs from the 0 the notifier gives
// when it has none.
class RecordingListener : public ISetOrderListener
{
public:
    void release() override { ++releases; }
    int32_t notify(uint32_t elementNumber) override
    {
        numbers.push_back(elementNumber);
        return 5;
    }
    int releases = 0;
    std::vector<uint32_t> numbers;
};

// The listeners are declared outside the inner block because the notifier releases its listener
// when destroyed, and the counts are read after that.
TEST(SetOrderNotifyWrapper, TakesOneListenerForItsWholeLife)
{
    RecordingListener first;
    RecordingListener second;
    {
        SetOrderNotifyWrapper notifier;
        EXPECT_EQ(notifier.notify(3), 0);
        // A refused null does not use up the single place, as the next call can still set a
        // listener.
        EXPECT_EQ(notifier.setListener(nullptr), kResultFailed);
        EXPECT_EQ(notifier.setListener(&first), kResultOk);
        EXPECT_EQ(notifier.setListener(&second), kResultFailed);
        EXPECT_EQ(notifier.notify(7), 5);
    }
    EXPECT_EQ(first.numbers, std::vector<uint32_t>{7});
    EXPECT_TRUE(second.numbers.empty());
    EXPECT_EQ(first.releases, 1);
    // A listener that was turned down is not released, since the notifier never took it over.
    EXPECT_EQ(second.releases, 0);
}

// Writes down the name of each call in order, so the tests can check the sequence as well as the
// set of locks.
class RecordingMutex : public IMutex
{
public:
    int32_t lockShared() override { return record("lockShared"); }
    int32_t unlockShared() override { return record("unlockShared"); }
    int32_t lockExclusive() override { return record("lockExclusive"); }
    int32_t unlockExclusive() override { return record("unlockExclusive"); }
    int32_t lockParameter() override { return record("lockParameter"); }
    int32_t unlockParameter() override { return record("unlockParameter"); }
    std::vector<std::string> calls;

private:
    int32_t record(const char* call)
    {
        calls.emplace_back(call);
        return 0;
    }
};

// Kind is a bit mask. By the rows below, 1 takes the parameter lock, 2 the shared one and 4 the
// exclusive one, and sums combine them.
struct LockCase
{
    uint8_t kind;
    std::vector<std::string> calls;
};

class MutexLockKinds : public testing::TestWithParam<LockCase>
{
};

TEST_P(MutexLockKinds, TakesParameterFirstAndReleasesInReverse)
{
    RecordingMutex mutex;
    {
        // The inner block ends the guard, so the unlock calls are already recorded when the lists
        // are compared.
        MutexLock guard(&mutex, GetParam().kind);
    }
    EXPECT_EQ(mutex.calls, GetParam().calls);
}

// The order is fixed and does not follow the bit values: kind 7 takes parameter, exclusive and
// then shared, and gives them back in reverse.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MutexLockKinds,
    testing::Values(LockCase{1, {"lockParameter", "unlockParameter"}},
                    LockCase{2, {"lockShared", "unlockShared"}},
                    LockCase{4, {"lockExclusive", "unlockExclusive"}},
                    LockCase{5, {"lockParameter", "lockExclusive", "unlockExclusive", "unlockParameter"}},
                    LockCase{7, {"lockParameter", "lockExclusive", "lockShared", "unlockShared", "unlockExclusive",
                                 "unlockParameter"}}));

TEST(MutexLock, NullMutexTakesNothing)
{
    MutexLock guard(nullptr, 5);  // must not crash
}

// Bit 9 lies in byte 1 as the second bit from the top, hence 0x40. The result codes are uneven:
// setting reports a change even if the bit was already set, while clearing reports one only if it
// was.
TEST(MmsBits, NumberBitsMostSignificantFirst)
{
    uint8_t map[3] = {0, 0, 0};
    EXPECT_EQ(mmsBitSet(map, 9, true), kStatusChanged);
    EXPECT_EQ(map[1], 0x40);
    EXPECT_TRUE(mmsBitTest(map, 9));
    EXPECT_EQ(mmsBitSet(map, 9, true), kStatusChanged);  // setting a set bit
    EXPECT_EQ(mmsBitSet(map, 9, false), kStatusChanged);
    EXPECT_EQ(mmsBitSet(map, 9, false), kResultOk);  // clearing a clear bit
    // A null map reads as all clear, and a write to it does nothing but still succeeds.
    EXPECT_FALSE(mmsBitTest(nullptr, 0));
    EXPECT_EQ(mmsBitSet(nullptr, 0, true), kResultOk);

    // The arguments are a first bit and a count, so this sets bits 5 to 16: the low three of byte
    // 0, all of byte 1 and the top one of byte 2.
    EXPECT_EQ(mmsBitRangeSet(map, 5, 12, true), kStatusChanged);
    EXPECT_EQ(map[0], 0x07);
    EXPECT_EQ(map[1], 0xFF);
    EXPECT_EQ(map[2], 0x80);
    EXPECT_TRUE(mmsBitRangeAny(map, 16, 1));
    EXPECT_FALSE(mmsBitRangeAny(map, 17, 7));
    // Clears bits 6 to 15. Of the three set bits in byte 0 only bit 5 is left, which is 0x04.
    EXPECT_EQ(mmsBitRangeSet(map, 6, 10, false), kStatusChanged);
    EXPECT_EQ(map[0], 0x04);
    EXPECT_EQ(map[1], 0x00);
}

// The word-wide search against a bit-by-bit reference, over random sparse and dense maps and
// every range start and end within a few words.
TEST(MmsBits, FindNextAgreesWithABitByBitScan)
{
    // The fixed seed makes every run use the same maps and ranges, so a failure can be repeated.
    uint32_t state = 7;
    const auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (int round = 0; round < 40; ++round) {
        uint8_t map[40] = {};
        const uint32_t density = 1 + next() % 64;
        for (uint32_t bit = 0; bit < sizeof(map) * 8; ++bit) {
            // Density is 1 to 64 out of 256, so maps range from nearly empty to about a quarter
            // full. The shift skips the low bits of the generator, which repeat after short
            // periods.
            if ((next() >> 16) % 256 < density)
                mmsBitSet(map, bit, true);
        }
        for (uint64_t first = 0; first < 200; first += 1 + next() % 7) {
            // Starting at first includes the empty range, and 320 is the full 40 bytes of the map.
            // The uneven steps put both ends at all sorts of positions within a word.
            for (uint64_t end = first; end <= 320; end += 1 + next() % 23) {
                // If no bit is set the scan stops at end, which is also what the search must
                // return for nothing found.
                uint64_t expected = first;
                while (expected < end && !mmsBitTest(map, static_cast<uint32_t>(expected)))
                    ++expected;
                ASSERT_EQ(mmsBitFindNext(map, first, end), expected) << first << ".." << end;
                ASSERT_EQ(mmsBitRangeAny(map, static_cast<uint32_t>(first), static_cast<uint32_t>(end - first)),
                    expected < end);
            }
        }
    }
    EXPECT_EQ(mmsBitFindNext(nullptr, 3, 9), 9u);
}

TEST(MmsBytes, SwapsOnlyTwoFourAndEightBytes)
{
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    mmsSwapBytes(bytes, 3);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 3);
    mmsSwapBytes(bytes, 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{4, 3, 2, 1}));
    mmsSwapBytes(bytes, 8);
    // This swap works on the result of the one before, 4 3 2 1 5 6 7 8, so the second half comes
    // first and the expected bytes are not a plain 8 to 1.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{8, 7, 6, 5, 1, 2, 3, 4}));
    uint32_t word = 0x01020304;
    uint8_t probe[4];
    std::memcpy(probe, &word, 4);
    // A big-endian host stores the most significant byte, 0x01, at the lowest address.
    EXPECT_EQ(mmsIsHostBigEndian(), probe[0] == 1);
}

TEST(MmsBytes, DigestTextIsLowercaseHex)
{
    // Room for 32 hex digits and the terminating NUL.
    char text[33] = {};
    ASSERT_EQ(mmsDigestText(text, "", 0), kResultOk);
    EXPECT_STREQ(text, "d41d8cd98f00b204e9800998ecf8427e");
}

struct TypeClassCase
{
    uint32_t type;
    uint32_t valueClass;
    uint32_t size;
};

// The 17 passed in comes back as the size for 0x201, whose size is not fixed by its code. The
// class is not simply the high byte either: 0x702 gives class 5.
TEST(MmsBytes, TypeClassSplitsTypeCodes)
{
    const std::vector<TypeClassCase> rows = {
        {0x100, 1, 1}, {0x101, 1, 1}, {0x004, 0, 4}, {0x201, 2, 17}, {0x304, 3, 4}, {0x702, 5, 2}};
    for (const TypeClassCase& row : rows) {
        uint32_t valueClass = 0;
        uint32_t size = 0;
        ASSERT_EQ(mmsTypeClass(&valueClass, &size, row.type, 17), kResultOk);
        EXPECT_EQ(valueClass, row.valueClass) << std::hex << row.type;
        EXPECT_EQ(size, row.size) << std::hex << row.type;
    }
}

TEST(MmsBytes, FloatRemainderHoldsBeyondTheIntegerRange)
{
    EXPECT_DOUBLE_EQ(mmsFloatRemainder(7.5, 2.0), 1.5);
    // The quotient is cut towards zero, -7.5 = -3 * 2 - 1.5, so the remainder has the sign of the
    // dividend.
    EXPECT_DOUBLE_EQ(mmsFloatRemainder(-7.5, 2.0), -1.5);
    // The quotient 1e12 is far beyond 32 bits: the remainder must still be exact, not undefined.
    EXPECT_DOUBLE_EQ(mmsFloatRemainder(1e12 + 0.5, 1.0), 0.5);
}

TEST(MmsText, FindsCharactersWithinARange)
{
    uint32_t position = 0;
    EXPECT_EQ(mmsFindChar(&position, "a/b/c", '/', 2, 5), 0);
    // The position counts from the start of the text, not from the start of the range.
    EXPECT_EQ(position, 3u);
    // An empty range has a result of its own, different from the one for a character that is not
    // found.
    EXPECT_EQ(mmsFindChar(&position, "a/b/c", '/', 5, 5), static_cast<int32_t>(0x80000003));
    EXPECT_EQ(mmsFindChar(&position, "a/b/c", 'x', 0, 5), static_cast<int32_t>(0x80000004));
    EXPECT_EQ(mmsTextLength("abc", 2), 2u);
    EXPECT_EQ(mmsTextLength(nullptr, 2), 0u);
    EXPECT_EQ(mmsMemCompare("ab", "ab", 2), 0);
    EXPECT_NE(mmsTextCompare("ab", "ac", 2), 0);
}

TEST(MmsFile, ReadsAFileToItsEndThroughAHolder)
{
    char path[] = "/tmp/mms_file_XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(write(descriptor, "model", 5), 5);
    close(descriptor);

    // Starts as a bogus non-null pointer to prove that a failed open resets the handle.
    MmsFileHandle* handle = reinterpret_cast<MmsFileHandle*>(1);
    EXPECT_EQ(mmsFileOpen(&handle, path, 0x04), kResultFailed);  // neither read nor existing
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(mmsFileOpen(&handle, path, kMmsFileRead), kResultOk);
    char buffer[8] = {};
    uint32_t count = 0;
    EXPECT_EQ(mmsFileRead(buffer, &count, sizeof(buffer), handle), kResultOk);
    EXPECT_EQ(count, 5u);
    // Reading at the end of the file is no error. The end shows only in the count of 0, so a read
    // loop has to test the count and not the result.
    EXPECT_EQ(mmsFileRead(buffer, &count, sizeof(buffer), handle), kResultOk);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(mmsFileClose(handle), kResultOk);
    std::remove(path);

    // The file is gone now, so the open must fail and also clear the handle, which still holds the
    // closed one.
    EXPECT_EQ(mmsFileOpen(&handle, path, kMmsFileRead | kMmsFileExisting), kResultFailed);
    EXPECT_EQ(handle, nullptr);
}

TEST(WakeupList, HandsOutEntriesAlongTheirOffsets)
{
    // Entries lie anywhere in the buffer; each names the offset of the next from the base.
    std::vector<WakeupItem> buffer(6);
    auto* base = reinterpret_cast<uint8_t*>(buffer.data());
    // Gives the distance in bytes from the base, not an index, because that is what the next field
    // holds.
    const auto offsetOf = [&buffer, base](size_t index) {
        return static_cast<intptr_t>(reinterpret_cast<uint8_t*>(&buffer[index]) - base);
    };
    // The chain runs 1, 4, 2, against the order in memory, so a walk that merely stepped through
    // the buffer would fail. Offset 0 marks the end, which means an entry at the base itself can
    // never be named as the next one.
    buffer[1] = {offsetOf(4), 10};
    buffer[4] = {offsetOf(2), 30};
    buffer[2] = {0, 20};
    WakeupList list{base, offsetOf(1)};
    std::vector<uint32_t> keys;
    while (WakeupItem* item = mmsNextWakeupItem(&list))
        keys.push_back(item->key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{10, 30, 20}));
    EXPECT_EQ(list.next, 0);
    EXPECT_EQ(mmsNextWakeupItem(nullptr), nullptr);
}

} // namespace
