#pragma once

#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"

#include <cstdint>

namespace KLIB {

// Up to capacity entries in two arrays of the process heap, listed in the order they were
// added; a new entry takes the free place with the lowest index, and node i belongs to entry i.
// Without memory the pool keeps its capacity but holds nothing. Not for two threads at once.
template <typename Entry>
class KOrderedPool
{
public:
    KOrderedPool(uint32_t capacity, const char* entryTag, const char* nodeTag) : m_capacity(capacity)
    {
        m_head.next = &m_end;
        m_pEntries = allocateArray<Entry>(kProcessHeapId, entryTag, capacity);
        m_pNodes = allocateArray<Node>(kProcessHeapId, nodeTag, capacity);
        if (m_pEntries == nullptr || m_pNodes == nullptr) {
            releaseArray(m_pNodes);
            releaseArray(m_pEntries);
            m_pNodes = nullptr;
            m_pEntries = nullptr;
        }
    }
    KOrderedPool(const KOrderedPool&) = delete;
    KOrderedPool& operator=(const KOrderedPool&) = delete;
    ~KOrderedPool()
    {
        releaseArray(m_pNodes);
        releaseArray(m_pEntries);
    }

    uint32_t capacity() const { return m_capacity; }

    // The first entry in use, in order, that the test accepts; or null.
    template <typename Test>
    Entry* findIf(Test test) const
    {
        for (Node* node = m_head.next; node != &m_end; node = node->next) {
            if (test(*node->entry))
                return node->entry;
        }
        return nullptr;
    }

    // The free entry with the lowest index, now listed last; null when none is free.
    Entry* append()
    {
        for (uint32_t i = 0; m_pNodes != nullptr && i < m_capacity; ++i) {
            Node& node = m_pNodes[i];
            if (node.entry != nullptr)
                continue;
            previousOf(&m_end)->next = &node;
            node.entry = &m_pEntries[i];
            node.next = &m_end;
            return node.entry;
        }
        return nullptr;
    }

    // Unlists an entry in use and frees its place; the entry keeps its values.
    void remove(const Entry* entry)
    {
        Node* node = &m_pNodes[indexOf(entry)];
        previousOf(node)->next = node->next;
        node->entry = nullptr;
        node->next = nullptr;
    }

    uint32_t count() const
    {
        uint32_t count = 0;
        for (const Node* node = m_head.next; node != &m_end; node = node->next)
            ++count;
        return count;
    }

    // The entry at that place of the order, or null.
    Entry* at(uint32_t position) const
    {
        for (const Node* node = m_head.next; node != &m_end; node = node->next) {
            if (position-- == 0)
                return node->entry;
        }
        return nullptr;
    }

    // The entry's place in the arrays.
    int32_t indexOf(const Entry* entry) const { return static_cast<int32_t>(entry - m_pEntries); }

private:
    struct Node
    {
        Entry* entry = nullptr;  // null while free
        Node* next = nullptr;
    };

    Node* previousOf(const Node* node)
    {
        Node* previous = &m_head;
        while (previous->next != node)
            previous = previous->next;
        return previous;
    }

    Entry* m_pEntries = nullptr;
    Node* m_pNodes = nullptr;
    uint32_t m_capacity = 0;
    Node m_head;
    Node m_end;
};

} // namespace KLIB
