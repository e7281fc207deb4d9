#pragma once

#include "klib/GlobalHeapManagerBase.h"
#include "klib/IHeapManager.h"

#include <cstddef>
#include <cstdint>

namespace KLIB {

// Heap 0, the process heap, over the C runtime's allocator. With a trace flag it prints one
// line per allocation and release.
class GlobalHeapManager : public GlobalHeapManagerBase, public IHeapManager
{
public:
    using RawAllocate = void* (*)(size_t size);
    using RawFree = void (*)(void* block);

    // The one process heap, built at its first use and destroyed at process exit.
    static GlobalHeapManager& getInstance();

    // The raw functions default to the C runtime's; tests put a failing allocator in.
    explicit GlobalHeapManager(RawAllocate rawAllocate = nullptr, RawFree rawFree = nullptr);
    GlobalHeapManager(const GlobalHeapManager&) = delete;
    GlobalHeapManager& operator=(const GlobalHeapManager&) = delete;
    ~GlobalHeapManager() override = default;

    const char* getName() const override;
    int32_t getSize() const override;
    void* allocate(size_t size, uint8_t traceFlag, const char* owner) override;
    int32_t free(void* block, uint8_t traceFlag) override;

private:
    RawAllocate m_rawAllocate;
    RawFree m_rawFree;
};

} // namespace KLIB
