/*
 * Checks how blocks are taken from a heap, described by a header and given back, with heap 0, the
 * process heap, behind them. Tests allocate through the KLIB functions, look up the header from
 * the element pointer and release the block again. The flag of heap 0 is shared by the whole
 * process and turns trace lines on standard output on or off, so a test that sets it must put it
 * back to 0. Other trace tests build their own GlobalHeapManager, some with an allocation function
 * that fails, and compare the captured text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "klib/GlobalHeapManager.h"
#include "klib/Heap.h"
#include "klib/KVariant.h"

namespace {

using KLIB::GlobalHeapManager;
using KLIB::heapFlagsById;
using KLIB::heapManagerById;
using KLIB::setHeapFlags;

// Expected from setHeapFlags for an id without a heap, and also from free when it is given a null
// block.
constexpr int32_t kNoSuchHeap = static_cast<int32_t>(0x80000000);

// Copies the raw header so that a test can compare its byte order. The pointer must come from a
// block allocation, since the header is looked up from it and read without a check.
std::vector<uint8_t> headerBytes(const void* elements)
{
    const auto* header = reinterpret_cast<const uint8_t*>(KLIB::HeapBlockHeader::of(elements));
    return std::vector<uint8_t>(header, header + sizeof(KLIB::HeapBlockHeader));
}

// Switches the trace lines of heap 0 on and collects the standard output while it lives.
class ProcessHeapTrace
{
public:
    // The flag goes on before the capture starts. Googletest allows one capture of standard output
    // at a time, so two of these objects must not live together.
    ProcessHeapTrace()
    {
        EXPECT_EQ(setHeapFlags(0, 1), 0);
        testing::internal::CaptureStdout();
    }
    ~ProcessHeapTrace()
    {
        // Ends the capture when take() was not called; otherwise it would stay open and the next
        // capture would abort.
        if (!m_taken)
            testing::internal::GetCapturedStdout();
        EXPECT_EQ(setHeapFlags(0, 0), 0);
    }
    // Call it once at most: it ends the capture, and m_taken keeps the destructor from ending it
    // again.
    std::string take()
    {
        m_taken = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool m_taken = false;
};

TEST(HeapTableTest, HeapZeroIsTheProcessHeap)
{
    KLIB::IHeapManager* heap = heapManagerById(0);
    ASSERT_EQ(heap, &GlobalHeapManager::getInstance());
    EXPECT_STREQ(heap->getName(), "GlobalHeapManager");
    EXPECT_EQ(heap->getSize(), -1);
    EXPECT_EQ(heapFlagsById(0), 0);
}

TEST(HeapTableTest, OtherIdsAreEmpty)
{
    for (uint32_t id : {1u, 17u, 31u, 32u, 255u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(heapManagerById(id), nullptr);
        // An empty id reads as flag 0, just like heap 0 with tracing off; the result of
        // setHeapFlags is what tells the two apart.
        EXPECT_EQ(heapFlagsById(id), 0);
        EXPECT_EQ(setHeapFlags(id, 1), kNoSuchHeap);
    }
}

TEST(HeapTableTest, FlagOfHeapZeroSwitchesTracing)
{
    EXPECT_EQ(setHeapFlags(0, 1), 0);
    EXPECT_EQ(heapFlagsById(0), 1);
    // Back to 0, because the flag outlives the test and HeapZeroIsTheProcessHeap expects 0.
    EXPECT_EQ(setHeapFlags(0, 0), 0);
    EXPECT_EQ(heapFlagsById(0), 0);
}

TEST(HeapBlockTest, ArrayOf300CarriesItsHeader)
{
    uint8_t* elements = KLIB::allocateArray<uint8_t>(0, "test", 300);
    ASSERT_NE(elements, nullptr);
    // The count is stored highest byte first: 300 is 0x12C, which gives 00 00 01 2C, followed here
    // by four zero bytes.
    EXPECT_EQ(headerBytes(elements), (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(KLIB::blockElementCount(elements), 300u);
    EXPECT_EQ(std::vector<uint8_t>(elements, elements + 300), std::vector<uint8_t>(300, 0));
    KLIB::releaseArray(elements);
}

TEST(HeapBlockTest, LargestCountIsServed)
{
    // 0xFFFFFF is the largest count three bytes can hold; 0x1000000 is refused in the next test.
    uint8_t* elements = KLIB::allocateArray<uint8_t>(0, "test", 0xFFFFFF);
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(headerBytes(elements), (std::vector<uint8_t>{0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
    KLIB::releaseArray(elements);
}

TEST(HeapBlockTest, BadCountsAndEmptyHeapsNeverReachAHeap)
{
    struct Row {
        uint32_t heapId;
        uint32_t count;
    };
    for (const Row& row : {Row{0, 0}, Row{0, 0x1000000}, Row{0, 0xFFFFFFFF}, Row{1, 4}, Row{32, 4}}) {
        SCOPED_TRACE(testing::Message() << "heap " << row.heapId << " count " << row.count);
        // Tracing is on during the call, so an empty capture shows that heap 0 was not asked, not
        // even in place of the empty heaps 1 and 32. Each round ends its capture before the next
        // one begins.
        ProcessHeapTrace trace;
        EXPECT_EQ(KLIB::allocateBlock(row.heapId, "test", row.count, 1), nullptr);
        EXPECT_EQ(trace.take(), "");
    }
    KLIB::releaseBlock(nullptr);
    KLIB::releaseArray<int32_t>(nullptr);
}

struct Counted
{
    // Constructor runs minus destructor runs; a balanced test brings it back to 0.
    static int live;
    Counted() { ++live; }
    ~Counted() { --live; }
    int32_t value = 7;
};
int Counted::live = 0;

TEST(HeapBlockTest, RecordsAreBuiltAndDestroyedByCount)
{
    Counted* records = KLIB::allocateArray<Counted>(0, "Counted", 5);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(Counted::live, 5);
    EXPECT_EQ(records[4].value, 7);
    // No count is passed here, so the five destructor runs rely on the count kept with the block.
    KLIB::releaseArray(records);
    EXPECT_EQ(Counted::live, 0);
}

// Has a virtual table and a field of its own, so that the SecondBase part of Joined does not start
// at the address of the whole object.
struct FirstBase
{
    virtual ~FirstBase() = default;
    int32_t first = 1;
};
struct SecondBase
{
    virtual ~SecondBase() = default;
    int32_t second = 2;
};
struct Joined : FirstBase, SecondBase
{
    // The flag must outlive the object, as the destructor writes through this pointer.
    explicit Joined(bool* destroyed) : m_destroyed(destroyed) {}
    ~Joined() override { *m_destroyed = true; }
    bool* m_destroyed;
};

TEST(HeapBlockTest, ObjectReleasedThroughASecondBaseFreesItsOwnBlock)
{
    bool destroyed = false;
    // The conversion to SecondBase* moves the pointer away from the start of the object.
    SecondBase* object = KLIB::newObject<Joined>(0, "Joined", &destroyed);
    ASSERT_NE(object, nullptr);
    // Casting back to Joined* restores the address the header belongs to; the base pointer would
    // lead to the wrong bytes.
    EXPECT_EQ(KLIB::blockElementCount(static_cast<Joined*>(object)), 1u);
    KLIB::deleteObject(object);
    EXPECT_TRUE(destroyed);
}

// Allocation function that fails on each call, to reach the failure path without using up memory.
void* failingAllocate(size_t)
{
    return nullptr;
}

TEST(GlobalHeapTraceTest, FailedAllocationPrintsTheNgLine)
{
    GlobalHeapManager heap(&failingAllocate);
    testing::internal::CaptureStdout();
    EXPECT_EQ(heap.allocate(64, 1, "KVariantArray::m_pMemory"), nullptr);
    EXPECT_EQ(heap.allocate(64, 1, nullptr), nullptr);
    EXPECT_EQ(heap.allocate(64, 0, "silent"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[NG] GlobalHeapManager::new    > NULL       (          64) = KVariantArray::m_pMemory\n"
              "[NG] GlobalHeapManager::new    > NULL       (          64) = ????\n");
}

TEST(GlobalHeapTraceTest, AllocationAndReleaseLines)
{
    GlobalHeapManager heap;
    testing::internal::CaptureStdout();
    void* block = heap.allocate(100, 1, "owner");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.free(block, 1), 0);
    // Releasing null returns the error and prints nothing, so the pattern below, which must match
    // the whole output, has two lines.
    EXPECT_EQ(heap.free(nullptr, 1), kNoSuchHeap);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::MatchesRegex("     GlobalHeapManager::new    > 0x[0-9A-F]{8} \\(         100\\) = owner\n"
                                      "     GlobalHeapManager::delete > 0x[0-9A-F]{8}\n"));
}

TEST(GlobalHeapTraceTest, LongLinesAreCutTo255Characters)
{
    GlobalHeapManager heap(&failingAllocate);
    const std::string owner(300, 'o');
    testing::internal::CaptureStdout();
    EXPECT_EQ(heap.allocate(1, 1, owner.c_str()), nullptr);
    const std::string line = testing::internal::GetCapturedStdout();
    // The full line would have 362 characters: 61 before the owner, 300 of owner and the line
    // break.
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line.rfind("[NG] GlobalHeapManager::new", 0), 0u);
}

TEST(GlobalHeapTraceTest, OwnerNamesOfValuesReachTheTrace)
{
    std::string output;
    {
        ProcessHeapTrace trace;
        const uint8_t bytes[2] = {1, 2};
        KVariant text("abc", 3);
        KVariant block(static_cast<const void*>(bytes), 2u);
        // Both values are cleared before take(), so that their release lines still fall into the
        // capture.
        text.clear();
        block.clear();
        output = trace.take();
    }
    // The printed size is what the heap was asked for, not the size of the value: 3 characters
    // show as 12 and 2 bytes as 14.
    EXPECT_THAT(output, testing::HasSubstr("(          12) = KVariant::m_Value.m_pString\n"));
    EXPECT_THAT(output, testing::HasSubstr("(          14) = KVariant::m_Value.m_pBinary\n"));
    EXPECT_THAT(output, testing::HasSubstr("GlobalHeapManager::delete > 0x"));
}

} // namespace
