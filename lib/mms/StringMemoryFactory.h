#pragma once

#include <cstdint>

namespace MMS {

class SharedMemWrapper;

// The string pool of one root: the definition's texts (units, text defaults and nominals),
// addressed by offset from the block base and stored length (0 = no text).
class StringMemoryFactory
{
public:
    StringMemoryFactory() = default;
    virtual ~StringMemoryFactory() = default;
    StringMemoryFactory(const StringMemoryFactory&) = delete;
    StringMemoryFactory& operator=(const StringMemoryFactory&) = delete;

    // A cleared block of size bytes, owned. 0x80000002 when a block is held, 0x80000001
    // without memory wrapper, 0x80000003 without memory; size 0 does nothing.
    int32_t create(const SharedMemWrapper* memory, uint32_t size);
    // Stores a text of at most length bytes: with its NUL when shorter, without when it fills
    // the length; a null text reserves length zero bytes; an empty text with skipEmpty, or
    // length 0, stores nothing (offset 0, length 0). 0x80000002 when the pool lacks room
    // (nothing stored) or an output is null.
    int32_t store(uint32_t* offset, uint32_t* storedLength, const char* text, uint32_t length, bool skipEmpty);
    // Frees an owned block (a null wrapper does nothing) and forgets any block.
    int32_t release(const SharedMemWrapper* memory);
    // Uses a block it does not own. 0x80000001 while it owns one; null or size 0 does nothing.
    int32_t attach(uint8_t* block, uint32_t size);
    // create, then the bytes copied in; null bytes or size 0 do nothing.
    int32_t createFrom(const SharedMemWrapper* memory, const uint8_t* bytes, uint32_t size);

    const uint8_t* getBlock() const { return m_block; }
    uint32_t getCapacity() const { return m_capacity; }
    uint32_t getUsed() const { return m_used; }
    // The text at offset and how many of its bytes lie inside the pool, at most maxLength;
    // null when the offset lies outside.
    const char* textAt(uint32_t offset, uint32_t maxLength, uint32_t* available) const;

private:
    uint8_t m_owned = 0;
    uint8_t* m_block = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
};

} // namespace MMS
