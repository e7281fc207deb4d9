// The event text functions on arbitrary texts: parse every item, unescape it, write it again and
// parse that back to the same key and value.
#include "comctrl/Core/comctrl_EventText.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace ComControl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* position = text.data();
    const char* end = text.data() + text.size();
    // Stops after 1000 items, or earlier at the end of the text or at the first parse error. An
    // empty input never enters the loop.
    for (int items = 0; items < 1000 && position < end; ++items) {
        const char* key = nullptr;
        const char* value = nullptr;
        uint32_t keyLength = 0;
        uint32_t valueLength = 0;
        const char* next = nullptr;
        const int32_t result = eventParse(position, end, &key, &keyLength, &value, &valueLength, &next);
        // Tested before the result, so eventParse has to set next inside the text even when it
        // fails; a next left null would abort here.
        if (next < position || next > end)
            std::abort();
        if (result < 0)
            break;
        char plain[4096];
        uint32_t plainLength = 0;
        // Keys and values with a 0 byte cannot be written back as texts.
        if (valueLength == 0 || std::memchr(key, 0, keyLength) != nullptr
            || eventGetArgument(plain, sizeof plain, value, valueLength, &plainLength) < 0
            || std::memchr(plain, 0, plainLength) != nullptr) {
            // Items that cannot make the round trip, among them those with an empty value, are
            // passed over and parsing goes on behind them.
            position = next;
            continue;
        }
        const std::string keyText(key, keyLength);
        char item[9000];
        uint32_t itemLength = 0;
        // A refused write only skips the comparison for this item; it does not count as a failure.
        if (eventPutArgument(item, sizeof item, keyText.c_str(), plain, &itemLength) >= 0) {
            const char* key2 = nullptr;
            const char* value2 = nullptr;
            uint32_t keyLength2 = 0;
            uint32_t valueLength2 = 0;
            const char* next2 = nullptr;
            // No end is passed here, so the parser must stop by the written text itself.
            if (eventParse(item, nullptr, &key2, &keyLength2, &value2, &valueLength2, &next2) < 0)
                std::abort();
            char plain2[4096];
            uint32_t plainLength2 = 0;
            // Lengths are compared before bytes, so memcmp stays within both buffers. If the value
            // comes back empty, plainLength2 keeps its 0 and any nonempty original fails the
            // comparison.
            if (keyLength2 != keyLength || std::memcmp(key2, key, keyLength) != 0
                || (valueLength2 > 0 && eventGetArgument(plain2, sizeof plain2, value2, valueLength2, &plainLength2) < 0)
                || plainLength2 != plainLength || std::memcmp(plain2, plain, plainLength) != 0)
                std::abort();
        }
        position = next;
    }
    return 0;
}
