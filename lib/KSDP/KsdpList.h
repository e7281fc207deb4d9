#pragma once
// A fixed-capacity intrusive list: its elements live in one array, taken from
// a free list and handed back to it, so nothing is allocated after set-up.

#include "klib/Report.h"

#include <cstdint>

namespace KSDP {

template <typename T>
struct KsdpListElement {
    T value {};
    int16_t next = -1;
    bool used = false;
};

template <typename T, int16_t Capacity>
class KsdpList;

// Walks the used elements in list order; the current element may be released
// while walking.
template <typename T, int16_t Capacity>
class KsdpIterator {
public:
    KsdpIterator(KsdpList<T, Capacity>& list, int16_t index)
        : m_list(list)
        , m_index(index)
        , m_next(index >= 0 ? list.m_elements[index].next : -1)
    {
    }
    T& operator*() const { return m_list.m_elements[m_index].value; }
    T* operator->() const { return &m_list.m_elements[m_index].value; }
    KsdpIterator& operator++()
    {
        m_index = m_next;
        m_next = m_index >= 0 ? m_list.m_elements[m_index].next : -1;
        return *this;
    }
    bool operator!=(const KsdpIterator& other) const { return m_index != other.m_index; }

private:
    KsdpList<T, Capacity>& m_list;
    int16_t m_index;
    int16_t m_next;
};

template <typename T, int16_t Capacity>
class KsdpList {
public:
    KsdpList() { clear(); }

    // Every element back to the free list, each reset to its initial value.
    void clear()
    {
        for (int16_t index = 0; index < Capacity; ++index) {
            m_elements[index] = KsdpListElement<T>();
            m_elements[index].next = index + 1 < Capacity ? static_cast<int16_t>(index + 1) : -1;
        }
        m_free = 0;
        m_head = -1;
        m_tail = -1;
        m_count = 0;
    }

    // A fresh element appended at the end; null when the list is full.
    T* take()
    {
        if (m_free < 0)
            return nullptr;
        const int16_t index = m_free;
        KsdpListElement<T>& element = m_elements[index];
        m_free = element.next;
        element = KsdpListElement<T>();
        element.used = true;
        if (m_tail >= 0)
            m_elements[m_tail].next = index;
        else
            m_head = index;
        m_tail = index;
        ++m_count;
        return &element.value;
    }

    // Hands an element back; false (and a report) for one that is not in the list.
    bool release(const T* value)
    {
        const int16_t index = indexOf(value);
        if (index < 0 || !m_elements[index].used) {
            K_DBGBRK();
            return false;
        }
        int16_t previous = -1;
        for (int16_t at = m_head; at != index; at = m_elements[at].next) {
            if (at < 0) {
                K_DBGBRK();
                return false;
            }
            previous = at;
        }
        const int16_t next = m_elements[index].next;
        if (previous >= 0)
            m_elements[previous].next = next;
        else
            m_head = next;
        if (m_tail == index)
            m_tail = previous;
        m_elements[index].used = false;
        m_elements[index].next = m_free;
        m_free = index;
        --m_count;
        return true;
    }

    int16_t count() const { return m_count; }
    bool isFull() const { return m_free < 0; }
    T* first() { return m_head >= 0 ? &m_elements[m_head].value : nullptr; }
    KsdpIterator<T, Capacity> begin() { return KsdpIterator<T, Capacity>(*this, m_head); }
    KsdpIterator<T, Capacity> end() { return KsdpIterator<T, Capacity>(*this, -1); }

private:
    friend class KsdpIterator<T, Capacity>;

    int16_t indexOf(const T* value) const
    {
        for (int16_t index = 0; index < Capacity; ++index) {
            if (&m_elements[index].value == value)
                return index;
        }
        return -1;
    }

    KsdpListElement<T> m_elements[Capacity];
    int16_t m_free = -1;
    int16_t m_head = -1;
    int16_t m_tail = -1;
    int16_t m_count = 0;
};

} // namespace KSDP
