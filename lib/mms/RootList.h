#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "mms/ImageLayout.h"
#include "mms/SharedMemWrapper.h"

namespace MMS {

class IMemoryAllocator;
class Root;
struct RootInfo;

// The roots of one field: named entries in insertion order, each owning its root, and the three
// memory providers every root of the field uses.
class RootList {
public:
    // result: 0, or 0x80000001 when the providers could not be made.
    RootList(int32_t* result, IMemoryAllocator* structureAllocator, IMemoryAllocator* valueAllocator,
        IMemoryAllocator* subscriptionAllocator);
    // Deletes every root and entry.
    virtual ~RootList();
    RootList(const RootList&) = delete;
    RootList& operator=(const RootList&) = delete;

    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;

    // A root with copies of the record's structure and zeroed values, inserted under name. On
    // any failure nothing is kept (0x80000003 when the root or the entry cannot be had).
    int32_t addRootFromInfo(const char* name, const RootInfo* info);
    // A root made over the record's memory, shared as sharingFlags say (Root).
    int32_t attachRoot(const char* name, const RootInfo* info, uint8_t sharingFlags, bool ownsNodeLists);
    // Appends a root made elsewhere (made with new (std::nothrow)); the list owns it from then on.
    // 0x80000009 when a root of that name exists, 0x80000002 for a name outside 1 to 23
    // characters or a null root, 0x80000003 without room; the caller keeps the root then.
    int32_t insert(const char* name, Root* root);
    // Deletes the root of that name; a missing name answers 0 (a null name 0x80000002).
    int32_t remove(const char* name);

    Root* getFirstRoot() const;
    // Null beyond the end.
    Root* getRoot(uint32_t index) const;
    // Null when missing or for a null name. Names compare over at most 24 characters.
    Root* findRoot(const char* name) const;
    // The 24 name bytes: 0x80000002 for a null buffer, 0x80000006 beyond the end.
    int32_t getRootName(char* name, uint32_t index) const;
    uint32_t getRootCount() const;

    SharedMemWrapper* structureMemory() { return &m_structureMemory; }
    SharedMemWrapper* valueMemory() { return &m_valueMemory; }
    SharedMemWrapper* subscriptionMemory() { return &m_subscriptionMemory; }

private:
    struct Entry;

    Entry* find(const char* name) const;
    // Inserts a freshly made root, deleting it when its construction or the insertion failed.
    int32_t adopt(const char* name, Root* root, int32_t constructed);

    Entry* m_first = nullptr;
    SharedMemWrapper m_structureMemory;
    SharedMemWrapper m_valueMemory;
    SharedMemWrapper m_subscriptionMemory;
};

} // namespace MMS
