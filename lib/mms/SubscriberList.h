#pragma once

#include <cstdint>

namespace MMS {

// One subscriber of a field.
struct SubscriberEntry
{
    SubscriberEntry* previous;
    SubscriberEntry* next;
    uint32_t key;
    uint32_t mapCount;    // change maps in each root's ring for this subscriber
    uint32_t ignoreMask;  // change kinds this subscriber is not told of
};

// The subscribers of a field in the order they subscribed, each key once. Records live in the
// model's heap.
class SubscriberList
{
public:
    SubscriberList() = default;
    ~SubscriberList();
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    const SubscriberEntry* first() const { return m_first; }
    bool contains(uint32_t key) const;
    // 0x80000003 when the record cannot be had.
    int32_t append(uint32_t ignoreMask, uint32_t key, uint32_t mapCount);
    // Unlinks and frees the record of key; nothing for an unknown key.
    void remove(uint32_t key);

private:
    SubscriberEntry* find(uint32_t key) const;

    SubscriberEntry* m_first = nullptr;
    SubscriberEntry* m_last = nullptr;
};

} // namespace MMS
