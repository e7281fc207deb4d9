#pragma once

#include "klib/IHeapManager.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace TMS {

// The private heap of one thread: an independent heap of a fixed size. It is a jemalloc arena
// of its own whose blocks may add up to at most the size given to prepare; dropping the heap
// returns everything still allocated from it at once.
class ThreadHeapManager : public KLIB::IHeapManager {
public:
    ThreadHeapManager() = default;
    ~ThreadHeapManager() override;
    ThreadHeapManager(const ThreadHeapManager&) = delete;
    ThreadHeapManager& operator=(const ThreadHeapManager&) = delete;

    // Drops any previous heap, then makes a new one of sizeBytes. 0; 0x80000002 for a null name
    // or a size of 0; 0x80000000 when the allocator cannot make another arena.
    int32_t prepare(const char* name, uint32_t sizeBytes);
    // Drops the heap and every block still allocated from it; 0.
    int32_t release();
    bool isPrepared() const { return m_Prepared; }

    const char* getName() const override;
    // The fixed size given to prepare, or -1 without a heap.
    int32_t getSize() const override;
    // Null without a heap, for a size of 0 or when the block would not fit the fixed size.
    void* allocate(size_t size, uint8_t traceFlag, const char* owner) override;
    // 0; 0x80000000 for a null block or without a heap.
    int32_t free(void* block, uint8_t traceFlag) override;
    // Bytes of the fixed size taken by the blocks now allocated (as the allocator rounds them).
    size_t getUsedBytes() const { return m_Used.load(); }

private:
    bool reserve(size_t bytes);
    int allocationFlags() const;

    std::string m_Name;
    bool m_Prepared = false;
    unsigned m_Arena = 0;
    size_t m_Capacity = 0;
    std::atomic<size_t> m_Used { 0 };
};

} // namespace TMS
