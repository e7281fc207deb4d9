/*
 * Keeps the roots of a field in a doubly linked list in insertion order. Entries are raw blocks
 * from mmsAllocate and go back through mmsFree, while the roots in them are released with delete.
 * addRootFromInfo and attachRoot build a root on the list's three shared memory members and pass
 * it to adopt, which inserts it or deletes it. Lookups by name or index walk from m_first, so an
 * index is valid just until an earlier root is removed.
 */
#include "mms/RootList.h"

#include <cstring>

#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/Root.h"

namespace MMS {

struct RootList::Entry {
    Entry* previous;
    Entry* next;
    Root* root;
    char name[Image::kNameSize];
};

namespace {

    // Both lengths are capped at the name size and must be equal, so a prefix is no match: "Axis"
    // has 4 characters and "Axis2" has 5, and the bytes are not compared.
    bool sameName(const char* stored, const char* name)
    {
        const uint32_t length = mmsTextLength(name, Image::kNameSize);
        return mmsTextLength(stored, Image::kNameSize) == length && std::memcmp(stored, name, length) == 0;
    }

} // namespace

RootList::RootList(int32_t* result, IMemoryAllocator* structureAllocator, IMemoryAllocator* valueAllocator,
    IMemoryAllocator* subscriptionAllocator)
    : m_structureMemory(structureAllocator)
    , m_valueMemory(valueAllocator)
    , m_subscriptionMemory(subscriptionAllocator)
{
    if (result != nullptr)
        *result = kResultOk;
}

// The roots hold pointers to the memory members, so they are deleted here in the body, before
// those members are destroyed. The next link is read before its entry is freed.
RootList::~RootList()
{
    while (m_first != nullptr) {
        Entry* entry = m_first;
        m_first = entry->next;
        delete entry->root;
        mmsFree(entry);
    }
}

// mmsAllocate takes a 32-bit size, so a larger request is refused instead of being cut short. With
// this noexcept form a null makes the new expression give null without running the constructor.
void* RootList::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return size > 0xFFFFFFFFu ? nullptr : mmsAllocate(static_cast<uint32_t>(size), 0);
}

void RootList::operator delete(void* block) noexcept
{
    mmsFree(block);
}

RootList::Entry* RootList::find(const char* name) const
{
    for (Entry* entry = m_first; name != nullptr && entry != nullptr; entry = entry->next) {
        if (sameName(entry->name, name))
            return entry;
    }
    return nullptr;
}

int32_t RootList::insert(const char* name, Root* root)
{
    const uint32_t length = mmsTextLength(name, Image::kNameSize);
    // A length equal to the name size leaves no place for the terminator, so it is refused as too
    // long.
    if (root == nullptr || length == 0 || length >= Image::kNameSize)
        return kResultBadArgument;
    if (find(name) != nullptr)
        return kResultExists;
    auto* entry = static_cast<Entry*>(mmsAllocate(sizeof(Entry), 0));
    if (entry == nullptr)
        return kResultNoMemory;
    // The zero fill ends the name, since the copy below brings the characters without a
    // terminator, and it makes the new entry's next link null.
    std::memset(entry, 0, sizeof(Entry));
    std::memcpy(entry->name, name, length);
    entry->root = root;
    // link points at the pointer to be filled: m_first for an empty list, else the last entry's
    // next. One store then serves both cases.
    Entry** link = &m_first;
    Entry* last = nullptr;
    while (*link != nullptr) {
        last = *link;
        link = &last->next;
    }
    entry->previous = last;
    *link = entry;
    return kResultOk;
}

// Takes over the root at once. insert leaves a refused root with its caller, which here is adopt,
// so the root is deleted on that path as well as after a failed construction.
int32_t RootList::adopt(const char* name, Root* root, int32_t constructed)
{
    if (root == nullptr)
        return kResultNoMemory;
    int32_t result = constructed;
    if (!isFailure(result))
        result = insert(name, root);
    if (isFailure(result))
        delete root;
    return result;
}

int32_t RootList::addRootFromInfo(const char* name, const RootInfo* info)
{
    if (info == nullptr)
        return kResultBadArgument;
    // Starts as a failure, so a constructor that ends without setting it cannot pass for a
    // success.
    int32_t constructed = kResultInternal;
    Root* root
        = new (std::nothrow) Root(&constructed, &m_structureMemory, &m_valueMemory, &m_subscriptionMemory, *info);
    return adopt(name, root, constructed);
}

int32_t RootList::attachRoot(const char* name, const RootInfo* info, uint8_t sharingFlags, bool ownsNodeLists)
{
    if (info == nullptr)
        return kResultBadArgument;
    int32_t constructed = kResultInternal;
    Root* root = new (std::nothrow) Root(
        &constructed, &m_structureMemory, &m_valueMemory, &m_subscriptionMemory, *info, sharingFlags, ownsNodeLists);
    return adopt(name, root, constructed);
}

int32_t RootList::remove(const char* name)
{
    if (name == nullptr)
        return kResultBadArgument;
    Entry* entry = find(name);
    if (entry == nullptr)
        return kResultOk;
    // The entry is unlinked before its root is deleted, so the list never leads to a root that is
    // being destroyed. The first entry has no previous one, so m_first moves on instead.
    if (entry->previous != nullptr)
        entry->previous->next = entry->next;
    else
        m_first = entry->next;
    if (entry->next != nullptr)
        entry->next->previous = entry->previous;
    delete entry->root;
    mmsFree(entry);
    return kResultOk;
}

Root* RootList::getFirstRoot() const
{
    return m_first != nullptr ? m_first->root : nullptr;
}

Root* RootList::getRoot(uint32_t index) const
{
    Entry* entry = m_first;
    for (uint32_t i = 0; entry != nullptr && i < index; ++i)
        entry = entry->next;
    return entry != nullptr ? entry->root : nullptr;
}

Root* RootList::findRoot(const char* name) const
{
    Entry* entry = find(name);
    return entry != nullptr ? entry->root : nullptr;
}

int32_t RootList::getRootName(char* name, uint32_t index) const
{
    if (name == nullptr)
        return kResultBadArgument;
    Entry* entry = m_first;
    for (uint32_t i = 0; entry != nullptr && i < index; ++i)
        entry = entry->next;
    if (entry == nullptr)
        return kResultNoPath;
    // Copies the full name field whatever the name's length, so the buffer must have room for
    // kNameSize characters.
    std::memcpy(name, entry->name, Image::kNameSize);
    return kResultOk;
}

uint32_t RootList::getRootCount() const
{
    uint32_t count = 0;
    for (Entry* entry = m_first; entry != nullptr; entry = entry->next)
        ++count;
    return count;
}

} // namespace MMS
