#include "wmsg/WarningText.h"

#include <cstring>

namespace WMSG {

namespace {

    constexpr uint32_t kLongestUtf8Tail = 3;

    bool isUtf8Continuation(char byte)
    {
        return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
    }

} // namespace

bool copyWarningText(char* destination, uint32_t capacity, const char* source)
{
    if (destination == nullptr || capacity == 0)
        return false;
    if (source == nullptr) {
        destination[0] = '\0';
        return false;
    }
    uint32_t length = 0;
    while (length < capacity - 1 && source[length] != '\0')
        ++length;
    const bool cut = source[length] != '\0';
    if (cut) {
        // The first byte left out continues a character: leave that whole
        // character out rather than show half of it.
        uint32_t end = length;
        while (end > 0 && length - end < kLongestUtf8Tail && isUtf8Continuation(source[end]))
            --end;
        if (!isUtf8Continuation(source[end]))
            length = end;
    }
    std::memcpy(destination, source, length);
    destination[length] = '\0';
    return cut;
}

} // namespace WMSG
