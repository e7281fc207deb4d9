/*
 * Loads and stores small integers at any byte address, going through memcpy for the wider sizes so
 * that unaligned elements are fine. The loads widen to a type that holds every stored value.
 */
#pragma once

#include <cstdint>
#include <cstring>

namespace MMS {

// Integer elements in host byte order: 1, 2 or 4 bytes (any other size is taken as 4).
inline int64_t loadSignedElement(const uint8_t* at, uint32_t size)
{
    switch (size) {
    case 1:
        // The cast makes the widening carry the sign: byte 0xFF gives -1, while
        // loadUnsignedElement gives 255.
        return static_cast<int8_t>(at[0]);
    case 2: {
        int16_t value;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    default: {
        int32_t value;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    }
}

inline uint32_t loadUnsignedElement(const uint8_t* at, uint32_t size)
{
    switch (size) {
    case 1:
        return at[0];
    case 2: {
        uint16_t value;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    default: {
        uint32_t value;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    }
}

// The low 8, 16 or 32 bits of the word.
inline void storeLowBits(uint8_t* at, uint32_t size, uint32_t bits)
{
    switch (size) {
    case 1:
        at[0] = static_cast<uint8_t>(bits);
        break;
    case 2: {
        // Higher bits are dropped without notice: 0x12345 is stored as 0x2345.
        const auto value = static_cast<uint16_t>(bits);
        std::memcpy(at, &value, sizeof(value));
        break;
    }
    default:
        std::memcpy(at, &bits, sizeof(bits));
        break;
    }
}

} // namespace MMS
