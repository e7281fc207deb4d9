/*
 * Serves the process heap through two replaceable raw functions, malloc and free unless others are
 * given. Every request passes straight to them; a nonzero trace flag adds a line printed by the
 * base class. Nothing is recorded about blocks, so no size can be reported.
 */
#include "klib/GlobalHeapManager.h"

#include <cstdint>
#include <cstdlib>

namespace KLIB {
namespace {

constexpr const char* kHeapName = "GlobalHeapManager";
constexpr const char* kUnknownOwner = "????";

// Trace lines show 32 bits of an address.
uint32_t addressBits(const void* block)
{
    // The "%08X" directive takes a 32-bit argument, so the upper half of a 64-bit address is
    // dropped: 0x7F0012345678 prints as 0x12345678.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
}

int32_t sizeForTrace(size_t size)
{
    // Sizes are traced modulo 2^32 and signed: 0x80000000 bytes show as -2147483648, while the
    // allocation itself still gets the full size.
    return static_cast<int32_t>(static_cast<uint32_t>(size));
}

} // namespace

GlobalHeapManager& GlobalHeapManager::getInstance()
{
    // Never destroyed: blocks held by static objects are released during static destruction.
    static GlobalHeapManager* const instance = new GlobalHeapManager();
    return *instance;
}

GlobalHeapManager::GlobalHeapManager(RawAllocate rawAllocate, RawFree rawFree)
    : m_rawAllocate(rawAllocate != nullptr ? rawAllocate : &std::malloc),
      m_rawFree(rawFree != nullptr ? rawFree : &std::free)
{
}

const char* GlobalHeapManager::getName() const
{
    return kHeapName;
}

int32_t GlobalHeapManager::getSize() const
{
    return -1;
}

void* GlobalHeapManager::allocate(size_t size, uint8_t traceFlag, const char* owner)
{
    void* block = m_rawAllocate(size);
    if (traceFlag != 0) {
        // The owner goes only into the trace line; it is not kept with the block.
        const char* ownerName = owner != nullptr ? owner : kUnknownOwner;
        if (block != nullptr)
            print("     %s::new    > 0x%08X (%12d) = %s\n", getName(), addressBits(block), sizeForTrace(size),
                  ownerName);
        else
            print("[NG] %s::new    > NULL       (%12d) = %s\n", getName(), sizeForTrace(size), ownerName);
    }
    return block;
}

int32_t GlobalHeapManager::free(void* block, uint8_t traceFlag)
{
    if (block == nullptr)
        return kNullBlock;
    if (traceFlag != 0)
        print("     %s::delete > 0x%08X\n", getName(), addressBits(block));
    m_rawFree(block);
    return 0;
}

} // namespace KLIB
