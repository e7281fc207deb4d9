/*
 * Thin forms of the base library's memory and text functions, plus a bounded character search.
 * Compare, copy and fill answer a count of 0 with success themselves, without handing their
 * pointers to the library.
 */
#include "mms/MmsText.h"

#include "klib/MemoryUtils.h"
#include "klib/TextUtils.h"

namespace {
// The same numbers as kResultNoMemory and kResultWrongState in MmsResult.h, but with another
// meaning here.
constexpr int32_t kOutsideRange = static_cast<int32_t>(0x80000003u);
constexpr int32_t kAbsent = static_cast<int32_t>(0x80000004u);
} // namespace

int32_t mmsMemCompare(const void* first, const void* second, uint32_t count)
{
    return count == 0 ? 0 : compareMemory(first, second, count);
}

int32_t mmsMemCopy(void* destination, const void* source, uint32_t count)
{
    return count == 0 ? 0 : copyMemory(destination, source, count);
}

int32_t mmsMemFill(void* buffer, uint8_t byte, uint32_t count)
{
    return count == 0 ? 0 : fillMemory(buffer, byte, count);
}

uint32_t mmsTextLength(const char* text, uint32_t maximum)
{
    return stringLength(text, maximum);
}

int32_t mmsTextCompare(const char* first, const char* second, uint32_t count)
{
    return count == 0 ? 0 : compareString(first, second, count);
}

int32_t mmsTextCopy(char* destination, const char* source, uint32_t count)
{
    return stringCopyN(destination, source, count);
}

int32_t mmsFindChar(uint32_t* position, const char* text, char character, uint32_t start, uint32_t range)
{
    // An empty range also ends here, because start 0 is not below range 0.
    if (position == nullptr || text == nullptr || start >= range)
        return kOutsideRange;
    // A NUL does not stop the search, so all characters up to range must be readable.
    for (uint32_t i = start; i < range; ++i) {
        if (text[i] == character) {
            *position = i;
            return 0;
        }
    }
    return kAbsent;
}
