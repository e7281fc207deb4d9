#pragma once

#include <cstdint>

namespace TMS {

class AbstractMessage;
class TMSMutex;

// The fixed ring of message copies of one thread: any thread puts, the owner takes. Guarded by
// the owner's "TMSThreadMsg" lock; every operation answers 0x80000004 while it is not valid.
class ThreadMessageStream {
public:
    static constexpr const char* kOwnerTag = "KLIB::KDataStream";
    static constexpr uint32_t kMaxCapacity = 0xFFFFFF;

    ThreadMessageStream() = default;
    ~ThreadMessageStream();
    ThreadMessageStream(const ThreadMessageStream&) = delete;
    ThreadMessageStream& operator=(const ThreadMessageStream&) = delete;

    // Allocates capacity empty slots on the heap and empties the ring; 0. A capacity of 0 or
    // above 0xFFFFFF, or no memory, leaves the ring without storage: 0x80000000.
    int32_t create(TMSMutex* lock, uint32_t heapId, uint32_t capacity);
    // Copies the message in; 0, 0x80000008 when full, 0x80000000 without storage.
    int32_t put(const AbstractMessage& message);
    // Copies the oldest message out; 0 when it was the last, 10 when more wait, 0x80000007 when
    // empty, 0x80000000 without storage.
    int32_t take(AbstractMessage& message);
    // Empties the ring; the slots keep their contents until overwritten.
    int32_t clear();

    uint32_t getCapacity() const { return m_Capacity; }

private:
    enum State : uint8_t { NO_STORAGE = 1, ALLOCATED = 3 };

    bool hasValidLock() const;
    void freeSlots();
    uint32_t advance(uint32_t index) const { return index + 1 == m_Capacity ? 0 : index + 1; }

    AbstractMessage* m_Slots = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_Count = 0;
    uint32_t m_WriteIndex = 0;
    uint32_t m_ReadIndex = 0;
    State m_State = NO_STORAGE;
    TMSMutex* m_Lock = nullptr;
};

} // namespace TMS
