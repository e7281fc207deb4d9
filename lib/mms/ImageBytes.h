#pragma once

#include <cstdint>
#include <cstring>

// Loads and stores of image numbers, swapped on request; unaligned positions are fine.
namespace MMS {
namespace Image {

inline uint32_t loadUInt32(const uint8_t* at, bool swapped)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return swapped ? __builtin_bswap32(value) : value;
}

inline uint16_t loadUInt16(const uint8_t* at, bool swapped)
{
    uint16_t value;
    std::memcpy(&value, at, sizeof(value));
    return swapped ? __builtin_bswap16(value) : value;
}

inline void storeUInt32(uint8_t* at, uint32_t value, bool swapped)
{
    if (swapped)
        value = __builtin_bswap32(value);
    std::memcpy(at, &value, sizeof(value));
}

inline void storeUInt16(uint8_t* at, uint16_t value, bool swapped)
{
    if (swapped)
        value = __builtin_bswap16(value);
    std::memcpy(at, &value, sizeof(value));
}

inline void swapUInt32At(uint8_t* at) { storeUInt32(at, loadUInt32(at, true), false); }
inline void swapUInt16At(uint8_t* at) { storeUInt16(at, loadUInt16(at, true), false); }

// A text field of size bytes, NUL-filled, with at most size - 1 characters of text.
inline void storeName(uint8_t* at, uint32_t size, const char* text)
{
    std::memset(at, 0, size);
    if (text == nullptr)
        return;
    for (uint32_t i = 0; i + 1 < size && text[i] != '\0'; ++i)
        at[i] = static_cast<uint8_t>(text[i]);
}

// Copies a text field out, always terminated (the last byte of the field is cleared).
inline void loadName(char* out, const uint8_t* at, uint32_t size)
{
    std::memcpy(out, at, size);
    out[size - 1] = '\0';
}

} // namespace Image
} // namespace MMS
