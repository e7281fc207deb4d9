/*
 * Compares, copies and fills raw bytes, and tests two buffers or texts for equality without
 * stopping at the first difference. The first three report bad arguments through an error code,
 * whereas the equality tests can only answer false. The functions are independent of each other
 * and share no state.
 */
#include "klib/MemoryUtils.h"

#include <cstring>

namespace {
constexpr int32_t kNullArgument = static_cast<int32_t>(0x80000003);
}

int32_t compareMemory(const void* first, const void* second, uint32_t count)
{
    if (first == nullptr || second == nullptr)
        return kNullArgument;
    const auto* a = static_cast<const uint8_t*>(first);
    const auto* b = static_cast<const uint8_t*>(second);
    for (uint32_t i = 0; i < count; ++i) {
        // The first differing byte decides: 0x80 against 0x7F gives 1, since the bytes are
        // unsigned. Unlike with memcmp, a negative result means an error, not a smaller first
        // block.
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : 2;
    }
    return 0;
}

int32_t copyMemory(void* destination, const void* source, uint32_t count)
{
    if (destination == nullptr || source == nullptr)
        return kNullArgument;
    std::memmove(destination, source, count);
    return 0;
}

int32_t fillMemory(void* buffer, uint8_t byte, uint32_t count)
{
    // A count of 0 is refused here, while copyMemory accepts it.
    if (buffer == nullptr || count == 0)
        return kNullArgument;
    std::memset(buffer, byte, count);
    return 0;
}

bool equalInConstantTime(const void* first, const void* second, uint32_t count)
{
    if (first == nullptr || second == nullptr)
        return false;
    // volatile keeps the compiler from ending the loop at the first difference.
    const volatile auto* a = static_cast<const volatile uint8_t*>(first);
    const volatile auto* b = static_cast<const volatile uint8_t*>(second);
    uint8_t difference = 0;
    // Differing bits are only added, never cleared, so one unequal byte leaves the result
    // non-zero. A count of 0 compares as equal.
    for (uint32_t i = 0; i < count; ++i)
        difference = static_cast<uint8_t>(difference | (a[i] ^ b[i]));
    return difference == 0;
}

bool textEqualInConstantTime(const char* first, const char* second)
{
    if (first == nullptr || second == nullptr)
        return false;
    const size_t firstLength = std::strlen(first);
    const size_t secondLength = std::strlen(second);
    const size_t longer = firstLength > secondLength ? firstLength : secondLength;
    const volatile auto* a = reinterpret_cast<const volatile uint8_t*>(first);
    const volatile auto* b = reinterpret_cast<const volatile uint8_t*>(second);
    // Past its end a text reads as its terminator, and the lengths are compared as well.
    uint32_t difference = firstLength == secondLength ? 0u : 1u;
    for (size_t i = 0; i < longer; ++i) {
        // The index tests keep the shorter text from being read past its terminator.
        const uint8_t x = i < firstLength ? a[i] : 0;
        const uint8_t y = i < secondLength ? b[i] : 0;
        difference |= static_cast<uint32_t>(x ^ y);
    }
    return difference == 0;
}
